#pragma once
// Keeps Qt's notes that are no concern of a program's user off standard error.
#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace Vcl {

using MessagePredicate = bool (*)(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Installs a message handler that drops the messages `isNoise` picks and passes every other one
// on to the handler that was installed before. Once in a program, before the QApplication.
void DropMessages(MessagePredicate isNoise);

// Qt's warning that it took a runtime folder of its own because XDG_RUNTIME_DIR is not set, as
// for root outside a login session: a note on Qt's choice, not on anything the program does.
bool IsRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace Vcl
