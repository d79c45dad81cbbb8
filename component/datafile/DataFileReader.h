#pragma once
// Reads a data file as plotting programs write them: columns of x, depth and height (or the
// chosen ones), comments from "#" to the end of a line, a blank line between the scans of a
// grid and two between blocks; or a matrix of heights. Fields are parted by white space, commas,
// tabs or semicolons, found from the first row; a first row that is not all numbers names the
// columns. Rows that cannot be read are counted and skipped.
#include "DataBlocks.h"
#include "DataFileOptions.h"

#include <cstdint>

// The most coordinates a file's blocks may hold, three to a point or node: 64 MB of them.
constexpr std::uint64_t defaultMaxDataValues = (std::uint64_t(64) << 20) / sizeof(float);

DataFile ReadDataFile(const char* name, const DataFileOptions& options,
                      std::uint64_t maxValues = defaultMaxDataValues);

// "skipped N rows that cannot be read; the first, line L: why", or empty when none was.
std::string SkippedNote(const SkippedRows& skipped);
