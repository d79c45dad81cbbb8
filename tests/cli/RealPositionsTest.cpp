// Pictures drawn again from the record place the mesh where it really runs, not on the 1x
// pixels its ends fell on: a plane's mesh lines stay straight in SVG and at a higher scale.
#include "Presets.h"
#include "RenderRun.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {
// A plane with mesh lines 0.5 apart and samples 0.05 apart along them.
const QStringList planePlot{"-f",    "0.3*y-0.5*x", "--size", "559x340", "--set", "slx_fun_step=0.5", "--set",
                            "slx_fun_xlinestep=0.05", "--set", "slx_fun_zlinestep=0.05"};
constexpr float lineStep = 0.5f;

// The control as the renderer sets it up for that plot.
struct PlaneControl {
    PlaneControl()
    {
        surflix.resize(559, 340);
        ApplyDemonstrationValues(surflix);
        surflix.slx_cleargraph();
    }
    TSurflix surflix;
};

double Distance(QPointF p, const QLineF& line)
{
    const QPointF d = line.p2() - line.p1(), v = p - line.p1();
    return std::abs(d.x() * v.y() - d.y() * v.x()) / line.length();
}

struct SvgSegment {
    QString color;
    QPointF from, to;
    QString fromText, toText;
};

// The one-segment polylines of the SVG, with the stroke colour of their group.
std::vector<SvgSegment> SvgSegments(const QString& svg)
{
    static const QRegularExpression element(R"re(<g [^>]*stroke="(#[0-9a-f]{6})"|<polyline [^>]*points="([^ ]+) ([^ ]+) ")re");
    std::vector<SvgSegment> segments;
    QString color;
    const auto point = [](const QString& text) {
        const QStringList xy = text.split(',');
        return QPointF(xy[0].toDouble(), xy[1].toDouble());
    };
    for (auto it = element.globalMatch(svg); it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(1).isEmpty())
            color = match.captured(1);
        else
            segments.push_back({color, point(match.captured(2)), point(match.captured(3)), match.captured(2), match.captured(3)});
    }
    return segments;
}

QString SvgColor(TColor color) { return QColor(ToRgb(color)).name(); }

// The segments of one mesh line meet end to end, and their ends lie on one straight line;
// `view` is added to the plane's plot.
void ExpectStraightSvgMeshLines(const QStringList& view)
{
    QTemporaryDir dir;
    const RenderResult r = Render(planePlot + view + QStringList{"-o", dir.filePath("plane.svg")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QString svg = QString::fromUtf8(ReadFile(dir.filePath("plane.svg")));
    const PlaneControl control;
    const QStringList mesh{SvgColor(SurflixAccess(control.surflix).Fslx_cl_topcolor), SvgColor(SurflixAccess(control.surflix).Fslx_cl_bottomcolor)};

    // Runs of segments, each starting where the one before it ended.
    std::vector<std::vector<QPointF>> lines;
    QString lastEnd;
    int meshSegments = 0;
    for (const SvgSegment& segment : SvgSegments(svg)) {
        if (!mesh.contains(segment.color))
            continue;
        ++meshSegments;
        if (lines.empty() || segment.fromText != lastEnd)
            lines.push_back({segment.from});
        lines.back().push_back(segment.to);
        lastEnd = segment.toText;
    }
    ASSERT_GT(meshSegments, 1000);
    int longRuns = 0;
    for (const std::vector<QPointF>& ends : lines) {
        const QLineF through(ends.front(), ends.back());
        if (ends.size() < 10 || through.length() < 50)
            continue;
        ++longRuns;
        for (const QPointF& end : ends)
            ASSERT_LT(Distance(end, through), 0.1) << "end " << end.x() << "," << end.y() << " of the line from "
                                                   << through.x1() << "," << through.y1();
    }
    EXPECT_GE(longRuns * 2, int(lines.size())) << "most of the mesh is in long runs";

    // Positions to a hundredth of a pixel, no finer.
    static const QRegularExpression number(R"re(points="[^"]*")re");
    int hundredths = 0;
    for (auto it = number.globalMatch(svg); it.hasNext();) {
        const QString points = it.next().captured(0);
        for (const QString& value : points.mid(8, points.size() - 9).split(QRegularExpression("[ ,]"), Qt::SkipEmptyParts)) {
            const qsizetype decimals = value.contains('.') ? value.size() - value.indexOf('.') - 1 : 0;
            ASSERT_LE(decimals, 2) << value.toStdString();
            hundredths += decimals == 2;
        }
    }
    EXPECT_GT(hundredths, meshSegments) << "the ends are placed off the pixel grid";
}
} // namespace

TEST(RealPositions, SvgMeshLinesOfAPlaneAreStraight)
{
    ExpectStraightSvgMeshLines({});
}

// A turned view still lays the plane flat on the plot plane: its mesh lines stay straight.
TEST(RealPositions, SvgMeshLinesOfAPlaneAreStraightInATurnedView)
{
    ExpectStraightSvgMeshLines({"--set", "slx_azimuth=30", "--set", "slx_tilt=10"});
}

// At four device pixels a pixel, every device pixel of the mesh lies within one device pixel of
// the line the plane's mesh line really is.
TEST(RealPositions, ScaledMeshOfAPlaneLiesOnItsIdealLines)
{
    constexpr int scale = 4;
    QTemporaryDir dir;
    const RenderResult r = Render(planePlot + QStringList{"--scale", QString::number(scale), "-o", dir.filePath("plane.png")});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const QImage picture = QImage(dir.filePath("plane.png")).convertToFormat(QImage::Format_RGB32);
    PlaneControl control;
    TSurflix& s = control.surflix;
    ASSERT_EQ(picture.size(), s.size() * scale);

    // The ideal lines in device pixels: the plane's points mapped without truncation.
    float viewtan, viewangle, slant;
    s.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
    const auto screen = [&](float x, float z) {
        const float y = 0.3f * x - 0.5f * z; // the formula's y is the ground's x, its x the depth z
        float planex, planey;
        s.slx_convertcoordinateto2D(x, y, z, viewtan, slant, planex, planey);
        SurflixAccess fields(s);
        const double column = s.Fleft + (double(planex) - fields.Fslx_realxmin) * (s.Fright - s.Fleft) / (double(fields.Fslx_realxmax) - fields.Fslx_realxmin);
        const double row = s.Fbottom - (double(planey) - fields.Fslx_drawymin) * (s.Fbottom - s.Ftop) / (double(fields.Fslx_drawymax) - fields.Fslx_drawymin);
        return QPointF(column, row) * scale;
    };
    std::vector<QLineF> ideal;
    for (float z = SurflixAccess(s).Fslx_drawzmax; z > SurflixAccess(s).Fslx_drawzmin; z -= lineStep)
        ideal.emplace_back(screen(SurflixAccess(s).Fslx_drawxmin, z), screen(SurflixAccess(s).Fslx_drawxmax, z));
    for (float x = SurflixAccess(s).Fslx_drawxmax; x > SurflixAccess(s).Fslx_drawxmin; x -= lineStep)
        ideal.emplace_back(screen(x, SurflixAccess(s).Fslx_drawzmin), screen(x, SurflixAccess(s).Fslx_drawzmax));

    const QRgb mesh[] = {ToRgb(SurflixAccess(s).Fslx_cl_topcolor), ToRgb(SurflixAccess(s).Fslx_cl_bottomcolor)};
    int drawn = 0;
    double farthest = 0;
    for (int v = 0; v < picture.height(); ++v) {
        for (int u = 0; u < picture.width(); ++u) {
            const QRgb pixel = picture.pixel(u, v);
            if (pixel != mesh[0] && pixel != mesh[1])
                continue;
            ++drawn;
            double nearest = INFINITY;
            for (const QLineF& line : ideal)
                nearest = std::min(nearest, Distance(QPointF(u + 0.5, v + 0.5), line));
            farthest = std::max(farthest, nearest);
        }
    }
    ASSERT_GT(drawn, 10000);
    EXPECT_LE(farthest, 1.0) << "device pixels from the nearest ideal line";
    RecordProperty("FarthestDevicePixels", std::to_string(farthest));
}
