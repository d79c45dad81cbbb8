// A compiled formula as machine code in executable memory. Made only where the generator is
// built in (the CMake option SURFLIX_MACHINE_CODE, x86-64, whose x87 and SSE2 instructions it
// emits) and the system grants executable memory.
#pragma once

#include "FormulaProgram.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace surflix::evaluation {

class MachineCode {
public:
    // Whether this build makes machine code on this system at all; where not, every compiled
    // formula runs on the interpreter.
    static bool available();

    // The program as machine code, or nothing where none can be made here.
    static std::unique_ptr<MachineCode> create(const Program& program);

    MachineCode(const MachineCode&) = delete;
    MachineCode& operator=(const MachineCode&) = delete;
    ~MachineCode();

    // Evaluates `count` samples, with the contract of CompiledFormula::run.
    void run(int count, const double* const* variableValues, long double* values, int* codes, int* positions);

private:
    MachineCode(void* code, std::size_t size, std::size_t temporaries);

    void* code_;
    std::size_t size_;
    std::vector<long double> temporaries_;
};

} // namespace surflix::evaluation
