#include "SafeFile.h"

#include "Exceptions.h"

#include <QSaveFile>

#include <algorithm>

namespace {
std::string Describe(const char* what, const QString& fileName, const QString& reason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(QLatin1String(what), fileName, reason).toStdString();
}
} // namespace

void WriteWholeFile(const QString& fileName, const QByteArray& bytes)
{
    // The data goes to a temporary file that replaces the target only when complete.
    // Unbuffered, so a short write is reported here: a buffered QSaveFile can commit a
    // truncated file when the final flush fails part-way.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(Describe("Cannot create file", fileName, file.errorString()));
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        // A short write leaves no error code behind; say how far it got instead.
        const QString reason = file.error() != QFileDevice::NoError
            ? file.errorString()
            : QStringLiteral("Only %1 of %2 bytes were written.").arg(std::max<qint64>(written, 0)).arg(bytes.size());
        throw EWriteError(Describe("Error writing file", fileName, reason));
    }
    if (!file.commit())
        throw EWriteError(Describe("Error writing file", fileName, file.errorString()));
}
