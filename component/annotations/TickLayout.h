#pragma once
// The choice of ticks for several axes at once: each axis takes the finest round step whose
// labels all stand apart from each other and from the boxes kept free; where two axes' labels
// then meet, the one with more labels takes its next coarser step, until none meet. An axis with
// no step left shows no ticks.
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
    // The box of a label of `size` for the tick at `at`; none where it cannot stand.
    std::function<std::optional<QRect>(QPoint at, QSize size)> boxOf;
};

// Whether `box`, with a pixel of space around it, meets any of `taken`.
bool OverlapsAny(const QRect& box, const std::vector<QRect>& taken);

std::vector<std::vector<PlacedTick>> ChooseTicks(std::span<const TickAxis> axes, const std::vector<QRect>& keptFree,
                                                 const std::function<QSize(const QString&)>& textSize);
