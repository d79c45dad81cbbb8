#pragma once
// A rejected formula shown as a compiler shows a fault: the message, the code, and the
// formula with a caret under the position.
#include <QByteArray>
#include <QString>

// `position` counts bytes of the UTF-8 formula; the caret stands under the character
// that begins there. Control characters are shown escaped, as VisibleText shows them.
QString FormulaDiagnostic(const QByteArray& formula, int code, int position, const char* message);

// A line that names the decimal separator `separator` when the fault at `position` is a full
// stop or comma in a number (codes 3 and 8); else nothing.
QString SeparatorNote(const QByteArray& formula, int code, int position, char separator);
