#pragma once
// Whether a data file can be read again: a program that keeps the name of the file it plotted
// asks this before it offers to plot it anew.

namespace Surflix {
// Whether the name is a regular file. Only such a file can be read again as it was: a pipe or
// a device gives its data once, and opening a FIFO waits until a writer comes.
bool IsRegularFile(const char* name);
} // namespace Surflix
