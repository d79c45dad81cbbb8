// Builds the compiled form of a formula by taking, text by text, the steps that evaluate takes.
#pragma once

#include "FormulaProgram.h"
#include "FormulaStep.h"

#include <string_view>

namespace surflix::evaluation {

// Only the names of `variables` are read: a variable is bound to its index, its value is given
// to each run.
Program compileFormula(std::string_view formula, char separator, const Variables& variables);

} // namespace surflix::evaluation
