// Compiled formulas call the math library, whose sin, cos and exp ran ten times slower while a
// caller's vectorised code had left the upper halves of the AVX registers in use. The machine
// code clears them on entry.
#include "CompiledFormula.h"
#include "FormulaStep.h"
#include "VectorUnitState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using surflix::evaluation::CompiledFormula;
using surflix::evaluation::MachineCode;
using surflix::evaluation::Variables;

TEST(MachineCodeVectorState, UpperHalvesLeftInUseByTheCallerAreClearedOnEntry)
{
    if (!MachineCode::available())
        GTEST_SKIP() << "this build interprets compiled formulas";
    if (!UpperVectorHalvesInUse())
        GTEST_SKIP() << "this processor does not report which register state is in use";
    const char* const names[] = {"x", "y"};
    CompiledFormula compiled("sin(x)*cos(y)", '.', Variables{2, nullptr, names});
    ASSERT_TRUE(compiled.isMachineCode());
    const double xs[] = {0.5, 1.5}, ys[] = {-1, 2};
    const double* const variables[] = {xs, ys};
    long double values[2];
    int codes[2], positions[2];

    LeaveUpperVectorHalvesInUse();
    ASSERT_EQ(UpperVectorHalvesInUse(), true);
    compiled.run(2, variables, values, codes, positions);
    EXPECT_EQ(UpperVectorHalvesInUse(), false);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(values[1], static_cast<long double>(std::sin(1.5)) * std::cos(2.0));
}

} // namespace
