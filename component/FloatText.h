#pragma once
// The text of one float as formatted extraction (istream >> float, classic locale) takes it,
// and its conversion with the same rounding, range rules and results as the stream.
//
// Extraction gathers characters while they can continue a number: an optional sign, digits
// with at most one full stop, then, once a mantissa digit has been seen, e or E, an optional
// sign and digits. The first other character ends the number and stays unread. The gathered
// text is then converted as a whole: it fails when it is not a whole number ("", "-", ".",
// "1e", "1e+") and when the value overflows a float; a value too small for a float is no
// failure, it reads as the subnormal or zero that rounding gives.
#include <cfloat>
#include <cstddef>
#include <cstdint>

// Follows one number through text that may arrive in pieces (chunks of a file).
class FloatScanner {
public:
    // Takes the characters from first on that continue the number and returns where the
    // number ends: the first character that cannot continue it, or last.
    const char* Scan(const char* first, const char* last);
    // Whether the characters taken make a whole number.
    bool Complete() const;

private:
    enum class Part : std::uint8_t { Start, Integer, Fraction, ExponentSign, Exponent };
    Part part_ = Part::Start;
    bool mantissaDigits_ = false;
    bool exponentDigits_ = false;
};

// A number of any length kept in constant space, for numbers that span chunks or that
// are too long or out of range for the quick conversion. Rounding to float depends only
// on the first 113 significant digits (every float and every midpoint between two floats
// has at most that many) and on whether any later digit is non-zero, so the first
// keptDigits digits are kept and the rest leave a single non-zero digit behind.
class LongFloat {
public:
    // Adds the next piece of the text, which FloatScanner has taken.
    void Append(const char* first, const char* last);
    // The value of the whole text as extraction converts it; false on overflow.
    bool Convert(float& value) const;

private:
    static constexpr int keptDigits = 128;
    char digits_[keptDigits];
    int digitCount_ = 0;              // significant digits kept, leading zeros left out
    bool nonZeroDropped_ = false;     // a digit beyond the kept ones is not zero
    bool negative_ = false;
    bool inFraction_ = false;
    bool inExponent_ = false;
    bool exponentNegative_ = false;
    std::int64_t scale_ = 0;          // value = kept digits × 10^(scale_ ± exponent_)
    std::int64_t exponent_ = 0;       // saturates: beyond it, every value is 0 or overflows
};

// Converts a whole number's text [first, last) taken by FloatScanner; false on overflow.
bool ConvertFloat(const char* first, const char* last, float& value);

// The common short number, [sign] digits [. digits] with at most seven digits and no
// exponent, read in one pass: such a mantissa and a power of ten up to 10^7 are exact
// floats, so one float division rounds as strtof does. Returns where the number ends, or
// nullptr when the text is not such a number, or may go on past last.
inline const char* ReadShortDecimal(const char* first, const char* last, float& value)
{
    static_assert(FLT_EVAL_METHOD == 0, "the division must round to float once");
    static constexpr float powersOfTen[] = {1, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+'))
        ++p;
    std::uint32_t mantissa = 0;
    const char* const digits = p;
    auto takeDigits = [&] {
        for (; p != last && static_cast<unsigned char>(*p - '0') < 10; ++p)
            mantissa = mantissa * 10 + static_cast<std::uint32_t>(*p - '0');
    };
    takeDigits();
    std::ptrdiff_t count = p - digits;
    const char* fraction = p;
    if (p != last && *p == '.') {
        fraction = ++p;
        takeDigits();
        count += p - fraction;
    }
    if (p == last || count == 0 || count > 7 || *p == 'e' || *p == 'E')
        return nullptr;
    const float magnitude = static_cast<float>(mantissa) / powersOfTen[p - fraction];
    value = negative ? -magnitude : magnitude;
    return p;
}
