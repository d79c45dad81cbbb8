#pragma once
// The choice of ticks for several axes at once, two ways:
// - ChooseTicks: each axis takes the finest round step whose labels all stand apart from each
//   other and from the boxes kept free; where two axes' labels then meet, the one with more
//   labels takes its next coarser step, until none meet. An axis with no step left shows no ticks.
// - ChooseTicksInTurn: the axes in turn each take the finest step of two ticks or more (at the
//   last, the two end ticks of the coarsest such step alone) whose labels stand apart from each
//   other and, moved out where they must, from the earlier axes' labels; where an axis finds none, the earlier axis with the most labels takes its next
//   coarser step and the turn starts again. So every axis keeps the labels at both its ends, but
//   one whose edge is too short on the screen for two labels, or that the earlier axes leave no
//   room at their coarsest, which shows none.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

struct PlacedTick {
    double value;
    QPoint at;
    QRect labelBox;
    QString label;
};

struct TickAxis {
    float low, high;
    std::function<QPoint(double)> pixelOf;
    // The box of a label of `size` for the tick at `at`, clear of the other axes' labels `taken`
    // where it moves out for them; none where it cannot stand.
    std::function<std::optional<QRect>(QPoint at, QSize size, const std::vector<QRect>& taken)> boxOf;
};

// Whether `box`, with a pixel of space around it, meets any of `taken`.
bool OverlapsAny(const QRect& box, const std::vector<QRect>& taken);

using TextSize = std::function<QSize(const QString&)>;

std::vector<std::vector<PlacedTick>> ChooseTicks(std::span<const TickAxis> axes, const std::vector<QRect>& keptFree,
                                                 const TextSize& textSize);
std::vector<std::vector<PlacedTick>> ChooseTicksInTurn(std::span<const TickAxis> axes, const TextSize& textSize);
