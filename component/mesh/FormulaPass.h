#pragma once
// The walks of a formula pass: its lines through one world axis, the samples of each line through
// the other, by repeated steps in single precision; and the evaluation of a batch of samples.
#include "CompiledFormula.h"
#include "MathErrors.h"

namespace surflix::mesh {

// A walk through one world axis: from its maximum down, as the fixed view has it, or from its
// minimum up, as a turned view may need, by repeated steps in single precision.
struct Walk {
    float first, last, step;
    bool downward;

    static Walk through(float top, float bottom, float step, bool downward)
    {
        return downward ? Walk{top, bottom, step, true} : Walk{bottom, top, step, false};
    }

    float next(float coordinate) const
    {
        const long double moved = downward ? static_cast<long double>(coordinate) - step
                                           : static_cast<long double>(coordinate) + step;
        return ToSingle(moved);
    }

    // Whether the walk goes on at `coordinate`: strictly before its last end.
    bool before(float coordinate) const { return downward ? coordinate > last : coordinate < last; }
};

// The coordinates of the samples of one line: the first end, one step from it, then each
// further step while it is before the last end.
class SampleSteps {
public:
    explicit SampleSteps(const Walk& walk) : walk_(walk), next_(walk.first) {}

    bool done() const { return taken_ >= 2 && !walk_.before(next_); }

    float take()
    {
        const float coordinate = next_;
        next_ = walk_.next(next_);
        ++taken_;
        return coordinate;
    }

private:
    Walk walk_;
    float next_;
    int taken_ = 0;
};

// One family of mesh lines: the lines walk through one world axis, the samples of each line
// through the other.
struct MeshPass {
    bool linesOfConstantDepth; // horizontal pass: lines of constant z, samples along x
    Walk lines, samples;
};

// The variables of the sample at `along` on the line at `line`.
inline void placeSample(const MeshPass& pass, float line, float along, double& formulaX, double& formulaY)
{
    formulaX = pass.linesOfConstantDepth ? line : along;
    formulaY = pass.linesOfConstantDepth ? along : line;
}

inline void evaluateBatch(evaluation::CompiledFormula& formula, int count, const double* formulaX,
                          const double* formulaY, long double* values, int* codes, int* positions)
{
    const double* const variables[] = {formulaX, formulaY};
    formula.run(count, variables, values, codes, positions);
}

} // namespace surflix::mesh
