#include "FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {
bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

bool IsExponentMark(char c)
{
    return c == 'e' || c == 'E';
}

// Past these the value is 0 or overflows whatever the digits, so the counts may stop.
constexpr std::int64_t exponentLimit = 100'000'000'000'000'000;
constexpr std::int64_t textExponentLimit = 10'000;
} // namespace

const char* FloatScanner::Scan(const char* first, const char* last)
{
    for (; first != last; ++first) {
        const char c = *first;
        switch (part_) {
        case Part::Start:
            if (IsSign(c) || IsDigit(c)) {
                part_ = Part::Integer;
                mantissaDigits_ = IsDigit(c);
                continue;
            }
            if (c == '.') {
                part_ = Part::Fraction;
                continue;
            }
            return first;
        case Part::Integer:
        case Part::Fraction:
            if (IsDigit(c)) {
                mantissaDigits_ = true;
                continue;
            }
            if (c == '.' && part_ == Part::Integer) {
                part_ = Part::Fraction;
                continue;
            }
            if (IsExponentMark(c) && mantissaDigits_) {
                part_ = Part::ExponentSign;
                continue;
            }
            return first;
        case Part::ExponentSign:
            if (IsSign(c) || IsDigit(c)) {
                part_ = Part::Exponent;
                exponentDigits_ = IsDigit(c);
                continue;
            }
            return first;
        case Part::Exponent:
            if (IsDigit(c)) {
                exponentDigits_ = true;
                continue;
            }
            return first;
        }
    }
    return last;
}

bool FloatScanner::Complete() const
{
    switch (part_) {
    case Part::Integer:
    case Part::Fraction:
        return mantissaDigits_;
    case Part::Exponent:
        return exponentDigits_;
    default:
        return false;
    }
}

void LongFloat::Append(const char* first, const char* last)
{
    for (; first != last; ++first) {
        const char c = *first;
        if (IsDigit(c)) {
            const int digit = c - '0';
            if (inExponent_) {
                if (exponent_ < exponentLimit)
                    exponent_ = exponent_ * 10 + digit;
            } else if (digitCount_ == 0 && digit == 0) {
                scale_ -= inFraction_; // a leading zero only places the point
            } else if (digitCount_ < keptDigits) {
                digits_[digitCount_++] = c;
                scale_ -= inFraction_;
            } else {
                nonZeroDropped_ |= digit != 0;
                scale_ += !inFraction_;
            }
        } else if (c == '-') {
            (inExponent_ ? exponentNegative_ : negative_) = true;
        } else if (c == '.') {
            inFraction_ = true;
        } else if (IsExponentMark(c)) {
            inExponent_ = true;
        }
    }
}

bool LongFloat::Convert(float& value) const
{
    // Sign, digits, a stand-in for the dropped ones, and the exponent, without a decimal
    // point, so that strtof reads it alike in every locale.
    char text[1 + keptDigits + 1 + 2 + 20];
    char* end = text;
    if (negative_)
        *end++ = '-';
    end = std::copy(digits_, digits_ + digitCount_, end);
    std::int64_t exponent = scale_ + (exponentNegative_ ? -exponent_ : exponent_);
    if (digitCount_ == 0) {
        *end++ = '0';
    } else if (nonZeroDropped_) {
        *end++ = '1';
        --exponent;
    }
    *end++ = 'e';
    exponent = std::clamp(exponent, -textExponentLimit, textExponentLimit);
    end = std::to_chars(end, text + sizeof text - 1, exponent).ptr;
    *end = '\0';
    // strtof, as extraction itself uses: overflow gives infinity, anything below the
    // smallest float a subnormal or zero, which extraction accepts.
    const float converted = std::strtof(text, nullptr);
    if (std::isinf(converted))
        return false;
    value = converted;
    return true;
}

bool ConvertFloat(const char* first, const char* last, float& value)
{
    float quick;
    const auto [end, error] = std::from_chars(first + (*first == '+'), last, quick);
    if (error == std::errc() && end == last) {
        value = quick;
        return true;
    }
    // from_chars reports overflow and rounding to zero alike, as out of range.
    LongFloat number;
    number.Append(first, last);
    return number.Convert(value);
}
