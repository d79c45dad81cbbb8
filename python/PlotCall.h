#pragma once
// A plot called from Python: drawn with the interpreter's lock released, so that other Python
// threads run meanwhile, and ended by a Python exception where the C++ call ends by throwing.
#include <Python.h>

#include <QString>

#include <functional>

// Runs `plot` without the interpreter's lock. What it throws becomes the Python error of its
// kind: the floating-point faults ZeroDivisionError, OverflowError and FloatingPointError (all
// ArithmeticError), a refused setting ValueError, a failed allocation MemoryError, any other
// error RuntimeError. True when `plot` returned, false with the Python error set.
bool PlotCall(const std::function<void()>& plot);

// Sets a ValueError with `message`, the reason a plot refused its data; returns 1, sip's error flag.
int RaiseRefused(const QString& message);
