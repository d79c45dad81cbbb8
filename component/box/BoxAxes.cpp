// The box around the plotted ranges (slx_axesstyle asBox): the plot plane fitted into the plot
// area with room for the labels, the floor and the two back walls filled and gridded at the
// ticks before the plot draws, then the three front edges, the ticks and the titles over it.
// Every label stands outside the box's outline, where nothing the box holds is drawn, apart from
// the others and inside the plot area (so clear of the colour bar); one that cannot is left out.
#include "Surflix.h"

#include "BoxView.h"
#include "Decorations.h"
#include "HourGlass.h"
#include "PlaneFit.h"
#include "PlaneProjection.h"
#include "ScreenMapping.h"
#include "TickLayout.h"
#include "Ticks.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {
constexpr int markLength = 4;
constexpr int labelGap = 6;     // from the tick's point to the near side of its label
constexpr int outlineSpace = 2; // pixels kept free between a label and the box's outline
// Free pixels between texts of different axes, or a title and any other text, so that none
// reads as part of another (labels along one axis keep the pixel the tick choice gives).
constexpr int textGap = 4;
constexpr int titleGap = 10; // from the tick labels out to their axis's title

// A pane or grid colour of 0 is derived from the canvas: a step towards white on a dark canvas,
// towards black on a light one.
TColor derivedColor(TColor chosen, TColor canvas, int percent)
{
    if (chosen != clBlack)
        return chosen;
    const QColor base = QColor::fromRgb(ToRgb(canvas));
    const int target = base.lightness() < 128 ? 255 : 0;
    const auto step = [&](int channel) { return channel + (target - channel) * percent / 100; };
    return FromRgb(qRgb(step(base.red()), step(base.green()), step(base.blue())));
}

bool clearOfOutline(const QRect& box, const QPolygonF& outline)
{
    const QRectF spaced = QRectF(box).adjusted(-outlineSpace, -outlineSpace, outlineSpace, outlineSpace);
    return !QPolygonF(spaced).intersects(outline);
}

// The box of a label of `size` beside `at`, `from` pixels or more away in the direction
// `outwards` (a unit step), moved out until it keeps clear of the outline and textGap pixels
// clear of `taken`; none where it would leave `inside` first.
std::optional<QRect> besideOutline(QPoint at, QPoint outwards, QSize size, int from, const QPolygonF& outline,
                                   const std::vector<QRect>& taken, const QRect& inside)
{
    // OverlapsAny keeps one pixel itself.
    const int spread = textGap - 1;
    const int farthest = from + 2 * (size.width() + size.height());
    for (int gap = from; gap <= farthest; ++gap) {
        const QPoint centre = at + QPoint(outwards.x() * (gap + size.width() / 2), outwards.y() * (gap + size.height() / 2));
        const QRect box(centre - QPoint(size.width() / 2, size.height() / 2), size);
        if (!inside.contains(box))
            return std::nullopt;
        if (clearOfOutline(box, outline) && !OverlapsAny(box.adjusted(-spread, -spread, spread, spread), taken))
            return box;
    }
    return std::nullopt;
}

// Labels go below or above an edge that runs within some 27 degrees of the rows, else beside it,
// on the side away from the box's middle: along a steeper edge labels below would stand in a row
// with another edge's. `turned` takes the other of the two, for an edge too short the first way.
QPoint outwardsOf(QPointF from, QPointF to, QPointF middle, bool turned)
{
    const QPointF along = to - from, away = (from + to) / 2 - middle;
    if ((std::fabs(along.y()) < std::fabs(along.x()) / 2) != turned)
        return {0, away.y() >= 0 ? 1 : -1};
    return {away.x() >= 0 ? 1 : -1, 0};
}

QPointF middleOf(const QPolygonF& outline)
{
    QPointF sum;
    for (const QPointF& p : outline)
        sum += p;
    return outline.isEmpty() ? sum : sum / outline.size();
}

QPoint pixelOf(QPointF real)
{
    return {static_cast<int>(std::floor(real.x())), static_cast<int>(std::floor(real.y()))};
}

// Whether the pixels under `box` and a pixel around it are as they were `before`: a surface whose
// heights leave the height range may reach out past the box's outline.
bool untouched(const QImage& before, const QImage& now, const QRect& box)
{
    const QRect around = box.adjusted(-1, -1, 1, 1) & now.rect() & before.rect();
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (before.pixel(x, y) != now.pixel(x, y))
                return false;
    return true;
}

struct PlacedTitle {
    QRect box;
    QByteArray text;
};
} // namespace

struct TSurflix::BoxLayout {
    BoxView view;
    std::array<std::vector<PlacedTick>, 3> ticks; // along x, the depth and the height
    std::array<QPoint, 3> outwards;
    std::vector<PlacedTitle> titles;

    // How many axes keep the labels at both their ends.
    int axesLabelled() const
    {
        return static_cast<int>(std::count_if(ticks.begin(), ticks.end(), [](const auto& t) { return t.size() >= 2; }));
    }
};

TSurflix::PlotWindow TSurflix::fitbox(int widening)
{
    const PlaneExtent box = ProjectedBox(projection(), Fslx_drawxmin, Fslx_drawxmax, Fslx_drawymin, Fslx_drawymax,
                                         Fslx_drawzmin, Fslx_drawzmax);
    // Room for a tick label beside the box and a title beyond it; a label beside a sloping edge
    // stands farther out by half its width.
    TCanvas* canvas = Canvas();
    int widest = 0, lineHeight = canvas->TextExtent("0").height();
    for (const auto& [low, high] : {std::pair{Fslx_drawxmin, Fslx_drawxmax}, std::pair{Fslx_drawymin, Fslx_drawymax},
                                    std::pair{Fslx_drawzmin, Fslx_drawzmax}}) {
        const std::vector<std::vector<Tick>> choices = TickChoices(low, high);
        if (choices.empty())
            continue;
        for (const Tick& tick : choices.front())
            widest = std::max(widest, canvas->TextExtent(tick.label.toUtf8().constData()).width());
    }
    const int sidePad = widest + labelGap + markLength + outlineSpace + widening * (widest + textGap);
    const int endPad = 2 * lineHeight + widest / 2 + labelGap + titleGap + outlineSpace;
    PlotWindow window{};
    FitInto(box.left, box.right, static_cast<long long>(Fright) - Fleft, sidePad, window.planexmin, window.planexmax);
    FitInto(box.bottom, box.top, static_cast<long long>(Fbottom) - Ftop, endPad, window.planeymin, window.planeymax);
    return window;
}

TSurflix::BoxLayout TSurflix::layoutbox(const std::array<bool, 3>& turned)
{
    const PlaneProjection plane = projection();
    const ScreenMapping mapping = screenmapping();
    const auto real = [&](float x, float y, float z) {
        float planex, planey;
        plane.project(x, y, z, planex, planey);
        return mapping.pointRowFirst(planex, planey).real;
    };
    const std::array<float, 2> xs{Fslx_drawxmin, Fslx_drawxmax}, ys{Fslx_drawymin, Fslx_drawymax},
        zs{Fslx_drawzmin, Fslx_drawzmax};
    std::array<QPointF, 8> corners;
    for (int c = 0; c < 8; ++c)
        corners[c] = real(xs[c & BoxView::xBit ? 1 : 0], ys[c & BoxView::yBit ? 1 : 0], zs[c & BoxView::zBit ? 1 : 0]);
    BoxLayout layout{MakeBoxView(corners), {}, {}, {}};
    const BoxView& view = layout.view;
    const QPointF middle = middleOf(view.outline);
    const QRect inside = QRect(0, 0, Width(), Height()) & QRect(QPoint(Fleft, Ftop), QPoint(Fright - 1, Fbottom - 1));

    // The point of a value on an edge, between the corners at its range's ends.
    const auto along = [&](BoxView::Edge edge, float low, float high) {
        const QPointF from = view.corners[edge[0]], to = view.corners[edge[1]];
        return [from, to, low, high](double value) {
            const double share = high == low ? 0 : (value - low) / (double(high) - low);
            return pixelOf(from + (to - from) * share);
        };
    };
    // Each edge runs from its range's low end when its first corner has that bit clear.
    const auto oriented = [&](BoxView::Edge edge, int bit) {
        return (edge[0] & bit) ? BoxView::Edge{edge[1], edge[0]} : edge;
    };
    const BoxView::Edge edges[] = {oriented(view.xEdge, BoxView::xBit), oriented(view.zEdge, BoxView::zBit),
                                   oriented(view.heightEdge, BoxView::yBit)};
    const std::array<float, 2> ranges[] = {xs, zs, ys};
    std::vector<TickAxis> axes;
    for (std::size_t a = 0; a < 3; ++a) {
        const QPoint outwards = outwardsOf(view.corners[edges[a][0]], view.corners[edges[a][1]], middle, turned[a]);
        layout.outwards[a] = outwards;
        axes.push_back({ranges[a][0], ranges[a][1], along(edges[a], ranges[a][0], ranges[a][1]),
                        [&, outwards](QPoint at, QSize size, const std::vector<QRect>& taken) {
                            return besideOutline(at, outwards, size, labelGap, view.outline, taken, inside);
                        }});
    }
    TCanvas* canvas = Canvas();
    const std::vector<std::vector<PlacedTick>> chosen =
        ChooseTicksInTurn(axes, [canvas](const QString& text) { return canvas->TextExtent(text.toUtf8().constData()); });
    std::vector<QRect> taken;
    for (std::size_t a = 0; a < 3; ++a) {
        layout.ticks[a] = chosen[a];
        for (const PlacedTick& tick : chosen[a])
            taken.push_back(tick.labelBox);
    }

    // The titles beyond their edge's labels, the x and depth titles across the middle of their
    // edge, the height title above the top of its edge, on the labels' side.
    const QString* titles[] = {&Fslx_xtitle, &Fslx_ztitle, &Fslx_ytitle};
    for (std::size_t a = 0; a < 3; ++a) {
        if (titles[a]->isEmpty())
            continue;
        const QByteArray text = titles[a]->toUtf8();
        const QSize size = canvas->TextExtent(text.constData());
        const QPointF from = view.corners[edges[a][0]], to = view.corners[edges[a][1]];
        std::optional<QRect> box;
        if (a < 2) {
            const QPoint outwards = layout.outwards[a];
            // As far out as the farthest of its edge's labels reaches from its tick, some of
            // which moved out past the outline or other labels.
            int beyond = labelGap;
            for (const PlacedTick& tick : layout.ticks[a]) {
                const QRect& label = tick.labelBox;
                const QPoint at = tick.at;
                beyond = std::max(beyond, outwards.x() > 0   ? label.right() + 1 - at.x()
                                          : outwards.x() < 0 ? at.x() - label.left()
                                          : outwards.y() > 0 ? label.bottom() + 1 - at.y()
                                                             : at.y() - label.top());
            }
            box = besideOutline(pixelOf((from + to) / 2), outwards, size, beyond + titleGap, view.outline, taken, inside);
        } else {
            // Beside the top corner on the labels' side, else above it.
            const QPoint top = pixelOf(to);
            const int side = layout.outwards[a].x();
            box = besideOutline(top + QPoint(side * (labelGap + size.width() / 2), 0), {0, -1}, size, 0, view.outline,
                                taken, inside);
            if (!box)
                box = besideOutline(top, {0, -1}, size, labelGap, view.outline, taken, inside);
        }
        if (box) {
            taken.push_back(*box);
            layout.titles.push_back({*box, text});
        }
    }
    return layout;
}

void TSurflix::drawboxbehind(const BoxLayout& layout)
{
    const BoxView& view = layout.view;
    const TColor pane = derivedColor(Fslx_cl_panecolor, Fslx_cl_canvascolor, 12);
    const TColor grid = derivedColor(Fslx_cl_gridcolor, Fslx_cl_canvascolor, 28);
    TCanvas* canvas = Canvas();
    const TBrush brush = canvas->Brush;
    canvas->Brush = {pane, bsSolid};
    for (const auto& corners : view.panes)
        canvas->FillPolygon(
            {view.corners[corners[0]], view.corners[corners[1]], view.corners[corners[2]], view.corners[corners[3]]});
    canvas->Brush = brush;

    // Each pane's grid lines at the ticks of the two ranges it spans: a line of constant value
    // of one range runs across the pane between its two edges along that range.
    const auto line = [&](QPointF from, QPointF to, TColor color) {
        drawsegment(pencanvas(color), {pixelOf(from), from}, {pixelOf(to), to});
    };
    const int bits[] = {BoxView::xBit, BoxView::zBit, BoxView::yBit};
    const std::array<float, 2> ranges[] = {{Fslx_drawxmin, Fslx_drawxmax}, {Fslx_drawzmin, Fslx_drawzmax},
                                           {Fslx_drawymin, Fslx_drawymax}};
    for (const auto& corners : view.panes) {
        int spanned = 0;
        for (const int c : corners)
            spanned |= c ^ corners[0];
        for (std::size_t a = 0; a < 3; ++a) {
            const int bit = bits[a];
            if (!(spanned & bit))
                continue;
            // Its two edges along the range: corners that differ in this bit only.
            std::vector<std::pair<QPointF, QPointF>> sides;
            for (const int c : corners)
                if (!(c & bit))
                    sides.push_back({view.corners[c], view.corners[c | bit]});
            const float low = ranges[a][0], high = ranges[a][1];
            for (const PlacedTick& tick : layout.ticks[a]) {
                const double share = high == low ? 0 : (tick.value - low) / (double(high) - low);
                const QPointF from = sides[0].first + (sides[0].second - sides[0].first) * share;
                const QPointF to = sides[1].first + (sides[1].second - sides[1].first) * share;
                line(from, to, grid);
            }
        }
    }
    for (const BoxView::Edge& edge : view.backEdges)
        line(view.corners[edge[0]], view.corners[edge[1]], Fslx_cl_axisescolor);
}

void TSurflix::drawboxinfront(const BoxLayout& layout, const QImage& beforeContent)
{
    const BoxView& view = layout.view;
    for (const BoxView::Edge& edge : view.frontEdges) {
        const QPointF from = view.corners[edge[0]], to = view.corners[edge[1]];
        drawsegment(pencanvas(Fslx_cl_axisescolor), {pixelOf(from), from}, {pixelOf(to), to});
    }
    // A label where the content reached out to is left out, with its tick; all are judged
    // before any is drawn.
    const QImage& picture = Picture()->Bitmap()->Image();
    const auto clear = [&](const QRect& box) { return untouched(beforeContent, picture, box); };
    std::array<std::vector<const PlacedTick*>, 3> ticks;
    if (Fslx_ticks || Fslx_drawnumbers)
        for (std::size_t a = 0; a < 3; ++a)
            for (const PlacedTick& tick : layout.ticks[a])
                if (clear(tick.labelBox))
                    ticks[a].push_back(&tick);
    std::vector<const PlacedTitle*> titles;
    for (const PlacedTitle& title : layout.titles)
        if (clear(title.box))
            titles.push_back(&title);
    for (std::size_t a = 0; a < 3; ++a)
        for (const PlacedTick* tick : ticks[a]) {
            drawsegment(pencanvas(Fslx_cl_axisescolor), PixelCentred(tick->at),
                        PixelCentred(tick->at + layout.outwards[a] * markLength));
            textat(tick->labelBox.topLeft(), tick->label.toUtf8().constData(), Fslx_cl_grtextcolor);
        }
    for (const PlacedTitle* title : titles)
        textat(title->box.topLeft(), title->text.constData(), Fslx_cl_grtextcolor);
}

TSurflix::BoxLayout TSurflix::fitandlayoutbox()
{
    // The first layout in which every axis keeps its end labels, else the one in which most do:
    // the box as fitted, then shrunk once and twice by a label's size to leave the labels more
    // room; in each, an axis that lost its labels tries them on the other side of its edge.
    std::optional<BoxLayout> best;
    PlotWindow bestWindow{};
    for (int widening = 0; widening <= 2 && !(best && best->axesLabelled() == 3); ++widening) {
        boxwindow_ = fitbox(widening);
        BoxLayout layout = layoutbox({});
        if (layout.axesLabelled() < 3) {
            std::array<bool, 3> turned{};
            for (std::size_t a = 0; a < 3; ++a)
                turned[a] = layout.ticks[a].size() < 2;
            BoxLayout other = layoutbox(turned);
            if (other.axesLabelled() > layout.axesLabelled())
                layout = std::move(other);
        }
        if (!best || layout.axesLabelled() > best->axesLabelled()) {
            best = std::move(layout);
            bestWindow = *boxwindow_;
        }
    }
    boxwindow_ = bestWindow;
    return std::move(*best);
}

void TSurflix::drawboxed(const std::function<void()>& content)
{
    // The window serves this drawing only.
    struct WindowEnds {
        std::optional<PlotWindow>& window;
        ~WindowEnds() { window.reset(); }
    } windowEnds{boxwindow_};
    const BoxLayout layout = fitandlayoutbox();
    drawboxbehind(layout);
    const QImage beforeContent = Picture()->Bitmap()->Image().copy();
    {
        HourGlass hourglass;
        content();
    }
    drawboxinfront(layout, beforeContent);
    DrawColorBar(decorationcontext());
}
