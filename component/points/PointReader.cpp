#include "PointReader.h"

#include "FloatText.h"

#include <algorithm>
#include <bit>
#include <sys/stat.h>

namespace {
// Spare bytes after the chunk let its bytes be classified many at a time anywhere in it.
constexpr std::size_t chunkPadding = whiteSpaceBlockWidth;
static_assert(chunkPadding >= byteClassWidth);

// A directory opens as a stream on this system but holds no text: it counts as a file
// that cannot be opened, like one that does not exist.
std::FILE* openText(const char* fileName)
{
    std::FILE* file = std::fopen(fileName, "r");
    struct stat status;
    if (file && fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}
} // namespace

bool Surflix::IsRegularFile(const char* name)
{
    struct stat status;
    return stat(name, &status) == 0 && S_ISREG(status.st_mode);
}

PointReader::PointReader(const char* fileName, std::size_t chunkSize)
    : PointReader(fileName, ByteRange{0, UINT64_MAX}, chunkSize)
{
}

PointReader::PointReader(const char* fileName, ByteRange part, std::size_t chunkSize)
    : file_(openText(fileName))
    , chunk_(std::make_unique<char[]>(chunkSize + chunkPadding))
    , chunkSize_(chunkSize)
    , next_(chunk_.get())
    , end_(chunk_.get())
    , chunkOffset_(part.begin)
    , unread_(part.end - part.begin)
{
    if (!file_)
        return;
    // The chunks are the only buffer.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    // A part that cannot be reached reads as empty.
    if (part.begin != 0 && fseeko(file_.get(), static_cast<off_t>(part.begin), SEEK_SET) != 0)
        unread_ = 0;
    struct stat status;
    if (fstat(fileno(file_.get()), &status) == 0 && S_ISREG(status.st_mode))
        regularFileSize_ = static_cast<std::uint64_t>(status.st_size);
}

bool PointReader::IsOpen() const
{
    return file_ != nullptr;
}

bool PointReader::Next(PointTriple& triple)
{
    if (ended_ || !file_)
        return false;
    PointTriple read;
    if (!Read(read.t1))
        return End(0, read);
    if (!Read(read.t2))
        return End(1, read);
    if (!Read(read.t3))
        return End(2, read);
    triple = read;
    return true;
}

[[gnu::cold]] bool PointReader::End(unsigned numbersRead, const PointTriple& read)
{
    ended_ = true; // as a stream stays failed
    unfinishedCount_ = numbersRead;
    if (numbersRead > 0)
        unfinished_[0] = read.t1;
    if (numbersRead > 1)
        unfinished_[1] = read.t2;
    return false;
}

bool PointReader::StoppedAtBadToken() const
{
    return badToken_;
}

unsigned PointReader::Unfinished(float (&numbers)[2]) const
{
    numbers[0] = unfinished_[0];
    numbers[1] = unfinished_[1];
    return unfinishedCount_;
}

std::optional<std::uint64_t> PointReader::RegularFileSize() const
{
    return regularFileSize_;
}

std::uint64_t PointReader::Position() const
{
    return chunkOffset_ + static_cast<std::uint64_t>(next_ - chunk_.get());
}

[[gnu::always_inline]] inline bool PointReader::Read(float& value)
{
    if (ReadNextToken(value))
        return true;
    if (!SkipWhiteSpace())
        return false;
    if (ReadScanned(value))
        return true;
    badToken_ = true;
    return false;
}

// Inlined into the three reads of a triple: without the calls the quick reading is some 5% faster.
[[gnu::always_inline]] inline bool PointReader::ReadNextToken(float& value)
{
    if (tokenStarts_ == 0 && !FindTokens())
        return false;
    const char* const start = block_ + std::countr_zero(tokenStarts_);
    tokenStarts_ &= tokenStarts_ - 1;
    // Ending at white space, the number leaves the next token start where the block says.
    if (const char* const end = ReadShortDecimal(start, end_, value)) {
        next_ = end;
        return true;
    }
    next_ = start;
    tokenStarts_ = 0;
    return false;
}

bool PointReader::FindTokens()
{
    block_ = next_;
    const std::uint64_t whiteSpace = WhiteSpaceBlock(block_);
    const auto available = static_cast<std::size_t>(end_ - block_);
    const std::uint64_t inChunk = available >= whiteSpaceBlockWidth ? ~std::uint64_t{0} : (std::uint64_t{1} << available) - 1;
    // Only from white space on: a number that ended at another character, as 1.2 in 1.2.3,
    // may have the next one right after it.
    tokenStarts_ = whiteSpace & 1 ? ~whiteSpace & whiteSpace << 1 & inChunk : 0;
    return tokenStarts_ != 0;
}

bool PointReader::SkipWhiteSpace()
{
    for (;;) {
        const unsigned run = RunLength(ClassifyBytes(next_).whiteSpace);
        next_ += run;
        if (next_ < end_) {
            if (run < byteClassWidth)
                return true;
            continue;
        }
        next_ = end_; // the run may count bytes past the chunk's end
        if (!Refill())
            return false;
    }
}

bool PointReader::ReadScanned(float& value)
{
    FloatScanner scanner;
    const char* start = next_;
    next_ = scanner.Scan(next_, end_);
    if (next_ != end_)
        return scanner.Complete() && ConvertFloat(start, next_, value);
    // The number may go on in the next chunks.
    LongFloat number;
    number.Append(start, next_);
    while (next_ == end_ && Refill()) {
        start = next_;
        next_ = scanner.Scan(next_, end_);
        number.Append(start, next_);
    }
    return scanner.Complete() && number.Convert(value);
}

bool PointReader::Refill()
{
    chunkOffset_ += static_cast<std::uint64_t>(end_ - chunk_.get());
    const std::size_t size = std::fread(chunk_.get(), 1, static_cast<std::size_t>(std::min<std::uint64_t>(chunkSize_, unread_)), file_.get());
    unread_ -= size;
    next_ = chunk_.get();
    end_ = next_ + size;
    return size != 0;
}
