// A formula compiled once and then evaluated for many samples at a time, with exactly the values,
// codes and positions that evaluate gives for each sample on its own.
#pragma once

#include "FormulaProgram.h"
#include "FormulaStep.h"
#include "MachineCode.h"

#include <memory>
#include <string_view>
#include <vector>

namespace surflix::evaluation {

class CompiledFormula {
public:
    // Machine code where this processor and system allow it; else, or when asked, a loop per
    // instruction over a batch of samples.
    enum class Execution { fastest, interpreted };

    // Reads `formula` as evaluate would with this separator and these variable names (their
    // values are not read). A fault of the text becomes part of the program, reached or not
    // depending on the values, as in evaluate.
    CompiledFormula(std::string_view formula, char separator, const Variables& variables,
                    Execution execution = Execution::fastest);

    bool isMachineCode() const { return machineCode_ != nullptr; }

    // Evaluates `count` samples: variable k of sample i is variableValues[k][i]. For each sample
    // i, values[i], codes[i] and, when codes[i] is not 0, positions[i] receive what evaluate
    // returns and sets; positions of samples without a fault are left alone. One run at a time:
    // the working storage belongs to the object.
    void run(int count, const double* const* variableValues, long double* values, int* codes,
             int* positions);

private:
    void interpret(const Batch& batch, long double* values);

    Program program_;
    std::unique_ptr<MachineCode> machineCode_;
    std::vector<long double> slots_;
    std::vector<const double*> batchVariables_;
};

} // namespace surflix::evaluation
