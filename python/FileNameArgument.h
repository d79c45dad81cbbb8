#pragma once
// A file name passed from Python, as str, bytes or an os.PathLike object, in the bytes that the
// file system takes: a str is encoded as Python encodes names for the file system, so that any
// name os.listdir gives opens the same file.
#include <Python.h>

#include <optional>
#include <string>

// Whether `object` is meant as a file name.
bool IsFileName(PyObject* object);

// The bytes of the name; none, with a Python error set, for a name the file system cannot take
// (one with a NUL character, say).
std::optional<std::string> FileNameBytes(PyObject* object);
