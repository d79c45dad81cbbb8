// One loop per operator or function and per kind of operand, so that the body of each loop is the
// shared arithmetic specialised at compile time; a batch pays one indirect call per instruction.
#include "FormulaOperations.h"
#include "FormulaProgram.h"
#include "LibrarySquare.h"

#include <array>
#include <cassert>

namespace surflix::evaluation {
namespace {

// Gives the loops one way to read sample i of an operand. The source is a template argument, so no
// loop tests it per sample.
template <Source source>
struct Reader;

template <>
struct Reader<Source::Slot> {
    const long double* values;
    Reader(const Operand& operand, const Batch& batch) : values(batch.slot(operand.index)) {}
    long double operator[](int i) const { return values[i]; }
};

template <>
struct Reader<Source::Variable> {
    // Points into the caller's array of doubles; each value is widened only when read.
    const double* values;
    Reader(const Operand& operand, const Batch& batch) : values(batch.variables[operand.index]) {}
    long double operator[](int i) const { return widened(values[i]); }
};

template <>
struct Reader<Source::Constant> {
    long double value;
    Reader(const Operand& operand, const Batch&) : value(operand.value) {}
    long double operator[](int) const { return value; }
};

// A sample keeps its first fault: evaluate stops there, so nothing later may replace it.
void fail(const Batch& batch, int i, int code, int position)
{
    if (batch.codes[i] == 0) {
        batch.codes[i] = code;
        batch.positions[i] = position;
    }
}

// Failed samples are computed like the others; their slot values are harmless because interpret
// returns 0 for them.
template <int op, Source leftSource, Source rightSource>
void combineAll(const Instruction& instruction, const Batch& batch)
{
    const Reader<leftSource> left(instruction.left, batch);
    const Reader<rightSource> right(instruction.right, batch);
    long double* result = batch.slot(instruction.result);
    for (int i = 0; i < batch.count; ++i) {
        // Both operands are read before result[i] is written, since the result may share a slot
        // with an operand: in sin(x)*2 the sine and the product both use slot 0.
        const Outcome outcome = combine(op, left[i], right[i]);
        if (outcome.code != 0)
            fail(batch, i, outcome.code, instruction.position + outcome.offset);
        result[i] = outcome.value;
    }
}

// combine(Power, base, 2): an exponent of 2 never counts as zero, and pow(b, 2) is librarySquare.
template <Source baseSource>
void squareAll(const Instruction& instruction, const Batch& batch)
{
    const Reader<baseSource> base(instruction.left, batch);
    long double* result = batch.slot(instruction.result);
    // The base is narrowed to double first, the type in which the power is taken. There is no
    // fault to record, as the compiler picks this loop only for an exponent that converts to
    // exactly 2.0.
    for (int i = 0; i < batch.count; ++i)
        result[i] = librarySquare(static_cast<double>(base[i]));
}

// Works like combineAll with one operand, which the compiler stores in instruction.left; the right
// operand stays unused.
template <int function, Source argumentSource>
void applyAll(const Instruction& instruction, const Batch& batch)
{
    const Reader<argumentSource> argument(instruction.left, batch);
    long double* result = batch.slot(instruction.result);
    for (int i = 0; i < batch.count; ++i) {
        const Outcome outcome = applyFunction(function, argument[i]);
        if (outcome.code != 0)
            fail(batch, i, outcome.code, instruction.position + outcome.offset);
        result[i] = outcome.value;
    }
}

// Fails the samples that got this far without a fault and writes no slot. If the left operand of a
// sum fails for some samples and the right one is a syntax fault, those samples keep their earlier
// code and the rest get this one.
void faultAll(const Instruction& instruction, const Batch& batch)
{
    for (int i = 0; i < batch.count; ++i)
        fail(batch, i, instruction.code, instruction.position);
}

// Indexed by Source: slot, variable, constant.
using BySource = std::array<Kernel, 3>;

// Two constants are folded, so that loop is never needed.
template <int op, Source leftSource, Source rightSource>
constexpr Kernel combineKernelOf()
{
    // The discarded branch is never instantiated, so no combineAll for two constants exists;
    // nullptr just fills its place in the table.
    if constexpr (leftSource == Source::Constant && rightSource == Source::Constant)
        return nullptr;
    else
        return &combineAll<op, leftSource, rightSource>;
}

template <int op, Source leftSource>
constexpr BySource combineByRight = {
    combineKernelOf<op, leftSource, Source::Slot>(),
    combineKernelOf<op, leftSource, Source::Variable>(),
    combineKernelOf<op, leftSource, Source::Constant>(),
};

template <int op>
constexpr std::array<BySource, 3> combineByOperands = {
    combineByRight<op, Source::Slot>,
    combineByRight<op, Source::Variable>,
    combineByRight<op, Source::Constant>,
};

// Rows must follow the numeric order of the operator constants, because combineKernel uses op
// directly as the first index. The next index is the left operand's source, the last the right
// one's.
constexpr std::array<std::array<BySource, 3>, 5> combineKernels = {
    combineByOperands<Add>,      combineByOperands<Subtract>, combineByOperands<Multiply>,
    combineByOperands<Divide>, combineByOperands<Power>,
};

// No entry for a constant base: emitCombine folds two constants before it considers squaring.
constexpr BySource squareKernels = {&squareAll<Source::Slot>, &squareAll<Source::Variable>, nullptr};

template <int function>
constexpr BySource functionBySource = {
    &applyAll<function, Source::Slot>,
    &applyAll<function, Source::Variable>,
    nullptr,
};

// Must keep the order of the function numbers, which is also that of the names in evalfunctions; a
// swapped row would silently compute another function.
constexpr std::array<BySource, 10> functionKernels = {
    functionBySource<Sin>, functionBySource<Cos>,       functionBySource<Abs>,
    functionBySource<Exp>, functionBySource<Ln>,        functionBySource<Log10>,
    functionBySource<Factorial>, functionBySource<Tg>, functionBySource<Ctg>,
    functionBySource<Sqrt>,
};

// Relies on Source numbering Slot, Variable and Constant as 0, 1 and 2, the order in which the
// tables are filled.
std::size_t index(Source source)
{
    return static_cast<std::size_t>(source);
}

} // namespace

Kernel combineKernel(int op, Source left, Source right)
{
    const Kernel kernel = combineKernels[static_cast<std::size_t>(op)][index(left)][index(right)];
    assert(kernel != nullptr);
    return kernel;
}

Kernel squareKernel(Source base)
{
    assert(squareKernels[index(base)] != nullptr);
    return squareKernels[index(base)];
}

// Expects a known function and a slot or variable argument: the compiler turns an unknown name
// into a fault and folds a constant argument before asking for a kernel.
Kernel functionKernel(int function, Source argument)
{
    const Kernel kernel = functionKernels[static_cast<std::size_t>(function)][index(argument)];
    assert(kernel != nullptr);
    return kernel;
}

// One kernel serves all faults, since the code and position travel in the instruction.
Kernel faultKernel()
{
    return &faultAll;
}

} // namespace surflix::evaluation
