#include "DataFields.h"

#include <charconv>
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

// A float of the whole text; out of a float's range a value is rounded from a double, so that
// a value too small becomes a subnormal or zero, as C's strtof gives it.
FieldValue convert(const char* first, const char* last, float& value)
{
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last)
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
    const std::size_t exponentLetter = field.find_first_of("dD");
    if (exponentLetter == std::string_view::npos)
        return convert(first, last, value);
    // Fortran's D exponent: converted as an E in a copy, which numbers of any use fit.
    char copy[128];
    const std::size_t length = last - first;
    if (length > sizeof copy)
        return FieldValue::notNumber;
    std::memcpy(copy, first, length);
    copy[exponentLetter - (first - field.data())] = 'e';
    return convert(copy, copy + length, value);
}
