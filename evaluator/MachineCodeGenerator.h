// Translates a compiled formula into x86-64 machine code that evaluates it sample after sample,
// the way a C++ compiler would translate the formula written by hand: extended values stay in the
// x87 registers, doubles in memory, and the math library is called directly.
#pragma once

#include "FormulaProgram.h"

#include <cstdint>
#include <vector>

namespace surflix::evaluation {

// What the generated code receives, its only argument (System V calling convention).
struct MachineArguments {
    const double* const* variables; // variables[k][i]: variable k of sample i
    long double* values;
    int* codes;
    int* positions;
    long double* temporaries; // machineTemporaries(program) values
    std::int64_t count;
};

using MachineFunction = void (*)(const MachineArguments*);

// The number of extended values the generated code keeps in memory.
std::size_t machineTemporaries(const Program& program);

// The code of a MachineFunction, to be placed anywhere in executable memory: it refers only to
// itself and to absolute addresses of functions. Empty where the assembler refuses the program.
std::vector<std::uint8_t> generateMachineCode(const Program& program);

} // namespace surflix::evaluation
