// Clouds of points from memory: the numbers of a point data file, plotted as the file is.
#include "Surflix.h"

#include "HourGlass.h"
#include "PointRanges.h"

#include <cmath>
#include <vector>

int TSurflix::slx_drawfrompoints(std::span<const float> triples)
{
    if (triples.size() % 3 != 0)
        return reportfailure(QStringLiteral("The point data hold %1 numbers, which is not a whole number of triples")
                                 .arg(triples.size()));
    // A file's data end before a number that a float cannot hold; numbers from memory that are
    // not finite would end the plot at their marker, so they are refused before it draws.
    for (std::size_t i = 0; i < triples.size(); ++i)
        if (!std::isfinite(triples[i]))
            return reportfailure(QStringLiteral("The point data hold a number that is not finite: number %1 of %2")
                                     .arg(i + 1)
                                     .arg(triples.size()));
    std::vector<PointTriple> points;
    const bool copied = drawreportingfailure([&] {
        points.resize(triples.size() / 3);
        for (std::size_t i = 0; i < points.size(); ++i)
            points[i] = {triples[3 * i], triples[3 * i + 1], triples[3 * i + 2]};
    });
    if (!copied)
        return plotFaulted;
    return plotmemorypoints(points);
}

int TSurflix::plotmemorypoints(std::vector<PointTriple>& points)
{
    const bool drawn = drawreportingfailure([&] {
        checkplotarea();
        startplot();
        HourGlass hourglass;
        if (Fslx_pointfun_autosize && fitstodata())
            if (const std::optional<PointRanges> ranges = RangesOf(points))
                sizetopoints(*ranges);
        plotpoints(points, nullptr);
    });
    if (!drawn)
        return plotFaulted;
    keepasearlier();
    if (drawsfromlast(points))
        Flastdrawn = drawnPoints;
    else
        keeplast(KeptPoints{std::move(points)});
    Flastsource.clear();
    reportplotted();
    return 0;
}
