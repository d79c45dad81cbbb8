#pragma once
// The peak of the process's resident memory over a stretch of work. The peak that the kernel
// keeps (VmHWM) only ever rises, so growth below an earlier peak would go unseen: it is
// started over from the present size first, which the kernel allows through clear_refs.
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

// Kilobytes of a line of /proc/self/status: "VmRSS" now, "VmHWM" the peak; -1 if missing.
inline std::int64_t ProcessStatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stoll(line.substr(field.size() + 1));
    return -1;
}

class PeakMemoryGrowth {
public:
    // Starts the peak over from the present resident size; false where the kernel does
    // not allow it (no /proc, or a kernel without clear_refs).
    bool Start()
    {
        const int descriptor = ::open("/proc/self/clear_refs", O_WRONLY);
        if (descriptor < 0)
            return false;
        const bool accepted = ::write(descriptor, "5", 1) == 1;
        ::close(descriptor);
        start_ = ProcessStatusKiB("VmRSS");
        return accepted && start_ >= 0 && ProcessStatusKiB("VmHWM") >= 0;
    }
    // Kilobytes that the peak has risen above the size at Start().
    std::int64_t KiB() const { return ProcessStatusKiB("VmHWM") - start_; }

private:
    std::int64_t start_ = -1;
};
