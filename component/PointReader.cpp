#include "PointReader.h"

#include <locale>

PointReader::PointReader(const char* fileName)
    : stream_(fileName)
{
    stream_.imbue(std::locale::classic());
}

bool PointReader::IsOpen() const
{
    return stream_.is_open();
}

bool PointReader::Next(PointTriple& triple)
{
    if (stream_.eof())
        return false;
    PointTriple read;
    if (!(stream_ >> read.t1 >> read.t2 >> read.t3))
        return false;
    triple = read;
    return true;
}
