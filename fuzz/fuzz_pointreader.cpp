// Arbitrary bytes as a point data file, read by PointReader with several chunk sizes and by
// formatted extraction from a file stream: the triples must agree bit for bit, and the
// readings must stop at the same place.
#include "PointReader.h"
#include "StreamPointReader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
struct Reading {
    std::vector<std::array<std::uint32_t, 3>> triples;
    std::uint64_t stop = 0;
    bool operator==(const Reading&) const = default;
};

template <class Reader>
Reading ReadAll(Reader& reader)
{
    Reading reading;
    PointTriple t;
    while (reader.Next(t))
        reading.triples.push_back({std::bit_cast<std::uint32_t>(t.t1), std::bit_cast<std::uint32_t>(t.t2),
                                   std::bit_cast<std::uint32_t>(t.t3)});
    reading.stop = reader.Position();
    return reading;
}

// The input lives in a memory file that both readers open by name.
class MemoryFile {
public:
    MemoryFile()
        : fd_(memfd_create("points", 0))
        , path_("/proc/self/fd/" + std::to_string(fd_))
    {
        if (fd_ < 0)
            std::abort();
    }

    const char* Hold(const std::uint8_t* data, std::size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
            std::abort();
        return path_.c_str();
    }

private:
    int fd_;
    std::string path_;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static MemoryFile file;
    const char* path = file.Hold(data, size);
    StreamPointReader stream(path);
    const Reading expected = ReadAll(stream);
    for (std::size_t chunkSize : {PointReader::defaultChunkSize, std::size_t{1}, 3 + size % 29}) {
        PointReader reader(path, chunkSize);
        const Reading actual = ReadAll(reader);
        if (!(actual == expected)) {
            std::fprintf(stderr, "chunk size %zu: %zu triples, stopped at %llu; the stream: %zu triples, at %llu\n",
                         chunkSize, actual.triples.size(), static_cast<unsigned long long>(actual.stop),
                         expected.triples.size(), static_cast<unsigned long long>(expected.stop));
            std::abort();
        }
    }
    return 0;
}
