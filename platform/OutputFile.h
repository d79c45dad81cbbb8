#pragma once
// A file written so that nothing is damaged when writing fails. A regular file, or one
// that does not exist yet, is written to a temporary file in its folder that replaces it
// only once complete; the old file stays as it was until then. The temporary file has no
// name where the file system allows (O_TMPFILE) and gets one only for the moment of the
// replacement; elsewhere it has a short name of its own, whatever the length of the
// file's. Either way SIGINT, SIGTERM and SIGHUP remove a named one before they end the
// process, so nothing is left behind. A replaced file is a new file with the old one's
// owner, group and permissions, as far as the process may give them; hard links to the old
// file keep the old content. Anything else that exists under
// the name (a device, a FIFO, a socket, a terminal, or a regular file reached through
// /proc, such as /dev/stdout redirected by the shell) is written directly, since it cannot
// be replaced without destroying it. Every write is checked.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

class RemovedOnSignal;

// Writes to a descriptor as ::write does; tests inject failures in its place.
using WriteFunction = std::function<ssize_t(int descriptor, const void* data, size_t size)>;

class OutputFile {
public:
    // `path` is the name as the file system takes it, byte for byte. Throws EFCreateError.
    explicit OutputFile(const QByteArray& path, WriteFunction write = ::write);
    // An open descriptor that the caller keeps, such as standard output; `name` names it
    // in messages.
    OutputFile(int descriptor, const QByteArray& name, WriteFunction write = ::write);
    // Without Commit, the temporary file is removed and an existing file is left alone.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Throws EWriteError; nothing is replaced then.
    void Write(const char* data, qint64 size);
    // Makes the data permanent and, for a replaced file, puts it in place of the old one.
    // Throws EWriteError.
    void Commit();

private:
    void createTemporary();
    // Gives the temporary file a name in the folder (a new one unless it has one), registered
    // for removal on the ending signals.
    void nameTemporary();
    [[noreturn]] void failWriting(int error) const;

    QByteArray path_;         // the name given, for messages and for direct writes
    int folder_ = -1;         // the folder of the file that a replacement takes the place of
    QByteArray target_;       // that file's name in the folder; empty when writing directly
    QByteArray temporary_;    // the temporary file's name in the folder; empty while it has none
    std::unique_ptr<RemovedOnSignal> removedOnSignal_;
    int descriptor_ = -1;
    bool ownsDescriptor_ = true;
    WriteFunction write_;
};

// The message of a failed write to `name`, for `reason` as the system words it.
std::string WriteErrorText(const QByteArray& name, const QString& reason);

// Tests take the way of the file systems that have no unnamed temporary files.
void UseNamedTemporaryFiles(bool named);

// Writes `data` to `path` through an OutputFile. Throws EFCreateError / EWriteError.
void WriteFileSafely(const QByteArray& path, const QByteArray& data);
