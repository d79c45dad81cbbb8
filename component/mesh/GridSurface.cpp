// Surfaces over a grid of heights that the program holds in memory, drawn through the same
// mesh passes as a formula surface: lines through every row and every column of the grid.
#include "Surflix.h"

#include "FilledNodes.h"
#include "FormulaProgram.h"
#include "GridNodes.h"
#include "MeshSamples.h"
#include "NodeCoordinates.h"
#include "PointReader.h" // the points a kept plot may hold

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
// The indices of `count` nodes in the order of a walk along their axis: from the last (the
// maximum's end) to the first when downward, else from the first to the last.
struct NodeWalk {
    int count;
    bool downward;

    int at(int taken) const { return downward ? count - 1 - taken : taken; }
};

// The nodes of a grid pass. Like a formula pass it runs from the front to the back in the
// directions of the view's MeshOrder: the lines through the rows (or columns), and each line
// through its nodes.
class GridSamples : public MeshSamples {
public:
    GridSamples(bool linesOfConstantDepth, const MeshOrder& order, const GridNodes& nodes)
        : linesOfConstantDepth_(linesOfConstantDepth)
        , nodes_(nodes)
        , lines_(linesOfConstantDepth ? NodeWalk{nodes.rows, order.zDownward} : NodeWalk{nodes.columns, order.xDownward})
        , along_(linesOfConstantDepth ? NodeWalk{nodes.columns, order.xDownward} : NodeWalk{nodes.rows, order.zDownward})
    {
    }

    bool nextline() override
    {
        if (++line_ >= lines_.count)
            return false;
        node_ = 0;
        return true;
    }

    bool nextbatch(SampleBatch& batch) override
    {
        if (node_ >= along_.count)
            return false;
        int count = 0;
        for (; count < surflix::evaluation::batchSize && node_ < along_.count; ++count, ++node_) {
            const int line = lines_.at(line_), node = along_.at(node_);
            const int row = linesOfConstantDepth_ ? line : node;
            const int column = linesOfConstantDepth_ ? node : line;
            const float height = nodes_.heights[nodes_.index(row, column)];
            batch.formulaX[count] = nodes_.z(row, column);
            batch.formulaY[count] = nodes_.x(row, column);
            batch.values[count] = height;
            batch.codes[count] = std::isnan(height) ? SampleBatch::noHeight : 0;
        }
        batch.count = count;
        batch.evaluated = false;
        return true;
    }

private:
    bool linesOfConstantDepth_;
    GridNodes nodes_;
    NodeWalk lines_, along_;
    // How many lines, and nodes of the current line, have been taken.
    int line_ = -1, node_ = 0;
};
} // namespace

int TSurflix::slx_drawfromgrid(std::span<const float> heights, int columns, int rows)
{
    if (columns < 2 || rows < 2)
        return reportfailure(QStringLiteral("A grid needs at least 2 columns and 2 rows, not %1 × %2").arg(columns).arg(rows));
    // Both counts are below 2^31, so their product cannot wrap in 64 bits.
    const std::uint64_t nodes = std::uint64_t(columns) * std::uint64_t(rows);
    if (nodes != heights.size())
        return reportfailure(QStringLiteral("A grid of %1 × %2 nodes needs %3 heights, not %4")
                                 .arg(columns).arg(rows).arg(nodes).arg(heights.size()));
    // The copy that a redraw draws again is made before the plot, so that a plot is either
    // drawn and kept or reported as failed; the last grid stays whole either way.
    std::vector<float> kept;
    const bool drawn = drawreportingfailure([&] {
        checkgridsettings();
        checkfillsettings();
        if (!drawsfromlast(heights))
            kept.assign(heights.begin(), heights.end());
        startplot();
        if (Fslx_gridfun_autosize && fitstodata())
            fittogrid(heights);
        drawsurface([&] {
            const auto nodes = [&] {
                FilledNodes filled;
                filled.xs = GridNodeCoordinates(Fslx_drawxmin, Fslx_drawxmax, columns);
                filled.zs = GridNodeCoordinates(Fslx_drawzmin, Fslx_drawzmax, rows);
                filled.heights = heights;
                return filled;
            };
            if (Fslx_surfacestyle != SurfaceStyles::ssWire)
                return drawfilled(nodes());
            hidingturnedwire(nodes, [&] {
                drawgridpass(true, heights, columns, rows);
                drawgridpass(false, heights, columns, rows);
            });
        });
    });
    if (!drawn)
        return plotFaulted;
    keepasearlier();
    if (drawsfromlast(heights))
        Flastdrawn = drawnGrid;
    else
        keeplast(KeptGrid{std::move(kept), columns, rows});
    Flastsource.clear();
    reportplotted();
    return 0;
}

void TSurflix::drawgridpass(bool linesOfConstantDepth, std::span<const float> heights, int columns, int rows)
{
    if (!(linesOfConstantDepth ? Fslx_fun_drawhorizlines : Fslx_fun_drawvertlines))
        return;
    const std::vector<float> xs = GridNodeCoordinates(Fslx_drawxmin, Fslx_drawxmax, columns);
    const std::vector<float> zs = GridNodeCoordinates(Fslx_drawzmin, Fslx_drawzmax, rows);
    drawgridpass(linesOfConstantDepth, GridNodes{heights, columns, rows, xs, zs, false});
}

void TSurflix::drawgridpass(bool linesOfConstantDepth, const GridNodes& nodes)
{
    if (!(linesOfConstantDepth ? Fslx_fun_drawhorizlines : Fslx_fun_drawvertlines))
        return;
    GridSamples samples(linesOfConstantDepth, meshorder(), nodes);
    drawmesh(samples);
}
