#pragma once
// The lines of a data file, read in chunks: a line within a chunk is handed out where it lies,
// one that crosses chunks is gathered, up to a limit. Memory stays bounded whatever the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

class DataLines {
public:
    static constexpr std::size_t chunkSize = 64 * 1024;
    // A longer line is skipped whole, without being kept.
    static constexpr std::size_t maxLineLength = std::size_t(4) << 20;

    enum class Outcome { line, tooLong, end, binary, readError };

    explicit DataLines(std::FILE* file);
    // Bytes readable past the end of any line handed out, for readers that classify a block of
    // bytes at once; the byte right after a line is its line end or, at the file's end, "\n".
    static constexpr std::size_t readablePast = 64;

    // The next line without its line end ("\n" or "\r\n"); valid until the next call.
    Outcome Next(std::string_view& line);
    // The 1-based number of the line last handed out (or skipped, or holding a NUL byte).
    std::uint64_t LineNumber() const { return lineNumber_; }

private:
    // Reads more of the file after the bytes kept; false at the end or on an error.
    bool Fill();
    // Drops everything up to the end of the current line; false when the file ends first.
    bool SkipRestOfLine();

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = chunkSize;
    std::size_t begin_ = 0, end_ = 0; // the bytes not yet handed out
    std::uint64_t lineNumber_ = 0;
    bool ended_ = false, failed_ = false, binary_ = false;
};
