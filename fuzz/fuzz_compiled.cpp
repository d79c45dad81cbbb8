// Arbitrary bytes as a formula, compiled once and run over many samples at once, as machine code
// and interpreted, against evaluate at every sample: the value to the last bit, the code and the
// position. The bytes after the formula's terminating zero give further variable values.
#include "CompiledFormula.h"
#include "FormatSettings.h"
#include "evaluate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using surflix::evaluation::CompiledFormula;
using surflix::evaluation::Variables;

const char* const names[] = {"x", "y"};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

struct Reference {
    std::vector<long double> values;
    std::vector<int> codes;
    std::vector<int> positions;
};

Reference evaluateEach(const std::string& formula, const std::vector<double>& x, const std::vector<double>& y)
{
    Reference reference;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double sample[] = {x[i], y[i]};
        int code = 0;
        int pos = -1;
        reference.values.push_back(evaluate(formula.c_str(), code, pos, 2, sample, names, 0));
        reference.codes.push_back(code);
        reference.positions.push_back(pos);
    }
    return reference;
}

void compare(const std::string& formula, const std::vector<double>& x, const std::vector<double>& y,
             const Reference& reference, CompiledFormula::Execution execution)
{
    CompiledFormula compiled(formula, evalseparator, Variables{2, nullptr, names}, execution);
    const double* const variables[] = {x.data(), y.data()};
    std::vector<long double> values(x.size());
    std::vector<int> codes(x.size(), -1);
    std::vector<int> positions(x.size(), -1);
    compiled.run(static_cast<int>(x.size()), variables, values.data(), codes.data(), positions.data());
    for (std::size_t i = 0; i < x.size(); ++i) {
        require(std::memcmp(&reference.values[i], &values[i], 10) == 0);
        require(codes[i] == reference.codes[i]);
        require(codes[i] == 0 || positions[i] == reference.positions[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string formula(bytes.c_str());

    std::vector<double> special = {0,   -0.0, 1, 2, -1, std::numbers::pi / 2, 710,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::signaling_NaN()};
    for (std::size_t at = formula.size() + 1; at + sizeof(double) <= size && special.size() < 17; at += sizeof(double)) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        special.push_back(value);
    }
    // Each value beside a plain one and beside itself, all in one run, so that samples with
    // different faults share each batch.
    std::vector<double> x, y;
    for (double a : special) {
        for (const auto& [first, second] : {std::pair{a, 2.0}, std::pair{-1.5, a}, std::pair{a, a}}) {
            x.push_back(first);
            y.push_back(second);
        }
    }

    // The separators as at start-up, and the locale's changed since; the interpreter, which
    // shares the compiler with the machine code, with the first only.
    const char separators[][2] = {{'.', '.'}, {',', ','}, {'.', ','}};
    for (const auto& pair : separators) {
        evalseparator = pair[0];
        SetDecimalSeparator(pair[1]);
        const Reference reference = evaluateEach(formula, x, y);
        compare(formula, x, y, reference, CompiledFormula::Execution::fastest);
        if (pair[0] == '.' && pair[1] == '.')
            compare(formula, x, y, reference, CompiledFormula::Execution::interpreted);
    }
    return 0;
}
