#pragma once
// --pick COLUMN,ROW: after the plot, the values drawn nearest to a pixel, one line each.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class TSurflix;

struct PickPixels {
    std::vector<QPoint> pixels;
    QString error; // names the first value that is not a pixel of the picture; empty if none
};

PickPixels ParsePickPixels(const QStringList& values, QSize size);

// The sample's x, y and value, or the point's triple, each in the shortest "%g" form that
// reads back as the same float; "none" when nothing was drawn within the radius.
QString PickLine(TSurflix& surflix, QPoint pixel);
