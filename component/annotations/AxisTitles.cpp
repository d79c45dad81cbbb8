// The axis titles, each beside the end of its axis as axises draws it in the view, turned or
// not: the x title above the right end of the flat axis, the height title left of the top of
// the upright one (its tick labels go to the right), the depth title left of the near end of the
// depth axis; pushed inside the picture where it would cross an edge.
#include "Decorations.h"

#include "ProjectedPixel.h"

#include <algorithm>

namespace {
constexpr int titleGap = 3;
}

void DrawTitles(const DecorationContext& context)
{
    const auto pixelOf = [&](float x, float y, float z) { return ProjectedLabelPlace(context.plane, context.mapping, x, y, z); };
    const int width = context.picture.width(), height = context.picture.height();
    // A title stays left of the colour bar and its labels; what does not fit there is elided.
    const int room = context.bar ? std::clamp(context.plotRight, 0, width) : width;
    // `place` turns the axis end and the title's size into the title's top-left corner.
    const auto title = [&](const QString& text, QPoint end, auto place) {
        if (text.isEmpty())
            return;
        const QByteArray utf8 = context.canvas->FittedText(text, room).toUtf8();
        const QSize size = context.canvas->TextExtent(utf8.constData());
        const QPoint wanted = place(end, size);
        const QPoint inside(std::clamp(wanted.x(), 0, std::max(0, room - size.width())),
                            std::clamp(wanted.y(), 0, std::max(0, height - size.height())));
        context.text(inside, utf8.constData(), context.textColor);
    };
    // The flat axes' ends as axises projects them, which a turned view moves with the ground.
    title(context.xtitle, pixelOf(context.realxmax, 0, 0),
          [](QPoint end, QSize size) { return end - QPoint(size.width(), size.height() + titleGap); });
    title(context.ytitle, pixelOf(0, context.ymax, 0),
          [](QPoint end, QSize size) { return end - QPoint(size.width() + titleGap, 0); });
    title(context.ztitle, pixelOf(0, 0, context.zmax),
          [](QPoint end, QSize size) { return end - QPoint(size.width() + titleGap, size.height() / 2); });
}
