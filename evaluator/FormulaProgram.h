// The compiled form of a formula: a post-order list of instructions, in the order in which
// evaluate meets the operations and faults. The interpreter runs each instruction over a batch of
// samples before the next one; machine code runs the whole list sample by sample.
#pragma once

#include <optional>
#include <vector>

namespace surflix::evaluation {

// Samples per run of an instruction in the interpreter: a line of the demonstration's mesh has 126.
inline constexpr int batchSize = 128;

// Where an instruction reads an operand.
enum class Source : unsigned char { Slot, Variable, Constant };

struct Operand {
    Source source = Source::Constant;
    int index = 0;         // Slot: the slot; Variable: the variable
    long double value = 0; // Constant
};

// The arrays of one run over `count` samples (at most batchSize).
struct Batch {
    int count = 0;
    const double* const* variables = nullptr; // variables[k][i]: variable k of sample i
    long double* slotValues = nullptr;        // slot k: batchSize values from slotValues + k * batchSize
    int* codes = nullptr;                     // 0 until the sample's first fault
    int* positions = nullptr;                 // the position of that fault

    long double* slot(int k) const { return slotValues + k * batchSize; }
};

struct Instruction;
using Kernel = void (*)(const Instruction&, const Batch&);

enum class Operation : unsigned char {
    combine, // operator `index` of left and right
    square,  // left ^ 2
    apply,   // function `index` of left
    fault,   // `code` at `position` for every sample that has none yet
};

struct Instruction {
    Operation operation = Operation::fault;
    int index = 0;
    Kernel kernel = nullptr; // the loop that interprets the instruction
    Operand left, right; // a function's argument is `left`
    int result = 0;      // the slot written
    int kept = -1;       // a slot that keeps the result too, for a text that comes again
    int code = 0;        // a fault's code
    int position = 0;    // a fault's position; the operator or the "(" of an operation
};

struct Program {
    std::vector<Instruction> instructions;
    // The formula's value; none when every sample has failed by the end of the program.
    std::optional<Operand> result;
    int slotCount = 0;
    int variableCount = 0;
};

// The instruction bodies. An operation on two constants or on a constant argument is folded
// when the program is built, so no kernel reads only constants.
Kernel combineKernel(int op, Source left, Source right);
Kernel squareKernel(Source base); // "^" with the constant exponent 2
Kernel functionKernel(int function, Source argument);
Kernel faultKernel();

} // namespace surflix::evaluation
