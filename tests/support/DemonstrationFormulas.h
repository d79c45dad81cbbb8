#pragma once
// The nine ready formulas of the demonstration window's formula box, in its order: what the
// benchmarks measure and the tests plot. The window's own list is its designed form's, which a
// test compares with this one.
inline constexpr const char* demonstrationFormulas[] = {
    "sin(x)*sin(y)",
    "e^(-cos(x^2+y^2))-2",
    "2*exp(-y^2-x^2)",
    "-cos(2-(sin(y*pi)-cos(x*pi)))+sin(sin(y*pi)-cos(x*pi))",
    "y^2-x^2",
    "cos(sqrt((y+x)*(y+x)))",
    "x^2/5-3*abs(y)",
    "sin(x+y)",
    "sin(sqrt(x^2+y^2))*(-2)",
};
