// The renderer's pictures read as a person reads them: ticks at round numbers whose labels do
// not run into each other, titles as text in SVG and PDF, and colour by height set by name.
#include "RenderRun.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <set>

namespace {
// A text element of an SVG: its string and the box the canvas's face gives it.
struct SvgText {
    QString text;
    // In the SVG's own units, with the top left corner first; an estimate from font metrics, not
    // something the SVG states.
    QRectF box;
};

std::vector<SvgText> TextsOf(const QByteArray& svg)
{
    // The boxes hold good only while this face and size match what the renderer uses for its
    // labels.
    QFont face("DejaVu Sans");
    face.setPixelSize(11);
    const QFontMetricsF metrics(face);
    // Expects x before y in the tag and plain text without child elements. The delimiter `re` is
    // needed because the pattern itself contains a bracket followed by a quote, which would end an
    // ordinary raw string.
    static const QRegularExpression element(R"re(<text[^>]*\sx="([^"]+)"[^>]*\sy="([^"]+)"[^>]*>([^<]*)</text>)re");
    std::vector<SvgText> texts;
    for (auto match = element.globalMatch(QString::fromUtf8(svg)); match.hasNext();) {
        const auto m = match.next();
        const QString text = m.captured(3);
        const QPointF baseline(m.captured(1).toDouble(), m.captured(2).toDouble());
        // The y of an SVG text is its baseline, so the box starts one ascent higher: a baseline at
        // 100 with an ascent of 10 puts the top at 90.
        texts.push_back({text, QRectF(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                                      metrics.height())});
    }
    return texts;
}

// The texts that share the most common value of `key`, taken out of `texts`.
std::vector<SvgText> TakeLargestGroup(std::vector<SvgText>& texts, const std::function<int(const SvgText&)>& key)
{
    QMap<int, int> counts;
    for (const SvgText& t : texts)
        ++counts[key(t)];
    int best = 0, bestCount = 0;
    // QMap runs through its keys in rising order and the comparison is strict, so of equally large
    // groups the one with the smallest key wins. Keys 200, 200, 200, 40, 90 give 200 with a count
    // of 3.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    std::vector<SvgText> group, rest;
    for (const SvgText& t : texts)
        (key(t) == best ? group : rest).push_back(t);
    // Leaves the caller with the remaining texts in their old order, so the next call finds the
    // next group.
    texts = rest;
    return group;
}

bool IsOneTwoOrFiveTimesAPowerOfTen(double step)
{
    // Scales the step to between 1 and 10: 0.5 has a logarithm of about -0.3, rounded down to -1,
    // and 0.5 / 0.1 is 5. The small addition keeps a step a hair below a power of ten from coming
    // out as nearly 10. A step of 0, from a repeated label, gives no number and so returns false.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    for (const double nice : {1.0, 2.0, 5.0})
        if (std::fabs(mantissa - nice) < 1e-6)
            return true;
    return false;
}

// Labels of one axis, in any order: at least `least` numbers, evenly spaced by a round step,
// inside the range.
void ExpectRoundEvenTicks(const std::vector<SvgText>& labels, double low, double high, std::size_t least, const char* axis)
{
    std::vector<double> values;
    for (const SvgText& label : labels) {
        bool ok = false;
        values.push_back(label.text.toDouble(&ok));
        EXPECT_TRUE(ok) << axis << ": " << label.text.toStdString();
    }
    ASSERT_GE(values.size(), least) << axis;
    std::sort(values.begin(), values.end());
    EXPECT_GE(values.front(), low) << axis;
    EXPECT_LE(values.back(), high) << axis;
    // A single label shows no step.
    if (values.size() > 1) {
        const double step = values[1] - values[0];
        EXPECT_TRUE(IsOneTwoOrFiveTimesAPowerOfTen(step)) << axis << ": step " << step;
        for (std::size_t i = 1; i < values.size(); ++i)
            EXPECT_NEAR(values[i] - values[i - 1], step, step * 1e-6) << axis;
    }
}
} // namespace

// The parameter is the size of the picture, so each test below also runs on a small one, where
// labels have less room.
class ReadingTheSurface : public ::testing::TestWithParam<QSize> {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Renders the same surface each time, with one --set before each setting, and returns the
    // file's bytes. A second call in one test overwrites the first picture.
    QByteArray Svg(const QStringList& settings)
    {
        QStringList arguments{"-f", "sin(x)*sin(y)", "--size",
                              QString("%1x%2").arg(GetParam().width()).arg(GetParam().height()), "-o", Path("plot.svg")};
        for (const QString& setting : settings)
            arguments << "--set" << setting;
        const RenderResult r = Render(arguments);
        // An expectation and not an assertion, because ASSERT_EQ returns without a value and
        // cannot stand in a function that returns one.
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        return ReadFile(Path("plot.svg"));
    }

    QTemporaryDir dir;
};

TEST_P(ReadingTheSurface, TickLabelsAreRoundEvenlySpacedAndApart)
{
    std::vector<SvgText> texts = TextsOf(Svg({"slx_ticks=true"}));
    // With no texts at all the loops below would pass without checking anything.
    ASSERT_FALSE(texts.empty());
    // Starting j after i tests each pair once and keeps a box from being compared with itself.
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            EXPECT_FALSE(texts[i].box.intersects(texts[j].box))
                << texts[i].text.toStdString() << " and " << texts[j].text.toStdString();

    // The front edge's labels share a row, the height axis's are left-aligned right of it; the
    // depth edge's are the rest. The small picture has room for a single label on some axes.
    const std::size_t least = GetParam().width() > 400 ? 2 : 1;
    // The order matters: each call takes its group out of `texts`, so the row goes first, then the
    // left-aligned column, and what remains is the depth axis. The boxes are equally high, so
    // equal tops mean equal baselines.
    const std::vector<SvgText> x = TakeLargestGroup(texts, [](const SvgText& t) { return qRound(t.box.top()); });
    const std::vector<SvgText> height = TakeLargestGroup(texts, [](const SvgText& t) { return qRound(t.box.left()); });
    // Asks for two labels at both sizes, unlike the other axes, for which `least` drops to 1 in
    // the small picture.
    ExpectRoundEvenTicks(x, -3.14, 3.14, 2, "x");
    ExpectRoundEvenTicks(height, -4, 4, least, "height");
    ExpectRoundEvenTicks(texts, -3.14, 3.14, least, "depth");
}

// The colour bar's labels stand one above the other, left-aligned: the largest group of texts
// that share a left edge.
TEST_P(ReadingTheSurface, ColorBarLabelsAreRoundNumbersInsideTheHeightRange)
{
    std::vector<SvgText> texts = TextsOf(Svg({"slx_colorbyheight=true"}));
    const std::vector<SvgText> bar = TakeLargestGroup(texts, [](const SvgText& t) { return qRound(t.box.left()); });
    ASSERT_GE(bar.size(), 3u);
    EXPECT_GT(bar.front().box.left(), GetParam().width() * 3 / 4.0) << "right of the plot";
    ExpectRoundEvenTicks(bar, -4, 4, 3, "colour bar");
}

// 200 falls below the 400 that the tick test uses to choose how many labels it asks for. The names
// come out as "559x340" and "200x150".
INSTANTIATE_TEST_SUITE_P(Sizes, ReadingTheSurface, ::testing::Values(QSize(559, 340), QSize(200, 150)),
                         [](const auto& info) { return QString("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

// Titles stay text a reader can search: SVG text elements, and text in a PDF.
struct TitlesCase {
    const char* name;
    const char* file;
    QSize size; // invalid: the renderer's own
};

class TitlesAsText : public ::testing::TestWithParam<TitlesCase> {};

TEST_P(TitlesAsText, EachTitleIsTextInTheFile)
{
    const TitlesCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.file);
    QStringList arguments{"-f", "sin(x)*sin(y)", "-o", path};
    if (c.size.isValid())
        arguments << "--size" << QString("%1x%2").arg(c.size.width()).arg(c.size.height());
    arguments << "--set" << "slx_xtitle=across" << "--set" << "slx_ytitle=height (m)" << "--set" << "slx_ztitle=depth";
    const RenderResult r = Render(arguments);
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    const bool svg = path.endsWith(".svg");
    QString text;
    if (svg) {
        text = QString::fromUtf8(ReadFile(path));
    } else {
        QProcess pdftotext;
        pdftotext.start(PDFTOTEXT, {path, "-"});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
    for (const QString title : {"across", "height (m)", "depth"})
        EXPECT_TRUE(text.contains(svg ? ">" + title + "</text>" : title))
            << title.toStdString() << " in: " << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, TitlesAsText,
                         ::testing::Values(TitlesCase{"Svg559x340", "plot.svg", QSize(559, 340)},
                                           TitlesCase{"Svg200x150", "plot.svg", QSize(200, 150)},
                                           TitlesCase{"Pdf", "plot.pdf", QSize()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadingTheSurfaceSettings, TheColorMapIsSetByName)
{
    QTemporaryDir dir;
    const auto colors = [&](const QStringList& settings) {
        QStringList arguments{"-f", "sin(x)*sin(y)", "--size", "200x150", "-o", dir.filePath("p.png")};
        for (const QString& setting : settings)
            arguments << "--set" << setting;
        const RenderResult r = Render(arguments);
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        const QImage image(dir.filePath("p.png"));
        std::set<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen;
    };
    const std::set<QRgb> plain = colors({});
    const std::set<QRgb> viridis = colors({"slx_colorbyheight=true"});
    const std::set<QRgb> coolwarm = colors({"slx_colorbyheight=true", "slx_colormap=coolwarm"});
    EXPECT_GT(viridis.size(), plain.size() + 20);
    EXPECT_NE(viridis, coolwarm);

    const RenderResult bad = Render({"-f", "x", "-o", dir.filePath("q.png"), "--set", "slx_colormap=rainbow"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.errors.contains("viridis, cividis, coolwarm")) << bad.errors.toStdString();
}
