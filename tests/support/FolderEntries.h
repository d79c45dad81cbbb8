#pragma once
// What a test's folder holds, for checks that nothing was left behind.
#include <QDir>
#include <QString>
#include <QStringList>

// Every name in the folder, sorted: hidden ones too, so that a dot-named temporary file
// cannot leak unseen, and FIFOs, sockets and devices.
inline QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
