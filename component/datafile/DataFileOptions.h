#pragma once
// How a data file is to be read: which columns hold x, depth and height, whether its rows are
// a matrix of heights, and what separates its fields.
#include <string>

struct DataFileOptions {
    // "A:B:C": the columns of x, depth and height, each a 1-based number or a name from the
    // file's header row. Empty: 1:2:3.
    std::string columns;
    // Each row a row of heights, evenly spaced, or with a first row and column of coordinates.
    bool matrix = false;
    // ' ' (white space), ',', '\t' or ';'; 0: found from the first row of data.
    char separator = 0;
};

// One chosen column: a 1-based number, or a header's name when number is 0.
struct ColumnChoice {
    unsigned number = 0;
    std::string name;
};

struct ColumnChoices {
    ColumnChoice x, depth, height;
};

// The columns of "A:B:C"; false with `error` set when the text is not three choices.
bool ParseColumnChoices(const std::string& text, ColumnChoices& choices, std::string& error);
