#pragma once
// The command-line renderer: plots a formula or a point file with the control and
// writes the picture to a file.
#include <QStringList>

class QTextStream;

enum RenderStatus {
    RenderPlotted = 0,
    RenderFormulaRejected = 1,
    RenderUsageError = 2,
    RenderPointFileUnreadable = 3,
    RenderMathError = 4,
    RenderOutputFailed = 5,
};

// Runs one render for `arguments` (program name first); messages go to `errors`, and
// --help and --version print to `output`. Needs a QApplication.
int RunRender(const QStringList& arguments, QTextStream& output, QTextStream& errors);
