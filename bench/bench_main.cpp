// surflix-bench: Google Benchmark with a QApplication for the control (offscreen unless
// the environment chooses another platform).
#include "VectorState.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's start-up leaves the AVX upper halves in use, which slows the hand-written formulas
    // that the compiled ones are measured against; the control's own drawing clears them.
    ClearUpperVectorHalves();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
