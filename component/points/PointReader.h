#pragma once
// Reads a point data file as number triples, with the semantics of formatted
// extraction of floats from a stream: white space between numbers in any amount, a full
// stop as the decimal point whatever the locale, and the data ends at the end of the
// file or at the first token that is not a number (or overflows a float), an incomplete
// last triple ignored. The file is read in chunks of a fixed size, so any file, any run
// of white space and any number, however long, is read in constant memory.
#include "RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

// In a namespace, so that the control's installed header declares it ahead without taking a
// program's global name; the project's code names it without.
namespace surflix::points {
struct PointTriple {
    float t1, t2, t3;
};
} // namespace surflix::points
using surflix::points::PointTriple;

// The most triples that `bytes` bytes of a file can hold: three numbers, each with the white
// space that ends it, take at least six bytes, and the last number may end at the file's end.
constexpr std::uint64_t MostTriplesIn(std::uint64_t bytes)
{
    return bytes / 6 + 1;
}

// Bytes [begin, end) of a file; a reader of a part takes its end as the end of the file.
struct ByteRange {
    std::uint64_t begin, end;
};

namespace surflix::points {
class PointReader {
public:
    static constexpr std::size_t defaultChunkSize = 64 * 1024;

    explicit PointReader(const char* fileName, std::size_t chunkSize = defaultChunkSize);
    // Reads only the given part of the file, which should start at white space or at the
    // start of the file, and end at white space or at the end of the file, so that no
    // number is cut.
    PointReader(const char* fileName, ByteRange part, std::size_t chunkSize = defaultChunkSize);
    bool IsOpen() const;
    // The size of a regular file, which can be read again; nothing for a pipe or a device.
    std::optional<std::uint64_t> RegularFileSize() const;
    // False when the data has ended; the triple is then unchanged.
    bool Next(PointTriple& triple);
    // Once the data has ended: whether at a token that is not a number, rather than at the end.
    bool StoppedAtBadToken() const;
    // Once the data has ended: the numbers of the incomplete triple it ended in, which the
    // reading of a following part continues. Returns how many there are (0 to 2).
    unsigned Unfinished(float (&numbers)[2]) const;
    // Bytes of the file taken so far; once the data has ended, where the reading stopped.
    std::uint64_t Position() const;

private:
    bool Read(float& value);
    // Ends the data in a triple of which numbersRead numbers were read; returns false.
    bool End(unsigned numbersRead, const PointTriple& read);
    // The quick way through numbers separated by white space: where each one starts follows
    // from the white space alone, so reading it need not wait for the one before. False
    // when the next number does not fit this way; next_ is then where to go on.
    bool ReadNextToken(float& value);
    // Classifies the block of bytes from next_ and notes where its tokens start; false when
    // none does.
    bool FindTokens();
    // False at the end of the file; otherwise next_ is at a byte that is not white space.
    bool SkipWhiteSpace();
    // Numbers that the quick reading leaves: any length, across chunks, unusual forms.
    bool ReadScanned(float& value);
    // False at the end of the file.
    bool Refill();

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::unique_ptr<char[]> chunk_;
    std::size_t chunkSize_;
    const char* next_;
    const char* end_;
    const char* block_ = nullptr;
    std::uint64_t tokenStarts_ = 0; // bit i: a token not yet read starts at block_ + i
    std::uint64_t chunkOffset_ = 0; // position of the chunk in the file
    std::uint64_t unread_ = UINT64_MAX; // bytes of the part not yet in a chunk
    bool ended_ = false;
    bool badToken_ = false;
    unsigned unfinishedCount_ = 0;
    float unfinished_[2] = {};
    std::optional<std::uint64_t> regularFileSize_;
};
} // namespace surflix::points
using surflix::points::PointReader;
