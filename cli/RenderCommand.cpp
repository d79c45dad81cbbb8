#include "RenderCommand.h"

#include "CanvasReplay.h"
#include "FormulaDiagnostic.h"
#include "FormulaSeparator.h"
#include "FrameSweep.h"
#include "OutputFile.h"
#include "PictureFormats.h"
#include "PictureOutput.h"
#include "PickOption.h"
#include "Presets.h"
#include "PropertyAssignment.h"
#include "RenderInputs.h"
#include "Surflix.h"
#include "SurflixVersion.h"
#include "VisibleText.h"

#include <QCommandLineParser>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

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
    std::vector<RenderInput> inputs; // drawn into one picture in this order
    TDataFileOptions dataOptions;    // for every data file
    QByteArray output;
    PictureFormat format = PictureFormat::Bmp;
    QSize size{defaultWidth, defaultHeight};
    int scale = 1;
    char decimalSeparator = '.';
    bool designDefaults = false;
    QStringList assignments;
    std::vector<QPoint> picks;
    std::optional<FrameSweep> sweep;
    std::optional<FrameNamePattern> frameNames;
};

void declareOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        "Renders formula surfaces, point files and data files with the Surflix control.\n"
        "-f, -p and -d may each be given many times: the inputs are drawn into one picture in the\n"
        "order given, hiding one another, in the ranges that the first input sets; --top-color and\n"
        "--bottom-color colour the input just before them.");
    parser.addOptions({
        {{"f", "formula"}, "The formula in x and y to plot.", "text"},
        {{"p", "points"}, "The point data file to plot.", "file"},
        {{"d", "data"}, "The data file to plot in its own units: columns of x, depth and height, CSV, or a matrix "
                        "of heights; # comments, blank lines between the scans of a grid.", "file"},
        {"columns", "The columns of --data that hold x, depth and height, each a number from 1 or a header's "
                    "name (default 1:2:3); for every data file.", "A:B:C"},
        {"matrix", "Read --data as a matrix of heights, one row a line; every data file."},
        {"top-color", "The upper side's colour, or the markers' colour, of the input just before it, in place of "
                      "slx_cl_topcolor: clRed, #RRGGBB or a decimal TColor.", "colour"},
        {"bottom-color", "The under side's colour of the input just before it, in place of slx_cl_bottomcolor.",
         "colour"},
        {{"o", "output"}, "The picture to write, by the name's ending: .png PNG, .svg SVG, .pdf PDF, else a 24-bit BMP; - for standard output.", "file"},
        {"format", "The picture's format whatever the name: png, bmp, svg or pdf (BMP for standard output).", "format"},
        {"size", "The picture's size, WxH (default " + defaultSizeText + ").", "WxH", defaultSizeText},
        {"scale", "Draws a BMP or PNG at N times the size, N from 1 to 8 (default 1).", "N", "1"},
        {"set", "Sets a published property, e.g. slx_cl_topcolor=clRed (repeatable).", "name=value"},
        {"design-defaults", "Start from the design defaults instead of the demonstration's values."},
        {"decimal-comma", "Read the formula's numbers with a comma as decimal separator, not a full stop, "
                          "whatever the locale."},
        {"pick", "After the plot, prints the x, y and value of the sample, or the triple of the point, drawn "
                 "nearest to the pixel, or none (repeatable).", "column,row"},
        {"sweep", "Writes --frames pictures with a float property stepped evenly from FROM to TO, e.g. "
                  "slx_azimuth=0:360; the output name holds the frame number, counted from 0, as %d does "
                  "(-o turn-%03d.png).", "NAME=FROM:TO"},
        {"frames", "The number of pictures of --sweep, from 1 to 100000.", "N"},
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

// Refuses a job whose picture would go over one of its point or data files.
void requireOutputBesideInputFiles(const RenderJob& job)
{
    if (job.output == standardOutputName)
        return;
    for (const RenderInput& input : job.inputs)
        if (input.kind != RenderInput::Formula && IsSameFile(job.output, input.source))
            throw CommandLineError("the output '" + ShownName(job.output) + "' is the "
                                   + (input.kind == RenderInput::PointFile ? "point" : "data")
                                   + " file; the picture would overwrite it");
}

// Options that name one thing: given twice, the earlier would be silently lost.
void requireOnce(const QCommandLineParser& parser)
{
    for (const char* option : {"sweep", "frames"})
        if (parser.values(option).size() > 1)
            throw CommandLineError(QString("--%1 is given %2 times; give it once").arg(option).arg(parser.values(option).size()));
}

bool HasInput(const RenderJob& job, RenderInput::Kind kind)
{
    return std::any_of(job.inputs.begin(), job.inputs.end(), [kind](const RenderInput& input) { return input.kind == kind; });
}

RenderJob jobFromArguments(const QCommandLineParser& parser)
{
    requireOnce(parser);
    RenderJob job;
    job.inputs = InputsInOrder(parser);
    if (job.inputs.empty())
        throw CommandLineError("give at least one of --formula, --points and --data");
    if (HasInput(job, RenderInput::DataFile)) {
        job.dataOptions.columns = TextOf(parser.value("columns"));
        job.dataOptions.matrix = parser.isSet("matrix");
    } else if (parser.isSet("columns") || parser.isSet("matrix")) {
        throw CommandLineError("--columns and --matrix go with --data");
    }
    if (!parser.isSet("output"))
        throw CommandLineError("--output is required");
    job.output = BytesOf(parser.value("output"));
    job.format = PictureFormatOf(job.output);
    if (parser.isSet("format")) {
        const std::optional<PictureFormat> format = PictureFormatNamed(BytesOf(parser.value("format")));
        if (!format)
            throw CommandLineError("bad --format '" + TextOf(parser.value("format")) + "': expected png, bmp, svg or pdf");
        job.format = *format;
    }
    if (!parser.positionalArguments().isEmpty())
        throw CommandLineError("unexpected argument '" + TextOf(parser.positionalArguments().first()) + "'");

    // Up to 16384 pixels a side: at most a gigabyte of picture.
    constexpr int largestSide = 16384;
    static const QRegularExpression sizePattern("^([0-9]{1,5})x([0-9]{1,5})$");
    const auto size = sizePattern.match(parser.value("size"));
    // Without a match both sides are read as 0, which does not fit.
    job.size = QSize(size.captured(1).toInt(), size.captured(2).toInt());
    const auto fits = [](int side) { return side >= 1 && side <= largestSide; };
    if (!fits(job.size.width()) || !fits(job.size.height()))
        throw CommandLineError(QString("bad --size '%1': expected WxH, each side from 1 to %2, e.g. %3")
                                   .arg(TextOf(parser.value("size")), QString::number(largestSide), defaultSizeText));
    static const QRegularExpression scalePattern("^[1-8]$");
    if (!scalePattern.match(parser.value("scale")).hasMatch())
        throw CommandLineError(QString("bad --scale '%1': expected a whole number from 1 to 8").arg(TextOf(parser.value("scale"))));
    job.scale = parser.value("scale").toInt();
    if (job.scale != 1 && IsVectorFormat(job.format))
        throw CommandLineError("--scale applies to BMP and PNG pictures; SVG and PDF have no pixels");
    QStringList pickTexts;
    for (const QString& pick : parser.values("pick"))
        pickTexts << TextOf(pick);
    const PickPixels picks = ParsePickPixels(pickTexts, job.size);
    if (!picks.error.isEmpty())
        throw CommandLineError(picks.error);
    job.picks = picks.pixels;
    if (!job.picks.empty() && job.output == standardOutputName)
        throw CommandLineError("--pick prints on standard output, which -o - gives to the picture");
    requireOutputBesideInputFiles(job);
    job.decimalSeparator = parser.isSet("decimal-comma") ? ',' : '.';
    job.designDefaults = parser.isSet("design-defaults");
    for (const QString& assignment : parser.values("set"))
        job.assignments << TextOf(assignment);
    if (parser.isSet("sweep") != parser.isSet("frames"))
        throw CommandLineError("--sweep and --frames go together");
    if (parser.isSet("sweep")) {
        QString error;
        job.sweep = ParseFrameSweep(TextOf(parser.value("sweep")), TextOf(parser.value("frames")),
                                    TSurflix::staticMetaObject, error);
        if (job.sweep)
            job.frameNames = FrameNamePattern::Parse(job.output, error);
        if (!job.frameNames)
            throw CommandLineError(error);
        if (!job.picks.empty())
            throw CommandLineError("--pick reads one picture; it does not go with --sweep");
    }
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
            throw AssignmentRefused("bad --set '" + assignment + "': expected name=value");
        const QString error = AssignProperty(surflix, assignment.left(equals), assignment.mid(equals + 1));
        if (!error.isEmpty())
            throw AssignmentRefused(error);
    }
    // The status and message of a failed plot follow from its error's class, which only a
    // thrown error carries.
    surflix.set_slx_nothrow(false);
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

// Sets the colours that input `index` of the job gives itself, over the picture's.
void applyColors(TSurflix& surflix, const RenderJob& job, std::size_t index)
{
    const RenderInput& input = job.inputs[index];
    for (const QString& assignment : input.colors) {
        const qsizetype equals = assignment.indexOf('=');
        const QString error = AssignProperty(surflix, assignment.left(equals), assignment.mid(equals + 1));
        if (!error.isEmpty())
            throw AssignmentRefused(QString("the colour of input %1 (%2): %3").arg(index + 1).arg(input.OptionName(), error));
    }
}

// Draws one input into the picture; a refused input is an exception.
void plot(TSurflix& surflix, const RenderInput& input, const RenderJob& job, QTextStream& errors)
{
    const QByteArray& source = input.source;
    switch (input.kind) {
    case RenderInput::Formula:
        if (const int code = surflix.slx_drawfromfunction(source.constData()))
            throw FormulaRejected(FormulaDiagnostic(source, code, surflix.Ferrorpos, surflix.Ferrortext)
                                  + SeparatorNote(source, code, surflix.Ferrorpos, job.decimalSeparator));
        return;
    case RenderInput::DataFile: {
        const QMetaObject::Connection notes = QObject::connect(
            &surflix, &TSurflix::plotNoted,
            [&errors](const QString& note) { errors << renderProgram << ": note: " << VisibleText(note) << '\n'; });
        const bool drawn = surflix.slx_drawfromdatafile(source.constData(), job.dataOptions) == 0;
        QObject::disconnect(notes);
        if (!drawn)
            throw PointFileUnreadable(VisibleText(surflix.slx_errortext()));
        return;
    }
    case RenderInput::PointFile:
        if (surflix.slx_drawfrompoints(source.constData()) != 0)
            throw PointFileUnreadable("cannot open the point file " + ShownName(source));
        return;
    }
}

// Draws the inputs into one picture, in order, each in its own colours or the picture's. The
// inputs after the first join the first's picture, ranges and frame. `failedInput` names the
// input being drawn when there are several, for the message if it fails.
void plotInputs(TSurflix& surflix, const RenderJob& job, QString& failedInput, QTextStream& errors)
{
    const TColor top = surflix.slx_cl_topcolor(), bottom = surflix.slx_cl_bottomcolor();
    // A colour that cannot be read is refused before anything is drawn.
    for (std::size_t i = 0; i < job.inputs.size(); ++i)
        applyColors(surflix, job, i);
    surflix.set_slx_cl_topcolor(top);
    surflix.set_slx_cl_bottomcolor(bottom);
    surflix.slx_cleargraph();
    const std::size_t count = job.inputs.size();
    for (std::size_t i = 0; i < count; ++i) {
        const RenderInput& input = job.inputs[i];
        if (count > 1)
            failedInput = QString("input %1 of %2 (%3): ").arg(i + 1).arg(count).arg(input.OptionName());
        surflix.set_slx_cl_topcolor(top);
        surflix.set_slx_cl_bottomcolor(bottom);
        applyColors(surflix, job, i);
        if (i == 1)
            surflix.slx_beginoverlay();
        plot(surflix, input, job, errors);
    }
    surflix.slx_endoverlay();
    failedInput.clear();
}

// Plots the job and writes its picture; every failure is an exception. `pictureSize` follows
// the picture being made, for the message when memory runs out: the plot's, then the scaled one.
void render(const RenderJob& job, QSize& pictureSize, QString& failedInput, QTextStream& output, QTextStream& errors)
{
    const FormulaSeparator separator(job.decimalSeparator);
    TSurflix surflix;
    surflix.resize(job.size);
    // A plot of a million points spends a sixth of its time recording them for picking.
    surflix.slx_keeppicks(!job.picks.empty());
    // Pictures at another resolution are drawn again from the record of the plot's shapes.
    const bool redrawn = job.scale != 1 || IsVectorFormat(job.format);
    if (redrawn) // a vector file's images at twice the picture's resolution
        surflix.Canvas()->StartRecording(IsVectorFormat(job.format) ? 2 : job.scale);
    configure(surflix, job);
    plotInputs(surflix, job, failedInput, errors);
    for (const QPoint pixel : job.picks)
        output << PickLine(surflix, pixel) << '\n';
    flushPicks(output);
    TBitmap* picture = surflix.Picture()->Bitmap();
    if (redrawn && !HasCompleteRecord(*picture))
        errors << renderProgram << ": note: the plot has too many shapes to draw again; the picture is made from its pixels\n";
    std::unique_ptr<TBitmap> scaled;
    if (job.scale != 1) {
        pictureSize = job.size * job.scale;
        scaled = ScaledBitmap(*picture, job.scale);
        picture = scaled.get();
    }
    writePicture(*picture, job);
}

// `place`, when given, names the picture of a sweep or the input that failed.
int report(const RenderFailure& failure, QTextStream& errors, const QString& place = {})
{
    errors << renderProgram << ": " << place << failure.message;
    return failure.status;
}

// The pictures of a sweep, one job each; the first that fails ends the sweep, and the message
// names its frame. The frames before it stay written.
int renderFrames(const RenderJob& sweepJob, QTextStream& output, QTextStream& errors)
{
    for (int frame = 0; frame < sweepJob.sweep->frames; ++frame) {
        RenderJob job = sweepJob;
        job.output = sweepJob.frameNames->NameOf(frame);
        job.assignments << sweepJob.sweep->property + '=' + QString::number(sweepJob.sweep->ValueAt(frame), 'g', 17);
        QSize pictureSize = job.size;
        QString failedInput;
        try {
            requireOutputBesideInputFiles(job);
            render(job, pictureSize, failedInput, output, errors);
        } catch (const std::exception& error) {
            const QString name =
                QString("frame %1 of %2 (%3): ").arg(frame).arg(sweepJob.sweep->frames).arg(ShownName(job.output));
            return report(FailureOf(error, pictureSize), errors, name + failedInput);
        }
    }
    return RenderPlotted;
}
} // namespace

int RunRender(const QList<QByteArray>& arguments, QTextStream& output, QTextStream& errors)
{
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    declareOptions(parser);
    QStringList argumentTexts;
    for (const QByteArray& argument : arguments)
        argumentTexts << QString::fromLatin1(argument);
    RenderJob job;
    QSize pictureSize = job.size;
    QString failedInput;
    try {
        if (!parser.parse(argumentTexts))
            throw CommandLineError(TextOf(parser.errorText()));
        // --help lists --help-all too; the renderer has no further options to show with it.
        if (parser.isSet(help) || parser.isSet("help-all")) {
            output << parser.helpText();
            return RenderPlotted;
        }
        if (parser.isSet(version)) {
            output << renderProgram << ' ' << SURFLIX_VERSION << '\n';
            return RenderPlotted;
        }
        job = jobFromArguments(parser);
        if (job.sweep)
            return renderFrames(job, output, errors);
        pictureSize = job.size;
        render(job, pictureSize, failedInput, output, errors);
    } catch (const std::exception& error) {
        return report(FailureOf(error, pictureSize), errors, failedInput);
    } catch (...) {
        return report(UnknownFailure(), errors);
    }
    return RenderPlotted;
}
