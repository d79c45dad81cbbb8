// The box of slx_axesstyle asBox: its edges where the projection puts the box's corners, its
// panes' colours, and labels that keep off the surface, off each other and inside the picture in
// every view.
#include "CanvasRecord.h"
#include "Presets.h"
#include "Surflix.h"

#include <gtest/gtest.h>

#include <QMetaEnum>

#include <array>
#include <cmath>
#include <vector>

namespace {
constexpr TColor surfaceTop = clRed, surfaceUnder = clLime, text = clYellow, edges = clWhite;

void Prepare(TSurflix& plot, QSize size)
{
    plot.resize(size);
    ApplyDemonstrationValues(plot);
    plot.Fslx_cl_topcolor = surfaceTop;
    plot.Fslx_cl_bottomcolor = surfaceUnder;
    plot.Fslx_cl_grtextcolor = text;
    plot.Fslx_cl_axisescolor = edges;
    plot.Fslx_axesstyle = AxesStyles::asBox;
    plot.Fslx_ticks = true;
    plot.Fslx_xtitle = QStringLiteral("x");
    plot.Fslx_ytitle = QStringLiteral("wysokość");
    plot.Fslx_ztitle = QStringLiteral("depth");
}

bool IsColour(const QImage& image, int x, int y, TColor colour)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height()
        && (image.pixel(x, y) & 0xFFFFFF) == (ToRgb(colour) & 0xFFFFFF);
}

// Whether a pixel of `colour` lies within `reach` pixels (in either direction) of (x, y).
bool ColourNear(const QImage& image, int x, int y, TColor colour, int reach)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (IsColour(image, x + dx, y + dy, colour))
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
            if (IsColour(image, x, y, text)
                && (ColourNear(image, x, y, surfaceTop, 1) || ColourNear(image, x, y, surfaceUnder, 1)))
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
    EXPECT_EQ(plot.Fslx_axesstyle, AxesStyles::asBox);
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
                plot.Fslx_azimuth = static_cast<float>(azimuth);
                plot.Fslx_tilt = tilt;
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
