// The axis titles, each beside the end of its axis as axises draws it in the view, turned or
// not: the x title above the right end of the flat axis, the height title left of the top of
// the upright one (its tick labels go to the right), the depth title left of the near end of the
// depth axis; pushed inside the picture where it would cross an edge.
#include "Surflix.h"

#include "ColorBar.h"
#include "ProjectedPixel.h"

#include <algorithm>

namespace {
constexpr int titleGap = 3;
}

void TSurflix::titles()
{
    const PlaneProjection plane = projection();
    const ScreenMapping mapping = screenmapping();
    const auto pixelOf = [&](float x, float y, float z) { return ProjectedLabelPlace(plane, mapping, x, y, z); };
    // A title stays left of the colour bar and its labels; what does not fit there is elided.
    const std::optional<ColorBarLayout> bar = showncolorbar();
    const int room = bar ? std::clamp(Fright, 0, Width()) : Width();
    // `place` turns the axis end and the title's size into the title's top-left corner.
    const auto title = [&](const QString& text, QPoint end, auto place) {
        if (text.isEmpty())
            return;
        const QByteArray utf8 = Canvas()->FittedText(text, room).toUtf8();
        const QSize size = Canvas()->TextExtent(utf8.constData());
        const QPoint wanted = place(end, size);
        const QPoint inside(std::clamp(wanted.x(), 0, std::max(0, room - size.width())),
                            std::clamp(wanted.y(), 0, std::max(0, Height() - size.height())));
        textat(inside, utf8.constData(), Fslx_cl_grtextcolor);
    };
    // The flat axes' ends as axises projects them, which a turned view moves with the ground.
    title(Fslx_xtitle, pixelOf(Fslx_realxmax, 0, 0),
          [](QPoint end, QSize size) { return end - QPoint(size.width(), size.height() + titleGap); });
    title(Fslx_ytitle, pixelOf(0, Fslx_drawymax, 0),
          [](QPoint end, QSize size) { return end - QPoint(size.width() + titleGap, 0); });
    title(Fslx_ztitle, pixelOf(0, 0, Fslx_drawzmax),
          [](QPoint end, QSize size) { return end - QPoint(size.width() + titleGap, size.height() / 2); });
}
