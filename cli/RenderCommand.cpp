#include "RenderCommand.h"

#include "FormulaDiagnostic.h"
#include "MathErrors.h"
#include "PickOption.h"
#include "Presets.h"
#include "PropertyAssignment.h"
#include "Surflix.h"
#include "SurflixVersion.h"

#include <QCommandLineParser>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace {
struct RenderJob {
    QByteArray formula;
    QString pointFile;
    bool plotsFormula = true;
    QString output;
    QSize size{559, 340};
    bool designDefaults = false;
    QStringList assignments;
    std::vector<QPoint> picks;
};

// A usage error: the message, then a hint where to look.
struct UsageError {
    QString message;
};

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription("Renders a formula surface or a point file with the Surflix control.");
    parser.addOptions({
        {{"f", "formula"}, "The formula in x and y to plot.", "text"},
        {{"p", "points"}, "The point data file to plot.", "file"},
        {{"o", "output"}, "The picture to write: PNG for a name ending in .png, else a 24-bit BMP.", "file"},
        {"size", "The picture's size, WxH (default 559x340).", "WxH", "559x340"},
        {"set", "Sets a published property, e.g. slx_cl_topcolor=clRed (repeatable).", "name=value"},
        {"design-defaults", "Start from the design defaults instead of the demonstration's values."},
        {"pick", "After the plot, prints the x, y and value of the sample, or the triple of the point, drawn "
                 "nearest to the pixel, or none (repeatable).", "column,row"},
    });
}

RenderJob jobFromArguments(const QCommandLineParser& parser)
{
    RenderJob job;
    if (parser.isSet("formula") == parser.isSet("points"))
        throw UsageError{"give exactly one of --formula and --points"};
    job.plotsFormula = parser.isSet("formula");
    job.formula = parser.value("formula").toUtf8();
    job.pointFile = parser.value("points");
    if (!parser.isSet("output"))
        throw UsageError{"--output is required"};
    job.output = parser.value("output");
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{"unexpected argument '" + parser.positionalArguments().first() + "'"};

    // Up to 16384 pixels a side: at most a gigabyte of picture.
    constexpr int largestSide = 16384;
    static const QRegularExpression sizePattern("^([0-9]{1,5})x([0-9]{1,5})$");
    const auto size = sizePattern.match(parser.value("size"));
    // Without a match both sides are read as 0, which does not fit.
    job.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
    const auto fits = [](int side) { return side >= 1 && side <= largestSide; };
    if (!fits(job.size.width()) || !fits(job.size.height()))
        throw UsageError{QString("bad --size '%1': expected WxH, each side from 1 to %2, e.g. 559x340")
                             .arg(parser.value("size"), QString::number(largestSide))};
    const PickPixels picks = ParsePickPixels(parser.values("pick"), job.size);
    if (!picks.error.isEmpty())
        throw UsageError{picks.error};
    job.picks = picks.pixels;
    job.designDefaults = parser.isSet("design-defaults");
    job.assignments = parser.values("set");
    return job;
}

void configure(TSurflix& surflix, const RenderJob& job)
{
    if (job.designDefaults)
        ApplyDesignDefaults(surflix);
    else
        ApplyDemonstrationValues(surflix);
    for (const QString& assignment : job.assignments) {
        const qsizetype equals = assignment.indexOf('=');
        if (equals <= 0)
            throw UsageError{"bad --set '" + assignment + "': expected name=value"};
        const QString error = AssignProperty(surflix, assignment.left(equals), assignment.mid(equals + 1));
        if (!error.isEmpty())
            throw UsageError{error};
    }
}

// Writes the picture so that a failure never leaves a truncated file in place of an
// existing one. Returns an error message, empty on success.
QString writePicture(TSurflix& surflix, const QString& fileName)
{
    TBitmap* bitmap = surflix.Picture()->Bitmap();
    if (!fileName.endsWith(".png", Qt::CaseInsensitive)) {
        try {
            bitmap->SetPixelFormat(pf24bit);
            bitmap->SaveToFile(fileName);
        } catch (const Exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return QString("cannot create %1: %2").arg(fileName, file.errorString());
    if (!bitmap->Image().save(&file, "PNG") || !file.commit())
        return QString("cannot write %1: %2").arg(fileName, file.errorString());
    return {};
}
} // namespace

int RunRender(const QStringList& arguments, QTextStream& output, QTextStream& errors)
{
    const QString program = "surflix-render";
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    declareOptions(parser);
    RenderJob job;
    try {
        if (!parser.parse(arguments))
            throw UsageError{parser.errorText()};
        if (parser.isSet(help)) {
            output << parser.helpText();
            return RenderPlotted;
        }
        if (parser.isSet(version)) {
            output << program << ' ' << SURFLIX_VERSION << '\n';
            return RenderPlotted;
        }
        job = jobFromArguments(parser);
    } catch (const UsageError& e) {
        errors << program << ": " << e.message << "\n" << "Try '" << program << " --help'.\n";
        return RenderUsageError;
    }

    TSurflix surflix;
    surflix.resize(job.size);
    try {
        configure(surflix, job);
        surflix.slx_cleargraph();
        // A picture too large for memory comes out empty: say so rather than write nothing.
        if (surflix.Picture()->Bitmap()->Width() != job.size.width())
            throw UsageError{QString("cannot allocate a picture of %1x%2 pixels").arg(job.size.width()).arg(job.size.height())};
        if (job.plotsFormula) {
            if (const int code = surflix.slx_drawfromfunction(job.formula.constData())) {
                errors << program << ": error: "
                       << FormulaDiagnostic(job.formula, code, surflix.Ferrorpos, surflix.Ferrortext);
                return RenderFormulaRejected;
            }
        } else if (surflix.slx_drawfrompoints(job.pointFile.toLocal8Bit().constData()) != 0) {
            errors << program << ": cannot open the point file " << job.pointFile << "\n";
            return RenderPointFileUnreadable;
        }
    } catch (const UsageError& e) {
        errors << program << ": " << e.message << "\n";
        return RenderUsageError;
    } catch (const EMathError& e) {
        errors << program << ": the plot ended with a floating-point error: " << e.what() << "\n";
        return RenderMathError;
    } catch (const Exception& e) { // a property value that the plot refuses
        errors << program << ": " << e.what() << "\n";
        return RenderUsageError;
    }

    for (const QPoint pixel : job.picks)
        output << PickLine(surflix, pixel) << '\n';
    if (const QString error = writePicture(surflix, job.output); !error.isEmpty()) {
        errors << program << ": " << error << "\n";
        return RenderOutputFailed;
    }
    return RenderPlotted;
}
