// Reading a point data file of n random triples, with the control's chunked reader and with
// formatted extraction from a file stream, which it replaces.
#include "PointReader.h"
#include "RandomPointFile.h"
#include "StreamPointReader.h"

#include <benchmark/benchmark.h>

namespace {
template <class Reader>
void ReadPointFile(benchmark::State& state)
{
    static const QTemporaryDir dir;
    const std::string path = RandomPointFile(dir, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Reader reader(path.c_str());
        PointTriple t;
        while (reader.Next(t))
            benchmark::DoNotOptimize(t);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PointReader(benchmark::State& state)
{
    ReadPointFile<PointReader>(state);
}
BENCHMARK(BM_PointReader)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_PointReaderStream(benchmark::State& state)
{
    ReadPointFile<StreamPointReader>(state);
}
BENCHMARK(BM_PointReaderStream)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace
