#include "FileNameArgument.h"

bool IsFileName(PyObject* object)
{
    return PyUnicode_Check(object) || PyBytes_Check(object) || PyObject_HasAttrString(object, "__fspath__");
}

std::optional<std::string> FileNameBytes(PyObject* object)
{
    PyObject* encoded = nullptr;
    if (!PyUnicode_FSConverter(object, &encoded))
        return std::nullopt;
    std::string name(PyBytes_AS_STRING(encoded), PyBytes_GET_SIZE(encoded));
    Py_DECREF(encoded);
    return name;
}
