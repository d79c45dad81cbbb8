#pragma once
// A plot as a table case: a formula with the settings it is drawn with, and the error that
// ended a plot, for tests that draw the same cases two ways and compare.
#include "Surflix.h"

#include <exception>
#include <functional>
#include <ostream>
#include <string>
#include <typeinfo>

struct PlotCase {
    std::string formula;
    std::function<void(TSurflix&)> settings = [](TSurflix&) {};
};

inline void PrintTo(const PlotCase& c, std::ostream* os)
{
    *os << "«" << c.formula << "»";
}

// The name of the error that ended the plot, or "" when it ran to its end.
inline std::string ErrorOf(const std::function<void()>& plot)
{
    try {
        plot();
    } catch (const std::exception& e) {
        return typeid(e).name();
    }
    return "";
}
