#pragma once
// The command-line renderer: plots a formula or a point file with the control and
// writes the picture to a file.
#include "RenderStatus.h"

#include <QByteArray>
#include <QList>

class QTextStream;

// Runs one render for `arguments` (program name first), the bytes of the command line as
// given: file names reach the file system unchanged. Messages go to `errors`, --help and
// --version print to `output`, and the picture for "-o -" goes to standard output.
// Needs a QApplication.
int RunRender(const QList<QByteArray>& arguments, QTextStream& output, QTextStream& errors);
