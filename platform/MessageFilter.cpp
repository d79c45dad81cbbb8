#include "MessageFilter.h"

#include <QString>

namespace Vcl {

namespace {
QtMessageHandler passOn = nullptr;
MessagePredicate dropped = nullptr;

void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!dropped(type, context, message))
        passOn(type, context, message);
}
} // namespace

void DropMessages(MessagePredicate isNoise)
{
    dropped = isNoise;
    passOn = qInstallMessageHandler(filterMessages);
}

bool IsRuntimeFolderNote(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    return type == QtWarningMsg && message.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set");
}

} // namespace Vcl
