#pragma once
// Where the samples of a mesh pass come from: a formula evaluated at stepped coordinates, or
// the nodes of a grid of heights. A pass projects, tests and joins them alike.
#include <vector>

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
};

class MeshSamples {
public:
    virtual ~MeshSamples() = default;
    // Moves to the pass's next line; false once there is none.
    virtual bool nextline() = 0;
    // Fills `batch` with the next samples of the current line; false at the line's end.
    virtual bool nextbatch(SampleBatch& batch) = 0;
};
