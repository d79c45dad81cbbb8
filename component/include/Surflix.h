#pragma once
// TSurflix: a picture control that plots the surface of a formula in x and y, or of a grid
// of heights, or a cloud of points from a text file or from memory, in a fixed oblique
// projection.
#include "AutoRedraw.h"
#include "AxesStyles.h"
#include "ColorMaps.h"
#include "Colors.h"
#include "PickRecord.h"
#include "Presets.h"
#include "SurfaceStyles.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The control's internal types that its private members name.
namespace surflix::annotations {
struct ColorBarLayout;
struct DecorationContext;
}
namespace surflix::datafile {
struct DataBlock;
struct DataExtent;
struct DataFile;
}
namespace surflix::mesh {
struct GridNodes;
struct MeshOrder;
class MeshSamples;
}
namespace surflix::points {
struct PointRanges;
class PointReader;
struct PointTriple;
}
namespace surflix::projection {
class PlaneProjection;
struct ScreenMapping;
struct ScreenPoint;
class ViewRotation;
}
namespace surflix::picking {
struct KeptWireDepth;
}
namespace surflix::raster {
struct FilledNodes;
struct PictureDepth;
class ScreenPlacement;
class WireDepth;
}

namespace surflix::evaluation {
class CompiledFormula;
}

// How slx_drawfromdatafile reads a data file.
struct TDataFileOptions {
    // "A:B:C": the columns of x, depth and height, each a 1-based number or a header's name;
    // empty for 1:2:3.
    QString columns;
    // The rows are a matrix of heights: evenly spaced, or with a first row and column of
    // coordinates (the first row led by the number of columns).
    bool matrix = false;
    // What parts the fields: ' ' (white space), ',', '\t' or ';'; 0 to find it from the first row.
    char separator = 0;
    // Clear the picture once the file has been read, so that the file starts a picture of its own
    // while a file that cannot be read leaves the picture as it was.
    bool newpicture = false;
};

// The float settings are published as double, the widest type that form designers and
// form loaders store; their backing fields stay single precision. Every setting notifies
// its changes with settingsChanged (declared by the base class, with slx_autoredraw).
class TSurflix : public TAutoRedrawImage {
    Q_OBJECT
    Q_PROPERTY(Vcl::TColor slx_cl_topcolor READ slx_cl_topcolor WRITE set_slx_cl_topcolor NOTIFY settingsChanged)
    Q_PROPERTY(Vcl::TColor slx_cl_bottomcolor READ slx_cl_bottomcolor WRITE set_slx_cl_bottomcolor NOTIFY settingsChanged)
    Q_PROPERTY(Vcl::TColor slx_cl_axisescolor READ slx_cl_axisescolor WRITE set_slx_cl_axisescolor NOTIFY settingsChanged)
    Q_PROPERTY(Vcl::TColor slx_cl_grtextcolor READ slx_cl_grtextcolor WRITE set_slx_cl_grtextcolor NOTIFY settingsChanged)
    Q_PROPERTY(Vcl::TColor slx_cl_canvascolor READ slx_cl_canvascolor WRITE set_slx_cl_canvascolor NOTIFY settingsChanged)
    Q_PROPERTY(int slx_graphmargin READ slx_graphmargin WRITE set_slx_graphmargin NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_pointfun_autosize READ slx_pointfun_autosize WRITE set_slx_pointfun_autosize NOTIFY settingsChanged)
    Q_PROPERTY(int slx_pointtype READ slx_pointtype WRITE set_slx_pointtype NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_drawaxises READ slx_drawaxises WRITE set_slx_drawaxises NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_drawnumbers READ slx_drawnumbers WRITE set_slx_drawnumbers NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_axisesoverdraw READ slx_axisesoverdraw WRITE set_slx_axisesoverdraw NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_fun_linedraw READ slx_fun_linedraw WRITE set_slx_fun_linedraw NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_fun_transparentgraph READ slx_fun_transparentgraph WRITE set_slx_fun_transparentgraph NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_fun_drawhorizlines READ slx_fun_drawhorizlines WRITE set_slx_fun_drawhorizlines NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_fun_drawvertlines READ slx_fun_drawvertlines WRITE set_slx_fun_drawvertlines NOTIFY settingsChanged)
    Q_PROPERTY(double slx_fun_xlinestep READ slx_fun_xlinestep WRITE set_slx_fun_xlinestep NOTIFY settingsChanged)
    Q_PROPERTY(double slx_fun_zlinestep READ slx_fun_zlinestep WRITE set_slx_fun_zlinestep NOTIFY settingsChanged)
    Q_PROPERTY(double slx_fun_step READ slx_fun_step WRITE set_slx_fun_step NOTIFY settingsChanged)
    Q_PROPERTY(double slx_drawxmin READ slx_drawxmin WRITE set_slx_drawxmin NOTIFY settingsChanged)
    Q_PROPERTY(double slx_drawxmax READ slx_drawxmax WRITE set_slx_drawxmax NOTIFY settingsChanged)
    Q_PROPERTY(double slx_drawymin READ slx_drawymin WRITE set_slx_drawymin NOTIFY settingsChanged)
    Q_PROPERTY(double slx_drawymax READ slx_drawymax WRITE set_slx_drawymax NOTIFY settingsChanged)
    Q_PROPERTY(double slx_drawzmin READ slx_drawzmin WRITE set_slx_drawzmin NOTIFY settingsChanged)
    Q_PROPERTY(double slx_drawzmax READ slx_drawzmax WRITE set_slx_drawzmax NOTIFY settingsChanged)
    Q_PROPERTY(double slx_realxmin READ slx_realxmin WRITE set_slx_realxmin NOTIFY settingsChanged)
    Q_PROPERTY(double slx_realxmax READ slx_realxmax WRITE set_slx_realxmax NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_colorbyheight READ slx_colorbyheight WRITE set_slx_colorbyheight NOTIFY settingsChanged)
    Q_PROPERTY(ColorMaps::TColorMap slx_colormap READ slx_colormap WRITE set_slx_colormap NOTIFY settingsChanged)
    Q_PROPERTY(ColorMaps::TColorBar slx_colorbar READ slx_colorbar WRITE set_slx_colorbar NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_ticks READ slx_ticks WRITE set_slx_ticks NOTIFY settingsChanged)
    Q_PROPERTY(QString slx_xtitle READ slx_xtitle WRITE set_slx_xtitle NOTIFY settingsChanged)
    Q_PROPERTY(QString slx_ytitle READ slx_ytitle WRITE set_slx_ytitle NOTIFY settingsChanged)
    Q_PROPERTY(QString slx_ztitle READ slx_ztitle WRITE set_slx_ztitle NOTIFY settingsChanged)
    Q_PROPERTY(double slx_azimuth READ slx_azimuth WRITE set_slx_azimuth NOTIFY settingsChanged)
    Q_PROPERTY(double slx_tilt READ slx_tilt WRITE set_slx_tilt NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_nothrow READ slx_nothrow WRITE set_slx_nothrow NOTIFY settingsChanged)
    Q_PROPERTY(SurfaceStyles::TSurfaceStyle slx_surfacestyle READ slx_surfacestyle WRITE set_slx_surfacestyle NOTIFY settingsChanged)
    Q_PROPERTY(SurfaceStyles::TLighting slx_lighting READ slx_lighting WRITE set_slx_lighting NOTIFY settingsChanged)
    Q_PROPERTY(bool slx_gridfun_autosize READ slx_gridfun_autosize WRITE set_slx_gridfun_autosize NOTIFY settingsChanged)
    Q_PROPERTY(AxesStyles::TAxesStyle slx_axesstyle READ slx_axesstyle WRITE set_slx_axesstyle NOTIFY settingsChanged)
    Q_PROPERTY(Vcl::TColor slx_cl_panecolor READ slx_cl_panecolor WRITE set_slx_cl_panecolor NOTIFY settingsChanged)
    Q_PROPERTY(Vcl::TColor slx_cl_gridcolor READ slx_cl_gridcolor WRITE set_slx_cl_gridcolor NOTIFY settingsChanged)

    // The internal types that the private members name.
    using ColorBarLayout = surflix::annotations::ColorBarLayout;
    using DecorationContext = surflix::annotations::DecorationContext;
    using DataBlock = surflix::datafile::DataBlock;
    using DataExtent = surflix::datafile::DataExtent;
    using DataFile = surflix::datafile::DataFile;
    using GridNodes = surflix::mesh::GridNodes;
    using MeshOrder = surflix::mesh::MeshOrder;
    using MeshSamples = surflix::mesh::MeshSamples;
    using KeptWireDepth = surflix::picking::KeptWireDepth;
    using PointRanges = surflix::points::PointRanges;
    using PointReader = surflix::points::PointReader;
    using PointTriple = surflix::points::PointTriple;
    using PlaneProjection = surflix::projection::PlaneProjection;
    using ScreenMapping = surflix::projection::ScreenMapping;
    using ScreenPoint = surflix::projection::ScreenPoint;
    using ViewRotation = surflix::projection::ViewRotation;
    using FilledNodes = surflix::raster::FilledNodes;

public:
    // Design defaults are applied only when a form designer creates the control.
    explicit TSurflix(QWidget* owner = nullptr);
    ~TSurflix() override;

    // Every published setting as a program reads it, by its name (the float ones as double);
    // the properties read them too.
    Vcl::TColor slx_cl_topcolor() const { return Fslx_cl_topcolor; }
    Vcl::TColor slx_cl_bottomcolor() const { return Fslx_cl_bottomcolor; }
    Vcl::TColor slx_cl_axisescolor() const { return Fslx_cl_axisescolor; }
    Vcl::TColor slx_cl_grtextcolor() const { return Fslx_cl_grtextcolor; }
    Vcl::TColor slx_cl_canvascolor() const { return Fslx_cl_canvascolor; }
    int slx_graphmargin() const { return Fslx_graphmargin; }
    bool slx_pointfun_autosize() const { return Fslx_pointfun_autosize; }
    int slx_pointtype() const { return Fslx_pointtype; }
    bool slx_drawaxises() const { return Fslx_drawaxises; }
    bool slx_drawnumbers() const { return Fslx_drawnumbers; }
    bool slx_axisesoverdraw() const { return Fslx_axisesoverdraw; }
    bool slx_fun_linedraw() const { return Fslx_fun_linedraw; }
    bool slx_fun_transparentgraph() const { return Fslx_fun_transparentgraph; }
    bool slx_fun_drawhorizlines() const { return Fslx_fun_drawhorizlines; }
    bool slx_fun_drawvertlines() const { return Fslx_fun_drawvertlines; }
    double slx_fun_xlinestep() const { return Fslx_fun_xlinestep; }
    double slx_fun_zlinestep() const { return Fslx_fun_zlinestep; }
    double slx_fun_step() const { return Fslx_fun_step; }
    double slx_drawxmin() const { return Fslx_drawxmin; }
    double slx_drawxmax() const { return Fslx_drawxmax; }
    double slx_drawymin() const { return Fslx_drawymin; }
    double slx_drawymax() const { return Fslx_drawymax; }
    double slx_drawzmin() const { return Fslx_drawzmin; }
    double slx_drawzmax() const { return Fslx_drawzmax; }
    double slx_realxmin() const { return Fslx_realxmin; }
    double slx_realxmax() const { return Fslx_realxmax; }
    bool slx_colorbyheight() const { return Fslx_colorbyheight; }
    ColorMaps::TColorMap slx_colormap() const { return Fslx_colormap; }
    ColorMaps::TColorBar slx_colorbar() const { return Fslx_colorbar; }
    bool slx_ticks() const { return Fslx_ticks; }
    QString slx_xtitle() const { return Fslx_xtitle; }
    QString slx_ytitle() const { return Fslx_ytitle; }
    QString slx_ztitle() const { return Fslx_ztitle; }
    double slx_azimuth() const { return Fslx_azimuth; }
    double slx_tilt() const { return Fslx_tilt; }
    SurfaceStyles::TSurfaceStyle slx_surfacestyle() const { return Fslx_surfacestyle; }
    SurfaceStyles::TLighting slx_lighting() const { return Fslx_lighting; }
    bool slx_gridfun_autosize() const { return Fslx_gridfun_autosize; }
    AxesStyles::TAxesStyle slx_axesstyle() const { return Fslx_axesstyle; }
    Vcl::TColor slx_cl_panecolor() const { return Fslx_cl_panecolor; }
    Vcl::TColor slx_cl_gridcolor() const { return Fslx_cl_gridcolor; }

    // What a hosting program reads: after a rejected formula the evaluator's code, the position
    // of the fault and its message; the plot area in pixels; what the last plot drew.
    int Ferrorpos = 0;
    const char* Ferrortext = nullptr;
    int Ferrorcode = 0;
    int Fleft = 0, Fright = 0, Ftop = 0, Fbottom = 0;
    // What the last plot drew, which slx_redrawlast repeats; the values are the record's numbers.
    enum TLastDrawn : int {
        drawnNothing = 0,
        drawnFormula = 1,
        drawnPointFile = 2,
        drawnGrid = 3,
        drawnPoints = 4,
        drawnDataFile = 5,
    };
    TLastDrawn Flastdrawn = drawnNothing;

    // The settings' setters: each stores like setProperty and notifies a real change.
    void set_slx_cl_topcolor(TColor value);
    void set_slx_cl_bottomcolor(TColor value);
    void set_slx_cl_axisescolor(TColor value);
    void set_slx_cl_grtextcolor(TColor value);
    void set_slx_cl_canvascolor(TColor value);
    void set_slx_graphmargin(int value);
    void set_slx_pointfun_autosize(bool value);
    void set_slx_pointtype(int value);
    void set_slx_drawaxises(bool value);
    void set_slx_drawnumbers(bool value);
    void set_slx_axisesoverdraw(bool value);
    void set_slx_fun_linedraw(bool value);
    void set_slx_fun_transparentgraph(bool value);
    void set_slx_fun_drawhorizlines(bool value);
    void set_slx_fun_drawvertlines(bool value);
    void set_slx_fun_xlinestep(double value);
    void set_slx_fun_zlinestep(double value);
    void set_slx_fun_step(double value);
    void set_slx_drawxmin(double value);
    void set_slx_drawxmax(double value);
    void set_slx_drawymin(double value);
    void set_slx_drawymax(double value);
    void set_slx_drawzmin(double value);
    void set_slx_drawzmax(double value);
    void set_slx_realxmin(double value);
    void set_slx_realxmax(double value);
    void set_slx_colorbyheight(bool value);
    void set_slx_colormap(TColorMap value);
    void set_slx_colorbar(TColorBar value);
    void set_slx_ticks(bool value);
    void set_slx_xtitle(const QString& value);
    void set_slx_ytitle(const QString& value);
    void set_slx_ztitle(const QString& value);
    void set_slx_azimuth(double value);
    void set_slx_tilt(double value);
    // Off by default: a fault that ends a plot (a floating-point error, a refused setting) is
    // thrown after plotFailed. On, it is reported by plotFailed and the result alone: the plot
    // returns plotFaulted, and nothing is thrown.
    bool slx_nothrow() const { return Fslx_nothrow; }
    void set_slx_nothrow(bool value);
    // The result of a plot that a fault ended while slx_nothrow is on.
    static constexpr int plotFaulted = -1;
    void set_slx_surfacestyle(TSurfaceStyle value);
    void set_slx_lighting(TLighting value);
    void set_slx_gridfun_autosize(bool value);
    void set_slx_axesstyle(TAxesStyle value);
    void set_slx_cl_panecolor(TColor value);
    void set_slx_cl_gridcolor(TColor value);

    // Plot area and background.
    void slx_cleargraph();

    // Projection and screen mapping.
    int slx_convertxvaluetoscreen(float planex);
    int slx_convertyvaluetoscreen(float planey);
    void slx_angleofview(float& viewtan, float& viewangle, float& slant, int* lowerhorizon, int* upperhorizon);
    void slx_convertcoordinateto2D(float x, float y, float z, float viewtan, float slant, float& planex, float& planey);

    // Drawing primitives.
    void putpixel(int X, int Y);
    void slx_putpixel(float x, float y, TColor color);
    void slx_line(float x1, float y1, float x2, float y2, TColor color);
    void slx_textxy(float x, float y, const char* text, TColor color);

    // Axes, frame and value labels.
    void axises();
    void numbers();
    // Tick marks with labels at round numbers, in place of the value labels.
    void ticks();
    // The axis titles that are not empty, at the ends of the axes.
    void titles();

    // Formula surfaces: 0 when drawn, else the code (1 to 11) that rejected the formula. Mesh
    // settings that cannot be plotted throw EPropertyRefused (PropertyRefused.h) before drawing;
    // with slx_nothrow on, they and the faults of the drawing give plotFaulted instead.
    int slx_drawfromfunction(const char* formula);
    int slx_drawfromfunction(const QString& formula);
    long double oblicz(float x, float y);
    int test(float planex, float planey, TColor& color, int* lowerhorizon, int* upperhorizon);
    void drawhoriz();
    void drawvert();

    // A surface over a grid of heights, drawn as a formula surface is: row-major, columns
    // evenly from slx_drawxmin to slx_drawxmax, rows evenly from slx_drawzmin to slx_drawzmax,
    // heights[row * columns + column]. A NaN height leaves a gap. 0 when drawn, 1 when the
    // grid is refused (fewer than 2 columns or rows, or not columns × rows heights), and
    // plotFaulted for a fault that slx_nothrow keeps from being thrown.
    int slx_drawfromgrid(std::span<const float> heights, int columns, int rows);

    // Point data files: 0 when plotted, 1 when the file cannot be opened. With slx_nothrow on,
    // these and the plots from memory give plotFaulted for a fault of the drawing.
    int slx_drawfrompoints(const char* name);
    int slx_drawfrompoints(const QString& name);
    // The numbers of a point data file, three a point in the file's order. 0 when plotted,
    // 1 when refused (a length that is not a multiple of three, a number that is not finite).
    int slx_drawfrompoints(std::span<const float> triples);
    void slx_drawpoint(float x, float y, float z);
    int setminmaxfrompoints(const char* name);

    // A data file in its own units (DataFileReader.h tells the forms it reads): a grid's rows
    // drawn as a surface, points as markers, every block of the file in one picture. The ranges
    // become the data's extent and the picture is fitted to it at the current view. Rows that
    // cannot be read are skipped and told of by plotNoted. 0 when plotted, 1 when refused (a
    // file that cannot be opened, holds nothing to draw or is binary); plotFaulted as for the
    // other plots.
    int slx_drawfromdatafile(const char* name, const TDataFileOptions& options = {});
    int slx_drawfromdatafile(const QString& name, const TDataFileOptions& options = {});

    // Throws EPropertyRefused when the steps, the ranges or the margin cannot be drawn, as a
    // formula plot refuses them before it draws.
    void checkmeshsettings() const;

    // Repeats the plots completed since the last clearing, in the order drawn, on a new bitmap
    // of the current size; the last plot's record is the one that Flastdrawn names.
    void slx_redrawlast();

    // With slx_autoredraw on, each plot starts on a fresh picture. Between these two calls each
    // plot adds to the current picture instead, so that several surfaces share one picture and
    // one depth buffer, and redraws repeat them together. A plot added so is drawn in the ranges
    // and frame of the picture's first plot: a data file, or points or a grid sized
    // automatically, do not fit them to their own extent again.
    void slx_beginoverlay() { overlay_ = true; }
    void slx_endoverlay() { overlay_ = false; }
    bool slx_overlaying() const { return overlay_; }

    // The drawn sample or point nearest to the pixel (X, Y), within TPickRecord::radius.
    std::optional<TPick> slx_pick(int X, int Y);
    // Whether the plots record what they draw where for slx_pick; on by default. Off, a plot
    // spends nothing on it (a sixth of the time of a million points) and slx_pick finds what
    // the record held before; clearing leaves the choice as it is.
    void slx_keeppicks(bool keeping);
    // The front-most surface of the picture under the position (X, Y) of the control, in its
    // pixels (a fraction of one reaching a device pixel of a denser screen), as the picture's
    // depth buffer holds it: a sample of the formula's x and y and its value there (a grid's
    // height interpolated there, a data file's grid too), between the mesh lines too. None where no surface of a filled
    // plot or of a turned wire is seen, and for the fixed view's wire, which has no depth buffer.
    std::optional<TPick> slx_surfaceat(double X, double Y);

    // The message of the last refused or failed plot or save; the banner line until there is one.
    QString slx_errortext() const;

    // The picture as drawn, one pixel a pixel of the control when it was drawn; a null image
    // before the control has a picture (before the first plot or slx_cleargraph).
    QImage slx_image() const;
    // Writes the picture to the file `name`: PNG, BMP, SVG or PDF by the name's ending, in any
    // case. An existing file is replaced only by a complete new one. SVG and PDF hold lines and
    // texts when the canvas kept a record of the plot (Canvas()->StartRecording() before it),
    // else the picture's pixels. false, with the reason in slx_errortext(), when there is no
    // picture, the ending names none of the formats, or the file cannot be written (a folder
    // included). Saving a BMP turns the picture into 24 bits a pixel first; no colour changes.
    bool slx_savetofile(const QString& name);

    // The demonstration window's plot.
    QSize sizeHint() const override;

signals:
    // A plot has completed; the picture is final.
    void plotted();
    // A formula was refused: the evaluator's result code, the position of the fault and the
    // message. Nothing was drawn.
    void formulaRejected(int code, int position, QString message);
    // A plot ended in an error: a floating-point fault, a refused setting or input, a file that
    // cannot be opened. The picture shows what was drawn until then.
    void plotFailed(QString message);
    // A plot went on past something it could not use, such as rows of a data file that cannot
    // be read; the note tells what and where.
    void plotNoted(QString note);

protected:
    void RedrawAtDeviceResolution() override;
    void RedrawByItself() override;

private:
    // The tests reach the private state through SurflixAccess (tests/support); the ready sets of
    // values store their fields without notifying, as a control starts with them.
    friend struct SurflixAccess;
    friend void Surflix::ApplyDesignDefaults(TSurflix& surflix);
    friend void Surflix::ApplyDemonstrationValues(TSurflix& surflix);

    std::unique_ptr<char[]> Fexpr; // working copy of the formula during one formula plot
    float Fpi = 0;
    int Fvarcount = 0;
    double Fvarvalues[2] = {0, 0};
    const char* const* Fvarnames = nullptr;
    std::string Flastsource; // grows as needed: any file name fits; empty after a plot from memory
    TPickRecord Fpicks;      // what the plots since the last clearing drew where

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
    // The turned view, in degrees (ViewRotation.h); at 0 and 0 the fixed projection.
    float Fslx_azimuth = 0, Fslx_tilt = 0;
    TColor Fslx_cl_topcolor = Vcl::clBlack;
    TColor Fslx_cl_bottomcolor = Vcl::clBlack;
    TColor Fslx_cl_axisescolor = Vcl::clBlack;
    TColor Fslx_cl_grtextcolor = Vcl::clBlack;
    TColor Fslx_cl_canvascolor = Vcl::clBlack;
    // Off by default: the mesh and markers take the top and bottom colours.
    bool Fslx_colorbyheight = false;
    TColorMap Fslx_colormap = ColorMaps::viridis;
    TColorBar Fslx_colorbar = ColorMaps::cbBeside; // shown while colouring by height, where it fits
    bool Fslx_ticks = false; // on: ticks at round numbers in place of the range-end labels
    QString Fslx_xtitle, Fslx_ytitle, Fslx_ztitle; // drawn at the axis ends when not empty
    TSurfaceStyle Fslx_surfacestyle = SurfaceStyles::ssWire;
    TLighting Fslx_lighting = SurfaceStyles::lgLit;
    // slx_drawfromgrid takes its height range from the grid's heights and fits the picture to
    // it, as data files are plotted.
    bool Fslx_gridfun_autosize = false;
    // With asBox, the box takes the axes' place whatever slx_drawaxises says, its ticks are
    // labelled while slx_ticks or slx_drawnumbers is on, and the titles stand along its edges.
    TAxesStyle Fslx_axesstyle = AxesStyles::asCross;
    // The box's panes and grid lines; clBlack (0) takes a shade of the canvas colour.
    TColor Fslx_cl_panecolor = Vcl::clBlack;
    TColor Fslx_cl_gridcolor = Vcl::clBlack;


    // The outcome of a plot, reported once by its signal. reportfailure returns 1, the result
    // of a refused plot.
    void reportplotted();
    int reportfailure(const QString& message);
    // Runs the drawing of a plot, or its copy of the input; an error that ends it is reported,
    // memory that cannot be allocated as EOutOfMemory, then passes on unless slx_nothrow is
    // on. True when the drawing ran to its end.
    bool drawreportingfailure(const std::function<void()>& draw);
    // The plot area inside the margin, less the colour bar's band where the bar fits.
    void layoutplotarea();
    // slx_cleargraph that keeps the record of the last plot.
    void clearkeepingrecord();
    // With slx_autoredraw on, each plot starts on a fresh picture, so that the picture is
    // always what a redraw gives.
    void startplot();

    // The steps of a formula plot.
    int rejectformula(int code, int position);
    static std::unique_ptr<char[]> copyformula(const char* formula, std::size_t length);
    void checkgridsettings() const;
    // Throws EPropertyRefused for a margin whose plot area no picture can have: wider than a
    // widget, or turned inside out past that width. Every plot refuses it before it draws.
    void checkplotarea() const;
    // The axes, the mesh `passes` draw and the labels.
    void drawsurface(const std::function<void()>& passes);
    void drawgridpass(bool linesOfConstantDepth, std::span<const float> heights, int columns, int rows);
    void drawgridpass(bool linesOfConstantDepth, const GridNodes& nodes);
    // The blocks of a data file read, fitted to their extent; `data` is kept for slx_redrawlast.
    void plotdata(const DataFile& data);
    // A block of points, hidden by the picture's surfaces where it has them.
    void plotdatapoints(const DataBlock& block);
    // Sets the ranges to the extent and fits the picture to it at the current view, with room
    // for the labels; gives the frame the drawing then uses.
    void fittodata(const DataExtent& extent);
    // With slx_gridfun_autosize on: fits to the grid's heights over the ranges of x and depth.
    void fittogrid(std::span<const float> heights);
    // The box of slx_axesstyle asBox around what `content` draws, with its labels and the colour
    // bar: the plot plane fitted to the box for the drawing (boxwindow_), the panes before the
    // content, the front edges and labels after it.
    void drawboxed(const std::function<void()>& content);
    struct BoxLayout;
    struct PlotWindow;
    // The plot plane's window that fits the box with room for its labels, `widening` labels'
    // sizes more on each side.
    PlotWindow fitbox(int widening);
    // The labels' places in the current window; `turned` puts an axis's labels on the other side
    // of its edge (below or above it instead of beside it, or the other way).
    BoxLayout layoutbox(const std::array<bool, 3>& turned);
    BoxLayout fitandlayoutbox();
    void drawboxbehind(const BoxLayout& layout);
    // Leaves out the labels where `beforeContent`, the picture before the content drew, differs.
    void drawboxinfront(const BoxLayout& layout, const QImage& beforeContent);
    // The projection constants of slx_angleofview, for one drawing operation.
    PlaneProjection projection();
    PlaneProjection projection(float viewtan, float slant) const;
    // The view of slx_azimuth and slx_tilt; none when both are 0. Throws EPropertyRefused for angles
    // that cannot be drawn.
    std::optional<ViewRotation> viewrotation() const;
    // The screen mapping of the current plot area and ranges, for one drawing operation.
    ScreenMapping screenmapping() const;
    // slx_drawpoint with the constants already taken; `stamper` is made for the first point
    // and serves the rest of the drawing loop.
    // `heights` colours the marker by its height y; without it, the marker takes the top colour.
    // With `depths` the marker is hidden where a surface of the picture lies nearer.
    void drawpoint(const PlaneProjection& projection, const ScreenMapping& mapping, const ColorMaps::HeightColors* heights,
                   std::optional<Vcl::TMarkerStamper>& stamper, float x, float y, float z,
                   const surflix::raster::ScreenPlacement* depths = nullptr);
    // The colours of heights while colouring by height, else none.
    std::optional<ColorMaps::HeightColors> heightcolors() const;

    // Stores a setting's new value and notifies settingsChanged when that changed it.
    template <class Field, class Value>
    void store(Field& field, const Value& value);

    // The primitives at pixels already mapped, which the public drawing methods and the drawing loops
    // share. The canvas, its pen set to `colour`, as every stroke and marker starts.
    TCanvas* pencanvas(TColor color)
    {
        TCanvas* canvas = Canvas();
        canvas->Pen.Color = color;
        return canvas;
    }
    // slx_textxy at a pixel already mapped: the text's top-left corner.
    void textat(QPoint topLeft, const char* text, TColor color);
    // What is drawn over a finished plot: the value labels or the ticks, the axis titles and
    // the colour bar.
    void annotations();
    // The colour bar with its band starting at column `left`, when colouring by height and it fits.
    std::optional<ColorBarLayout> colorbarlayout(int left);
    // The bar that colorbar draws, where the band slx_cleargraph left still holds it.
    std::optional<ColorBarLayout> showncolorbar();
    // What ticks, titles and the colour bar draw from, taken once per drawing.
    DecorationContext decorationcontext();
    // The segment of slx_line: the pixel `from` is drawn, `to` is not.
    static void drawsegment(TCanvas* canvas, const ScreenPoint& from, const ScreenPoint& to);
    // The marker of slx_putpixel centred on `centre`, in the pen's colour. A loop of markers in
    // one colour passes one `stamper`, made at the first marker (it takes the pen's colour).
    void drawmarker(TCanvas* canvas, const ScreenPoint& centre);
    void drawmarker(TCanvas* canvas, std::optional<Vcl::TMarkerStamper>& stamper, const ScreenPoint& centre);
    // Whether the canvas that pencanvas gives keeps a record of its shapes, which places them where
    // their points really lie. Before the picture has a bitmap (which may come with a record) it is
    // taken to.
    bool keepsrecord();
    // setminmaxfrompoints that also hands the triples it reads to `kept` (when given), if they
    // come from a regular file and fit a memory budget; otherwise `kept` is left empty.
    int setminmaxfrompoints(const char* name, std::vector<PointTriple>* kept);
    // Sets the ranges to hold the points of a file or of memory, as automatic sizing does.
    void sizetopoints(const PointRanges& ranges);
    // The axes, a marker for each triple (those of `triples`, then those `unread` still holds)
    // and the labels of a point plot.
    void plotpoints(std::span<const PointTriple> triples, PointReader* unread);
    // A point plot from memory, sized to its points when slx_pointfun_autosize is on. On
    // success `points` becomes the record for slx_redrawlast, taken over unless it is already.
    int plotmemorypoints(std::vector<PointTriple>& points);

    // A filled surface over `nodes`, hidden by the picture's depth buffer, which it makes when
    // the picture has none. The formula's nodes are its samples along both ground axes.
    void drawfilled(const FilledNodes& nodes);
    FilledNodes formulanodes();
    void checkfillsettings() const;
    // The passes of a wire, which in a turned view hide its lines by the surface over `nodes`
    // filled into a depth buffer of its own; the fixed view keeps the floating horizon.
    void hidingturnedwire(const std::function<FilledNodes()>& nodes, const std::function<void()>& passes);
    // The same for the passes of several surfaces, each of whose lines the others hide as well.
    void hidingturnedwire(const std::function<std::vector<FilledNodes>()>& surfaces, const std::function<void()>& passes);
    // The depth buffers of the picture (and of its record), made when it has none.
    surflix::raster::PictureDepth& picturedepth();
    surflix::raster::ScreenPlacement screenplacement();
    // Whether the marker of the point at world (x, y, z) is seen where the picture has a depth
    // buffer; a marker seen hides what a later surface puts behind it.
    bool markerseen(const surflix::raster::ScreenPlacement& placement, float x, float y, float z);
    // Keeps the depth of the turned wire's surface for slx_surfaceat, with those of earlier wires.
    void keepwiresurface(surflix::raster::WireDepth& wire);

    // The directions in which the passes walk each ground axis, front to back for this view.
    MeshOrder meshorder() const;
    // One family of mesh lines through the samples that `samples` gives.
    void drawmesh(MeshSamples& samples);
    // drawmesh with the samples' real positions (keepReal) or only their pixels.
    template <bool keepReal>
    void drawmeshlines(MeshSamples& samples);

    // The working copy compiled, which the passes evaluate; exists only during one formula plot.
    surflix::evaluation::CompiledFormula* compiledexpr_ = nullptr;

    // What a plot keeps to be drawn again, one kind each, in the order of TLastDrawn's values.
    // The formula's text and the files' names are the plot's source text.
    struct KeptFormula {};
    struct KeptPointFile {};
    struct KeptGrid {
        std::vector<float> heights;
        int columns = 0, rows = 0;
    };
    struct KeptPoints {
        std::vector<PointTriple> points;
    };
    struct KeptDataFile {
        std::shared_ptr<const DataFile> data; // what the file held when it was read
    };
    using KeptPlot = std::variant<std::monostate, KeptFormula, KeptPointFile, KeptGrid, KeptPoints, KeptDataFile>;
    static TLastDrawn drawnkind(const KeptPlot& kept) { return TLastDrawn(kept.index()); }
    static_assert(std::is_same_v<std::variant_alternative_t<drawnFormula, KeptPlot>, KeptFormula>
                  && std::is_same_v<std::variant_alternative_t<drawnPointFile, KeptPlot>, KeptPointFile>
                  && std::is_same_v<std::variant_alternative_t<drawnGrid, KeptPlot>, KeptGrid>
                  && std::is_same_v<std::variant_alternative_t<drawnPoints, KeptPlot>, KeptPoints>
                  && std::is_same_v<std::variant_alternative_t<drawnDataFile, KeptPlot>, KeptDataFile>);
    // The last plot's, which Flastdrawn names; see keptlast.
    KeptPlot lastplot_;
    // The last plot's record as Flastdrawn names it: a host may name the kind itself, or forget
    // the plot; a kind named without its data is kept empty.
    KeptPlot& keptlast();
    // Makes `kept` the last plot's record, with Flastdrawn in step.
    void keeplast(KeptPlot kept);
    // The last plot's grid heights or points, when a plot draws from them again.
    bool drawsfromlast(std::span<const float> heights) const;
    bool drawsfromlast(const std::vector<PointTriple>& points) const;
    // The plots still in the picture before the last one, oldest first, as the last plot's
    // record holds them, with the colours they were drawn in: a redraw draws them so again,
    // the last plot in the current colours.
    struct PlotRecord {
        TColor topcolor = Vcl::clBlack, bottomcolor = Vcl::clBlack;
        bool joined = false; // drawn in an overlay, so drawn again in one
        std::string source;
        KeptPlot kept;
    };
    std::vector<PlotRecord> earlierplots_;
    TColor lasttopcolor_ = Vcl::clBlack, lastbottomcolor_ = Vcl::clBlack;
    bool lastinpicture_ = false; // the last plot has not been cleared away since it was drawn
    bool lastjoined_ = false;    // the last plot was drawn in an overlay
    // In an overlay only the picture's first plot fits the ranges to its data (a data file, and
    // points and grids sized automatically); the plots that join it keep the picture's ranges
    // and frame, so that all of them share one mapping. Valid from startplot on.
    bool fitstodata() const { return !(lastinpicture_ && overlay_); }
    bool overlay_ = false;
    bool replaying_ = false;     // slx_redrawlast draws the records again, keeping them as they are
    bool addingplot_ = false;    // the plot being drawn joins the picture, whatever slx_autoredraw
    bool drawingearlier_ = false; // a redraw's plot before the last: the picture is not final yet
    // Called as a plot completes, before its record is written: the last plot, when still in
    // the picture, becomes an earlier one.
    void keepasearlier();
    // Exchanges the last plot's record with `record`.
    void swaplast(PlotRecord& record);
    // Draws the last plot's record again; each kind as its own plot call draws it.
    void redrawrecorded();
    struct Repeat;
    // While a plot fitted to its data draws: the plane's vertical range that the picture shows,
    // apart from the heights' range of the labels and colours, and where the axes meet.
    struct DataFrame {
        float planeymin, planeymax;
        float originx, originy, originz;
    };
    std::optional<DataFrame> dataframe_;
    // The frame serves one drawing only: the settings alone map every other.
    struct FrameEnds {
        std::optional<DataFrame>& frame;
        ~FrameEnds() { frame.reset(); }
    };
    // The frame that the picture's first plot fitted to its data, until the picture is cleared:
    // the plots that join the picture are drawn in it (startplot).
    std::optional<DataFrame> pictureframe_;
    // While a boxed plot draws: the stretch of the plot plane that the plot area shows.
    struct PlotWindow {
        float planexmin, planexmax, planeymin, planeymax;
    };
    std::optional<PlotWindow> boxwindow_;
    // Where the axes meet: the origin, or while fitted to data a point of the data's box.
    std::array<float, 3> axisorigin() const
    {
        return dataframe_ ? std::array<float, 3>{dataframe_->originx, dataframe_->originy, dataframe_->originz}
                          : std::array<float, 3>{0, 0, 0};
    }
    QString errortext_;
    bool Fslx_nothrow = false; // published, as slx_nothrow
    // The depth of every device pixel of the picture and of its record, from the first filled
    // plot until the picture is cleared.
    std::unique_ptr<surflix::raster::PictureDepth> depth_;
    // The depth of the surface whose turned wire is being drawn, during its passes.
    std::unique_ptr<surflix::raster::WireDepth> wiredepth_;
    // The depth of the surfaces of the turned wires since the picture was cleared.
    std::unique_ptr<KeptWireDepth> wiresurface_;

    std::array<std::string, 2> varnamestorage_;
    std::array<const char*, 2> varnametable_{};
};

namespace Surflix {
// Registers TSurflix on the component palette page "Samples" (form-designer hosts only).
void Register();

// The unit's initialisation and finalisation: the first initialisation copies the
// locale decimal separator into the evaluator; repeated calls do nothing more.
void SurflixInitialization();
void SurflixFinalization();
} // namespace Surflix
