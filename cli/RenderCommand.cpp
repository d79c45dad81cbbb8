#include "RenderCommand.h"

#include "CanvasReplay.h"
#include "FormulaDiagnostic.h"
#include "MathErrors.h"
#include "OutputFile.h"
#include "PictureFormats.h"
#include "PictureOutput.h"
#include "PickOption.h"
#include "Presets.h"
#include "PropertyAssignment.h"
#include "Surflix.h"
#include "SurflixVersion.h"
#include "VisibleText.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The picture's size when --size is not given.
constexpr int defaultWidth = 559, defaultHeight = 340;
const QString defaultSizeText = QString("%1x%2").arg(defaultWidth).arg(defaultHeight);

// The arguments reach the parser one byte to a character (Latin-1), so that every value
// comes back as the bytes the user gave: file names need not be UTF-8.
QByteArray BytesOf(const QString& argument)
{
    return argument.toLatin1();
}

// A value as the user reads it, for messages and property values.
QString TextOf(const QString& argument)
{
    return QString::fromUtf8(BytesOf(argument));
}

// A file name as the user reads it in a diagnostic.
QString ShownName(const QByteArray& name)
{
    return VisibleText(QFile::decodeName(name));
}

// The output name that stands for standard output.
const QByteArray standardOutputName = "-";

struct RenderJob {
    QByteArray formula;
    QByteArray pointFile;
    bool plotsFormula = true;
    QByteArray output;
    PictureFormat format = PictureFormat::Bmp;
    QSize size{defaultWidth, defaultHeight};
    int scale = 1;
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
        {{"o", "output"}, "The picture to write, by the name's ending: .png PNG, .svg SVG, .pdf PDF, else a 24-bit BMP; - for standard output.", "file"},
        {"format", "The picture's format whatever the name: png, bmp, svg or pdf (BMP for standard output).", "format"},
        {"size", "The picture's size, WxH (default " + defaultSizeText + ").", "WxH", defaultSizeText},
        {"scale", "Draws a BMP or PNG at N times the size, N from 1 to 8 (default 1).", "N", "1"},
        {"set", "Sets a published property, e.g. slx_cl_topcolor=clRed (repeatable).", "name=value"},
        {"design-defaults", "Start from the design defaults instead of the demonstration's values."},
        {"pick", "After the plot, prints the x, y and value of the sample, or the triple of the point, drawn "
                 "nearest to the pixel, or none (repeatable).", "column,row"},
    });
}

// Whether two names reach one file, through whatever links and paths.
bool IsSameFile(const QByteArray& first, const QByteArray& second)
{
    struct stat a, b;
    return stat(first.constData(), &a) == 0 && stat(second.constData(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

// The picks go out before the picture, which is not written when they are lost.
void flushPicks(QTextStream& output)
{
    output.flush();
    if (output.status() == QTextStream::Ok)
        return;
    const auto* device = qobject_cast<QFileDevice*>(output.device());
    throw EWriteError(WriteErrorText("standard output", device ? device->errorString() : QString()));
}

RenderJob jobFromArguments(const QCommandLineParser& parser)
{
    RenderJob job;
    if (parser.isSet("formula") == parser.isSet("points"))
        throw UsageError{"give exactly one of --formula and --points"};
    job.plotsFormula = parser.isSet("formula");
    job.formula = BytesOf(parser.value("formula"));
    job.pointFile = BytesOf(parser.value("points"));
    if (!parser.isSet("output"))
        throw UsageError{"--output is required"};
    job.output = BytesOf(parser.value("output"));
    job.format = PictureFormatOf(job.output);
    if (parser.isSet("format")) {
        const std::optional<PictureFormat> format = PictureFormatNamed(BytesOf(parser.value("format")));
        if (!format)
            throw UsageError{"bad --format '" + TextOf(parser.value("format")) + "': expected png, bmp, svg or pdf"};
        job.format = *format;
    }
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{"unexpected argument '" + TextOf(parser.positionalArguments().first()) + "'"};

    // Up to 16384 pixels a side: at most a gigabyte of picture.
    constexpr int largestSide = 16384;
    static const QRegularExpression sizePattern("^([0-9]{1,5})x([0-9]{1,5})$");
    const auto size = sizePattern.match(parser.value("size"));
    // Without a match both sides are read as 0, which does not fit.
    job.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
    const auto fits = [](int side) { return side >= 1 && side <= largestSide; };
    if (!fits(job.size.width()) || !fits(job.size.height()))
        throw UsageError{QString("bad --size '%1': expected WxH, each side from 1 to %2, e.g. %3")
                             .arg(TextOf(parser.value("size")), QString::number(largestSide), defaultSizeText)};
    static const QRegularExpression scalePattern("^[1-8]$");
    if (!scalePattern.match(parser.value("scale")).hasMatch())
        throw UsageError{QString("bad --scale '%1': expected a whole number from 1 to 8").arg(TextOf(parser.value("scale")))};
    job.scale = parser.value("scale").toInt();
    if (job.scale != 1 && IsVectorFormat(job.format))
        throw UsageError{"--scale applies to BMP and PNG pictures; SVG and PDF have no pixels"};
    QStringList pickTexts;
    for (const QString& pick : parser.values("pick"))
        pickTexts << TextOf(pick);
    const PickPixels picks = ParsePickPixels(pickTexts, job.size);
    if (!picks.error.isEmpty())
        throw UsageError{picks.error};
    job.picks = picks.pixels;
    if (!job.picks.empty() && job.output == standardOutputName)
        throw UsageError{"--pick prints on standard output, which -o - gives to the picture"};
    if (!job.plotsFormula && job.output != standardOutputName && IsSameFile(job.output, job.pointFile))
        throw UsageError{"the output '" + ShownName(job.output)
                         + "' is the point file; the picture would overwrite it"};
    job.designDefaults = parser.isSet("design-defaults");
    for (const QString& assignment : parser.values("set"))
        job.assignments << TextOf(assignment);
    return job;
}

QString allocationFailure(QSize size)
{
    return QString("cannot allocate a picture of %1x%2 pixels").arg(size.width()).arg(size.height());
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

// Writes the picture to its file or to standard output; an existing file is never damaged
// by a failure.
void writePicture(TBitmap& picture, const RenderJob& job)
{
    std::optional<OutputFile> file;
    if (job.output == standardOutputName)
        file.emplace(STDOUT_FILENO, "standard output");
    else
        file.emplace(job.output);
    WritePicture(picture, job.format, *file);
}
} // namespace

int RunRender(const QList<QByteArray>& arguments, QTextStream& output, QTextStream& errors)
{
    const QString program = "surflix-render";
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    declareOptions(parser);
    QStringList argumentTexts;
    for (const QByteArray& argument : arguments)
        argumentTexts << QString::fromLatin1(argument);
    RenderJob job;
    try {
        if (!parser.parse(argumentTexts))
            throw UsageError{TextOf(parser.errorText())};
        // --help lists --help-all too; the renderer has no further options to show with it.
        if (parser.isSet(help) || parser.isSet("help-all")) {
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

    // The picture being made when memory runs out: the plot's, then the scaled one.
    QSize pictureSize = job.size;
    TSurflix surflix;
    surflix.resize(job.size);
    // A plot of a million points spends a sixth of its time recording them for picking.
    surflix.Fpicks.SetKeeping(!job.picks.empty());
    // Pictures at another resolution are drawn again from the record of the plot's shapes.
    const bool redrawn = job.scale != 1 || IsVectorFormat(job.format);
    if (redrawn)
        surflix.Canvas()->StartRecording();
    try {
        configure(surflix, job);
        surflix.slx_cleargraph();
        // A picture too large for memory comes out empty: say so rather than write nothing.
        if (surflix.Picture()->Bitmap()->Width() != job.size.width())
            throw EOutOfMemory();
        if (job.plotsFormula) {
            if (const int code = surflix.slx_drawfromfunction(job.formula.constData())) {
                errors << program << ": error: "
                       << FormulaDiagnostic(job.formula, code, surflix.Ferrorpos, surflix.Ferrortext);
                return RenderFormulaRejected;
            }
        } else if (surflix.slx_drawfrompoints(job.pointFile.constData()) != 0) {
            errors << program << ": cannot open the point file " << ShownName(job.pointFile) << "\n";
            return RenderPointFileUnreadable;
        }
        for (const QPoint pixel : job.picks)
            output << PickLine(surflix, pixel) << '\n';
        flushPicks(output);
        TBitmap* picture = surflix.Picture()->Bitmap();
        if (redrawn && !HasCompleteRecord(*picture))
            errors << program << ": note: the plot has too many shapes to draw again; the picture is made from its pixels\n";
        std::unique_ptr<TBitmap> scaled;
        if (job.scale != 1) {
            pictureSize = job.size * job.scale;
            scaled = ScaledBitmap(*picture, job.scale);
            picture = scaled.get();
        }
        writePicture(*picture, job);
    } catch (const UsageError& e) {
        errors << program << ": " << e.message << "\n";
        return RenderUsageError;
    } catch (const EMathError& e) {
        errors << program << ": the plot ended with a floating-point error: " << e.what() << "\n";
        return RenderMathError;
    } catch (const EStreamError& e) { // names the file
        errors << program << ": " << VisibleText(QString::fromUtf8(e.what())) << "\n";
        return RenderOutputFailed;
    } catch (const EOutOfMemory&) {
        errors << program << ": " << allocationFailure(pictureSize) << "\n";
        return RenderUsageError;
    } catch (const std::bad_alloc&) {
        errors << program << ": " << allocationFailure(pictureSize) << "\n";
        return RenderUsageError;
    } catch (const Exception& e) { // a property value that the plot refuses
        errors << program << ": " << e.what() << "\n";
        return RenderUsageError;
    }
    return RenderPlotted;
}
