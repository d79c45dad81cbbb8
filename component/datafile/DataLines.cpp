#include "DataLines.h"

#include <algorithm>
#include <cstring>

DataLines::DataLines(std::FILE* file) : file_(file), buffer_(new char[chunkSize + readablePast]())
{
    buffer_[0] = '\n';
}

bool DataLines::Fill()
{
    if (ended_)
        return false;
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == capacity_) {
        // Room for the longest line kept, and for one chunk past it to find its end.
        const std::size_t grown = std::min(capacity_ * 2, maxLineLength + chunkSize);
        std::unique_ptr<char[]> larger(new char[grown + readablePast]());
        std::memcpy(larger.get(), buffer_.get(), end_);
        buffer_ = std::move(larger);
        capacity_ = grown;
    }
    const std::size_t read = std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
    if (std::memchr(buffer_.get() + end_, '\0', read))
        binary_ = true;
    end_ += read;
    buffer_[end_] = '\n';
    if (read == 0) {
        ended_ = true;
        failed_ = std::ferror(file_) != 0;
    }
    return read > 0;
}

bool DataLines::SkipRestOfLine()
{
    for (;;) {
        const char* const first = buffer_.get() + begin_;
        if (const void* newline = std::memchr(first, '\n', end_ - begin_)) {
            begin_ = static_cast<const char*>(newline) - buffer_.get() + 1;
            return true;
        }
        begin_ = end_ = 0;
        if (!Fill() || binary_)
            return false;
    }
}

DataLines::Outcome DataLines::Next(std::string_view& line)
{
    std::size_t searched = 0; // bytes from begin_ known to hold no line end
    for (;;) {
        if (binary_) {
            ++lineNumber_;
            return Outcome::binary;
        }
        const char* const first = buffer_.get() + begin_;
        const std::size_t length = end_ - begin_;
        const void* newline = std::memchr(first + searched, '\n', length - searched);
        if (!newline && ended_) {
            if (failed_)
                return Outcome::readError;
            if (length == 0)
                return Outcome::end;
            newline = first + length;
        }
        if (newline) {
            std::size_t size = static_cast<const char*>(newline) - first;
            begin_ += std::min(size + 1, length);
            ++lineNumber_;
            if (size > maxLineLength)
                return Outcome::tooLong;
            if (size > 0 && first[size - 1] == '\r')
                --size;
            line = std::string_view(first, size);
            return Outcome::line;
        }
        searched = length;
        if (length > maxLineLength) {
            ++lineNumber_;
            begin_ = end_;
            if (!SkipRestOfLine() && binary_)
                return Outcome::binary;
            return failed_ ? Outcome::readError : Outcome::tooLong;
        }
        Fill();
    }
}
