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
#include "ByteClasses.h"

#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>

// The value of eight decimal digits, each a byte from 0 to 9, the first in the lowest
// byte: neighbouring digits, then pairs, then fours are combined in three multiplications.
inline std::uint32_t EightDigitsValue(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t pairs = 0x000000FF000000FF;
    return static_cast<std::uint32_t>(((digits & pairs) * (100 + (1000000ULL << 32)) +
                                       ((digits >> 16) & pairs) * (1 + (10000ULL << 32))) >> 32);
}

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

// The common short number followed by white space, [sign] digits [. digits] with at most
// eight digits, whose digits without the point make an integer m below 2^24, read without a
// branch per character. Its value is m / 10^k, k the number of fraction digits, and both
// are exact floats: m as it is below 2^24, and 10^k = 5^k * 2^k for k <= 8 as 5^k < 2^24.
// So one float division, which rounds the exact quotient to nearest, ties to even, gives
// what strtof gives for the text; the quotient is 0 or at least 10^-8, far from the
// subnormals, and the sign goes on afterwards, rounding being symmetric. Leading zeros
// count among the eight digits but add nothing to m.
// byteClassWidth bytes from first must be readable, whatever lies past last. Returns where
// the number ends, at white space before last, or nullptr when the text is not such a number.
[[gnu::always_inline]] inline const char* ReadShortDecimal(const char* first, const char* last, float& value)
{
    static_assert(FLT_EVAL_METHOD == 0, "the division must round to float once");
    static constexpr float powersOfTen[] = {1, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f};
    constexpr unsigned maxDigits = 8;
    const ByteClasses classes = ClassifyBytes(first);
    // Bitwise, not branching: the signs of point data are random.
    const bool negative = first[0] == '-';
    const unsigned signLength = negative | (first[0] == '+');
    const char* const digitText = first + signLength;
    const std::uint32_t digits = classes.digits >> signLength;
    const unsigned integerDigits = RunLength(digits);
    const unsigned pointLength = (classes.points >> signLength >> integerDigits) & 1;
    const unsigned fractionStart = integerDigits + pointLength;
    // Without a point, the byte at fractionStart is no digit and the fraction is empty.
    const unsigned fractionDigits = RunLength(digits >> fractionStart);
    const unsigned digitCount = integerDigits + fractionDigits;
    const unsigned length = signLength + fractionStart + fractionDigits;
    if (digitCount - 1 >= maxDigits || first + length >= last || !(classes.whiteSpace >> length & 1))
        return nullptr;
    // The digits without the point, the first in the lowest byte, then moved up so that
    // the bytes past the last digit fall out and zeros lead.
    const std::uint64_t integerMask = ((std::uint64_t{1} << 4 * integerDigits) << 4 * integerDigits) - 1;
    const std::uint64_t text = (LoadEightBytes(digitText) & integerMask) | (LoadEightBytes(digitText + 1) & ~integerMask);
    const std::uint32_t mantissa = EightDigitsValue((text - 0x3030303030303030) << 8 * (maxDigits - digitCount));
    if (mantissa >= std::uint32_t{1} << 24)
        return nullptr;
    const float magnitude = static_cast<float>(mantissa) / powersOfTen[fractionDigits];
    value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) | std::uint32_t{negative} << 31);
    return first + length;
}
