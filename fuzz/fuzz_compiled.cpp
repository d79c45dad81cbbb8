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

void compare(const std::string& formula, const std::vector<double>& x, const std::vector<double>& y,
             CompiledFormula::Execution execution)
{
    CompiledFormula compiled(formula, evalseparator, Variables{2, nullptr, names}, execution);
    const int count = static_cast<int>(x.size());
    const double* const variables[] = {x.data(), y.data()};
    std::vector<long double> values(x.size());
    std::vector<int> codes(x.size(), -1);
    std::vector<int> positions(x.size(), -1);
    compiled.run(count, variables, values.data(), codes.data(), positions.data());
    for (int i = 0; i < count; ++i) {
        const double sample[] = {x[static_cast<std::size_t>(i)], y[static_cast<std::size_t>(i)]};
        int code = 0;
        int pos = -1;
        const long double expected = evaluate(formula.c_str(), code, pos, 2, sample, names, 0);
        require(std::memcmp(&expected, &values[static_cast<std::size_t>(i)], 10) == 0);
        require(codes[static_cast<std::size_t>(i)] == code);
        require(code == 0 || positions[static_cast<std::size_t>(i)] == pos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string formula(bytes.c_str());

    std::vector<double> special = {0,   -0.0, 1, 2, -1, std::numbers::pi / 2, 710,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
    for (std::size_t at = formula.size() + 1; at + sizeof(double) <= size && special.size() < 16; at += sizeof(double)) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        special.push_back(value);
    }
    // Every pair, in one run: samples with different faults share each batch.
    std::vector<double> x, y;
    for (double a : special) {
        for (double b : special) {
            x.push_back(a);
            y.push_back(b);
        }
    }

    const char separators[][2] = {{'.', '.'}, {',', ','}, {'.', ','}};
    for (const auto& pair : separators) {
        evalseparator = pair[0];
        SetDecimalSeparator(pair[1]);
        compare(formula, x, y, CompiledFormula::Execution::fastest);
        compare(formula, x, y, CompiledFormula::Execution::interpreted);
    }
    return 0;
}
