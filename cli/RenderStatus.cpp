#include "RenderStatus.h"

#include "MathErrors.h"
#include "PropertyRefused.h"
#include "VisibleText.h"

#include <new>

RenderError::RenderError(const QString& message)
    : Exception(message.toStdString())
{
}

namespace {

template <class Error>
bool isA(const std::exception& error)
{
    return dynamic_cast<const Error*>(&error) != nullptr;
}

QString textOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// Messages quote what the user gave, names of files and option values, control characters
// included: they reach the terminal escaped.
QString shownText(const std::exception& error)
{
    return VisibleText(textOf(error));
}

QString asGiven(const std::exception& error, QSize)
{
    return shownText(error) + '\n';
}

QString withHelpHint(const std::exception& error, QSize)
{
    return shownText(error) + "\nTry '" + renderProgram + " --help'.\n";
}

// The diagnostic is lines already: the message, the formula and the caret under the fault.
QString formulaDiagnostic(const std::exception& error, QSize)
{
    return "error: " + textOf(error);
}

QString floatingPointError(const std::exception& error, QSize)
{
    return "the plot ended with a floating-point error: " + shownText(error) + '\n';
}

// Whatever failed to allocate, the picture's size is what asks for the memory.
QString outOfMemory(const std::exception&, QSize picture)
{
    return QString("%1: cannot allocate a picture of %2x%3 pixels\n")
        .arg(QString::fromUtf8(EOutOfMemory().what()))
        .arg(picture.width())
        .arg(picture.height());
}

QString internalError(const QString& what)
{
    return "internal error: " + what + '\n';
}

struct FailureRow {
    bool (*matches)(const std::exception& error);
    RenderStatus status;
    QString (*message)(const std::exception& error, QSize picture);
};

// Every error that ends a render, by class; the first row that matches applies, so a class
// comes before its bases. README.md lists the same statuses.
const FailureRow failureTable[] = {
    {isA<FormulaRejected>, RenderFormulaRejected, formulaDiagnostic},
    {isA<CommandLineError>, RenderUsageError, withHelpHint},
    {isA<AssignmentRefused>, RenderUsageError, asGiven},
    {isA<EPropertyRefused>, RenderUsageError, asGiven},
    {isA<EOutOfMemory>, RenderUsageError, outOfMemory},
    {isA<std::bad_alloc>, RenderUsageError, outOfMemory},
    {isA<PointFileUnreadable>, RenderPointFileUnreadable, asGiven},
    {isA<EMathError>, RenderMathError, floatingPointError},
    {isA<EStreamError>, RenderOutputFailed, asGiven},
};

} // namespace

RenderFailure FailureOf(const std::exception& error, QSize picture)
{
    for (const FailureRow& row : failureTable)
        if (row.matches(error))
            return {row.status, row.message(error, picture)};
    return {RenderInternalError, internalError(shownText(error))};
}

RenderFailure UnknownFailure()
{
    return {RenderInternalError, internalError("an exception that is not a std::exception")};
}
