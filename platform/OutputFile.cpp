#include "OutputFile.h"

#include "Exceptions.h"

#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Describe(const char* what, const QByteArray& path, int error)
{
    return QStringLiteral("%1 \"%2\". %3")
        .arg(QLatin1String(what), QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(error)))
        .toStdString();
}

[[noreturn]] void FailCreating(const QByteArray& path, int error)
{
    throw EFCreateError(Describe("Cannot create file", path, error));
}

// Where the data goes: the file at the end of any symbolic links, and whether it must be
// written in place.
struct Destination {
    QByteArray target;
    bool direct = false;
};

Destination Resolve(const QByteArray& path)
{
    QByteArray name = path;
    // Links under /proc name open descriptors: the file behind one is the caller's, to be
    // written as it is open, not replaced.
    bool throughProc = name.startsWith("/proc/");
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (lstat(name.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        char link[PATH_MAX];
        const ssize_t length = readlink(name.constData(), link, sizeof link);
        if (length <= 0 || length == ssize_t(sizeof link))
            break;
        const QByteArray linked(link, length);
        name = linked.startsWith('/') ? linked : name.left(name.lastIndexOf('/') + 1) + linked;
        throughProc = throughProc || name.startsWith("/proc/");
    }
    struct stat status;
    const bool exists = stat(path.constData(), &status) == 0;
    return {name, exists && (throughProc || !S_ISREG(status.st_mode))};
}

// A new name beside `target`, created exclusively; the permissions follow the umask as for
// any new file. Returns the descriptor, or -1 with errno set.
int CreateBeside(const QByteArray& target, QByteArray& temporary)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + '.';
        for (int i = 0; i < 6; ++i)
            temporary += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int descriptor = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

} // namespace

OutputFile::OutputFile(const QByteArray& path, WriteFunction write)
    : path_(path)
    , write_(std::move(write))
{
    if (path.isEmpty())
        FailCreating(path_, ENOENT);
    const Destination destination = Resolve(path);
    if (destination.direct) {
        // Appending leaves a file that the shell opened for appending as it was.
        descriptor_ = open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (descriptor_ < 0)
            FailCreating(path_, errno);
        return;
    }
    target_ = destination.target;
    struct stat existing;
    const bool exists = stat(target_.constData(), &existing) == 0;
    // A file that may not be written is not replaced either.
    if (exists && access(target_.constData(), W_OK) != 0)
        FailCreating(path_, errno);
    descriptor_ = CreateBeside(target_, temporary_);
    if (descriptor_ < 0)
        FailCreating(path_, errno);
    // The replacement keeps the old file's permissions.
    if (exists)
        fchmod(descriptor_, existing.st_mode & 07777);
}

OutputFile::OutputFile(int descriptor, const QByteArray& name, WriteFunction write)
    : path_(name)
    , descriptor_(descriptor)
    , ownsDescriptor_(false)
    , write_(std::move(write))
{
}

OutputFile::~OutputFile()
{
    if (ownsDescriptor_ && descriptor_ >= 0)
        close(descriptor_);
    if (!temporary_.isEmpty())
        unlink(temporary_.constData());
}

void OutputFile::Write(const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = write_(descriptor_, data, size_t(std::min<qint64>(size, INT_MAX)));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            failWriting(errno);
        // A write that takes nothing would never end.
        if (written == 0)
            failWriting(EIO);
        data += written;
        size -= written;
    }
}

void OutputFile::Commit()
{
    if (temporary_.isEmpty())
        return;
    // Data that has not reached the disk may still fail; the old file goes only after it has.
    if (fsync(descriptor_) != 0)
        failWriting(errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0)
        failWriting(errno);
    if (rename(temporary_.constData(), target_.constData()) != 0)
        failWriting(errno);
    temporary_.clear();
}

void OutputFile::failWriting(int error) const
{
    throw EWriteError(Describe("Error writing file", path_, error));
}

void WriteFileSafely(const QByteArray& path, const QByteArray& data)
{
    OutputFile file(path);
    file.Write(data.constData(), data.size());
    file.Commit();
}
