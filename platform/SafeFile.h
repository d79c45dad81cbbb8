#pragma once
// Writing a whole file so that an existing file is replaced only by a complete new one.

#include <QByteArray>
#include <QString>

// Throws EFCreateError when the file cannot be created, EWriteError when writing fails;
// either way any existing file keeps its content.
void WriteWholeFile(const QString& fileName, const QByteArray& bytes);
