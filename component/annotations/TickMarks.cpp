// Tick marks with labels at round numbers along the base frame's front (x) and left (depth)
// edges and the height axis, as many as fit without labels running into each other, the
// frame's corners or the picture's edges; the steps are chosen by TickLayout.h.
#include "Surflix.h"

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
    const QPoint outwards[] = {{0, 1}, {-1, 0}, {1, 0}};
    const auto inPicture = [&](QPoint direction) {
        return [&picture, direction](QPoint at, QSize size, const std::vector<QRect>&) -> std::optional<QRect> {
            const QRect box = labelBoxOf(at, direction, size);
            return picture.contains(box) ? std::optional<QRect>(box) : std::nullopt;
        };
    };
    const TickAxis axes[] = {
        {Fslx_drawxmin, Fslx_drawxmax, [&](double x) { return pixelOf(static_cast<float>(x), oy, Fslx_drawzmax); },
         inPicture(outwards[0])},
        {Fslx_drawzmin, Fslx_drawzmax, [&](double z) { return pixelOf(Fslx_drawxmin, oy, static_cast<float>(z)); },
         inPicture(outwards[1])},
        {Fslx_drawymin, Fslx_drawymax, [&](double y) { return pixelOf(ox, static_cast<float>(y), oz); },
         inPicture(outwards[2])},
    };
    const std::vector<std::vector<PlacedTick>> chosen =
        ChooseTicks(axes, corners, [canvas](const QString& text) { return canvas->TextExtent(text.toUtf8().constData()); });

    for (std::size_t a = 0; a < std::size(axes); ++a)
        for (const PlacedTick& tick : chosen[a]) {
            drawsegment(pencanvas(Fslx_cl_axisescolor), PixelCentred(tick.at),
                        PixelCentred(tick.at + outwards[a] * markLength));
            textat(tick.labelBox.topLeft(), tick.label.toUtf8().constData(), Fslx_cl_grtextcolor);
        }
}
