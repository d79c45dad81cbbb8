#pragma once
// A right press that comes up within a drag's distance of where it went down is a click, which
// opens the plot's menu; one that goes further is a drag, which turns the plot. The menu and the
// turn ask the same question, so that a press is only ever one of the two.
#include <QApplication>
#include <QPointF>

inline bool WithinClick(QPointF pressed, QPointF now)
{
    return (now - pressed).manhattanLength() < QApplication::startDragDistance();
}
