#include "PointFileHalves.h"

#include "ByteClasses.h"

#include <algorithm>
#include <fcntl.h>
#include <future>
#include <unistd.h>

namespace {
// A number longer than this across the middle leaves the file to one thread.
constexpr std::size_t bytesLookedAt = 256;

// Numbers of an incomplete triple, which the next part's numbers continue.
struct Carried {
    float numbers[2] = {};
    unsigned count = 0;
};

struct PartEnd {
    Carried carried;
    bool stoppedAtBadToken = false;
};

PartEnd ReadPart(const char* fileName, ByteRange part, std::vector<PointTriple>& triples)
{
    PointReader reader(fileName, part);
    PointTriple t;
    while (reader.Next(t))
        triples.push_back(t);
    PartEnd end;
    end.carried.count = reader.Unfinished(end.carried.numbers);
    end.stoppedAtBadToken = reader.StoppedAtBadToken();
    return end;
}

// Appends the triples `following` as continuing the carried numbers: each is shifted by
// them, and its last numbers are carried on.
void AppendContinued(std::vector<PointTriple>& triples, Carried& carried, const std::vector<PointTriple>& following)
{
    float* const c = carried.numbers;
    switch (carried.count) {
    case 0:
        triples.insert(triples.end(), following.begin(), following.end());
        break;
    case 1:
        for (const PointTriple& t : following) {
            triples.push_back({c[0], t.t1, t.t2});
            c[0] = t.t3;
        }
        break;
    default:
        for (const PointTriple& t : following) {
            triples.push_back({c[0], c[1], t.t1});
            c[0] = t.t2;
            c[1] = t.t3;
        }
        break;
    }
}
} // namespace

std::optional<std::uint64_t> WhiteSpaceNearMiddle(const char* fileName, std::uint64_t size)
{
    const int file = open(fileName, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    const std::uint64_t middle = size / 2;
    char bytes[bytesLookedAt];
    const ssize_t read = pread(file, bytes, sizeof bytes, static_cast<off_t>(middle));
    close(file);
    const char* const begin = bytes;
    const char* const end = begin + std::max<ssize_t>(read, 0);
    const char* const space = std::find_if(begin, end, IsWhiteSpace);
    if (space == end)
        return std::nullopt;
    return middle + static_cast<std::uint64_t>(space - begin);
}

bool ReadInHalves(const char* fileName, std::uint64_t size, std::vector<PointTriple>& triples)
{
    const std::optional<std::uint64_t> cut = WhiteSpaceNearMiddle(fileName, size);
    if (!cut)
        return false;
    std::vector<PointTriple> secondTriples;
    std::future<PartEnd> second = std::async(std::launch::async, [&] {
        secondTriples.reserve(MostTriplesIn(size - *cut));
        return ReadPart(fileName, {*cut, size}, secondTriples);
    });
    const PartEnd firstEnd = ReadPart(fileName, {0, *cut}, triples);
    const PartEnd secondEnd = second.get();
    // The data ended in the first half: what the second holds is never reached.
    if (firstEnd.stoppedAtBadToken)
        return true;
    Carried carried = firstEnd.carried;
    AppendContinued(triples, carried, secondTriples);
    // The incomplete triples of both halves may make one whole triple.
    float last[4];
    std::copy_n(carried.numbers, carried.count, last);
    std::copy_n(secondEnd.carried.numbers, secondEnd.carried.count, last + carried.count);
    if (carried.count + secondEnd.carried.count >= 3)
        triples.push_back({last[0], last[1], last[2]});
    return true;
}
