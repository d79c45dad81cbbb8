#pragma once
// Classifies sixteen or sixty-four bytes at once, so that a number's length or a run of
// white space is found without a branch per byte. The caller guarantees that the bytes
// classified are readable, and ignores what the bytes past its text say.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr std::size_t byteClassWidth = 16;
inline constexpr std::size_t whiteSpaceBlockWidth = 64;

struct ByteClasses {
    std::uint32_t digits;     // bit i: byte i is 0 to 9
    std::uint32_t points;     // bit i: byte i is a full stop
    std::uint32_t whiteSpace; // bit i: byte i is white space of the classic locale
};

inline bool IsWhiteSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Eight bytes from p, the first in the lowest byte.
inline std::uint64_t LoadEightBytes(const char* p)
{
    std::uint64_t bytes;
    std::memcpy(&bytes, p, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big)
        bytes = __builtin_bswap64(bytes);
    return bytes;
}

// The length of the run of set bits from bit 0, at most byteClassWidth.
inline unsigned RunLength(std::uint32_t bits)
{
    return static_cast<unsigned>(__builtin_ctz(~bits));
}

#if defined(__SSE2__)
inline ByteClasses ClassifyBytes(const char* p)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // Moved so that the range starts at the smallest signed byte, one signed compare tells
    // whether a byte lies in it.
    auto between = [&](char low, char high) {
        const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(-128 - low)));
        return _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(-128 + (high - low) + 1)));
    };
    auto bitsOf = [](__m128i mask) { return static_cast<std::uint32_t>(_mm_movemask_epi8(mask)); };
    return {bitsOf(between('0', '9')), bitsOf(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))),
            bitsOf(_mm_or_si128(between('\t', '\r'), _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))))};
}
#else
inline ByteClasses ClassifyBytes(const char* p)
{
    ByteClasses classes{0, 0, 0};
    for (std::size_t i = 0; i < byteClassWidth; ++i) {
        const char c = p[i];
        classes.digits |= std::uint32_t{c >= '0' && c <= '9'} << i;
        classes.points |= std::uint32_t{c == '.'} << i;
        classes.whiteSpace |= std::uint32_t{IsWhiteSpace(c)} << i;
    }
    return classes;
}
#endif

// Bit i set where byte i of the whiteSpaceBlockWidth bytes at p is white space.
inline std::uint64_t WhiteSpaceBlock(const char* p)
{
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < whiteSpaceBlockWidth; i += byteClassWidth)
        bits |= std::uint64_t{ClassifyBytes(p + i).whiteSpace} << i;
    return bits;
}
