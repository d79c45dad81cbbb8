#pragma once
// Point data read by formatted extraction of floats from a file stream: the definition of
// what PointReader reads, kept as the reference that tests, benchmarks and the fuzz
// target compare it with. Not used by the control.
#include "PointReader.h"

#include <cstdint>
#include <fstream>
#include <locale>

class StreamPointReader {
public:
    explicit StreamPointReader(const char* fileName)
        : stream_(fileName)
    {
        stream_.imbue(std::locale::classic());
    }

    bool IsOpen() const { return stream_.is_open(); }

    bool Next(PointTriple& triple)
    {
        if (stream_.eof())
            return false;
        PointTriple read;
        if (!(stream_ >> read.t1 >> read.t2 >> read.t3))
            return false;
        triple = read;
        return true;
    }

    // As PointReader::Position; a failed stream tells its position only once cleared.
    std::uint64_t Position()
    {
        const std::ios_base::iostate state = stream_.rdstate();
        stream_.clear();
        const std::streamoff position = stream_.tellg();
        stream_.clear(state);
        return static_cast<std::uint64_t>(position);
    }

private:
    std::ifstream stream_;
};
