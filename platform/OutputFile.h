#pragma once
// A file written so that nothing is damaged when writing fails. A regular file, or one
// that does not exist yet, is written to a temporary file beside it that replaces it only
// once complete; the old file stays as it was until then. Anything else that exists under
// the name (a device, a FIFO, a socket, a terminal, or a regular file reached through
// /proc, such as /dev/stdout redirected by the shell) is written directly, since it cannot
// be replaced without destroying it. Every write is checked.

#include <QByteArray>

#include <functional>
#include <sys/types.h>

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
    [[noreturn]] void failWriting(int error) const;

    QByteArray path_;         // the name given, for messages and for direct writes
    QByteArray target_;       // the file that a replacement takes the place of
    QByteArray temporary_;    // empty when writing directly
    int descriptor_ = -1;
    bool ownsDescriptor_ = true;
    WriteFunction write_;
};

// Writes `data` to `path` through an OutputFile. Throws EFCreateError / EWriteError.
void WriteFileSafely(const QByteArray& path, const QByteArray& data);
