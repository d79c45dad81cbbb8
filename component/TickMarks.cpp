// Tick marks with labels at round numbers along the base frame's front (x) and right (depth)
// edges and the height axis, as many as fit without labels running into each other, the
// frame's corners or the picture's edges.
#include "Surflix.h"

#include "PlaneProjection.h"
#include "ScreenMapping.h"
#include "Ticks.h"

#include <functional>
#include <vector>

namespace {
constexpr int markLength = 4;
constexpr int labelGap = 6;     // from the tick's point to the near side of its label
constexpr int cornerRadius = 3; // the pixels around a frame corner kept free of labels

// One axis to tick: its range, where a value lies on the screen, and the way its marks point.
struct TickedAxis {
    float low, high;
    std::function<QPoint(double)> pixelOf;
    QPoint outwards; // a unit step: (0, 1) down, (1, 0) right, (-1, 0) left
};

struct PlacedTick {
    QPoint at;
    QRect labelBox;
    QString label;
};

// Labels beside their tick, centred across the mark's direction.
QRect labelBoxOf(QPoint at, QPoint outwards, QSize size)
{
    const QPoint centre = at + QPoint(outwards.x() * (labelGap + size.width() / 2), outwards.y() * (labelGap + size.height() / 2));
    return QRect(centre - QPoint(size.width() / 2, size.height() / 2), size);
}

bool overlapsAny(const QRect& box, const std::vector<QRect>& taken)
{
    // A pixel of space between boxes, so that labels never touch.
    const QRect spaced = box.adjusted(-1, -1, 1, 1);
    for (const QRect& other : taken)
        if (spaced.intersects(other))
            return true;
    return false;
}
} // namespace

void TSurflix::ticks()
{
    const PlaneProjection plane = projection();
    const ScreenMapping mapping = screenmapping();
    const auto pixelOf = [&](float x, float y, float z) {
        float planex, planey;
        plane.project(x, y, z, planex, planey);
        return mapping.pixelRowFirst(planex, planey);
    };
    TCanvas* canvas = Canvas();
    const QRect picture(0, 0, Width(), Height());

    std::vector<QRect> taken;
    for (const float x : {Fslx_drawxmin, Fslx_drawxmax})
        for (const float z : {Fslx_drawzmin, Fslx_drawzmax}) {
            const QPoint corner = pixelOf(x, 0, z);
            taken.push_back(QRect(corner - QPoint(cornerRadius, cornerRadius), QSize(2 * cornerRadius + 1, 2 * cornerRadius + 1)));
        }

    const TickedAxis axes[] = {
        {Fslx_drawxmin, Fslx_drawxmax, [&](double x) { return pixelOf(static_cast<float>(x), 0, Fslx_drawzmax); }, {0, 1}},
        {Fslx_drawzmin, Fslx_drawzmax, [&](double z) { return pixelOf(Fslx_drawxmax, 0, static_cast<float>(z)); }, {1, 0}},
        {Fslx_drawymin, Fslx_drawymax, [&](double y) { return pixelOf(0, static_cast<float>(y), 0); }, {-1, 0}},
    };
    for (const TickedAxis& axis : axes) {
        std::vector<PlacedTick> placed;
        const auto fits = [&](const std::vector<Tick>& ticks) {
            placed.clear();
            std::vector<QRect> boxes = taken;
            for (const Tick& tick : ticks) {
                const QPoint at = axis.pixelOf(tick.value);
                const QRect box = labelBoxOf(at, axis.outwards, canvas->TextExtent(tick.label.toUtf8().constData()));
                if (!picture.contains(box) || overlapsAny(box, boxes))
                    return false;
                boxes.push_back(box);
                placed.push_back({at, box, tick.label});
            }
            return true;
        };
        if (FittingTicks(axis.low, axis.high, fits).empty())
            continue;
        for (const PlacedTick& tick : placed) {
            drawsegment(pencanvas(Fslx_cl_axisescolor), tick.at, tick.at + axis.outwards * markLength);
            textat(tick.labelBox.topLeft(), tick.label.toUtf8().constData(), Fslx_cl_grtextcolor);
            taken.push_back(tick.labelBox);
        }
    }
}
