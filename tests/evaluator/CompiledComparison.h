// Differential checks of the compiled form against evaluate, the reference: for every sample the
// same value to the last bit of the 80-bit format, the same code and, with a fault, the same
// position.
#pragma once

#include "CompiledFormula.h"
#include "FormulaStep.h"
#include "evaluate.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

using Sample = std::array<double, 2>; // the variables "x" and "y"

inline bool sameBits(long double a, long double b)
{
    return std::memcmp(&a, &b, 10) == 0; // the 80 bits, without the padding
}

inline std::string describe(long double value, int code, int pos)
{
    std::ostringstream text;
    text << std::setprecision(21) << value << " code " << code;
    if (code != 0)
        text << " at " << pos;
    return text.str();
}

using Execution = surflix::evaluation::CompiledFormula::Execution;

// Runs `formula` over all `samples` in one call of the compiled form (so batches and the fault
// masks of neighbouring samples are exercised) and compares each sample with evaluate.
inline ::testing::AssertionResult sameAsEvaluate(const std::string& formula, const std::vector<Sample>& samples,
                                                 Execution execution,
                                                 const std::vector<const char*>& names = {"x", "y"})
{
    using namespace surflix::evaluation;
    const int varcount = static_cast<int>(names.size());
    const Variables variables{varcount, nullptr, names.data()};
    CompiledFormula compiled(formula, evalseparator, variables, execution);
    // The fastest execution is machine code wherever this build makes it.
    if (compiled.isMachineCode() != (execution == Execution::fastest && MachineCode::available()))
        return ::testing::AssertionFailure() << "no machine code for «" << formula << "»";

    // Variable k of every sample in one array; variables beyond "x" and "y" repeat them.
    std::vector<std::vector<double>> columns(names.size());
    for (std::size_t k = 0; k < names.size(); ++k)
        for (const Sample& s : samples)
            columns[k].push_back(s[k % 2]);
    std::vector<const double*> columnPointers;
    for (const auto& column : columns)
        columnPointers.push_back(column.data());

    const int count = static_cast<int>(samples.size());
    std::vector<long double> values(samples.size());
    std::vector<int> codes(samples.size(), -1);
    std::vector<int> positions(samples.size(), -1);
    compiled.run(count, columnPointers.data(), values.data(), codes.data(), positions.data());

    for (int i = 0; i < count; ++i) {
        std::vector<double> sampleValues;
        for (const auto& column : columns)
            sampleValues.push_back(column[static_cast<std::size_t>(i)]);
        int code = 0;
        int pos = -1;
        const long double expected = evaluate(formula.c_str(), code, pos, varcount, sampleValues.data(), names.data(), 0);
        const bool same = sameBits(values[i], expected) && codes[i] == code && (code == 0 || positions[i] == pos);
        if (!same) {
            return ::testing::AssertionFailure()
                   << (compiled.isMachineCode() ? "machine code" : "interpreter") << ", formula «" << formula << "» at x = " << samples[i][0] << ", y = " << samples[i][1]
                   << ": evaluate gives " << describe(expected, code, pos) << ", the compiled form "
                   << describe(values[i], codes[i], positions[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Both forms of execution: machine code and the interpreter that stands in where there is none.
inline ::testing::AssertionResult sameAsEvaluate(const std::string& formula, const std::vector<Sample>& samples,
                                                 const std::vector<const char*>& names = {"x", "y"})
{
    const ::testing::AssertionResult machineCode = sameAsEvaluate(formula, samples, Execution::fastest, names);
    return machineCode ? sameAsEvaluate(formula, samples, Execution::interpreted, names) : machineCode;
}
