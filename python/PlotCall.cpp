#include "PlotCall.h"

#include <Exceptions.h>
#include <MathErrors.h>
#include <PropertyRefused.h>

#include <exception>
#include <new>

namespace {
// The Python error of a C++ exception. Called with the interpreter's lock held.
void RaiseAsPython(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Vcl::EZeroDivide& error) {
        PyErr_SetString(PyExc_ZeroDivisionError, error.what());
    } catch (const Vcl::EOverflow& error) {
        PyErr_SetString(PyExc_OverflowError, error.what());
    } catch (const Vcl::EMathError& error) {
        PyErr_SetString(PyExc_FloatingPointError, error.what());
    } catch (const EPropertyRefused& error) {
        PyErr_SetString(PyExc_ValueError, error.what());
    } catch (const Vcl::EOutOfMemory&) {
        PyErr_NoMemory();
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    } catch (const std::exception& error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    } catch (...) {
        PyErr_SetString(PyExc_RuntimeError, "The plot ended with an unknown error");
    }
}
} // namespace

bool PlotCall(const std::function<void()>& plot)
{
    std::exception_ptr failure;
    Py_BEGIN_ALLOW_THREADS
    try {
        plot();
    } catch (...) {
        failure = std::current_exception();
    }
    Py_END_ALLOW_THREADS
    if (!failure)
        return true;
    RaiseAsPython(failure);
    return false;
}

int RaiseRefused(const QString& message)
{
    PyErr_SetString(PyExc_ValueError, message.toUtf8().constData());
    return 1;
}
