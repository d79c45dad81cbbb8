#include "OutputFile.h"

#include "Exceptions.h"
#include "RemovedOnSignal.h"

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

std::string Describe(const char* what, const QByteArray& path, const QString& reason)
{
    return QStringLiteral("%1 \"%2\". %3").arg(QLatin1String(what), QFile::decodeName(path), reason).toStdString();
}

QString ReasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void FailCreating(const QByteArray& path, int error)
{
    throw EFCreateError(Describe("Cannot create file", path, ReasonOf(error)));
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

bool namedTemporaryFiles = false;

// A short name of its own in the folder, so that any legal name of the file itself can be
// replaced. `create` makes the file under the name it is given: 0 on success, else -1 with
// errno set, EEXIST for a name that is taken.
QByteArray NewTemporaryName(const std::function<int(const QByteArray&)>& create)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = "surflix-";
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        name += ".tmp";
        if (create(name) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Linking an unnamed file into a folder goes through its descriptor's link under /proc.
QByteArray ProcLinkOf(int descriptor)
{
    return "/proc/self/fd/" + QByteArray::number(descriptor);
}

// The replacement keeps the old file's owner and group where the process may give them
// (root may; a user may keep a group of their own), then its permissions, which a change
// of owner can clear. Where it may not, the new file is the process's own.
void KeepOwnerAndPermissions(int descriptor, const struct stat& old)
{
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        fchown(descriptor, uid_t(-1), old.st_gid);
    fchmod(descriptor, old.st_mode & 07777);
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
    const qsizetype slash = destination.target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : destination.target.left(slash + 1);
    target_ = destination.target.mid(slash + 1);
    // Every later step works in the folder as opened, also if it is renamed meanwhile.
    folder_ = open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        FailCreating(path_, errno);
    struct stat existing;
    const bool exists = fstatat(folder_, target_.constData(), &existing, 0) == 0;
    // A name that cannot name a file (too long, a loop of links) fails here, before writing.
    if (!exists && errno != ENOENT)
        FailCreating(path_, errno);
    // A file that may not be written is not replaced either.
    if (exists && faccessat(folder_, target_.constData(), W_OK, 0) != 0)
        FailCreating(path_, errno);
    createTemporary();
    if (exists)
        KeepOwnerAndPermissions(descriptor_, existing);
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
        unlinkat(folder_, temporary_.constData(), 0);
    removedOnSignal_.reset();
    if (folder_ >= 0)
        close(folder_);
}

void OutputFile::createTemporary()
{
    // The permissions follow the umask as for any new file.
    constexpr int flags = O_WRONLY | O_CLOEXEC;
    if (!namedTemporaryFiles) {
        descriptor_ = openat(folder_, ".", flags | O_TMPFILE, 0666);
        if (descriptor_ >= 0 && access(ProcLinkOf(descriptor_).constData(), F_OK) == 0)
            return;
        // Only a file system, or a kernel, without unnamed files takes the other way.
        const bool unsupported = descriptor_ >= 0 || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL;
        if (descriptor_ >= 0)
            close(descriptor_);
        descriptor_ = -1;
        if (!unsupported)
            FailCreating(path_, errno);
    }
    nameTemporary();
    if (descriptor_ < 0)
        FailCreating(path_, errno);
}

void OutputFile::nameTemporary()
{
    const bool unnamed = descriptor_ >= 0;
    const EndingSignalsHeld held;
    temporary_ = NewTemporaryName([this, unnamed](const QByteArray& name) {
        if (unnamed)
            return linkat(AT_FDCWD, ProcLinkOf(descriptor_).constData(), folder_, name.constData(), AT_SYMLINK_FOLLOW);
        descriptor_ = openat(folder_, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return descriptor_ >= 0 ? 0 : -1;
    });
    if (!temporary_.isEmpty())
        removedOnSignal_ = std::make_unique<RemovedOnSignal>(folder_, temporary_);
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
    if (target_.isEmpty())
        return;
    // Data that has not reached the disk may still fail; the old file goes only after it has.
    if (fsync(descriptor_) != 0)
        failWriting(errno);
    // An unnamed file is named only now, for the moment it takes to put it in place.
    if (temporary_.isEmpty()) {
        nameTemporary();
        if (temporary_.isEmpty())
            failWriting(errno);
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (close(descriptor) != 0)
        failWriting(errno);
    if (renameat(folder_, temporary_.constData(), folder_, target_.constData()) != 0)
        failWriting(errno);
    temporary_.clear();
    removedOnSignal_.reset();
    target_.clear();
}

void OutputFile::failWriting(int error) const
{
    throw EWriteError(WriteErrorText(path_, ReasonOf(error)));
}

std::string WriteErrorText(const QByteArray& name, const QString& reason)
{
    return Describe("Error writing file", name, reason);
}

void UseNamedTemporaryFiles(bool named)
{
    namedTemporaryFiles = named;
}

void WriteFileSafely(const QByteArray& path, const QByteArray& data)
{
    OutputFile file(path);
    file.Write(data.constData(), data.size());
    file.Commit();
}
