// The box of slx_axesstyle asBox: its edges where the projection puts the box's corners, its
// panes' colours, and labels that keep off the surface, off each other and inside the picture in
// every view.
#include "Bitmap.h"
#include "CanvasRecord.h"
#include "PictureFormats.h"
#include "Presets.h"
#include "ScaledAgainstPlain.h"
#include "Surflix.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QPolygonF>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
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

// The free pixels between two boxes that do not meet, across the side that parts them.
int FreePixelsBetween(const QRect& a, const QRect& b)
{
    return std::max({b.left() - a.right() - 1, a.left() - b.right() - 1, b.top() - a.bottom() - 1, a.top() - b.bottom() - 1});
}

struct DrawnText {
    QRect box;
    QString text;
};

// The texts the record keeps, measured as the canvas measures them.
std::vector<DrawnText> TextsOf(TSurflix& plot)
{
    std::vector<DrawnText> texts;
    const CanvasRecord* record = plot.Canvas()->Record();
    EXPECT_NE(record, nullptr);
    if (!record)
        return texts;
    for (const CanvasRecord::Shape& shape : record->Shapes())
        if (shape.kind == CanvasRecord::Shape::Text) {
            const QString& text = record->Texts()[shape.text];
            const QSize size = plot.Canvas()->TextExtent(text.toUtf8().constData());
            texts.push_back({QRect(QPoint(int(shape.x1), int(shape.y1)), size), text});
        }
    return texts;
}

struct LabelCheck {
    int labels = 0;    // texts drawn
    int onSurface = 0; // text pixels within a pixel of a surface pixel
    int meeting = 0;   // pairs of texts whose boxes meet
    int atEdge = 0;    // texts whose box reaches the picture's edge
    int crowded = 0;   // pairs of a title and a text, or of two axes' labels, fewer than 3 pixels apart
};

// The text pixels of the picture against the surface's, and the texts' boxes against each other
// and the picture's edges; `axisOf` tells which axis a label belongs to, -1 for a title.
LabelCheck CheckLabels(TSurflix& plot, const std::function<int(const QString&)>& axisOf)
{
    LabelCheck check;
    const QImage image = plot.slx_image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsColor(image, x, y, text)
                && (ColorNear(image, x, y, surfaceTop, 1) || ColorNear(image, x, y, surfaceUnder, 1)))
                ++check.onSurface;
    const std::vector<DrawnText> texts = TextsOf(plot);
    check.labels = static_cast<int>(texts.size());
    const QRect inside(1, 1, image.width() - 2, image.height() - 2);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!inside.contains(texts[i].box))
            ++check.atEdge;
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (texts[i].box.intersects(texts[j].box))
                ++check.meeting;
            const int a = axisOf(texts[i].text), b = axisOf(texts[j].text);
            if ((a < 0 || b < 0 || a != b) && FreePixelsBetween(texts[i].box, texts[j].box) < 3)
                ++check.crowded;
        }
    }
    return check;
}

bool IsTitle(const QString& text) { return text == "x" || text == "wysokość" || text == "depth"; }

// Ranges of the three axes, and which axis a label belongs to.
struct RangeCase {
    const char* name;
    std::array<std::array<float, 2>, 3> ranges; // x, depth, height
    const char* formula;
    // The axis of a label: -1 for a title, 3 where the axes share numbers and it cannot tell.
    std::function<int(const QString&)> axisOf;
};

const RangeCase rangeCases[] = {
    {"demonstration ranges", {{{-3.14f, 3.14f}, {-3.14f, 3.14f}, {-4, 4}}}, "sin(x)*sin(y)*3",
     [](const QString& label) { return IsTitle(label) ? -1 : 3; }},
    // Numbers of their own on each axis, so that each label tells its axis.
    {"ranges apart", {{{-3.14f, 3.14f}, {10, 16}, {100, 108}}}, "sin(x)*sin(y)*3+104",
     [](const QString& label) {
         const double value = label.toDouble();
         return IsTitle(label) ? -1 : value >= 99 ? 2 : value >= 9.5 ? 1 : 0;
     }},
};

void SetRanges(TSurflix& plot, const RangeCase& ranges)
{
    plot.set_slx_drawxmin(ranges.ranges[0][0]);
    plot.set_slx_drawxmax(ranges.ranges[0][1]);
    plot.set_slx_drawzmin(ranges.ranges[1][0]);
    plot.set_slx_drawzmax(ranges.ranges[1][1]);
    plot.set_slx_drawymin(ranges.ranges[2][0]);
    plot.set_slx_drawymax(ranges.ranges[2][1]);
}

// The numbers of each axis's labels, by `axisOf`.
std::array<std::vector<double>, 4> LabelValues(TSurflix& plot, const RangeCase& ranges)
{
    std::array<std::vector<double>, 4> values;
    for (const DrawnText& label : TextsOf(plot))
        if (const int axis = ranges.axisOf(label.text); axis >= 0)
            values[axis].push_back(label.text.toDouble());
    return values;
}

// Whether an axis's labels hold the ends of its range: two or more, with no multiple of their
// step left out beyond either end.
bool KeepsEndLabels(std::vector<double> values, float low, float high)
{
    if (values.size() < 2)
        return false;
    std::sort(values.begin(), values.end());
    const double step = values[1] - values[0];
    return values.front() - step < low && values.back() + step > high;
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
// another, none at the picture's edge, a title and any other text or two axes' labels a visible
// space apart. Each axis keeps the labels at both ends of its range; at the small size a ground
// axis whose edge points at the viewer, too short on the screen for two labels beside their
// ticks, may show none, but then the other ground axis keeps its ends (only one can point at the
// viewer), and the height, upright on the screen in every view, always keeps its ends.
TEST(BoxAxes, LabelsStandApartFromTheSurfaceEachOtherAndTheEdgesInEveryView)
{
    const QSize sizes[] = {{559, 340}, {300, 190}};
    const float tilts[] = {-30, -17.5f, -5, 7.5f, 20, 32.5f, 45};
    for (const RangeCase& ranges : rangeCases)
        for (const QSize size : sizes) {
            TSurflix plot;
            Prepare(plot, size);
            SetRanges(plot, ranges);
            for (int azimuth = 0; azimuth < 360; azimuth += 10)
                for (const float tilt : tilts) {
                    plot.set_slx_azimuth(static_cast<float>(azimuth));
                    plot.set_slx_tilt(tilt);
                    // The record starts with the fill of the whole picture.
                    plot.Canvas()->StartRecording();
                    plot.slx_cleargraph();
                    ASSERT_EQ(plot.slx_drawfromfunction(ranges.formula), 0);
                    const LabelCheck check = CheckLabels(plot, ranges.axisOf);
                    const std::array<std::vector<double>, 4> values = LabelValues(plot, ranges);
                    plot.Canvas()->StopRecording();
                    const auto where = ::testing::Message() << ranges.name << ", " << size.width() << "x" << size.height()
                                                            << " azimuth " << azimuth << " tilt " << tilt;
                    EXPECT_GE(check.labels, 6) << where;
                    EXPECT_EQ(check.onSurface, 0) << where;
                    EXPECT_EQ(check.meeting, 0) << where;
                    EXPECT_EQ(check.atEdge, 0) << where;
                    EXPECT_EQ(check.crowded, 0) << where;
                    if (!values[3].empty())
                        continue; // the axes share their numbers
                    std::array<bool, 3> ends;
                    for (std::size_t a = 0; a < 3; ++a)
                        ends[a] = KeepsEndLabels(values[a], ranges.ranges[a][0], ranges.ranges[a][1]);
                    const bool small = size.width() < 400;
                    EXPECT_TRUE(ends[2]) << where << ": the height";
                    EXPECT_TRUE(ends[0] || (small && ends[1])) << where << ": x";
                    EXPECT_TRUE(ends[1] || (small && ends[0])) << where << ": the depth";
                }
        }
}

// Seen edge-on, the ground axis along the line of sight has no length on the screen and shows no
// labels; the other two keep their ends, and between those views all three do.
TEST(BoxAxes, EdgeOnTheAxisAlongTheLineOfSightAloneShowsNoLabels)
{
    const RangeCase& ranges = rangeCases[1];
    TSurflix plot;
    Prepare(plot, {559, 340});
    SetRanges(plot, ranges);
    plot.set_slx_tilt(-45);
    for (int azimuth = 0; azimuth < 360; azimuth += 45) {
        plot.set_slx_azimuth(static_cast<float>(azimuth));
        plot.Canvas()->StartRecording();
        plot.slx_cleargraph();
        ASSERT_EQ(plot.slx_drawfromfunction(ranges.formula), 0);
        const std::array<std::vector<double>, 4> values = LabelValues(plot, ranges);
        plot.Canvas()->StopRecording();
        // The depth runs along the line of sight at 0 and 180 degrees, x at 90 and 270.
        const int unseen = azimuth % 90 != 0 ? -1 : azimuth % 180 == 0 ? 1 : 0;
        for (int a = 0; a < 3; ++a)
            if (a == unseen)
                EXPECT_TRUE(values[a].empty()) << "azimuth " << azimuth << " axis " << a;
            else
                EXPECT_TRUE(KeepsEndLabels(values[a], ranges.ranges[a][0], ranges.ranges[a][1]))
                    << "azimuth " << azimuth << " axis " << a;
    }
}

// A surface whose heights leave the height range reaches out past the box, above and below it;
// the labels it reaches are left out, wire or filled, so that none stands on it.
TEST(BoxAxes, LabelsKeepOffASurfaceThatLeavesTheHeightRange)
{
    for (const auto style : {SurfaceStyles::ssWire, SurfaceStyles::ssFilled}) {
        TSurflix plot;
        Prepare(plot, {559, 340});
        plot.set_slx_surfacestyle(style);
        plot.set_slx_drawymin(-1);
        plot.set_slx_drawymax(1);
        int left = 0;
        for (int azimuth = 0; azimuth < 360; azimuth += 30)
            for (const float tilt : {-20.0f, 10.0f, 40.0f}) {
                plot.set_slx_azimuth(static_cast<float>(azimuth));
                plot.set_slx_tilt(tilt);
                plot.Canvas()->StartRecording();
                plot.slx_cleargraph();
                ASSERT_EQ(plot.slx_drawfromfunction("sin(x)*sin(y)*3"), 0);
                const LabelCheck check = CheckLabels(plot, [](const QString&) { return 3; });
                plot.Canvas()->StopRecording();
                const auto where = ::testing::Message() << "style " << style << " azimuth " << azimuth << " tilt " << tilt;
                EXPECT_EQ(check.onSurface, 0) << where;
                EXPECT_EQ(check.meeting, 0) << where;
                EXPECT_GT(check.labels, 0) << where;
                left += check.labels;
            }
        EXPECT_GT(left, 36 * 6) << "most labels stay";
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

namespace {
// The box alone at a view, drawn with a record, as at 1 device pixel a pixel.
void DrawEmptyBox(TSurflix& plot, float azimuth, float tilt)
{
    PrepareEmptyBox(plot, azimuth, tilt);
    plot.Canvas()->StartRecording();
    plot.slx_cleargraph();
    ASSERT_EQ(plot.slx_drawfromfunction("x*y"), 0);
}

// The PDF's page drawn at `dpi` by poppler's renderer; a null image if that fails.
QImage PdfPageAt(const QByteArray& pdf, int dpi)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("box.pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess render;
    render.start("pdftoppm", {"-r", QString::number(dpi), "-png", "-singlefile", file.fileName(), folder.filePath("page")});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(folder.filePath("page.png"));
}
} // namespace

// The panes drawn at a higher resolution, as --scale, a screen of 2 device pixels a pixel and a
// PDF reader draw them, are whole: each device pixel of a pane pixel (or a canvas pixel) whose
// neighbours share its colour has that colour, with no rows of canvas between.
TEST(BoxAxes, PanesAreWholeAtHigherResolutions)
{
    const std::vector<QRgb> kept{ToRgb(pane), ToRgb(clBlack)};
    for (const auto& [azimuth, tilt] : {std::pair{30.0f, 20.0f}, {210.0f, 25.0f}, {120.0f, -20.0f}, {300.0f, 40.0f}}) {
        TSurflix plot;
        DrawEmptyBox(plot, azimuth, tilt);
        const QImage plain = plot.slx_image();
        TBitmap& bitmap = *plot.Picture()->Bitmap();
        const auto where = ::testing::Message() << "azimuth " << azimuth << " tilt " << tilt;
        const auto expectWhole = [&](const QImage& dense, int scale, const char* how) {
            ASSERT_EQ(dense.size(), plain.size() * scale) << where << " " << how;
            const ScaledMismatch result = CompareScaledToPlain(plain, dense, scale, kept);
            EXPECT_GT(result.checked, plain.width() * plain.height() * scale * scale / 2) << where << " " << how;
            EXPECT_EQ(result.mismatched, 0) << where << " " << how << ", first at " << result.first.x() << ","
                                            << result.first.y();
        };
        for (const int scale : {2, 3})
            expectWhole(ScaledBitmap(bitmap, scale)->Image(), scale, "scaled");
        expectWhole(PdfPageAt(PdfPicture(bitmap), 144), 2, "PDF");
    }
}

// An SVG holds each pane as one filled path in the pane's colour, not rows of lines.
TEST(BoxAxes, SvgHoldsThePanesAsOnePathEach)
{
    TSurflix plot;
    DrawEmptyBox(plot, 30, 20);
    QXmlStreamReader svg(SvgPicture(*plot.Picture()->Bitmap()));
    const QString paneColor = QColor::fromRgb(ToRgb(pane)).name();
    int filled = 0, stroked = 0;
    QString fill, stroke;
    while (!svg.atEnd())
        if (svg.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = svg.attributes();
            if (svg.name() == QLatin1String("g")) {
                fill = attributes.value("fill").toString();
                stroke = attributes.value("stroke").toString();
            } else if (svg.name() == QLatin1String("path")) {
                filled += fill == paneColor && attributes.value("fill") != QLatin1String("none");
            } else if (svg.name() == QLatin1String("polyline") || svg.name() == QLatin1String("line")) {
                stroked += stroke == paneColor;
            }
        }
    EXPECT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(stroked, 0);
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

