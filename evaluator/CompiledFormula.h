// A formula compiled once and then evaluated for many samples at a time, with exactly the values,
// codes and positions that evaluate gives for each sample on its own.
#pragma once

#include "FormulaProgram.h"
#include "FormulaStep.h"

#include <string_view>
#include <vector>

namespace surflix::evaluation {

class CompiledFormula {
public:
    // Reads `formula` as evaluate would with this separator and these variable names (their
    // values are not read). A fault of the text becomes part of the program, reached or not
    // depending on the values, as in evaluate.
    CompiledFormula(std::string_view formula, char separator, const Variables& variables);

    // Evaluates `count` samples: variable k of sample i is variableValues[k][i]. For each sample
    // i, values[i], codes[i] and, when codes[i] is not 0, positions[i] receive what evaluate
    // returns and sets; positions of samples without a fault are left alone.
    void run(int count, const double* const* variableValues, long double* values, int* codes,
             int* positions);

private:
    void runBatch(const Batch& batch, long double* values);

    Program program_;
    std::vector<long double> slots_;
    std::vector<const double*> batchVariables_;
};

} // namespace surflix::evaluation
