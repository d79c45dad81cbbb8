#include "DataFields.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>

char SeparatorOf(std::string_view line)
{
    for (const char separator : {'\t', ';', ','})
        if (line.find(separator) != std::string_view::npos)
            return separator;
    return ' ';
}

namespace {
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isNanText(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return text.size() == 3 && (text[0] | 0x20) == 'n' && (text[1] | 0x20) == 'a' && (text[2] | 0x20) == 'n';
}

// The common short number, [-] digits [. digits] whose digits make an integer m below 2^24 with
// at most ten after the point: m and 10^k (5^k · 2^k, 5^10 < 2^24) are exact floats, so one
// division rounds the exact quotient once, to what strtof gives. False for any other text.
bool readShortDecimal(const char* first, const char* last, float& value)
{
    static constexpr float powersOfTen[] = {1, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    const bool negative = first != last && *first == '-';
    const char* p = first + negative;
    std::uint32_t mantissa = 0;
    int digits = 0, fraction = -1;
    for (; p != last; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - '0';
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;
            if (++digits > 9 || mantissa >= (1u << 24))
                return false;
            fraction += fraction >= 0;
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits == 0)
        return false;
    const float magnitude = static_cast<float>(mantissa) / powersOfTen[std::max(fraction, 0)];
    value = negative ? -magnitude : magnitude;
    return true;
}

// A float of the whole text; out of a float's range a value is rounded from a double, so that
// a value too small becomes a subnormal or zero, as C's strtof gives it. `end` is where the
// number's text ends.
FieldValue convert(const char* first, const char* last, float& value, const char*& end)
{
    const auto [stop, error] = std::from_chars(first, last, value);
    end = stop;
    if (stop != last)
        return FieldValue::notNumber;
    if (error == std::errc::result_out_of_range) {
        double wide;
        const auto [wideEnd, wideError] = std::from_chars(first, last, wide);
        if (wideError != std::errc() || wideEnd != last || std::fabs(wide) > std::numeric_limits<float>::max())
            return FieldValue::notFinite;
        value = static_cast<float>(wide);
    } else if (error != std::errc()) {
        return FieldValue::notNumber;
    }
    if (std::isnan(value))
        return FieldValue::missing;
    return std::isinf(value) ? FieldValue::notFinite : FieldValue::number;
}
} // namespace

bool FieldCursor::Next(std::string_view& field)
{
    if (separator_ == ' ') {
        std::size_t start = 0;
        while (start < rest_.size() && IsBlank(rest_[start]))
            ++start;
        if (start == rest_.size())
            return false;
        std::size_t end = start;
        while (end < rest_.size() && !IsBlank(rest_[end]))
            ++end;
        field = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
        return true;
    }
    if (done_)
        return false;
    const std::size_t at = rest_.find(separator_);
    field = trimmed(rest_.substr(0, at));
    if (at == std::string_view::npos)
        done_ = true;
    else
        rest_.remove_prefix(at + 1);
    return true;
}

FieldValue ReadField(std::string_view field, float& value)
{
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimmed(field.substr(1, field.size() - 2));
    if (field.empty() || field == "?" || isNanText(field)) {
        value = std::numeric_limits<float>::quiet_NaN();
        return FieldValue::missing;
    }
    const char* first = field.data();
    const char* const last = first + field.size();
    // from_chars takes no plus sign; a sign before another sign is no number.
    if (*first == '+' && field.size() > 1 && field[1] != '-' && field[1] != '+')
        ++first;
    if (readShortDecimal(first, last, value))
        return FieldValue::number;
    const char* end;
    const FieldValue read = convert(first, last, value, end);
    if (read != FieldValue::notNumber || end == last || (*end != 'd' && *end != 'D'))
        return read;
    // Fortran's D exponent: converted as an E in a copy, which numbers of any use fit.
    char copy[128];
    const std::size_t length = last - first;
    if (length > sizeof copy)
        return FieldValue::notNumber;
    std::memcpy(copy, first, length);
    copy[end - first] = 'e';
    return convert(copy, copy + length, value, end);
}
