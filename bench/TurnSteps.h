#pragma once
// Steps of a right-button drag (4 pixels sideways and 2 up), each to the finished picture, back
// and forth so that the view stays near where it started: the demonstration formula turned to
// 30 and 10 degrees, in the surface's current style.
#include "DemonstrationFormulas.h"
#include "SurfaceExplorer.h"
#include "Surflix.h"

#include <benchmark/benchmark.h>

inline void RunTurnSteps(benchmark::State& state, TSurflix& surflix)
{
    surflix.set_slx_azimuth(30);
    surflix.set_slx_tilt(10);
    surflix.slx_drawfromfunction(demonstrationFormulas[0]);
    SurfaceExplorer explorer(&surflix);
    double direction = 1;
    for (auto _ : state) {
        explorer.Turn(2 * direction, 1 * direction);
        explorer.Redraw();
        direction = -direction;
    }
}
