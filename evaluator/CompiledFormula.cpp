/*
 * Compiles a formula once and evaluates it over arrays of samples, through machine code where that
 * can be created and otherwise by interpreting the instruction list batch by batch. When
 * interpreting, the kernels pass values to one another through one shared slot array, and a
 * sample's code decides at the end whether its result is read.
 */
#include "CompiledFormula.h"

#include "FormulaCompiler.h"
#include "FormulaOperations.h"

#include <algorithm>

namespace surflix::evaluation {

CompiledFormula::CompiledFormula(std::string_view formula, char separator, const Variables& variables,
                                 Execution execution)
    : program_(compileFormula(formula, separator, variables))
{
    if (execution == Execution::fastest)
        machineCode_ = MachineCode::create(program_);
    // Only the interpreter needs working storage: 3 slots take 3 * batchSize extended values,
    // which successive batches overwrite.
    if (!machineCode_) {
        slots_.resize(static_cast<std::size_t>(program_.slotCount) * batchSize);
        batchVariables_.resize(static_cast<std::size_t>(program_.variableCount));
    }
}

void CompiledFormula::run(int count, const double* const* variableValues, long double* values,
                          int* codes, int* positions)
{
    if (machineCode_) {
        machineCode_->run(count, variableValues, values, codes, positions);
        return;
    }
    for (int first = 0; first < count; first += batchSize) {
        // Shifted to the batch's first sample, as codes and positions are below, so that kernels
        // count from 0.
        for (std::size_t k = 0; k < batchVariables_.size(); ++k)
            batchVariables_[k] = variableValues[k] + first;
        Batch batch;
        batch.count = std::min(batchSize, count - first);
        batch.variables = batchVariables_.data();
        batch.slotValues = slots_.data();
        batch.codes = codes + first;
        batch.positions = positions + first;
        interpret(batch, values + first);
    }
}

void CompiledFormula::interpret(const Batch& batch, long double* values)
{
    // Must come first: a kernel records a fault only where the code is still 0, so a leftover code
    // would hide it.
    std::fill_n(batch.codes, batch.count, 0);
    for (const Instruction& instruction : program_.instructions) {
        instruction.kernel(instruction, batch);
        // Copied at once, because a later instruction may reuse the result slot.
        if (instruction.kept >= 0)
            std::copy_n(batch.slot(instruction.result), batch.count, batch.slot(instruction.kept));
    }

    // evaluate returns 0 with a fault. Without a result every sample has one.
    const std::optional<Operand>& result = program_.result;
    for (int i = 0; i < batch.count; ++i) {
        long double value = 0;
        if (batch.codes[i] == 0) {
            switch (result->source) {
            case Source::Slot:
                value = batch.slot(result->index)[i];
                break;
            case Source::Variable:
                value = widened(batch.variables[result->index][i]);
                break;
            case Source::Constant:
                value = result->value;
                break;
            }
        }
        values[i] = value;
    }
}

} // namespace surflix::evaluation
