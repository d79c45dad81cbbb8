#include "FormulaBands.h"

#include <algorithm>
#include <limits>

namespace surflix::mesh {
namespace {
// The line and band numbers stay ints.
constexpr int maxLines = std::numeric_limits<int>::max() / 2;

// Places `count` samples of the line at `line`, from the coordinates along it.
void placeSamples(const MeshPass& pass, float line, const float* along, int count, double* formulaX, double* formulaY)
{
    for (int i = 0; i < count; ++i)
        placeSample(pass, line, along[i], formulaX[i], formulaY[i]);
}
} // namespace

std::unique_ptr<FormulaBands> FormulaBands::forPass(const MeshPass& pass, evaluation::CompiledFormula& own,
                                                    FormulaCopies copies, const SamplePlacement& placement)
{
    const EvaluationThreading& threading = evaluationThreading();
    const int workers = threading.passWorkers();
    if (workers <= 0)
        return nullptr;
    std::vector<float> along;
    for (SampleSteps steps(pass.samples); !steps.done();) {
        if (along.size() == maxLineSamples)
            return nullptr;
        along.push_back(steps.take());
    }
    const int lineSamples = static_cast<int>(along.size());
    const int linesPerBand = std::max(1, bandSamples / lineSamples);
    // In the steps the pass takes from line to line.
    std::vector<float> bandStarts;
    int lines = 0;
    for (float line = pass.lines.first; lines == 0 || pass.lines.before(line); line = pass.lines.next(line)) {
        if (lines == maxLines)
            return nullptr;
        if (lines % linesPerBand == 0)
            bandStarts.push_back(line);
        ++lines;
    }
    if (static_cast<long long>(lines) * lineSamples < threading.minimumSamples)
        return nullptr;
    return std::unique_ptr<FormulaBands>(new FormulaBands(pass, own, std::move(copies), placement, std::move(along),
                                                          linesPerBand, std::move(bandStarts), lines, workers));
}

FormulaBands::FormulaBands(const MeshPass& pass, evaluation::CompiledFormula& own, FormulaCopies copies,
                           const SamplePlacement& placement, std::vector<float> along, int linesPerBand,
                           std::vector<float> bandStarts, int lines, int workers)
    : pass_(pass), own_(own), copies_(std::move(copies)), placement_(placement), along_(std::move(along)),
      lineSamples_(static_cast<int>(along_.size())), linesPerBand_(linesPerBand), bandStarts_(std::move(bandStarts)),
      lines_(lines), workers_(std::min(workers, static_cast<int>(bandStarts_.size()))),
      window_(std::max(2 * workers_, minimumWindow)), slots_(static_cast<std::size_t>(window_)),
      formulas_(static_cast<std::size_t>(workers_)),
      ahead_(static_cast<int>(bandStarts_.size()), window_, workers_,
             [this](int band, int seat, std::stop_token stop) { fill(band, seat, stop); })
{
}

void FormulaBands::take(int line, float coordinate, int first, int count, SampleBatch& batch)
{
    placeSamples(pass_, coordinate, along_.data() + first, count, batch.formulaX.data(), batch.formulaY.data());
    const int band = line / linesPerBand_;
    if (band != taken_) {
        ahead_.take(band);
        taken_ = band;
    }
    const Slot& slot = slots_[static_cast<std::size_t>(band % window_)];
    const std::size_t at = static_cast<std::size_t>(line % linesPerBand_) * lineSamples_ + first;
    std::copy_n(slot.values.get() + at, count, batch.values.data());
    std::copy_n(slot.codes.get() + at, count, batch.codes.data());
    for (int i = 0; i < count; ++i)
        if (batch.codes[i] != 0)
            batch.positions[i] = slot.positions[at + i];
    batch.placed = slot.placed.get() + at;
    const bool faultHere = slot.fault && slot.faultAt >= at && slot.faultAt - at < static_cast<std::size_t>(count);
    batch.faultAt = faultHere ? static_cast<int>(slot.faultAt - at) : -1;
    batch.fault = faultHere ? slot.fault : nullptr;
}

// A seat's formula is used by one fill at a time, the pass's own only on the pass's thread; the
// slot is the filler's until it is filled.
void FormulaBands::fill(int band, int seat, const std::stop_token& stop)
{
    evaluation::CompiledFormula& formula = seat < workers_ ? seatFormula(seat) : own_;
    Slot& slot = slots_[static_cast<std::size_t>(band % window_)];
    if (!slot.values) {
        const std::size_t size = static_cast<std::size_t>(linesPerBand_) * lineSamples_;
        slot.values = std::make_unique_for_overwrite<long double[]>(size);
        slot.codes = std::make_unique_for_overwrite<int[]>(size);
        slot.positions = std::make_unique_for_overwrite<int[]>(size);
        slot.placed = std::make_unique_for_overwrite<PlacedSample[]>(size);
    }
    slot.fault = nullptr;
    double formulaX[evaluation::batchSize], formulaY[evaluation::batchSize];
    float line = bandStarts_[static_cast<std::size_t>(band)];
    const int first = band * linesPerBand_;
    const int end = std::min(lines_, first + linesPerBand_);
    // A pass that ends early waits for its fills: they stop at the next batch.
    for (int l = first; l < end; ++l, line = pass_.lines.next(line)) {
        const std::size_t start = static_cast<std::size_t>(l - first) * lineSamples_;
        for (int sample = 0; sample < lineSamples_; sample += evaluation::batchSize) {
            if (stop.stop_requested())
                return;
            const int count = std::min(evaluation::batchSize, lineSamples_ - sample);
            const std::size_t at = start + sample;
            placeSamples(pass_, line, along_.data() + sample, count, formulaX, formulaY);
            evaluateBatch(formula, count, formulaX, formulaY, slot.values.get() + at, slot.codes.get() + at,
                          slot.positions.get() + at);
            if (!slot.fault)
                place(slot, at, count, formulaX, formulaY);
        }
    }
}

void FormulaBands::place(Slot& slot, std::size_t at, int count, const double* formulaX, const double* formulaY) const
{
    std::size_t i = at;
    try {
        for (int n = 0; n < count; ++n, ++i)
            slot.placed[i] = placement_.place(slot.values[i], formulaX[n], formulaY[n]);
    } catch (...) {
        slot.faultAt = i;
        slot.fault = std::current_exception();
    }
}

evaluation::CompiledFormula& FormulaBands::seatFormula(int seat)
{
    std::unique_ptr<evaluation::CompiledFormula>& formula = formulas_[static_cast<std::size_t>(seat)];
    if (!formula)
        formula = copies_();
    return *formula;
}

} // namespace surflix::mesh
