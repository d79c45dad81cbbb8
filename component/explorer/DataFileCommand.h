#pragma once
// The plot's menu entry "Open data file…": a dialog to choose the file, then a plot of it in its
// own units with the reader's defaults (columns 1:2:3, the separator found by itself). Part of
// the explorer (SurfaceExplorer.h).
#include <QString>

#include <functional>
#include <optional>

class QFileDialog;
class QWidget;
class TSurflix;

// Runs a file dialog modally: the chosen file, or nothing when the user cancels.
using DataFileDialogFunction = std::function<std::optional<QString>(QFileDialog& dialog)>;
std::optional<QString> ExecuteDataFileDialog(QFileDialog& dialog);

// The dialog of data files, not yet shown, owned by `owner`.
QFileDialog* CreateDataFileDialog(QWidget* owner);

// Asks for a data file through `execute` and plots it. A file that cannot be plotted is an error
// that goes on to the caller's handler, as every plot's failure does; only a regular file is
// opened, since a FIFO would wait for a writer with the window frozen.
void OpenDataFile(TSurflix& surflix, QFileDialog& dialog, const DataFileDialogFunction& execute);
