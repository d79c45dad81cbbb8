#include "ColorBar.h"

#include "Decorations.h"
#include "ScreenMapping.h"
#include "Surflix.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
constexpr int barGap = 8; // from the plot area's right edge to the strip
constexpr int stripWidth = 12;
constexpr int markLength = 3;
constexpr int labelGap = 2; // from a mark's end to its label
constexpr int rightPad = 2;

int rowOf(double value, float low, float high, int top, int bottom)
{
    return static_cast<int>(bottom - (bottom - top) / (static_cast<double>(high) - low) * (value - low));
}
} // namespace

std::optional<ColorBarLayout> LayOutColorBar(float low, float high, int top, int bottom, int left, QSize size,
                                               const std::function<QSize(const QString&)>& textSize)
{
    // Rows and columns beyond the widest widget come of margins that every plot refuses; no bar
    // is laid out there, where the arithmetic on them would overflow.
    const auto beyondAnyWidget = [](int place) { return std::abs(static_cast<long long>(place)) > QWIDGETSIZE_MAX; };
    if (!(bottom > top) || beyondAnyWidget(top) || beyondAnyWidget(bottom) || beyondAnyWidget(left))
        return std::nullopt;
    // Every label is one line of the same font high; measuring text costs more than the rest of
    // the layout, so only the labels of the step taken are measured for their widths.
    const int lineHeight = textSize(QStringLiteral("0")).height();
    const auto boxAt = [&](int row) { return QRect(0, row - lineHeight / 2, 0, lineHeight); };
    // The finest round step whose labels stand a line apart, at least two of them, from the
    // top down inside the picture.
    for (const std::vector<Tick>& ticks : TickChoices(low, high)) {
        if (ticks.size() < 2)
            break;
        int aboveBottom = -1 - lineHeight;
        bool apart = true;
        for (auto tick = ticks.rbegin(); tick != ticks.rend() && apart; ++tick) {
            const QRect box = boxAt(rowOf(tick->value, low, high, top, bottom));
            apart = box.top() > aboveBottom + lineHeight;
            aboveBottom = box.bottom();
        }
        if (!apart || aboveBottom >= size.height())
            continue;
        std::vector<ColorBarLayout::Label> labels;
        int widest = 0;
        for (auto tick = ticks.rbegin(); tick != ticks.rend(); ++tick) {
            const int row = rowOf(tick->value, low, high, top, bottom);
            QRect box = boxAt(row);
            box.setWidth(textSize(tick->label).width());
            widest = std::max(widest, box.width());
            labels.push_back({row, box, tick->label});
        }
        const int band = barGap + stripWidth + markLength + labelGap + widest + rightPad;
        if (band > size.width() / 4)
            return std::nullopt;
        ColorBarLayout bar{band, QRect(left + barGap, top, stripWidth, bottom - top + 1), {}};
        for (ColorBarLayout::Label& label : labels)
            label.box.moveLeft(bar.strip.right() + 1 + markLength + labelGap);
        bar.labels = std::move(labels);
        return bar;
    }
    return std::nullopt;
}

std::optional<ColorBarLayout> TSurflix::colorbarlayout(int left)
{
    if (!Fslx_colorbyheight || Fslx_colorbar != ColorMaps::cbBeside)
        return std::nullopt;
    const TCanvas* canvas = Canvas();
    return LayOutColorBar(Fslx_drawymin, Fslx_drawymax, Ftop, Fbottom, left, QSize(Width(), Height()),
                           [canvas](const QString& text) { return canvas->TextExtent(text.toUtf8().constData()); });
}

std::optional<ColorBarLayout> TSurflix::showncolorbar()
{
    // The band that the plot area left free inside the picture, which the ranges may since
    // have outgrown.
    const long long reserved = std::min<long long>(Width(), static_cast<long long>(Width()) - Fslx_graphmargin) - Fright;
    std::optional<ColorBarLayout> bar = colorbarlayout(Fright);
    if (bar && bar->band > reserved)
        bar.reset();
    return bar;
}

void DrawColorBar(const DecorationContext& context)
{
    const std::optional<ColorBarLayout>& bar = context.bar;
    if (!bar)
        return;
    const ColorMaps::HeightColors& colors = *context.colors; // there is a bar only while colouring by height
    TCanvas* canvas = context.canvas;
    const TColor brush = canvas->Brush.Color;
    const QRect strip = bar->strip;
    // Each row in the colour of the height at its middle; rows of one colour in one fill.
    const double perRow = (static_cast<double>(context.ymax) - context.ymin) / strip.height();
    const auto colorOfRow = [&](int row) {
        return colors.top(static_cast<float>(context.ymax - (row - strip.top() + 0.5) * perRow));
    };
    for (int row = strip.top(); row <= strip.bottom();) {
        const TColor color = colorOfRow(row);
        int end = row + 1;
        while (end <= strip.bottom() && colorOfRow(end) == color)
            ++end;
        canvas->Brush.Color = color;
        canvas->FillRect({strip.left(), row, strip.right() + 1, end});
        row = end;
    }
    canvas->Brush.Color = brush;
    for (const ColorBarLayout::Label& label : bar->labels) {
        context.segment(PixelCentred({strip.right() + 1, label.row}), PixelCentred({strip.right() + 1 + markLength, label.row}),
                        context.axesColor);
        context.text(label.box.topLeft(), label.text.toUtf8().constData(), context.textColor);
    }
}
