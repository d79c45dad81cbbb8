// Tick marks with labels at round numbers along the base frame's front (x) and left (depth)
// edges and the height axis, as many as fit without labels running into each other, the
// frame's corners or the picture's edges. Each axis takes the finest step whose labels fit
// by themselves; where two axes' labels then meet, the one with more labels takes its next
// coarser step, until none meet.
#include "Surflix.h"

#include "ProjectedPixel.h"
#include "Ticks.h"

#include <array>
#include <functional>
#include <iterator>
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
    const auto pixelOf = [&](float x, float y, float z) { return ProjectedLabelPlace(plane, mapping, x, y, z); };
    TCanvas* canvas = Canvas();
    const QRect picture(0, 0, Width(), Height());

    // Plain variables, not a structured binding: the lambdas below capture them, which clang
    // before 16 (the fuzz targets' compiler) refuses for bindings.
    const std::array<float, 3> origin = axisorigin();
    const float ox = origin[0], oy = origin[1], oz = origin[2];
    std::vector<QRect> corners;
    for (const float x : {Fslx_drawxmin, Fslx_drawxmax})
        for (const float z : {Fslx_drawzmin, Fslx_drawzmax}) {
            const QPoint corner = pixelOf(x, oy, z);
            corners.push_back(QRect(corner - QPoint(cornerRadius, cornerRadius), QSize(2 * cornerRadius + 1, 2 * cornerRadius + 1)));
        }

    // Labels go below the front edge, left of the left edge and right of the height axis, where
    // they stay clear of each other for most steps.
    const TickedAxis axes[] = {
        {Fslx_drawxmin, Fslx_drawxmax, [&](double x) { return pixelOf(static_cast<float>(x), oy, Fslx_drawzmax); }, {0, 1}},
        {Fslx_drawzmin, Fslx_drawzmax, [&](double z) { return pixelOf(Fslx_drawxmin, oy, static_cast<float>(z)); }, {-1, 0}},
        {Fslx_drawymin, Fslx_drawymax, [&](double y) { return pixelOf(ox, static_cast<float>(y), oz); }, {1, 0}},
    };
    constexpr std::size_t axisCount = std::size(axes);

    // For each axis, the placed ticks of every step whose labels fit by themselves, finest first.
    std::vector<std::vector<PlacedTick>> options[axisCount];
    for (std::size_t a = 0; a < axisCount; ++a)
        for (const std::vector<Tick>& ticks : TickChoices(axes[a].low, axes[a].high)) {
            std::vector<PlacedTick> placed;
            std::vector<QRect> boxes = corners;
            for (const Tick& tick : ticks) {
                const QPoint at = axes[a].pixelOf(tick.value);
                const QRect box = labelBoxOf(at, axes[a].outwards, canvas->TextExtent(tick.label.toUtf8().constData()));
                if (!picture.contains(box) || overlapsAny(box, boxes))
                    break;
                boxes.push_back(box);
                placed.push_back({at, box, tick.label});
            }
            if (placed.size() == ticks.size())
                options[a].push_back(std::move(placed));
        }

    // The option each axis takes; an axis past its last option shows no ticks.
    std::size_t chosen[axisCount] = {};
    const auto ticksOf = [&](std::size_t a) {
        static const std::vector<PlacedTick> none;
        return chosen[a] < options[a].size() ? options[a][chosen[a]] : none;
    };
    const auto meet = [&](std::size_t a, std::size_t b) {
        std::vector<QRect> boxes;
        for (const PlacedTick& tick : ticksOf(b))
            boxes.push_back(tick.labelBox);
        for (const PlacedTick& tick : ticksOf(a))
            if (overlapsAny(tick.labelBox, boxes))
                return true;
        return false;
    };
    for (bool settled = false; !settled;) {
        settled = true;
        for (std::size_t a = 0; a < axisCount && settled; ++a)
            for (std::size_t b = a + 1; b < axisCount && settled; ++b)
                if (meet(a, b)) {
                    ++chosen[ticksOf(a).size() > ticksOf(b).size() ? a : b];
                    settled = false;
                }
    }

    for (std::size_t a = 0; a < axisCount; ++a)
        for (const PlacedTick& tick : ticksOf(a)) {
            drawsegment(pencanvas(Fslx_cl_axisescolor), PixelCentred(tick.at),
                        PixelCentred(tick.at + axes[a].outwards * markLength));
            textat(tick.labelBox.topLeft(), tick.label.toUtf8().constData(), Fslx_cl_grtextcolor);
        }
}
