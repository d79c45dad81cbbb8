#pragma once
// A formula pass's lines evaluated by worker threads (BandsAhead) in bands of whole lines, each
// band in a slot of a window ahead of the pass. Every line has the same samples, and a band's
// lines are evaluated in the batches the pass takes: from each line's start, batchSize at a time.
// A slot keeps what evaluation gives (values, codes, positions) and the samples placed as the
// pass would place them; the coordinates along a line, the same for every line, are stepped once
// for the pass and its workers.
#include "BandsAhead.h"
#include "CompiledFormula.h"
#include "FormulaPass.h"
#include "MeshSamples.h"
#include "SamplePlacement.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

namespace surflix::mesh {

// Another compiled formula like the plot's own, for a worker thread: a compiled formula runs one
// batch at a time.
using FormulaCopies = std::function<std::unique_ptr<evaluation::CompiledFormula>()>;

class FormulaBands {
public:
    // About this many samples to a band: far more than a batch, so that handing a band over
    // costs little beside it.
    static constexpr int bandSamples = 4096;
    // Longer lines are evaluated by the pass itself, which keeps a window of them from taking
    // tens of megabytes.
    static constexpr int maxLineSamples = 16384;
    // Enough bands ahead that a worker's pause on a busy machine does not stall the pass.
    static constexpr int minimumWindow = 16;

    // Bands for the pass, whose own formula is `own`, as evaluationThreading() asks for them;
    // nothing where it has too few samples for the workers to pay off.
    static std::unique_ptr<FormulaBands> forPass(const MeshPass& pass, evaluation::CompiledFormula& own,
                                                 FormulaCopies copies, const SamplePlacement& placement);

    int lineSamples() const { return lineSamples_; }

    // Samples `first` to `first + count - 1` of line number `line`, at `coordinate`, into `batch`,
    // with what evaluation gave for them as CompiledFormula::run gives it (the positions of
    // samples without a fault are left alone), and placed.
    void take(int line, float coordinate, int first, int count, SampleBatch& batch);

private:
    struct Slot {
        std::unique_ptr<long double[]> values;
        std::unique_ptr<int[]> codes, positions;
        std::unique_ptr<PlacedSample[]> placed;
        // The first sample whose placing raised an error, and the error; the band's samples
        // after it are left unplaced, as the pass raises the error there.
        std::size_t faultAt = 0;
        std::exception_ptr fault;
    };

    FormulaBands(const MeshPass& pass, evaluation::CompiledFormula& own, FormulaCopies copies,
                 const SamplePlacement& placement, std::vector<float> along, int linesPerBand,
                 std::vector<float> bandStarts, int lines, int workers);

    void fill(int band, int seat, const std::stop_token& stop);
    void place(Slot& slot, std::size_t at, int count, const double* formulaX, const double* formulaY) const;
    evaluation::CompiledFormula& seatFormula(int seat);

    const MeshPass pass_;
    evaluation::CompiledFormula& own_;
    const FormulaCopies copies_;
    const SamplePlacement placement_;
    const std::vector<float> along_;
    const int lineSamples_, linesPerBand_;
    const std::vector<float> bandStarts_; // the first line of each band
    const int lines_, workers_, window_;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<evaluation::CompiledFormula>> formulas_; // one a seat
    int taken_ = -1;
    BandsAhead ahead_; // last: its workers end before what they use goes
};

} // namespace surflix::mesh
