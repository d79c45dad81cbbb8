#pragma once
// Reads a point data file as number triples, with the semantics of formatted
// extraction of floats from a stream: white space between numbers in any amount, a full
// stop as the decimal point whatever the locale, and the data ends at the end of the
// file or at the first token that is not a number, an incomplete last triple ignored.
#include <fstream>

struct PointTriple {
    float t1, t2, t3;
};

class PointReader {
public:
    explicit PointReader(const char* fileName);
    bool IsOpen() const;
    // False when the data has ended; the triple is then unchanged.
    bool Next(PointTriple& triple);

private:
    std::ifstream stream_;
};
