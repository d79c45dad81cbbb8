// Arbitrary --size and --set values for the command-line renderer, run in-process: the first
// line of the input is the size, every further line one assignment. Whatever they hold, the
// renderer must end with one of its statuses, write a bitmap of the requested size exactly
// when it succeeds, and reject with status 2 every assignment that AssignProperty rejects.
#include "OffscreenApplication.h"
#include "Presets.h"
#include "PropertyAssignment.h"
#include "RenderCommand.h"
#include "Surflix.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Beyond these the harness would measure the machine, not the renderer: a picture of
// 99999 x 99999 pixels and a mesh of billions of samples are valid requests that take
// their memory and time.
constexpr double maxPixels = 200 * 200;
constexpr double maxSamples = 40000;
constexpr int maxAssignments = 8;

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_render_set: %s\n", what);
        std::abort();
    }
}

struct Workspace {
    QTemporaryDir dir;
    QString points;
    QString output;

    Workspace()
        : points(dir.filePath("points.txt"))
        , output(dir.filePath("out.bmp"))
    {
        QFile file(points);
        require(file.open(QIODevice::WriteOnly) && file.write("0 0 0\n1 2 3\n-2 1 -1\n3 -1 2\n") > 0,
                "cannot write the point file");
    }
};

// Samples a formula plot takes, as its loops count them.
double formulaSamples(const TSurflix& s)
{
    const auto count = [](float top, float bottom, float step) {
        if (!(step > 0) || !std::isfinite(top) || !std::isfinite(bottom))
            return 0.0; // refused before drawing
        return std::max(2.0, (double(top) - bottom) / step + 2);
    };
    double samples = 0;
    if (s.Fslx_fun_drawhorizlines)
        samples += count(s.Fslx_drawzmax, s.Fslx_drawzmin, s.Fslx_fun_step)
                   * count(s.Fslx_drawxmax, s.Fslx_drawxmin, s.Fslx_fun_xlinestep);
    if (s.Fslx_fun_drawvertlines)
        samples += count(s.Fslx_drawxmax, s.Fslx_drawxmin, s.Fslx_fun_step)
                   * count(s.Fslx_drawzmax, s.Fslx_drawzmin, s.Fslx_fun_zlinestep);
    return samples;
}

QSize bitmapSize(const QByteArray& file)
{
    if (file.size() < 26 || !file.startsWith("BM"))
        return {};
    return QSize(qFromLittleEndian<qint32>(file.constData() + 18), qFromLittleEndian<qint32>(file.constData() + 22));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Workspace workspace;
    QStringList lines = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    const QString sizeText = lines.takeFirst();
    if (lines.size() > maxAssignments)
        return 0;
    static const QRegularExpression sizePattern("^([0-9]+)x([0-9]+)$");
    const QRegularExpressionMatch sizeMatch = sizePattern.match(sizeText);
    if (sizeMatch.hasMatch() && sizeMatch.captured(1).toDouble() * sizeMatch.captured(2).toDouble() > maxPixels)
        return 0;

    // The same assignments on a control of our own tell which ones must be refused, and how
    // much work the formula plot would be.
    TSurflix scratch;
    ApplyDemonstrationValues(scratch);
    bool assignmentsValid = true;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf('=');
        assignmentsValid = assignmentsValid && equals > 0
                           && AssignProperty(scratch, line.left(equals), line.mid(equals + 1)).isEmpty();
    }
    const bool plotsFormula = formulaSamples(scratch) <= maxSamples;

    QStringList arguments{"surflix-render", "-o", workspace.output, "--size=" + sizeText};
    arguments << (plotsFormula ? "-f" : "-p") << (plotsFormula ? "sin(x)*sin(y)" : workspace.points);
    for (const QString& line : lines)
        arguments << "--set=" + line;

    QFile::remove(workspace.output);
    QString output, errors;
    QTextStream outputStream(&output), errorStream(&errors);
    QList<QByteArray> argumentBytes;
    for (const QString& argument : arguments)
        argumentBytes << argument.toUtf8();
    const int status = RunRender(argumentBytes, outputStream, errorStream);
    errorStream.flush();

    require(status >= RenderPlotted && status <= RenderOutputFailed, "unknown status");
    require(status != RenderFormulaRejected && status != RenderPointFileUnreadable && status != RenderOutputFailed,
            "the formula, the point file and the output place are all good");
    require((status == RenderPlotted) == errors.isEmpty(), "a failure must say why, a success nothing");
    if (!assignmentsValid)
        require(status == RenderUsageError, "a refused assignment must end with status 2");

    QFile written(workspace.output);
    if (status != RenderPlotted) {
        require(!written.exists(), "a failed render must write nothing");
        return 0;
    }
    require(written.open(QIODevice::ReadOnly), "a successful render must write its picture");
    const QSize expected(sizeMatch.captured(1).toInt(), sizeMatch.captured(2).toInt());
    require(bitmapSize(written.readAll()) == expected, "the bitmap must have the requested size");
    return 0;
}
