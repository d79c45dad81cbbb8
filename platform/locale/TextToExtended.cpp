#include "FormatSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// A fixed "C" locale: plain strtold would follow whatever setlocale(LC_ALL, "") installed.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool TextToExtended(const char* text, std::size_t length, long double& value)
{
    const char separator = DecimalSeparator();
    std::size_t digits = 0;
    std::size_t separators = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (isDigit(text[i]))
            ++digits;
        else if (text[i] == separator)
            ++separators;
        else
            return false;
    }
    if (digits == 0 || separators > 1)
        return false;

    // Up to 19 digits fit a 64-bit integer, which the 64-bit mantissa holds exactly.
    if (separators == 0 && length <= 19) {
        std::uint64_t integer = 0;
        for (std::size_t i = 0; i < length; ++i)
            integer = integer * 10 + static_cast<std::uint64_t>(text[i] - '0');
        value = static_cast<long double>(integer);
        return true;
    }

    std::string decimal(text, length);
    std::replace(decimal.begin(), decimal.end(), separator, '.');
    char* end = nullptr;
    // Correctly rounded; overflow yields HUGE_VALL, which is +infinity.
    const long double converted = strtold_l(decimal.c_str(), &end, cLocale());
    if (end != decimal.c_str() + decimal.size())
        return false;
    value = converted;
    return true;
}
