// The box of slx_axesstyle asBox: its edges where the projection puts the box's corners, its
// panes' colours, and labels that keep off the surface, off each other and inside the picture in
// every view.
#include "CanvasRecord.h"
#include "Presets.h"
#include "Surflix.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace {
constexpr TColor surfaceTop = clRed, surfaceUnder = clLime, text = clYellow, edges = clWhite;

void Prepare(TSurflix& plot, QSize size)
{
    plot.resize(size);
    ApplyDemonstrationValues(plot);
    plot.set_slx_cl_topcolor(surfaceTop);
    plot.set_slx_cl_bottomcolor(surfaceUnder);
    plot.set_slx_cl_grtextcolor(text);
    plot.set_slx_cl_axisescolor(edges);
    plot.set_slx_axesstyle(AxesStyles::asBox);
    plot.set_slx_ticks(true);
    plot.set_slx_xtitle(QStringLiteral("x"));
    plot.set_slx_ytitle(QStringLiteral("wysokość"));
    plot.set_slx_ztitle(QStringLiteral("depth"));
}

bool IsColor(const QImage& image, int x, int y, TColor color)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height()
        && (image.pixel(x, y) & 0xFFFFFF) == (ToRgb(color) & 0xFFFFFF);
}

// Whether a pixel of `colour` lies within `reach` pixels (in either direction) of (x, y).
bool ColorNear(const QImage& image, int x, int y, TColor color, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (IsColor(image, x + dx, y + dy, color))
                return true;
    return false;
}

struct LabelCheck {
    int labels = 0;        // texts drawn
    int onSurface = 0;     // text pixels within a pixel of a surface pixel
    int meeting = 0;       // pairs of texts whose boxes meet
    int atEdge = 0;        // texts whose box reaches the picture's edge
};

// The texts the record keeps, measured as the canvas measures them, and the text pixels of the
// picture against the surface's.
LabelCheck CheckLabels(TSurflix& plot)
{
    LabelCheck check;
    const QImage image = plot.slx_image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColor(image, x, y, text)
                && (ColorNear(image, x, y, surfaceTop, 1) || ColorNear(image, x, y, surfaceUnder, 1)))
                ++check.onSurface;
    const CanvasRecord* record = plot.Canvas()->Record();
    EXPECT_NE(record, nullptr);
    if (!record)
        return check;
    std::vector<QRect> boxes;
    for (const CanvasRecord::Shape& shape : record->Shapes())
        if (shape.kind == CanvasRecord::Shape::Text) {
            const QString& label = record->Texts()[shape.text];
            const QSize size = plot.Canvas()->TextExtent(label.toUtf8().constData());
            boxes.push_back(QRect(QPoint(int(shape.x1), int(shape.y1)), size));
        }
    check.labels = static_cast<int>(boxes.size());
    const QRect inside(1, 1, image.width() - 2, image.height() - 2);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!inside.contains(boxes[i]))
            ++check.atEdge;
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (boxes[i].intersects(boxes[j]))
                ++check.meeting;
    }
    return check;
}
} // namespace

TEST(BoxAxes, StyleIsPublishedByNameWithTheCrossAsItsZero)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    const QMetaProperty style = meta.property(meta.indexOfProperty("slx_axesstyle"));
    ASSERT_TRUE(style.isEnumType());
    EXPECT_STREQ(style.enumerator().valueToKey(AxesStyles::asCross), "asCross");
    EXPECT_STREQ(style.enumerator().valueToKey(AxesStyles::asBox), "asBox");
    EXPECT_EQ(AxesStyles::asCross, 0);
    TSurflix plot;
    EXPECT_TRUE(plot.setProperty("slx_axesstyle", "asBox"));
    EXPECT_EQ(plot.slx_axesstyle(), AxesStyles::asBox);
}

// In every view at two sizes: labels are drawn, none within a pixel of the surface, none meeting
// another, none at the picture's edge.
TEST(BoxAxes, LabelsStandApartFromTheSurfaceEachOtherAndTheEdgesInEveryView)
{
    const QSize sizes[] = {{559, 340}, {300, 190}};
    const float tilts[] = {-30, -17.5f, -5, 7.5f, 20, 32.5f, 45};
    for (const QSize size : sizes) {
        TSurflix plot;
        Prepare(plot, size);
        for (int azimuth = 0; azimuth < 360; azimuth += 10)
            for (const float tilt : tilts) {
                plot.set_slx_azimuth(static_cast<float>(azimuth));
                plot.set_slx_tilt(tilt);
                // The record starts with the fill of the whole picture.
                plot.Canvas()->StartRecording();
                plot.slx_cleargraph();
                ASSERT_EQ(plot.slx_drawfromfunction("sin(x)*sin(y)*3"), 0);
                const LabelCheck check = CheckLabels(plot);
                plot.Canvas()->StopRecording();
                const auto where = ::testing::Message() << size.width() << "x" << size.height() << " azimuth "
                                                        << azimuth << " tilt " << tilt;
                EXPECT_GE(check.labels, 6) << where;
                EXPECT_EQ(check.onSurface, 0) << where;
                EXPECT_EQ(check.meeting, 0) << where;
                EXPECT_EQ(check.atEdge, 0) << where;
            }
    }
}

namespace {
// The corners of the box of the ranges projected onto the plot plane as the control's own
// conversion puts them, corner i with x high for bit 0, the height for bit 1, the depth for bit 2.
std::array<QPointF, 8> PlaneCorners(TSurflix& plot)
{
    float viewtan, viewangle, slant;
    plot.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    std::array<QPointF, 8> corners;
    for (int c = 0; c < 8; ++c) {
        float planex, planey;
        plot.slx_convertcoordinateto2D(c & 1 ? plot.slx_drawxmax() : plot.slx_drawxmin(),
                                       c & 2 ? plot.slx_drawymax() : plot.slx_drawymin(),
                                       c & 4 ? plot.slx_drawzmax() : plot.slx_drawzmin(), viewtan, slant, planex, planey);
        corners[c] = QPointF(planex, planey);
    }
    return corners;
}

QRect PixelsOfColor(const QImage& image, TColor color)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColor(image, x, y, color))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

constexpr TColor pane = clNavy, grid = clTeal;

// The box alone: no mesh, no labels.
void PrepareEmptyBox(TSurflix& plot, float azimuth, float tilt)
{
    Prepare(plot, {400, 300});
    plot.set_slx_fun_drawhorizlines(false);
    plot.set_slx_fun_drawvertlines(false);
    plot.set_slx_ticks(false);
    plot.set_slx_drawnumbers(false);
    plot.set_slx_xtitle(QString());
    plot.set_slx_ytitle(QString());
    plot.set_slx_ztitle(QString());
    plot.set_slx_cl_panecolor(pane);
    plot.set_slx_cl_gridcolor(grid);
    plot.set_slx_azimuth(azimuth);
    plot.set_slx_tilt(tilt);
}
} // namespace

// The edges' pixels lie along the twelve segments between the projected corners, placed on the
// screen by the one axis-wise scale and shift that takes the corners' plane extent to the edges'
// pixel extent; every segment is drawn; inside the outline the panes, grid and edges cover every
// pixel, outside it only the canvas shows.
TEST(BoxAxes, EdgesJoinTheProjectedCornersAndThePanesFillTheOutline)
{
    for (int azimuth = 0; azimuth < 360; azimuth += 30)
        for (const float tilt : {-45.0f, -20.0f, 0.0f, 25.0f, 45.0f}) {
            if (azimuth == 0 && tilt == 0)
                continue; // the fixed projection: below
            TSurflix plot;
            PrepareEmptyBox(plot, float(azimuth), tilt);
            plot.slx_cleargraph();
            ASSERT_EQ(plot.slx_drawfromfunction("x*y"), 0);
            const QImage image = plot.slx_image();
            const auto where = ::testing::Message() << "azimuth " << azimuth << " tilt " << tilt;
            const std::array<QPointF, 8> plane = PlaneCorners(plot);
            double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
            for (const QPointF& p : plane) {
                left = std::min(left, p.x());
                right = std::max(right, p.x());
                bottom = std::min(bottom, p.y());
                top = std::max(top, p.y());
            }
            const QRect drawn = PixelsOfColor(image, edges);
            ASSERT_FALSE(drawn.isEmpty()) << where;
            EXPECT_TRUE(QRect(plot.Fleft, plot.Ftop, plot.Fright - plot.Fleft, plot.Fbottom - plot.Ftop).contains(drawn)) << where;
            std::array<QPointF, 8> screen;
            for (int c = 0; c < 8; ++c)
                screen[c] = QPointF(drawn.left() + 0.5 + (plane[c].x() - left) / (right - left) * (drawn.width() - 1),
                                    drawn.bottom() + 0.5 - (plane[c].y() - bottom) / (top - bottom) * (drawn.height() - 1));
            std::vector<std::pair<QPointF, QPointF>> segments;
            for (int a = 0; a < 8; ++a)
                for (const int bit : {1, 2, 4})
                    if (!(a & bit))
                        segments.push_back({screen[a], screen[a | bit]});
            ASSERT_EQ(segments.size(), 12u);
            for (const auto& [from, to] : segments)
                for (const double share : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                    const QPointF p = from + (to - from) * share;
                    EXPECT_TRUE(ColorNear(image, int(std::floor(p.x())), int(std::floor(p.y())), edges, 1))
                        << where << " at " << p.x() << "," << p.y();
                }
            int astray = 0, uncovered = 0, leaked = 0;
            // The six faces together cover the outline.
            std::vector<QPolygonF> faces;
            for (const int fixedBit : {1, 2, 4})
                for (const int side : {0, fixedBit}) {
                    QPolygonF face;
                    const int u = fixedBit == 1 ? 2 : 1, v = fixedBit == 4 ? 2 : 4;
                    for (const int c : {0, u, u | v, v})
                        face << screen[c | side];
                    faces.push_back(face);
                }
            const auto inOutline = [&](QPointF p) {
                return std::any_of(faces.begin(), faces.end(), [&](const QPolygonF& face) {
                    return face.containsPoint(p, Qt::OddEvenFill);
                });
            };
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QPointF centre(x + 0.5, y + 0.5);
                    if (IsColor(image, x, y, edges)) {
                        double nearest = INFINITY;
                        for (const auto& [from, to] : segments)
                            nearest = std::min(nearest, DistanceToSegment(centre, from, to));
                        astray += nearest > 1.5;
                    }
                    bool allIn = true, allOut = true;
                    // The pixel's centre and eight points around it, 1.5 pixels away.
                    for (const QPointF step : {QPointF(), QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5),
                                               QPointF(-1.1, -1.1), QPointF(1.1, -1.1), QPointF(-1.1, 1.1), QPointF(1.1, 1.1)}) {
                        const bool in = inOutline(centre + step);
                        allIn &= in;
                        allOut &= !in;
                    }
                    const bool boxColor = IsColor(image, x, y, pane) || IsColor(image, x, y, grid) || IsColor(image, x, y, edges);
                    uncovered += allIn && !boxColor;
                    leaked += allOut && !IsColor(image, x, y, plot.slx_cl_canvascolor());
                }
            EXPECT_EQ(astray, 0) << where;
            EXPECT_EQ(uncovered, 0) << where;
            EXPECT_EQ(leaked, 0) << where;
        }
}

namespace {
// The colours of the picture, the most frequent first.
std::vector<std::pair<QRgb, int>> ColorsByFrequency(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    std::vector<std::pair<QRgb, int>> sorted(counts.begin(), counts.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return sorted;
}
} // namespace

// Panes and grid lines left at 0 take quiet shades of the canvas, the grid's a step farther from
// it than the panes': lighter on a dark canvas, darker on a light one.
TEST(BoxAxes, PaneAndGridColorsOfZeroAreShadesOfTheCanvas)
{
    const struct {
        TColor canvas;
        int paneLow, paneHigh; // the panes' lightness
    } cases[] = {{clBlack, 12, 60}, {clWhite, 195, 243}, {clNavy, 0, 255}};
    for (const auto& c : cases) {
        TSurflix plot;
        PrepareEmptyBox(plot, 30, 20);
        plot.set_slx_cl_panecolor(Vcl::clBlack);
        plot.set_slx_cl_gridcolor(Vcl::clBlack);
        plot.set_slx_cl_canvascolor(c.canvas);
        plot.set_slx_cl_axisescolor(clGray);
        plot.slx_cleargraph();
        ASSERT_EQ(plot.slx_drawfromfunction("x*y"), 0);
        const std::vector<std::pair<QRgb, int>> colors = ColorsByFrequency(plot.slx_image());
        ASSERT_GE(colors.size(), 4u);
        // The canvas and the panes take most of the picture, then the grid lines, then the edges.
        const QColor canvas = QColor::fromRgb(ToRgb(c.canvas));
        QRgb paneRgb = colors[0].first == (canvas.rgb() & 0xFFFFFF) ? colors[1].first : colors[0].first;
        const QColor pane = QColor::fromRgb(paneRgb), gridColor = QColor::fromRgb(colors[2].first);
        EXPECT_NE(pane, canvas) << c.canvas;
        EXPECT_GE(pane.lightness(), c.paneLow) << c.canvas;
        EXPECT_LE(pane.lightness(), c.paneHigh) << c.canvas;
        const int paneStep = std::abs(pane.lightness() - canvas.lightness());
        const int gridStep = std::abs(gridColor.lightness() - canvas.lightness());
        EXPECT_GT(paneStep, 0) << c.canvas;
        EXPECT_GT(gridStep, paneStep) << c.canvas;
        EXPECT_LE(gridStep, 100) << c.canvas;
    }
}

// The cross at its default draws what a control that never heard of the box draws, whatever the
// box's colours.
TEST(BoxAxes, CrossIgnoresTheBoxSettings)
{
    TSurflix plain, crossed;
    for (TSurflix* plot : {&plain, &crossed}) {
        plot->resize(300, 200);
        ApplyDemonstrationValues(*plot);
        plot->set_slx_ticks(true);
        plot->set_slx_xtitle(QStringLiteral("x"));
    }
    crossed.setProperty("slx_axesstyle", "asCross");
    crossed.set_slx_cl_panecolor(clAqua);
    crossed.set_slx_cl_gridcolor(clFuchsia);
    for (TSurflix* plot : {&plain, &crossed}) {
        plot->slx_cleargraph();
        ASSERT_EQ(plot->slx_drawfromfunction("sin(x)*cos(y)"), 0);
    }
    EXPECT_EQ(crossed.slx_image(), plain.slx_image());
    crossed.set_slx_axesstyle(AxesStyles::asBox);
    crossed.slx_cleargraph();
    ASSERT_EQ(crossed.slx_drawfromfunction("sin(x)*cos(y)"), 0);
    EXPECT_NE(crossed.slx_image(), plain.slx_image());
}
