// Tick marks with labels at round numbers along the base frame's front (x) and left (depth)
// edges and the height axis, as many as fit without labels running into each other, the
// frame's corners or the picture's edges; the steps are chosen by TickLayout.h.
#include "Decorations.h"

#include "ProjectedPixel.h"
#include "TickLayout.h"

#include <array>
#include <functional>
#include <iterator>
#include <vector>

namespace {
constexpr int markLength = 4;
constexpr int labelGap = 6;     // from the tick's point to the near side of its label
constexpr int cornerRadius = 3; // the pixels around a frame corner kept free of labels

// Labels beside their tick, centred across the mark's direction.
QRect labelBoxOf(QPoint at, QPoint outwards, QSize size)
{
    const QPoint centre = at + QPoint(outwards.x() * (labelGap + size.width() / 2), outwards.y() * (labelGap + size.height() / 2));
    return QRect(centre - QPoint(size.width() / 2, size.height() / 2), size);
}
} // namespace

void DrawTicks(const DecorationContext& context)
{
    const auto pixelOf = [&](float x, float y, float z) { return ProjectedLabelPlace(context.plane, context.mapping, x, y, z); };
    TCanvas* canvas = context.canvas;
    const QRect picture(QPoint(0, 0), context.picture);

    // Plain variables, not a structured binding: the lambdas below capture them, which clang
    // before 16 (the fuzz targets' compiler) refuses for bindings.
    const std::array<float, 3> origin = context.origin;
    const float ox = origin[0], oy = origin[1], oz = origin[2];
    std::vector<QRect> corners;
    for (const float x : {context.xmin, context.xmax})
        for (const float z : {context.zmin, context.zmax}) {
            const QPoint corner = pixelOf(x, oy, z);
            corners.push_back(QRect(corner - QPoint(cornerRadius, cornerRadius), QSize(2 * cornerRadius + 1, 2 * cornerRadius + 1)));
        }

    // Labels go below the front edge, left of the left edge and right of the height axis, where
    // they stay clear of each other for most steps.
    const QPoint outwards[] = {{0, 1}, {-1, 0}, {1, 0}};
    const auto inPicture = [&](QPoint direction) {
        return [&picture, direction](QPoint at, QSize size, const std::vector<QRect>&) -> std::optional<QRect> {
            const QRect box = labelBoxOf(at, direction, size);
            return picture.contains(box) ? std::optional<QRect>(box) : std::nullopt;
        };
    };
    const TickAxis axes[] = {
        {context.xmin, context.xmax, [&](double x) { return pixelOf(static_cast<float>(x), oy, context.zmax); },
         inPicture(outwards[0])},
        {context.zmin, context.zmax, [&](double z) { return pixelOf(context.xmin, oy, static_cast<float>(z)); },
         inPicture(outwards[1])},
        {context.ymin, context.ymax, [&](double y) { return pixelOf(ox, static_cast<float>(y), oz); },
         inPicture(outwards[2])},
    };
    const std::vector<std::vector<PlacedTick>> chosen =
        ChooseTicks(axes, corners, [canvas](const QString& text) { return canvas->TextExtent(text.toUtf8().constData()); });

    for (std::size_t a = 0; a < std::size(axes); ++a)
        for (const PlacedTick& tick : chosen[a]) {
            context.segment(PixelCentred(tick.at), PixelCentred(tick.at + outwards[a] * markLength), context.axesColor);
            context.text(tick.labelBox.topLeft(), tick.label.toUtf8().constData(), context.textColor);
        }
}
