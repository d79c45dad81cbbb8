/*
 * Steers Qt's choice of platform plugin through its environment variable and filters the messages
 * that choice gives rise to.
 */
#include "PlatformChoice.h"

#include "MessageFilter.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace {
bool isPlatformNote(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Critical and fatal messages pass whatever their category, so a real failure still shows.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        return false;
    return (context.category && QByteArray(context.category).startsWith("qt.qpa."))
           || IsRuntimeFolderNote(type, context, message);
}
} // namespace

void ChooseRenderPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    // Qt tries the plugins of the list in turn.
    QByteArray platforms;
    // With only DISPLAY set the list becomes "xcb;offscreen"; with neither variable, just
    // "offscreen".
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms += "xcb;";
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        platforms += "wayland;";
    qputenv("QT_QPA_PLATFORM", platforms + "offscreen");
}

void QuietenPlatformNotes()
{
    DropMessages(isPlatformNote);
}
