// Qt Data Visualization's Q3DSurface beside BM_FilledGrid/500: the same 500 × 500 grid drawn as
// a smooth surface (DrawSurface) into a 1920 × 1080 image, each plot from handing over the data
// to the finished image. It needs OpenGL and a display: bench/compare-q3dsurface.sh runs it
// under Xvfb with Mesa's software renderer.
#include "SineGrid.h"

#include <QImage>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DSurface>
#include <QtDataVisualization/QSurface3DSeries>
#include <QtDataVisualization/QSurfaceDataProxy>
#include <benchmark/benchmark.h>

namespace {
void BM_Q3DSurfaceGrid(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const QSize size(1920, 1080);
    Q3DSurface graph;
    graph.resize(size);
    graph.scene()->activeCamera()->setCameraPosition(30, 20);
    auto* series = new QSurface3DSeries;
    series->setDrawMode(QSurface3DSeries::DrawSurface);
    series->setFlatShadingEnabled(false);
    graph.addSeries(series);
    const std::vector<float> heights = sineGrid(n);
    for (auto _ : state) {
        auto* rows = new QSurfaceDataArray;
        rows->reserve(n);
        for (int row = 0; row < n; ++row) {
            auto* nodes = new QSurfaceDataRow(n);
            const auto z = static_cast<float>(sineGridCoordinate(row, n));
            for (int column = 0; column < n; ++column)
                (*nodes)[column].setPosition(QVector3D(static_cast<float>(sineGridCoordinate(column, n)),
                                                       heights[static_cast<std::size_t>(row) * n + column], z));
            rows->append(nodes);
        }
        series->dataProxy()->resetArray(rows);
        const QImage image = graph.renderToImage(0, size);
        if (image.isNull()) {
            state.SkipWithError("Q3DSurface drew no image: no OpenGL here");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cells"] = double(n - 1) * (n - 1);
}
BENCHMARK(BM_Q3DSurfaceGrid)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
