#pragma once
// The nodes of a grid surface: heights row-major, a row of nodes a line of constant depth, and
// where the nodes lie, x by column and depth by row, or each node at a place of its own.
#include <cstddef>
#include <span>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::mesh {
struct GridNodes {
    std::span<const float> heights;
    int columns, rows;
    std::span<const float> xs, zs; // one a column and one a row, or one a node
    bool perNode;

    std::size_t index(int row, int column) const { return static_cast<std::size_t>(row) * columns + column; }
    float x(int row, int column) const { return xs[perNode ? index(row, column) : column]; }
    float z(int row, int column) const { return zs[perNode ? index(row, column) : row]; }
};
} // namespace surflix::mesh
using surflix::mesh::GridNodes;
