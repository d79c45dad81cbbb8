#pragma once
// What a canvas has drawn, kept as shapes in the canvas's pixel coordinates, so that any
// painter can draw the same picture again at another resolution or into a vector file.
//
// The record describes the pixels the raster set: a line is the segment that covers its
// run of pixels edge to edge, a single pixel (one diagonal step) is that pixel's square; or, where
// the drawing says where a line's ends really lie before they were truncated to pixels, the
// segment between those positions, which the raster approximates. It starts at the
// next fill of the whole surface (everything earlier is hidden by it), and it gives up,
// freeing its memory, when a picture has more than `Capacity` shapes; it is complete
// again from the next whole-surface fill on.

#include "Colors.h"

#include <QImage>
#include <QPoint>
#include <QLineF>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Vcl {

struct LineRun;

class CanvasRecord {
public:
    // About 44 bytes a shape, some 11 MB at most; a formula plot draws some 10 000 shapes.
    static constexpr std::size_t Capacity = std::size_t(1) << 18;

    struct Shape {
        enum Kind : std::uint8_t { Segment, Fill, Text, Image, Polygon };
        Kind kind;
        TColor color;  // pen, brush or font colour
        float x1, y1;  // segment start, fill or polygon top-left, text top-left
        float x2, y2;  // segment end, fill or polygon bottom-right (exclusive)
        // Index into Texts() for a text, into Images() for an image, into Polygons() for a polygon.
        std::uint32_t text = 0;
        // Where the shape really lies, as x1 to y2: off the pixel grid for the lines and markers
        // whose drawing said so, else the same.
        float rx1 = 0, ry1 = 0, rx2 = 0, ry2 = 0;
    };

    explicit CanvasRecord(QSize surface);

    // A LineTo from `from` to `to` that set the pixels of `run` (count > 0), kept moved by `offset`.
    void AddLine(QPoint from, QPoint to, const LineRun& run, TColor color, QPointF offset = {});
    // The same, where the line's ends really lie at `realFrom` and `realTo`: a segment of the run's
    // pixels, which really runs between those ends, but for its part far outside the surface.
    void AddLine(QPoint from, QPoint to, const LineRun& run, TColor color, QPointF realFrom, QPointF realTo);
    // A fill of `rect`, already clipped to the surface.
    void AddFill(const QRect& rect, TColor color);
    // A polygon fill (Canvas.h), kept as its part within a pixel of the surface.
    void AddPolygon(const QPolygonF& corners, TColor color);
    void AddText(QPoint topLeft, const QString& text, TColor color);
    // An image over the whole surface, at whatever resolution it has, drawn over what came
    // before it where it is not transparent. Whoever made it may go on drawing into it: the
    // record draws it as it is then.
    void AddImage(std::shared_ptr<const QImage> image);

    // True when the shapes draw the whole picture since the last whole-surface fill.
    bool Complete() const { return complete_; }
    QSize Surface() const { return surface_; }
    const std::vector<Shape>& Shapes() const { return shapes_; }
    const std::vector<QString>& Texts() const { return texts_; }
    const std::vector<std::shared_ptr<const QImage>>& Images() const { return images_; }
    const std::vector<QPolygonF>& Polygons() const { return polygons_; }

private:
    // False once the record has given up or before it has started.
    bool Keeps();
    // A fill of the whole surface hides everything drawn before it.
    void startAfreshIfCovering(const QRect& rect);
    void keepFill(const QRectF& rect, TColor color, QPointF offset = {});
    // Only once Keeps() has said yes.
    void keepSegment(const QLineF& pixels, const QLineF& real, TColor color);

    QSize surface_;
    bool complete_ = false;
    std::vector<Shape> shapes_;
    std::vector<QString> texts_;
    std::vector<std::shared_ptr<const QImage>> images_;
    std::vector<QPolygonF> polygons_;
};

} // namespace Vcl
