// The machine code is written while its memory is writable and run while it is executable, never
// both at once: a mapping that is both would let a stray write become code.
#include "CompiledFormula.h"
#include "FormulaStep.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#ifdef __linux__

namespace {

using surflix::evaluation::CompiledFormula;
using surflix::evaluation::MachineCode;
using surflix::evaluation::Variables;

TEST(MachineCodeMemory, NoMappingIsWritableAndExecutableWhileCodeExists)
{
    if (!MachineCode::available())
        GTEST_SKIP() << "this build interprets compiled formulas";
    const char* const names[] = {"x", "y"};
    const Variables variables{2, nullptr, names};
    const CompiledFormula compiled("sin(x)*sin(y)+(x-y)^2/ln(2)", '.', variables);
    ASSERT_TRUE(compiled.isMachineCode());

    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.is_open());
    int mappings = 0;
    int executable = 0;
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        fields >> range >> permissions;
        ASSERT_EQ(permissions.size(), 4u) << line;
        ++mappings;
        const bool writable = permissions[1] == 'w';
        const bool runnable = permissions[2] == 'x';
        executable += runnable;
        EXPECT_FALSE(writable && runnable) << line;
    }
    EXPECT_GT(executable, 0) << "read " << mappings << " mappings, none executable";
}

} // namespace

#endif
