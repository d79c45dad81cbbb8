#pragma once
// A regular point data file read on two threads: the calling thread reads the first half
// while another reads the second, and the triples come out as one reading of the whole
// file gives them, in the same order, up to the same token that is not a number.
#include "PointReader.h"

#include <cstdint>
#include <optional>
#include <vector>

// Where a file of `size` bytes can be cut in two without cutting a number: the first byte of
// white space from the middle on, among the few bytes looked at; nothing when there is none.
std::optional<std::uint64_t> WhiteSpaceNearMiddle(const char* fileName, std::uint64_t size);

// Appends the triples of the file of `size` bytes to `triples`, its halves read at once;
// false, with nothing read, when there is no place to cut it.
bool ReadInHalves(const char* fileName, std::uint64_t size, std::vector<PointTriple>& triples);
