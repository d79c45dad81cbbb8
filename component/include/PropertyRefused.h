#pragma once
// A property value that a plot refuses before it draws anything: a step that cannot move its
// loop, a range end that is not finite, a margin that makes the plot area too wide. Derived from
// the class library's Exception, so the application's error display shows it like any other.
#include "Exceptions.h"

class EPropertyRefused : public Vcl::Exception {
public:
    using Vcl::Exception::Exception;
};
