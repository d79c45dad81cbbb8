#pragma once
// Whether the upper halves of the AVX registers are in use, read from the processor's
// in-use bitmap (XGETBV with ECX = 1), and a way to leave them in use as a vectorised
// routine that skips VZEROUPPER does.
#include <optional>

#if defined(__x86_64__)
#include <cpuid.h>

// Nothing where the processor cannot tell.
inline std::optional<bool> UpperVectorHalvesInUse()
{
    unsigned eax, ebx, ecx, edx;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || !(ecx & bit_AVX) || !(ecx & bit_OSXSAVE))
        return std::nullopt;
    if (!__get_cpuid_count(0xD, 1, &eax, &ebx, &ecx, &edx) || !(eax & (1u << 2))) // XGETBV with ECX = 1
        return std::nullopt;
    unsigned low, high;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    constexpr unsigned avxState = 1u << 2;
    return (low & avxState) != 0;
}

// Only where UpperVectorHalvesInUse tells. Written in assembly, so that the compiler does not
// clear the state again on the way out.
inline void LeaveUpperVectorHalvesInUse()
{
    asm volatile("vpcmpeqd %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}
#else
inline std::optional<bool> UpperVectorHalvesInUse()
{
    return std::nullopt;
}

inline void LeaveUpperVectorHalvesInUse() {}
#endif
