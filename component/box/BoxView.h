#pragma once
// The box of the plotted ranges as a view sees it, worked out from where its eight corners land
// on the screen. Corner i has x at its range's high end when bit 0 is set, the height when bit 1
// is, the depth when bit 2 is. The views look down on the ground, so the floor corners nearest
// the viewer are those along the bottom of its outline.
#include <QPointF>
#include <QPolygonF>

#include <array>

struct BoxView {
    static constexpr int xBit = 1, yBit = 2, zBit = 4;
    using Edge = std::array<int, 2>;

    std::array<QPointF, 8> corners;
    int front;         // the floor corner nearest the viewer
    QPolygonF outline; // the convex outline of the box on the screen
    // The floor, the wall at the far end of x and the wall at the far end of the depth: the
    // panes behind whatever the box holds, each as its four corners in order around it.
    std::array<std::array<int, 4>, 3> panes;
    // The nine edges of the panes, behind what the box holds, and the three through the near top
    // corner, in front of it.
    std::array<Edge, 9> backEdges;
    std::array<Edge, 3> frontEdges;
    // The floor edges from the front corner along x and along the depth, and the upright edge at
    // the floor corner farthest left, which carry the ticks.
    Edge xEdge, zEdge, heightEdge;
};

BoxView MakeBoxView(const std::array<QPointF, 8>& corners);
