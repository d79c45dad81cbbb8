// A compiled formula as machine code in executable memory. Made only on x86-64, whose x87 and
// SSE2 instructions the generator emits, and where the system grants executable memory.
#pragma once

#include "FormulaProgram.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace surflix::evaluation {

class MachineCode {
public:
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
