#pragma once
// Where the samples of a mesh pass come from: a formula evaluated at stepped coordinates, or
// the nodes of a grid of heights. A pass projects, tests and joins them alike.
#include "SamplePlacement.h"

#include <exception>
#include <vector>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::mesh {
// The floating horizon hides only what is drawn after it, so a pass takes each pixel column's
// points front to back: the fixed view from the maxima of x and z down, a turned view in the
// directions ViewRotation finds. Formula and grid passes both walk each axis as this says, the
// lines of one family and the samples along them alike. Where a family is seen edge-on (its
// lines run straight down the screen, each within a column of its own) no line can hide
// another and either order of its lines is right; its samples, which share a column, still go
// front to back.
struct MeshOrder {
    bool xDownward, zDownward; // from the maximum's end to the minimum's, else the other way
};
} // namespace surflix::mesh
using surflix::mesh::MeshOrder;

// The next samples of one line, in the order the pass draws them.
struct SampleBatch {
    explicit SampleBatch(int capacity)
        : formulaX(capacity), formulaY(capacity), values(capacity), codes(capacity), positions(capacity)
    {
    }

    // A code for a node that holds no height: it has no point, so no segment touches it.
    static constexpr int noHeight = -1;

    int count = 0;
    std::vector<double> formulaX, formulaY; // the variables "x" (depth z) and "y" (x)
    std::vector<long double> values;
    // 0 for a value; an evaluator's result code for a failed evaluation; or noHeight.
    std::vector<int> codes, positions;
    // Whether the values come from the evaluator, whose state each sample then leaves as
    // oblicz would have left it.
    bool evaluated = false;
    // The samples placed ahead of the pass, or null where the pass places them itself. Where
    // placing one raised an error, the error is kept for the pass to raise at that sample,
    // `faultAt`, and the samples after it are left unplaced.
    const PlacedSample* placed = nullptr;
    int faultAt = -1;
    std::exception_ptr fault;

    const PlacedSample& placedAt(int i) const
    {
        if (i == faultAt)
            std::rethrow_exception(fault);
        return placed[i];
    }
};

namespace surflix::mesh {
class MeshSamples {
public:
    virtual ~MeshSamples() = default;
    // Offers the pass's placement before its first line, to a source that places its samples
    // ahead of the pass.
    virtual void placeAhead(const SamplePlacement&) {}
    // Moves to the pass's next line; false once there is none.
    virtual bool nextline() = 0;
    // Fills `batch` with the next samples of the current line; false at the line's end.
    virtual bool nextbatch(SampleBatch& batch) = 0;
};
} // namespace surflix::mesh
using surflix::mesh::MeshSamples;
