// The locale decimal separator and the text-to-extended conversion that follows it.
#include "EvaluatorTestSupport.h"
#include "FormatSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets LC_ALL, LC_NUMERIC and LANG for one test (nullopt: unset) and restores them afterwards.
class LocaleEnvironment {
public:
    // The values are copied into strings because a later setenv may invalidate what getenv
    // returned. A variable that is not set stays nullopt, which keeps it apart from one that is
    // set but empty.
    LocaleEnvironment()
    {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(variables[i]);
            if (value != nullptr)
                saved_[i] = value;
        }
    }
    ~LocaleEnvironment()
    {
        set(saved_[0], saved_[1], saved_[2]);
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    // All three variables are written or removed on each call, so no case inherits a value from
    // the case before it. The destructor uses the same routine to put the saved state back.
    static void set(const std::optional<std::string>& all, const std::optional<std::string>& numeric,
                    const std::optional<std::string>& lang)
    {
        const std::optional<std::string>* values[] = {&all, &numeric, &lang};
        for (int i = 0; i < 3; ++i) {
            // An empty string still has a value and is exported as an empty variable; only nullopt
            // removes the variable.
            if (values[i]->has_value())
                setenv(variables[i], (*values[i])->c_str(), 1);
            else
                unsetenv(variables[i]);
        }
    }

private:
    // The constructor, set and saved_ all go by this order, so an index means the same variable
    // everywhere.
    static constexpr const char* variables[3] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::optional<std::string> saved_[3];
};

TEST(DecimalSeparator, ReadFromTheEnvironment)
{
    struct Case {
        std::optional<std::string> all, numeric, lang;
        char expected;
    };
    const auto unset = std::nullopt;
    // The first rows vary LANG alone, with and without an encoding or modifier; an unknown name
    // such as xx_YY falls back to the point. The later rows set several variables that disagree,
    // so the expected character tells which one was used.
    const std::vector<Case> cases = {
        {unset, unset, "pl_PL", ','},
        {unset, unset, "pl_PL.UTF-8", ','},
        {unset, unset, "de_DE.UTF-8", ','},
        {unset, unset, "fr_FR@euro", ','},
        {unset, unset, "en_US", '.'},
        {unset, unset, "en_US.UTF-8", '.'},
        {unset, unset, "C", '.'},
        {unset, unset, "POSIX", '.'},
        {unset, unset, "C.UTF-8", '.'},
        {unset, unset, "xx_YY", '.'},
        {unset, unset, unset, '.'},
        {"", "", "", '.'},
        {"en_US.UTF-8", unset, "pl_PL.UTF-8", '.'}, // LC_ALL over LANG
        {"pl_PL.UTF-8", "en_US", "en_US", ','},     // LC_ALL over LC_NUMERIC
        {unset, "de_DE", "en_US", ','},             // LC_NUMERIC over LANG
        {unset, "C", "pl_PL", '.'},
        {"", "ru_RU.UTF-8", "C", ','},              // an empty variable does not count
    };
    // Declared before the loop so that the environment of the test process comes back however the
    // test ends.
    LocaleEnvironment restore;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all.value_or("-") + " " + c.numeric.value_or("-") + " " + c.lang.value_or("-"));
        LocaleEnvironment::set(c.all, c.numeric, c.lang);
        // The environment changes between rows, so the answer has to be read afresh on each call;
        // a value remembered from the first row would fail at the first en_US row.
        EXPECT_EQ(ReadDecimalSeparator(), c.expected);
    }
}

TEST(DecimalSeparator, StaysAsSetWhateverTheEnvironmentSays)
{
    LocaleEnvironment restore;
    SeparatorScope scope{'.', ','};
    // This environment would give a point, so the comma below can only be the stored setting.
    LocaleEnvironment::set("en_US.UTF-8", std::nullopt, std::nullopt);
    EXPECT_EQ(DecimalSeparator(), ',');
    SetDecimalSeparator('.');
    EXPECT_EQ(DecimalSeparator(), '.');
}

struct Conversion {
    std::string text;
    long double expected;
};

// The caller must set the separator first, because the conversion takes it from the process-wide
// setting.
void expectConversions(const std::vector<Conversion>& cases)
{
    for (const Conversion& c : cases) {
        // Some texts run to thousands of digits, so the label is cut to 40 characters.
        SCOPED_TRACE(c.text.substr(0, 40));
        // No accepted text can give -1, since signs are refused, so a conversion that reports
        // success without storing a result is caught.
        long double value = -1;
        EXPECT_TRUE(TextToExtended(c.text.data(), c.text.size(), value));
        EXPECT_EQ(value, c.expected);
    }
}

void expectRejected(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        long double value = -1;
        EXPECT_FALSE(TextToExtended(text.data(), text.size(), value));
        // A refused text must leave the caller's variable untouched.
        EXPECT_EQ(value, -1.0L);
    }
}

TEST(TextToExtended, ConvertsCorrectlyRoundedToExtended)
{
    SeparatorScope dot{'.', '.'};
    // 18446744073709551615 is 2^64-1 and fills the 64-bit significand. A number out of range is
    // still accepted: 1e5000 exceeds the largest extended value and gives infinity, and 1e-6001
    // lies below the smallest one and gives 0.
    expectConversions({
        {"2.5", 2.5L}, {".5", 0.5L}, {"5.", 5}, {"0", 0}, {"007", 7},
        {"0.1", 0.1L}, // not the double 0.1 widened
        {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
        {"9999999999999999999", 9999999999999999999.0L},
        {"18446744073709551615", 18446744073709551615.0L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        {"1" + std::string(5000, '0'), std::numeric_limits<long double>::infinity()},
        {"0." + std::string(6000, '0') + "1", 0},
    });
}

TEST(TextToExtended, AcceptsOnlyDigitsAndOneSeparator)
{
    SeparatorScope dot{'.', '.'};
    // Signs, exponents, leading blanks, hexadecimal, inf and nan are all things strtold would
    // take; here they are refused.
    expectRejected({"", ".", "-1", "+1", "1e3", " 1", "1 ", "1..2", "1.2.3", "1,5", "0x10",
                    "inf", "nan", "1_000"});
    // Only the given length counts: the digits after it are not part of the text.
    long double value = 0;
    EXPECT_TRUE(TextToExtended("12345", 2, value));
    EXPECT_EQ(value, 12.0L);
}

TEST(TextToExtended, FollowsTheLocaleSeparator)
{
    SeparatorScope comma{',', ','};
    expectConversions({{"2,5", 2.5L}, {",25", 0.25L}, {"0,1", 0.1L}});
    // With the comma set, the point is no longer a separator but a foreign character, so "2.5" is
    // refused rather than read as 2.
    expectRejected({"2.5", ",", "1,,2"});
}

TEST(TextToExtended, IgnoresTheProcessLocale)
{
    const char* installed = nullptr;
    for (const char* name : {"de_DE.UTF-8", "pl_PL.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        // setlocale returns null and changes nothing when a locale is missing, so the loop stops
        // with the first installed one already in force.
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            installed = name;
            break;
        }
    }
    if (installed == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    SeparatorScope dot{'.', '.'};
    long double value = 0;
    const bool converted = TextToExtended("2.5", 3, value);
    // The result is kept in a variable and the locale put back before any check, so that neither
    // failure messages nor later tests run under a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(converted);
    EXPECT_EQ(value, 2.5L);
}

} // namespace
