// Where the ticks stand: each label beside the point of its value on its axis, with its mark
// between the two, in the untouched view and turned, over centred and off-centre ranges.
#include "SurflixFixture.h"

#include "CanvasRecord.h"
#include "ScreenPixel.h"
#include "SurflixAccess.h"

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace {
struct TickedView {
    const char* name;
    float azimuth, tilt;
    float xmin, xmax, zmin, zmax;
};

void PrintTo(const TickedView& view, std::ostream* os)
{
    *os << view.name;
}

// One axis as the ticks see it: its range, where a value lies and the way its marks point.
struct Axis {
    const char* name;
    float low, high;
    std::function<QPoint(float)> pointOf;
    QPoint outwards;
};

// How far the label's near side stands from the point, along the mark, and how far its centre
// lies off the mark's line, across it.
struct Offsets {
    double along, across;
};

Offsets OffsetsOf(const QRectF& box, QPoint point, QPoint outwards)
{
    const QPointF centre = box.center();
    if (outwards.y() > 0)
        return {box.top() - point.y(), centre.x() - (point.x() + 0.5)};
    if (outwards.x() < 0)
        return {point.x() - box.right(), centre.y() - (point.y() + 0.5)};
    return {box.left() - point.x(), centre.y() - (point.y() + 0.5)};
}

class TickPlacement : public SurflixFixture, public ::testing::WithParamInterface<TickedView> {};

TEST_P(TickPlacement, EachLabelStandsBesideItsValueOnItsAxisBehindItsMark)
{
    const TickedView& view = GetParam();
    Prepare(559, 340);
    SurflixAccess(surflix).Fslx_ticks = true;
    SurflixAccess(surflix).Fslx_fun_drawhorizlines = SurflixAccess(surflix).Fslx_fun_drawvertlines = false;
    SurflixAccess(surflix).Fslx_azimuth = view.azimuth;
    SurflixAccess(surflix).Fslx_tilt = view.tilt;
    SurflixAccess(surflix).Fslx_drawxmin = view.xmin;
    SurflixAccess(surflix).Fslx_drawxmax = view.xmax;
    SurflixAccess(surflix).Fslx_drawzmin = view.zmin;
    SurflixAccess(surflix).Fslx_drawzmax = view.zmax;
    surflix.Canvas()->StartRecording();
    surflix.slx_cleargraph();
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);

    const Axis axes[] = {
        {"x", SurflixAccess(surflix).Fslx_drawxmin, SurflixAccess(surflix).Fslx_drawxmax,
         [&](float v) { return ScreenPixelOf(surflix, v, 0, SurflixAccess(surflix).Fslx_drawzmax); }, {0, 1}},
        {"depth", SurflixAccess(surflix).Fslx_drawzmin, SurflixAccess(surflix).Fslx_drawzmax,
         [&](float v) { return ScreenPixelOf(surflix, SurflixAccess(surflix).Fslx_drawxmin, 0, v); }, {-1, 0}},
        {"height", SurflixAccess(surflix).Fslx_drawymin, SurflixAccess(surflix).Fslx_drawymax, [&](float v) { return ScreenPixelOf(surflix, 0, v, 0); },
         {1, 0}},
    };
    int labelsOf[std::size(axes)] = {};
    const CanvasRecord* record = surflix.Canvas()->Record();
    ASSERT_TRUE(record && record->Complete());
    for (const CanvasRecord::Shape& shape : record->Shapes()) {
        if (shape.kind != CanvasRecord::Shape::Text)
            continue;
        const QString text = record->Texts()[shape.text];
        bool number = false;
        const float value = text.toFloat(&number);
        ASSERT_TRUE(number) << text.toStdString();
        const QRectF box(QPointF(shape.x1, shape.y1), QSizeF(surflix.Canvas()->TextExtent(text.toUtf8().constData())));
        bool placed = false;
        for (std::size_t a = 0; a < std::size(axes) && !placed; ++a) {
            const Axis& axis = axes[a];
            const float margin = (axis.high - axis.low) * 1e-4f;
            if (value < axis.low - margin || value > axis.high + margin)
                continue;
            const QPoint point = axis.pointOf(value);
            const Offsets offsets = OffsetsOf(box, point, axis.outwards);
            if (offsets.along < 2 || offsets.along > 10 || std::fabs(offsets.across) > 1.5)
                continue;
            placed = true;
            ++labelsOf[a];
            // The mark runs from the point towards the label.
            for (int k = 1; k <= 3; ++k) {
                const QPoint on = point + axis.outwards * k;
                EXPECT_EQ(PixelAt(on.x(), on.y()), SurflixAccess(surflix).Fslx_cl_axisescolor)
                    << axis.name << " " << text.toStdString() << ": no mark at " << on.x() << "," << on.y();
            }
        }
        EXPECT_TRUE(placed) << "«" << text.toStdString() << "» at " << shape.x1 << "," << shape.y1
                            << " stands beside no point of its value";
    }
    // A narrow range may leave room for a single label on the depth or height axis.
    EXPECT_GE(labelsOf[0], 2) << "x";
    EXPECT_GE(labelsOf[1], 1) << "depth";
    EXPECT_GE(labelsOf[2], 1) << "height";
}

INSTANTIATE_TEST_SUITE_P(Views, TickPlacement,
                         ::testing::Values(TickedView{"Untouched", 0, 0, -3.14f, 3.14f, -3.14f, 3.14f},
                                           TickedView{"OffCentre", 0, 0, -1, 5, -2, 4.5f},
                                           TickedView{"Turned", 150, 15, -3.14f, 3.14f, -3.14f, 3.14f},
                                           TickedView{"TurnedOffCentre", 40, -20, -1, 5, -2, 4.5f}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
