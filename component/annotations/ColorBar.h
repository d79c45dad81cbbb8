#pragma once
// The colour bar beside a plot coloured by height: the map as an upright strip over the height
// range, from the plot area's bottom (the low end) to its top, with tick labels at round numbers
// at the rows where the height axis has those values. It takes a band right of the plot area,
// which the plot area leaves free for it.
#include "Ticks.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::annotations {
struct ColorBarLayout {
    int band;   // the columns the bar takes right of the plot area, its gap to the plot included
    QRect strip;
    struct Label {
        int row; // where the tick's value lies
        QRect box;
        QString text;
    };
    std::vector<Label> labels;
};
} // namespace surflix::annotations
using surflix::annotations::ColorBarLayout;

// The bar for heights `low` to `high` on the rows `top` to `bottom` of a picture of `size`,
// its band starting at column `left`; none where it would not fit: a band wider than a quarter
// of the picture, labels that cannot stand a line apart inside it two or more at a time, an
// empty or non-finite range, or places beyond the widest widget.
std::optional<ColorBarLayout> LayOutColorBar(float low, float high, int top, int bottom, int left, QSize size,
                                               const std::function<QSize(const QString&)>& textSize);
