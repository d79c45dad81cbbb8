#pragma once
// A point data file of n random triples in the demonstration's ranges, written once per
// size into dir.
#include <QTemporaryDir>
#include <cstdio>
#include <random>
#include <string>

inline std::string RandomPointFile(const QTemporaryDir& dir, int n)
{
    const std::string path = dir.filePath(QString("points-%1.txt").arg(n)).toStdString();
    if (std::FILE* file = std::fopen(path.c_str(), "wx")) {
        std::mt19937 random(n);
        std::uniform_real_distribution<float> range(-3.14f, 3.14f);
        for (int i = 0; i < n; ++i)
            std::fprintf(file, "%.6g %.6g %.6g\n", range(random), range(random), range(random));
        std::fclose(file);
    }
    return path;
}
