// Formula surfaces: a mesh of two families of lines with floating-horizon hidden-line
// removal, the upper side in the top colour and the under side in the bottom colour, or both
// in the colours of their heights.
#include "Surflix.h"

#include "CompiledFormula.h"
#include "FilledNodes.h"
#include "FloatingHorizon.h"
#include "FormulaBands.h"
#include "FormulaPass.h"
#include "HourGlass.h"
#include "MathErrors.h"
#include "MeshSamples.h"
#include "PlaneProjection.h"
#include "PointReader.h" // the points a kept plot may hold
#include "PropertyRefused.h"
#include "ScreenMapping.h"
#include "ViewRotation.h"
#include "WireDepth.h"
#include "evaluate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using surflix::mesh::evaluateBatch;
using surflix::mesh::FloatingHorizon;
using surflix::mesh::FormulaBands;
using surflix::mesh::FormulaCopies;
using surflix::mesh::MeshPass;
using surflix::mesh::placeSample;
using surflix::mesh::SampleSteps;
using surflix::mesh::SideColors;
using surflix::mesh::Walk;

namespace {
// The longest formula a plot accepts. It bounds the evaluator's cost, which grows with the
// square of the length.
constexpr std::size_t maxFormulaLength = 1023;
// The widest plot area a formula plot accepts: as wide as a widget can be. Each pass holds
// two horizon entries per column, so a margin far below zero must not be allowed to ask for
// gigabytes of them.
constexpr int maxPlotColumns = (1 << 24) - 1;

// The plot area's right edge as the margin made it, before it was wrapped into an int. The
// left edge is the margin and the two add up to the control's width, which is never negative:
// a sum outside 0..INT_MAX shows the wrap.
long long unwrappedRight(int left, int right)
{
    constexpr long long wrap = 1LL << 32;
    const long long width = static_cast<long long>(left) + right;
    return right + (width < 0 ? wrap : width > std::numeric_limits<int>::max() ? -wrap : 0);
}

void requirePlotAreaWithinLimit(int left, int right)
{
    const long long unwrapped = unwrappedRight(left, right);
    if (unwrapped > maxPlotColumns)
        throw EPropertyRefused("The margin property slx_graphmargin must not widen the plot area beyond "
                        + std::to_string(maxPlotColumns) + " pixels");
    // A margin far beyond half the control turns the area inside out, with nothing left to draw.
    if (unwrapped - left < -maxPlotColumns)
        throw EPropertyRefused("The margin property slx_graphmargin must not overlap the plot area's edges by more than "
                        + std::to_string(maxPlotColumns) + " pixels");
}

// A loop ends only if both ends are finite and every step moves the coordinate. The gap to
// the next float in the walk's direction is widest at one of the ends, and a step moves a
// coordinate only if it is more than half that gap: a step of exactly half rounds to the even
// neighbour, where the next step then stays.
struct LoopSetting {
    const char* name;
    float value;
};

bool movesFrom(float coordinate, float step, bool downward)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const float neighbour = std::nextafter(coordinate, downward ? -infinity : infinity);
    return step > std::fabs(static_cast<long double>(coordinate) - neighbour) / 2; // false for NaN
}

void requireFinite(LoopSetting end)
{
    if (!std::isfinite(end.value))
        throw EPropertyRefused(std::string("The range property ") + end.name + " must be a finite number");
}

void requireFiniteLoop(LoopSetting step, LoopSetting top, LoopSetting bottom, bool downward)
{
    requireFinite(top);
    requireFinite(bottom);
    if (!movesFrom(top.value, step.value, downward) || !movesFrom(bottom.value, step.value, downward))
        throw EPropertyRefused(std::string("The step property ") + step.name
                        + " must be a positive number large enough to move through its range");
}

// The working copy goes on every path, also when a floating-point error ends the plot.
struct ReleaseWorkingCopy {
    std::unique_ptr<char[]>& expr;
    surflix::evaluation::CompiledFormula*& compiled;
    ~ReleaseWorkingCopy()
    {
        expr.reset();
        compiled = nullptr;
    }
};

// What oblicz leaves in the control after evaluating a sample: its code, its variable values and,
// when it fails, its position (the fields of `Into`). A pass evaluates its samples a batch at a time and notes the one it
// has taken last; the control receives that sample's record at the end of each batch, and when a
// floating-point error ends the pass at a sample.
class LastEvaluation {
public:
    struct Into {
        int& errorpos;
        int& errorcode;
        double (&varvalues)[2];
    };
    struct Batch {
        const int* codes;
        const int* positions;
        const double* x;
        const double* y;
    };

    LastEvaluation(Into into, Batch batch) : into_(into), batch_(batch) {}
    LastEvaluation(const LastEvaluation&) = delete;
    LastEvaluation& operator=(const LastEvaluation&) = delete;
    ~LastEvaluation() { handOver(); }

    void take(int i) { taken_ = i; }

    // Before the batch's arrays are filled again.
    void handOver()
    {
        if (taken_ < 0)
            return;
        for (int i = taken_; i >= 0; --i) {
            if (batch_.codes[i] != 0) {
                into_.errorpos = batch_.positions[i];
                break;
            }
        }
        into_.errorcode = batch_.codes[taken_];
        into_.varvalues[0] = batch_.x[taken_];
        into_.varvalues[1] = batch_.y[taken_];
        taken_ = -1;
    }

private:
    Into into_;
    Batch batch_;
    int taken_ = -1;
};

// Takes the next samples of the line at `line`, a batch at most, into the arrays of their
// variables; gives their count.
int placeBatch(const MeshPass& pass, float line, SampleSteps& steps, double* formulaX, double* formulaY)
{
    int count = 0;
    for (; count < surflix::evaluation::batchSize && !steps.done(); ++count)
        placeSample(pass, line, steps.take(), formulaX[count], formulaY[count]);
    return count;
}

// The samples of a formula pass: the lines from the first end of their walk by their step
// while before the last (the first line always), each line's samples likewise, evaluated
// together a batch at a time, by the pass itself or ahead of it by worker threads.
class FormulaSamples : public MeshSamples {
public:
    FormulaSamples(const MeshPass& pass, surflix::evaluation::CompiledFormula& formula, FormulaCopies copies)
        : pass_(pass), formula_(formula), copies_(std::move(copies)), steps_(pass.samples)
    {
    }

    void placeAhead(const SamplePlacement& placement) override
    {
        bands_ = FormulaBands::forPass(pass_, formula_, copies_, placement);
    }

    bool nextline() override
    {
        if (started_) {
            line_ = pass_.lines.next(line_);
            if (!pass_.lines.before(line_))
                return false;
            ++lineIndex_;
        }
        started_ = true;
        steps_ = SampleSteps(pass_.samples);
        sampleIndex_ = 0;
        return true;
    }

    bool nextbatch(SampleBatch& batch) override
    {
        int count;
        if (bands_) {
            count = std::min(surflix::evaluation::batchSize, bands_->lineSamples() - sampleIndex_);
            if (count <= 0)
                return false;
            bands_->take(lineIndex_, line_, sampleIndex_, count, batch);
        } else {
            if (steps_.done())
                return false;
            count = placeBatch(pass_, line_, steps_, batch.formulaX.data(), batch.formulaY.data());
            evaluateBatch(formula_, count, batch.formulaX.data(), batch.formulaY.data(), batch.values.data(),
                          batch.codes.data(), batch.positions.data());
        }
        sampleIndex_ += count;
        batch.count = count;
        batch.evaluated = true;
        return true;
    }

private:
    const MeshPass pass_;
    surflix::evaluation::CompiledFormula& formula_;
    const FormulaCopies copies_;
    SampleSteps steps_;
    float line_ = pass_.lines.first;
    bool started_ = false;
    int lineIndex_ = 0, sampleIndex_ = 0;
    std::unique_ptr<FormulaBands> bands_; // last: its workers end first
};

FormulaCopies formulaCopies(const char* formula, surflix::evaluation::Variables variables)
{
    return [text = std::string(formula), separator = evalseparator, variables] {
        return std::make_unique<surflix::evaluation::CompiledFormula>(text, separator, variables);
    };
}
} // namespace

int TSurflix::slx_drawfromfunction(const char* formula)
{
    Ferrorcode = 0;
    const std::size_t length = std::strlen(formula);
    if (length > maxFormulaLength)
        return rejectformula(surflix::evaluation::unknownError, static_cast<int>(maxFormulaLength));
    Fexpr = copyformula(formula, length);
    const ReleaseWorkingCopy releaseWorkingCopy{Fexpr, compiledexpr_};

    evaluate(Fexpr.get(), Ferrorcode, Ferrorpos, Fvarcount, Fvarvalues, Fvarnames, 0);
    if (Ferrorcode > 0 && Ferrorcode < surflix::evaluation::firstValueFault)
        return rejectformula(Ferrorcode, Ferrorpos);
    const bool drawn = drawreportingfailure([&] {
        checkmeshsettings();
        // The passes evaluate the formula at every sample: compiled once, it gives what
        // evaluate gives at a fraction of the cost.
        surflix::evaluation::CompiledFormula compiled(Fexpr.get(), evalseparator, {Fvarcount, Fvarvalues, Fvarnames});
        compiledexpr_ = &compiled;
        startplot();
        checkfillsettings();
        drawsurface([this] {
            if (Fslx_surfacestyle != SurfaceStyles::ssWire)
                return drawfilled(formulanodes());
            hidingturnedwire([this] { return formulanodes(); }, [this] {
                drawhoriz();
                drawvert();
            });
        });
    });
    if (!drawn)
        return plotFaulted;
    keepasearlier();
    keeplast(KeptFormula{});
    Flastsource = Fexpr.get();
    reportplotted();
    return 0;
}

int TSurflix::slx_drawfromfunction(const QString& formula)
{
    return slx_drawfromfunction(formula.toLocal8Bit().constData());
}

int TSurflix::rejectformula(int code, int position)
{
    Ferrorcode = code;
    Ferrorpos = position;
    Ferrortext = errormessages[code];
    errortext_ = QString::fromUtf8(Ferrortext);
    emit formulaRejected(code, position, errortext_);
    return code;
}

std::unique_ptr<char[]> TSurflix::copyformula(const char* formula, std::size_t length)
{
    auto copy = std::make_unique<char[]>(length + 2);
    std::memcpy(copy.get(), formula, length + 1);
    return copy;
}

// Settings that would hang the passes or exhaust memory end the plot before it draws.
void TSurflix::checkmeshsettings() const
{
    const LoopSetting xmax{"slx_drawxmax", Fslx_drawxmax}, xmin{"slx_drawxmin", Fslx_drawxmin};
    const LoopSetting zmax{"slx_drawzmax", Fslx_drawzmax}, zmin{"slx_drawzmin", Fslx_drawzmin};
    const LoopSetting lineStep{"slx_fun_step", Fslx_fun_step};
    const MeshOrder order = meshorder();
    if (Fslx_fun_drawhorizlines) {
        requireFiniteLoop({"slx_fun_xlinestep", Fslx_fun_xlinestep}, xmax, xmin, order.xDownward);
        requireFiniteLoop(lineStep, zmax, zmin, order.zDownward);
    }
    if (Fslx_fun_drawvertlines) {
        requireFiniteLoop({"slx_fun_zlinestep", Fslx_fun_zlinestep}, zmax, zmin, order.zDownward);
        requireFiniteLoop(lineStep, xmax, xmin, order.xDownward);
    }
    if (Fslx_fun_drawhorizlines || Fslx_fun_drawvertlines)
        checkplotarea();
}

void TSurflix::checkplotarea() const
{
    requirePlotAreaWithinLimit(Fleft, Fright);
}

// A grid's nodes lie between the ends of the ranges; it has no steps.
void TSurflix::checkgridsettings() const
{
    viewrotation(); // refuses angles that cannot be drawn, as a formula plot does
    if (!Fslx_fun_drawhorizlines && !Fslx_fun_drawvertlines)
        return;
    for (const LoopSetting end : {LoopSetting{"slx_drawxmax", Fslx_drawxmax}, LoopSetting{"slx_drawxmin", Fslx_drawxmin},
                                  LoopSetting{"slx_drawzmax", Fslx_drawzmax}, LoopSetting{"slx_drawzmin", Fslx_drawzmin}})
        requireFinite(end);
    checkplotarea();
}

void TSurflix::drawsurface(const std::function<void()>& passes)
{
    if (Fslx_axesstyle == AxesStyles::asBox) {
        drawboxed(passes);
        return;
    }
    if (!Fslx_axisesoverdraw)
        axises();
    {
        HourGlass hourglass;
        passes();
    }
    if (Fslx_axisesoverdraw)
        axises();
    annotations();
}

std::optional<ColorMaps::HeightColors> TSurflix::heightcolors() const
{
    if (!Fslx_colorbyheight)
        return std::nullopt;
    return ColorMaps::HeightColors(Fslx_colormap, Fslx_drawymin, Fslx_drawymax);
}

long double TSurflix::oblicz(float x, float y)
{
    Ferrorcode = 0;
    Fvarvalues[0] = x;
    Fvarvalues[1] = y;
    return evaluate(Fexpr.get(), Ferrorcode, Ferrorpos, Fvarcount, Fvarvalues, Fvarnames, 0);
}

int TSurflix::test(float planex, float planey, TColor& color, int* lowerhorizon, int* upperhorizon)
{
    const FloatingHorizon horizon(lowerhorizon, upperhorizon, Fright, Fslx_fun_transparentgraph);
    return horizon.test(screenmapping().pixelRowFirst(planex, planey), color, {Fslx_cl_topcolor, Fslx_cl_bottomcolor});
}

MeshOrder TSurflix::meshorder() const
{
    const std::optional<ViewRotation> turned = viewrotation();
    if (!turned)
        return {true, true};
    return {turned->nearerAtLargerX(), turned->nearerAtLargerZ()};
}

void TSurflix::drawhoriz()
{
    if (!Fslx_fun_drawhorizlines)
        return;
    const MeshOrder order = meshorder();
    FormulaSamples samples({true, Walk::through(Fslx_drawzmax, Fslx_drawzmin, Fslx_fun_step, order.zDownward),
                            Walk::through(Fslx_drawxmax, Fslx_drawxmin, Fslx_fun_xlinestep, order.xDownward)},
                           *compiledexpr_, formulaCopies(Fexpr.get(), {Fvarcount, Fvarvalues, Fvarnames}));
    drawmesh(samples);
}

void TSurflix::drawvert()
{
    if (!Fslx_fun_drawvertlines)
        return;
    const MeshOrder order = meshorder();
    FormulaSamples samples({false, Walk::through(Fslx_drawxmax, Fslx_drawxmin, Fslx_fun_step, order.xDownward),
                            Walk::through(Fslx_drawzmax, Fslx_drawzmin, Fslx_fun_zlinestep, order.zDownward)},
                           *compiledexpr_, formulaCopies(Fexpr.get(), {Fvarcount, Fvarvalues, Fvarnames}));
    drawmesh(samples);
}

template <bool keepReal>
void TSurflix::drawmeshlines(MeshSamples& samples)
{
    // One entry more than the plot area's columns, and at least one.
    const std::size_t columns = static_cast<std::size_t>(std::max(Fright, 0)) + 1;
    std::vector<int> lowerhorizon(columns), upperhorizon(columns);
    float viewtan, viewangle, slant;
    slx_angleofview(viewtan, viewangle, slant, lowerhorizon.data(), upperhorizon.data());
    const FloatingHorizon horizon(lowerhorizon.data(), upperhorizon.data(), Fright, Fslx_fun_transparentgraph);
    const SamplePlacement placement(this->projection(viewtan, slant), screenmapping(), keepReal);
    samples.placeAhead(placement);

    // The current colour, which each test may change; until one does, markers take the top colour.
    TColor color = Fslx_cl_topcolor;
    const SideColors plainSides{Fslx_cl_topcolor, Fslx_cl_bottomcolor};
    const std::optional<ColorMaps::HeightColors> heightColors = heightcolors();
    struct Sample {
        ScreenPoint point; // kept for the segment to the next sample; its real position only with keepReal
        int visible;
        TColor color; // of the segment or marker drawn up to this sample
        bool placed;   // false for a node without a height, which has no pixel
        float value;
    };
    // A line's samples come a batch at a time, before any of them is drawn; then each is taken
    // in turn, placed (which may raise a floating-point error) unless its source placed it ahead,
    // and tested.
    // The arrays live on the heap: in the pass's stack frame they made the projection and
    // horizon test of each sample several times slower (measured with BM_Plot).
    SampleBatch batch(surflix::evaluation::batchSize);
    const std::vector<double>& formulaX = batch.formulaX;
    const std::vector<double>& formulaY = batch.formulaY;
    const std::vector<long double>& values = batch.values;
    const std::vector<int>& codes = batch.codes;
    // On the heap too, for the same reason. It follows evaluated samples only.
    const auto last = std::make_unique<LastEvaluation>(
        LastEvaluation::Into{Ferrorpos, Ferrorcode, Fvarvalues}, LastEvaluation::Batch{codes.data(), batch.positions.data(), formulaX.data(), formulaY.data()});
    // Coloured by height, a segment takes the colour of the sample it starts at, so that each
    // sample's own pixel shows its height; the first sample of a line, or one after a node
    // without a height, starts nothing and takes its own.
    // The loop copies its samples without stalling only while nothing called out of line takes the
    // address of a sample or of its pixel (see FloatingHorizon.h).
    const surflix::raster::WireDepth* const wire = wiredepth_.get();
    // Where the surface's depth hides the lines: the current sample and the one before it on the screen.
    surflix::raster::ScreenNode node, previousNode;
    // The seen parts of the segment from `from` to `to`, each in the colour of the side seen
    // at its middle.
    const auto drawSeenParts = [&](const Sample& from, const Sample& to) {
        const SideColors sides = heightColors
            ? SideColors{heightColors->top(from.value), heightColors->under(from.value)}
            : plainSides;
        wire->seenRuns(previousNode, node, [&](float first, float end) {
            const auto at = [&](float t) {
                if (t <= 0)
                    return from.point;
                if (t >= 1)
                    return to.point;
                const float x = previousNode.x + (node.x - previousNode.x) * t;
                const float y = previousNode.y + (node.y - previousNode.y) * t;
                return ScreenPoint{QPoint(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))),
                                   from.point.real + (to.point.real - from.point.real) * t};
            };
            const float middle = (first + end) / 2;
            const bool upper = wire->upperSideAt(previousNode.x + (node.x - previousNode.x) * middle,
                                                 previousNode.y + (node.y - previousNode.y) * middle);
            drawsegment(pencanvas(upper ? sides.top : sides.under), at(first), at(end));
        });
    };
    const auto sampleAt = [&](int i, const Sample& previous) {
        if (codes[i] == SampleBatch::noHeight)
            return Sample{ScreenPoint(), 0, color, false, 0};
        if (batch.evaluated)
            last->take(i);
        const PlacedSample placed =
            batch.placed ? batch.placedAt(i) : placement.place<keepReal>(values[i], formulaX[i], formulaY[i]);
        Sample s;
        s.point = placed.point;
        s.value = placed.value;
        const float height = previous.placed ? previous.value : s.value;
        const SideColors sides =
            heightColors ? SideColors{heightColors->top(height), heightColors->under(height)} : plainSides;
        if (wire) {
            // Each part of a line is shown or hidden as it is drawn.
            node = wire->placement().place(static_cast<float>(formulaY[i]), s.value, static_cast<float>(formulaX[i]), 1);
            color = wire->upperSideAt(node.x, node.y) ? sides.top : sides.under;
            s.visible = 1;
        } else {
            s.visible = horizon.test(s.point.pixel, color, sides);
        }
        s.color = color;
        s.placed = true;
        return s;
    };

    while (samples.nextline()) {
        // Starts invisible: the first sample of a line is not drawn by itself, and its code is
        // not looked at.
        Sample previous{};
        while (samples.nextbatch(batch)) {
            for (int i = 0; i < batch.count; ++i) {
                const Sample current = sampleAt(i, previous);
                const bool evaluated = codes[i] == 0;
                const bool seen = !wire || (current.placed && wire->seen(node.x, node.y, node.depth));
                if (evaluated && current.visible == 1 && seen)
                    Fpicks.Add({pkSample, current.point.pixel.x(), current.point.pixel.y(),
                                {static_cast<float>(formulaX[i]), static_cast<float>(formulaY[i]),
                                 static_cast<float>(values[i])}});
                if (evaluated && previous.visible == 1 && current.visible == 1) {
                    if (wire && Fslx_fun_linedraw)
                        drawSeenParts(previous, current);
                    else if (!wire || wire->seen(previousNode.x, previousNode.y, previousNode.depth)) {
                        TCanvas* canvas = pencanvas(current.color);
                        if (Fslx_fun_linedraw)
                            drawsegment(canvas, previous.point, current.point);
                        else
                            drawmarker(canvas, previous.point);
                    }
                }
                previous = current;
                if (wire)
                    previousNode = node;
            }
            last->handOver();
        }
        if (!Fslx_fun_linedraw && previous.placed && (!wire || wire->seen(node.x, node.y, node.depth)))
            drawmarker(pencanvas(previous.color), previous.point);
    }
}

void TSurflix::drawmesh(MeshSamples& samples)
{
    // Where a sample really lies matters only to a canvas that keeps a record. Without one the
    // loop leaves it out, as converting both positions of every sample made BM_Plot 10-15 % slower;
    // and as a loop of its own, so that a recording one does not pay for testing it at each sample.
    if (keepsrecord())
        drawmeshlines<true>(samples);
    else
        drawmeshlines<false>(samples);
}
