#pragma once
// TSurflix: a picture control that plots the surface of a formula in x and y, or a
// cloud of points from a text file, in a fixed oblique projection.
#include "Colors.h"
#include "Image.h"
#include "PickRecord.h"

#include <QPoint>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlaneProjection;
struct ScreenMapping;
struct PointTriple;

namespace surflix::evaluation {
class CompiledFormula;
}

// The float settings are published as double, the widest type that form designers and
// form loaders store; their backing fields stay single precision.
class TSurflix : public TImage {
    Q_OBJECT
    Q_PROPERTY(Vcl::TColor slx_cl_topcolor MEMBER Fslx_cl_topcolor)
    Q_PROPERTY(Vcl::TColor slx_cl_bottomcolor MEMBER Fslx_cl_bottomcolor)
    Q_PROPERTY(Vcl::TColor slx_cl_axisescolor MEMBER Fslx_cl_axisescolor)
    Q_PROPERTY(Vcl::TColor slx_cl_grtextcolor MEMBER Fslx_cl_grtextcolor)
    Q_PROPERTY(Vcl::TColor slx_cl_canvascolor MEMBER Fslx_cl_canvascolor)
    Q_PROPERTY(int slx_graphmargin MEMBER Fslx_graphmargin)
    Q_PROPERTY(bool slx_pointfun_autosize MEMBER Fslx_pointfun_autosize)
    Q_PROPERTY(int slx_pointtype MEMBER Fslx_pointtype)
    Q_PROPERTY(bool slx_drawaxises MEMBER Fslx_drawaxises)
    Q_PROPERTY(bool slx_drawnumbers MEMBER Fslx_drawnumbers)
    Q_PROPERTY(bool slx_axisesoverdraw MEMBER Fslx_axisesoverdraw)
    Q_PROPERTY(bool slx_fun_linedraw MEMBER Fslx_fun_linedraw)
    Q_PROPERTY(bool slx_fun_transparentgraph MEMBER Fslx_fun_transparentgraph)
    Q_PROPERTY(bool slx_fun_drawhorizlines MEMBER Fslx_fun_drawhorizlines)
    Q_PROPERTY(bool slx_fun_drawvertlines MEMBER Fslx_fun_drawvertlines)
    Q_PROPERTY(double slx_fun_xlinestep MEMBER Fslx_fun_xlinestep)
    Q_PROPERTY(double slx_fun_zlinestep MEMBER Fslx_fun_zlinestep)
    Q_PROPERTY(double slx_fun_step MEMBER Fslx_fun_step)
    Q_PROPERTY(double slx_drawxmin MEMBER Fslx_drawxmin)
    Q_PROPERTY(double slx_drawxmax MEMBER Fslx_drawxmax)
    Q_PROPERTY(double slx_drawymin MEMBER Fslx_drawymin)
    Q_PROPERTY(double slx_drawymax MEMBER Fslx_drawymax)
    Q_PROPERTY(double slx_drawzmin MEMBER Fslx_drawzmin)
    Q_PROPERTY(double slx_drawzmax MEMBER Fslx_drawzmax)
    Q_PROPERTY(double slx_realxmin MEMBER Fslx_realxmin)
    Q_PROPERTY(double slx_realxmax MEMBER Fslx_realxmax)

public:
    // Design defaults are applied only when a form designer creates the control.
    explicit TSurflix(QWidget* owner = nullptr);
    ~TSurflix() override;

    // Internal state. Public like the rest of the control's record: the hosting window
    // reads Ferrortext and Ferrorpos after a rejected formula, and tests inspect the rest.
    int Ferrorpos = 0;
    const char* Ferrortext = nullptr;
    std::unique_ptr<char[]> Fexpr;    // working copy of the formula during one formula plot
    int Ferrorcode = 0;
    float Fpi = 0;
    int Fleft = 0, Fright = 0, Ftop = 0, Fbottom = 0;
    int Fvarcount = 0;
    double Fvarvalues[2] = {0, 0};
    const char* const* Fvarnames = nullptr;
    // What Flastdrawn records.
    static constexpr int drawnNothing = 0, drawnFormula = 1, drawnPointFile = 2;
    int Flastdrawn = drawnNothing;
    std::string Flastsource;          // grows as needed: any file name fits
    TPickRecord Fpicks;               // what the plots since the last clearing drew where

    // Backing fields of the published properties.
    int Fslx_graphmargin = 0;
    bool Fslx_fun_transparentgraph = false;
    bool Fslx_fun_drawhorizlines = false;
    bool Fslx_fun_drawvertlines = false;
    bool Fslx_fun_linedraw = false;
    float Fslx_fun_xlinestep = 0;
    float Fslx_fun_zlinestep = 0;
    float Fslx_fun_step = 0;
    int Fslx_pointtype = 0;
    bool Fslx_pointfun_autosize = false;
    bool Fslx_drawaxises = false;
    bool Fslx_drawnumbers = false;
    bool Fslx_axisesoverdraw = false;
    float Fslx_drawxmin = 0, Fslx_drawxmax = 0;
    float Fslx_drawymin = 0, Fslx_drawymax = 0;
    float Fslx_drawzmin = 0, Fslx_drawzmax = 0;
    float Fslx_realxmin = 0, Fslx_realxmax = 0;
    TColor Fslx_cl_topcolor = clBlack;
    TColor Fslx_cl_bottomcolor = clBlack;
    TColor Fslx_cl_axisescolor = clBlack;
    TColor Fslx_cl_grtextcolor = clBlack;
    TColor Fslx_cl_canvascolor = clBlack;

    // Plot area and background.
    void slx_cleargraph();

    // Projection and screen mapping.
    int slx_convertxvaluetoscreen(float planex);
    int slx_convertyvaluetoscreen(float planey);
    void slx_angleofview(float& viewtan, float& viewangle, float& slant, int* lowerhorizon, int* upperhorizon);
    void slx_convertcoordinateto2D(float x, float y, float z, float viewtan, float slant, float& planex, float& planey);

    // Drawing primitives.
    void putpixel(int X, int Y);
    void slx_putpixel(float x, float y, TColor colour);
    void slx_line(float x1, float y1, float x2, float y2, TColor colour);
    void slx_textxy(float x, float y, const char* text, TColor colour);

    // Axes, frame and value labels.
    void axises();
    void numbers();

    // Formula surfaces: 0 when drawn, else the code (1 to 11) that rejected the formula. Mesh
    // settings that cannot be plotted throw EPropertyRefused (PropertyRefused.h) before drawing.
    int slx_drawfromfunction(const char* formula);
    long double oblicz(float x, float y);
    int test(float planex, float planey, TColor& colour, int* lowerhorizon, int* upperhorizon);
    void drawhoriz();
    void drawvert();

    // Point data files: 0 when plotted, 1 when the file cannot be opened.
    int slx_drawfrompoints(const char* name);
    void slx_drawpoint(float x, float y, float z);
    int setminmaxfrompoints(const char* name);

    // Throws EPropertyRefused when the steps, the ranges or the margin cannot be drawn, as a
    // formula plot refuses them before it draws.
    void checkmeshsettings() const;

    // Repeats the last completed plot on a new bitmap of the current size.
    void slx_redrawlast();

    // The drawn sample or point nearest to the pixel (X, Y), within TPickRecord::radius.
    std::optional<TPick> slx_pick(int X, int Y);

protected:
    void RedrawAtDeviceResolution() override;

private:
    // The steps of a formula plot.
    int rejectformula(int code, int position);
    static std::unique_ptr<char[]> copyformula(const char* formula, std::size_t length);
    void drawsurface();
    // The projection constants of slx_angleofview, for one drawing operation.
    PlaneProjection projection();
    // The screen mapping of the current plot area and ranges, for one drawing operation.
    ScreenMapping screenmapping() const;
    // slx_drawpoint with the constants already taken; `stamper` is made for the first point
    // and serves the rest of the drawing loop.
    void drawpoint(const PlaneProjection& projection, const ScreenMapping& mapping,
                   std::optional<TMarkerStamper>& stamper, float x, float y, float z);

    // The primitives at pixels already mapped, which the Parts' methods and the drawing loops
    // share. The canvas, its pen set to `colour`, as every stroke and marker starts.
    TCanvas* pencanvas(TColor colour)
    {
        TCanvas* canvas = Canvas();
        canvas->Pen.Color = colour;
        return canvas;
    }
    // The segment of slx_line: the pixel `from` is drawn, `to` is not.
    static void drawsegment(TCanvas* canvas, QPoint from, QPoint to)
    {
        canvas->MoveTo(from.x(), from.y());
        canvas->LineTo(to.x(), to.y());
    }
    // The marker of slx_putpixel centred on `centre`, in the pen's colour. A loop of markers in
    // one colour passes one `stamper`, made at the first marker (it takes the pen's colour).
    void drawmarker(TCanvas* canvas, QPoint centre);
    void drawmarker(TCanvas* canvas, std::optional<TMarkerStamper>& stamper, QPoint centre);
    // setminmaxfrompoints that also hands the triples it reads to `kept` (when given), if they
    // come from a regular file and fit a memory budget; otherwise `kept` is left empty.
    int setminmaxfrompoints(const char* name, std::vector<PointTriple>* kept);

    // test at a pixel already mapped.
    int testpixel(const QPoint& pixel, TColor& colour, int* lowerhorizon, int* upperhorizon);

    struct MeshPass;
    void drawmesh(const MeshPass& pass);

    // The working copy compiled, which the passes evaluate; exists only during one formula plot.
    surflix::evaluation::CompiledFormula* compiledexpr_ = nullptr;

    std::array<std::string, 2> varnamestorage_;
    std::array<const char*, 2> varnametable_{};
};

// Registers TSurflix on the component palette page "Samples" (form-designer hosts only).
void Register();

// The unit's initialisation and finalisation: the first initialisation copies the
// locale decimal separator into the evaluator; repeated calls do nothing more.
void SurflixInitialization();
void SurflixFinalization();
