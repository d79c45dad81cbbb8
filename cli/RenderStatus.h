#pragma once
// The renderer's exit statuses, its own errors, and the one table that gives every error that
// ends a render its status and its message.
#include "Exceptions.h"

#include <QSize>
#include <QString>

#include <exception>

// The name the renderer's messages begin with.
inline const QString renderProgram = QStringLiteral("surflix-render");

enum RenderStatus {
    RenderPlotted = 0,
    RenderFormulaRejected = 1,
    RenderUsageError = 2,
    RenderPointFileUnreadable = 3,
    RenderMathError = 4,
    RenderOutputFailed = 5,
    // An error the renderer has no row for: a fault of the program. 70 is the internal software
    // error of sysexits.h, far from the statuses a script tells apart.
    RenderInternalError = 70,
};

// The renderer's own errors, each with its message for the user.
class RenderError : public Exception {
public:
    explicit RenderError(const QString& message);
};

// A command line the renderer cannot follow; its message ends with a pointer to --help.
class CommandLineError : public RenderError {
public:
    using RenderError::RenderError;
};

// A --set assignment that names no property or gives a value of the wrong form.
class AssignmentRefused : public RenderError {
public:
    using RenderError::RenderError;
};

// A formula the evaluator rejects; the message is its diagnostic.
class FormulaRejected : public RenderError {
public:
    using RenderError::RenderError;
};

// A point file that cannot be opened.
class PointFileUnreadable : public RenderError {
public:
    using RenderError::RenderError;
};

struct RenderFailure {
    RenderStatus status;
    QString message; // whole lines, to follow "surflix-render: "
};

// The status and message for `error`, an exception that ended the render of a picture of
// `picture` pixels; an error of a class the table does not name is an internal error.
RenderFailure FailureOf(const std::exception& error, QSize picture);

// The internal error for an exception that is not a std::exception.
RenderFailure UnknownFailure();
