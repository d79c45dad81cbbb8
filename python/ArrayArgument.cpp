#include "ArrayArgument.h"

#include <climits>
#include <cstring>

namespace {
// Whether a buffer's items are this machine's single-precision floats.
bool HoldsNativeFloats(const Py_buffer& view)
{
    if (view.itemsize != sizeof(float) || view.format == nullptr)
        return false;
    const char* format = view.format;
    // '@' and '=' are the native order, and so is '<' on a little-endian machine.
    if (*format == '@' || *format == '=' || (PY_LITTLE_ENDIAN && *format == '<'))
        ++format;
    return std::strcmp(format, "f") == 0;
}

// A new reference to numpy's C-contiguous float32 copy of `object`, or null with the error set.
// Arrays of other than integers and real numbers (booleans, complex numbers, strings, objects)
// are refused with a TypeError: numpy would turn some of them into numbers no one meant.
PyObject* ConvertedToFloats(PyObject* object, const char* name)
{
    PyObject* numpy = PyImport_ImportModule("numpy");
    if (numpy == nullptr)
        return nullptr;
    PyObject* converted = nullptr;
    if (PyObject* array = PyObject_CallMethod(numpy, "asarray", "O", object)) {
        PyObject* dtype = PyObject_GetAttrString(array, "dtype");
        PyObject* kind = dtype ? PyObject_GetAttrString(dtype, "kind") : nullptr;
        const char* letter = kind ? PyUnicode_AsUTF8(kind) : nullptr;
        if (letter != nullptr) {
            if (*letter != '\0' && std::strchr("iuf", *letter) != nullptr)
                converted = PyObject_CallMethod(numpy, "ascontiguousarray", "Os", array, "float32");
            else
                PyErr_Format(PyExc_TypeError, "%s must be an array of numbers, not of %R", name, dtype);
        }
        Py_XDECREF(kind);
        Py_XDECREF(dtype);
        Py_DECREF(array);
    } else if (PyErr_ExceptionMatches(PyExc_ValueError)) {
        // A ragged nested sequence: not an array at all.
        PyErr_Clear();
        PyErr_Format(PyExc_TypeError, "%s must be an array of numbers, not %.100s", name, Py_TYPE(object)->tp_name);
    }
    Py_DECREF(numpy);
    return converted;
}

// The buffer of `object` as C-contiguous native floats: its own when it has one, else that of
// numpy's converted copy, which the view keeps alive. False with the error set on failure.
bool FloatView(PyObject* object, const char* name, Py_buffer& view)
{
    if (PyObject_CheckBuffer(object)) {
        if (PyObject_GetBuffer(object, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT) == 0) {
            if (HoldsNativeFloats(view))
                return true;
            PyBuffer_Release(&view);
        } else {
            PyErr_Clear(); // not contiguous: numpy copies it
        }
    }
    PyObject* converted = ConvertedToFloats(object, name);
    if (converted == nullptr)
        return false;
    const int got = PyObject_GetBuffer(converted, &view, PyBUF_C_CONTIGUOUS | PyBUF_FORMAT);
    Py_DECREF(converted); // the view holds its own reference
    return got == 0;
}
} // namespace

std::optional<ArrayArgument> ArrayArgument::Take(PyObject* object, const char* name, Py_ssize_t columns)
{
    Py_buffer view;
    if (!FloatView(object, name, view))
        return std::nullopt;
    ArrayArgument argument(view);
    if (view.ndim != 2) {
        PyErr_Format(PyExc_ValueError, "%s must be a two-dimensional array, not one of %d dimensions", name, view.ndim);
        return std::nullopt;
    }
    if (columns != 0 && view.shape[1] != columns) {
        PyErr_Format(PyExc_ValueError, "%s must have %zd columns, not %zd", name, columns, view.shape[1]);
        return std::nullopt;
    }
    if (view.shape[0] > INT_MAX || view.shape[1] > INT_MAX) {
        PyErr_Format(PyExc_ValueError, "%s has %zd × %zd numbers, more than the control takes", name,
                     view.shape[0], view.shape[1]);
        return std::nullopt;
    }
    return argument;
}

ArrayArgument::ArrayArgument(ArrayArgument&& other) noexcept
    : view_(other.view_)
    , held_(other.held_)
{
    other.held_ = false;
}

ArrayArgument::~ArrayArgument()
{
    if (held_)
        PyBuffer_Release(&view_);
}

std::span<const float> ArrayArgument::values() const
{
    return {static_cast<const float*>(view_.buf), static_cast<std::size_t>(view_.len) / sizeof(float)};
}
