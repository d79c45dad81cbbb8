#pragma once
// A two-dimensional array of numbers passed from Python, as the single-precision values that the
// control plots. A C-contiguous float32 array (numpy's, or any other object's buffer) is read
// where it lies; another numeric array, another layout or a nested sequence is converted by numpy.
#include <Python.h>

#include <cstddef>
#include <optional>
#include <span>

class ArrayArgument {
public:
    // The numbers of `object`, a two-dimensional array with `columns` columns (any number when 0).
    // None, with a TypeError set, for an object that is not numeric or not an array of numbers;
    // with a ValueError set, for an array of another shape. `name` names the argument in the message.
    static std::optional<ArrayArgument> Take(PyObject* object, const char* name, Py_ssize_t columns);

    ArrayArgument(ArrayArgument&& other) noexcept;
    ArrayArgument(const ArrayArgument&) = delete;
    ArrayArgument& operator=(const ArrayArgument&) = delete;
    ArrayArgument& operator=(ArrayArgument&&) = delete;
    // Gives the buffer back; needs the interpreter's lock.
    ~ArrayArgument();

    std::span<const float> values() const;
    int rows() const { return static_cast<int>(view_.shape[0]); }
    int columns() const { return static_cast<int>(view_.shape[1]); }

private:
    explicit ArrayArgument(const Py_buffer& view)
        : view_(view)
    {
    }

    Py_buffer view_;
    bool held_ = true;
};
