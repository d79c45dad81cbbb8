// Arbitrary --size, --set, --sweep and --frames values for the command-line renderer, run
// in-process: the first line of the input is the size, every further line an assignment, or
// an option as it stands when it starts with --sweep= or --frames=. Whatever they hold, the
// renderer must end with one of its statuses, write a bitmap of the requested size for each
// picture, all of them when it succeeds and the first few (none without a sweep) when it fails,
// and reject with status 2 every assignment that AssignProperty rejects.
//
// Formula plots evaluate their samples on worker threads from a few thousand samples a pass on
// (the renderer's own threshold lies beyond the plots the harness lets through); each render
// that does is made again with the passes evaluating their own samples, which must give the
// same status, the same messages and the same bytes.
#include "EvaluationThreadingScope.h"
#include "FrameSweep.h"
#include "OffscreenApplication.h"
#include "Presets.h"
#include "PropertyAssignment.h"
#include "RenderCommand.h"
#include "ScratchFolder.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
// Beyond these the harness would measure the machine, not the renderer: a picture of
// 99999 x 99999 pixels and a mesh of billions of samples are valid requests that take
// their memory and time.
constexpr double maxPixels = 200 * 200;
constexpr double maxSamples = 40000;
constexpr int maxLines = 8;
constexpr int maxFrames = 4;
// Most plots that the caps let through have passes of more samples than this.
constexpr long long threadedSamples = 4096;
constexpr int workers = 3;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_render_set: %s\n", what);
        std::abort();
    }
}

struct Workspace {
    ScratchFolder dir;
    QString points;

    Workspace() : points(dir.filePath("points.txt"))
    {
        QFile file(points);
        require(file.open(QIODevice::WriteOnly) && file.write("0 0 0\n1 2 3\n-2 1 -1\n3 -1 2\n") > 0,
                "cannot write the point file");
    }

    // An empty folder for the pictures of one render.
    QString pictures(const QString& name) const
    {
        QDir folder(dir.filePath(name));
        require(folder.removeRecursively() && QDir().mkpath(folder.path()), "cannot empty the picture folder");
        return folder.path();
    }
};

// Samples a formula plot takes, as its loops count them, and in its larger pass.
struct Work {
    double samples = 0, largestPass = 0;
};

Work formulaWork(const TSurflix& s)
{
    const auto count = [](float top, float bottom, float step) {
        if (!(step > 0) || !std::isfinite(top) || !std::isfinite(bottom))
            return 0.0; // refused before drawing
        return std::max(2.0, (double(top) - bottom) / step + 2);
    };
    Work work;
    const auto pass = [&](double samples) {
        work.samples += samples;
        work.largestPass = std::max(work.largestPass, samples);
    };
    SurflixAccess fields(s);
    if (fields.Fslx_fun_drawhorizlines)
        pass(count(fields.Fslx_drawzmax, fields.Fslx_drawzmin, fields.Fslx_fun_step)
             * count(fields.Fslx_drawxmax, fields.Fslx_drawxmin, fields.Fslx_fun_xlinestep));
    if (fields.Fslx_fun_drawvertlines)
        pass(count(fields.Fslx_drawxmax, fields.Fslx_drawxmin, fields.Fslx_fun_step)
             * count(fields.Fslx_drawzmax, fields.Fslx_drawzmin, fields.Fslx_fun_zlinestep));
    return work;
}

// The control as the assignments leave it; false when one is refused.
bool assign(TSurflix& s, const QStringList& assignments)
{
    ApplyDemonstrationValues(s);
    bool valid = true;
    for (const QString& line : assignments) {
        const qsizetype equals = line.indexOf('=');
        valid = valid && equals > 0 && AssignProperty(s, line.left(equals), line.mid(equals + 1)).isEmpty();
    }
    return valid;
}

QSize bitmapSize(const QByteArray& file)
{
    if (file.size() < 26 || !file.startsWith("BM"))
        return {};
    return QSize(qFromLittleEndian<qint32>(file.constData() + 18), qFromLittleEndian<qint32>(file.constData() + 22));
}

struct Render {
    int status = 0;
    QString errors;
    QList<QByteArray> pictures; // in frame order, up to the first that is missing
    QStringList left;           // everything in the folder
};

Render render(const QList<QByteArray>& arguments, const QString& folder, const QStringList& names)
{
    QString output, errors;
    QTextStream outputStream(&output), errorStream(&errors);
    Render r;
    r.status = RunRender(arguments, outputStream, errorStream);
    errorStream.flush();
    r.errors = errors;
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            break;
        r.pictures << file.readAll();
    }
    r.left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    surflix::evaluationThreading() = {workers, threadedSamples};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Workspace workspace;
    // Lines of any bytes, as a command line may hold: the renderer reads its values as UTF-8.
    QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    const QByteArray sizeText = lines.takeFirst();
    if (lines.size() > maxLines)
        return 0;
    static const QRegularExpression sizePattern("^([0-9]+)x([0-9]+)$");
    const QRegularExpressionMatch sizeMatch = sizePattern.match(QString::fromUtf8(sizeText));
    if (sizeMatch.hasMatch() && sizeMatch.captured(1).toDouble() * sizeMatch.captured(2).toDouble() > maxPixels)
        return 0;
    QList<QByteArray> assignments, sweeps, frameCounts;
    for (const QByteArray& line : lines) {
        if (line.startsWith("--sweep="))
            sweeps << line.mid(8);
        else if (line.startsWith("--frames="))
            frameCounts << line.mid(9);
        else
            assignments << line;
    }
    const auto texts = [](const QList<QByteArray>& values) {
        QStringList t;
        for (const QByteArray& value : values)
            t << QString::fromUtf8(value);
        return t;
    };
    const QStringList assignmentTexts = texts(assignments), sweepTexts = texts(sweeps), frameTexts = texts(frameCounts);

    // The same assignments on a control of our own tell which ones must be refused, and how
    // much work the formula plot would be: in each frame of every sweep the options could give.
    TSurflix scratch;
    const bool assignmentsValid = assign(scratch, assignmentTexts);
    Work work = formulaWork(scratch);
    for (const QString& sweepText : sweepTexts)
        for (const QString& framesText : frameTexts) {
            QString error;
            const std::optional<FrameSweep> sweep =
                ParseFrameSweep(sweepText, framesText, TSurflix::staticMetaObject, error);
            if (!sweep)
                continue;
            if (sweep->frames > maxFrames)
                return 0;
            for (int frame = 0; frame < sweep->frames; ++frame) {
                TSurflix framed;
                assign(framed, assignmentTexts + QStringList{sweep->property + '=' + QString::number(sweep->ValueAt(frame), 'g', 17)});
                const Work frameWork = formulaWork(framed);
                work.samples = std::max(work.samples, frameWork.samples);
                work.largestPass = std::max(work.largestPass, frameWork.largestPass);
            }
        }
    const bool plotsFormula = work.samples <= maxSamples;
    const bool swept = !sweeps.isEmpty() || !frameCounts.isEmpty();
    QStringList names;
    for (int frame = 0; frame < (swept ? maxFrames : 1); ++frame)
        names << (swept ? QString("frame-%1.bmp").arg(frame) : QString("out.bmp"));

    const auto arguments = [&](const QString& folder) {
        QList<QByteArray> a{"surflix-render", "-o", QFile::encodeName(folder) + (swept ? "/frame-%d.bmp" : "/out.bmp"),
                            "--size=" + sizeText};
        a << (plotsFormula ? "-f" : "-p") << (plotsFormula ? "sin(x)*sin(y)" : QFile::encodeName(workspace.points));
        for (const QByteArray& line : assignments)
            a << "--set=" + line;
        for (const QByteArray& sweep : sweeps)
            a << "--sweep=" + sweep;
        for (const QByteArray& frames : frameCounts)
            a << "--frames=" + frames;
        return a;
    };
    const QString folder = workspace.pictures("threaded");
    const Render r = render(arguments(folder), folder, names);

    require(r.status >= RenderPlotted && r.status <= RenderOutputFailed, "unknown status");
    require(r.status != RenderFormulaRejected && r.status != RenderPointFileUnreadable && r.status != RenderOutputFailed,
            "the formula, the point file and the output place are all good");
    require((r.status == RenderPlotted) == r.errors.isEmpty(), "a failure must say why, a success nothing");
    if (!assignmentsValid)
        require(r.status == RenderUsageError, "a refused assignment must end with status 2");
    require(r.left == names.mid(0, r.pictures.size()), "the pictures written are the first frames and nothing else");
    require(swept || r.status == RenderPlotted || r.pictures.isEmpty(), "a failed render must write nothing");
    require(r.status != RenderPlotted || !r.pictures.isEmpty(), "a successful render must write its picture");
    if (r.status == RenderPlotted && swept) {
        QString error;
        const std::optional<FrameSweep> sweep =
            ParseFrameSweep(sweepTexts.last(), frameTexts.last(), TSurflix::staticMetaObject, error);
        require(sweep && r.pictures.size() == sweep->frames, "a sweep that succeeds writes every frame");
    }
    const QSize expected(sizeMatch.captured(1).toInt(), sizeMatch.captured(2).toInt());
    for (const QByteArray& picture : r.pictures)
        require(bitmapSize(picture) == expected, "the bitmap must have the requested size");

    if (plotsFormula && work.largestPass >= threadedSamples) {
        const EvaluationThreadingScope ownSamples(0, 0);
        const QString single = workspace.pictures("single");
        const Render s = render(arguments(single), single, names);
        require(s.status == r.status, "worker threads must not change the status");
        require(QString(s.errors).replace(single, folder) == r.errors, "worker threads must not change the messages");
        require(s.pictures == r.pictures, "worker threads must not change the pictures");
    }
    return 0;
}
