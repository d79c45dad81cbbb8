#pragma once
// How much memory the process holds, for tests that check that repeated work does not grow it.
#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define SURFLIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SURFLIX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef SURFLIX_ADDRESS_SANITIZER
#include <cstddef>
// The sanitizer runtimes' allocator statistics; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Resident bytes. Under AddressSanitizer, whose quarantine keeps freed blocks resident on
// purpose, the bytes its allocator holds for live blocks instead.
inline std::int64_t MemoryInUse()
{
#ifdef SURFLIX_ADDRESS_SANITIZER
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    return -1;
#endif
}
