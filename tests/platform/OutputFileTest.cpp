// OutputFile: complete replacement of regular files, failed writes that damage nothing, and
// special files written where they are instead of being replaced.
#include "Exceptions.h"
#include "OutputFile.h"
#include "FolderEntries.h"
#include "OwnDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QByteArray& path)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QByteArray& path, const QByteArray& content)
{
    QFile file(QFile::decodeName(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// Bytes that differ from place to place, so a cut or a shifted piece shows.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

struct stat StatusOf(const char* path)
{
    struct stat status {};
    EXPECT_EQ(stat(path, &status), 0) << path;
    return status;
}

class OutputFileTest : public testing::Test {
protected:
    QByteArray Path(const char* name) const { return QFile::encodeName(dir.filePath(name)); }
    QStringList Entries() const { return FolderEntries(dir.path()); }

    QTemporaryDir dir;
};

TEST_F(OutputFileTest, ReplacesRegularFilesOnlyWithCompleteOnes)
{
    const QByteArray data = Pattern(100000);
    WriteFileSafely(Path("new.bin"), data);
    EXPECT_EQ(ReadAll(Path("new.bin")), data);

    WriteAll(Path("old.bin"), QByteArray(300000, 'o'));
    ASSERT_EQ(chmod(Path("old.bin").constData(), 0640), 0);
    WriteFileSafely(Path("old.bin"), data);
    EXPECT_EQ(ReadAll(Path("old.bin")), data);
    EXPECT_EQ(StatusOf(Path("old.bin").constData()).st_mode & 07777, 0640u) << "the permissions are kept";

    // A link stays a link: the file it names gets the new content.
    ASSERT_EQ(symlink("old.bin", Path("link.bin").constData()), 0);
    WriteFileSafely(Path("link.bin"), "through the link");
    EXPECT_EQ(ReadAll(Path("old.bin")), "through the link");
    struct stat link {};
    ASSERT_EQ(lstat(Path("link.bin").constData(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(Entries(), (QStringList{"link.bin", "new.bin", "old.bin"}));
}

// How the device behaves: it takes `accepted` bytes, `piece` at a time, then fails.
struct WriteFailure {
    const char* name;
    qint64 accepted;
    qint64 piece;
    int error; // 0: the write takes nothing without an error
};

void PrintTo(const WriteFailure& failure, std::ostream* out) { *out << failure.name; }

class FailedWrites : public OutputFileTest, public testing::WithParamInterface<WriteFailure> {};

TEST_P(FailedWrites, KeepTheOldFileAndLeaveNoTemporary)
{
    const WriteFailure failure = GetParam();
    WriteAll(Path("keep.bmp"), "old picture");
    qint64 taken = 0;
    const WriteFunction device = [&](int descriptor, const void* data, size_t size) -> ssize_t {
        if (taken >= failure.accepted) {
            errno = failure.error;
            return failure.error ? -1 : 0;
        }
        const qint64 now = std::min({qint64(size), failure.piece, failure.accepted - taken});
        taken += now;
        return ::write(descriptor, data, size_t(now));
    };
    try {
        OutputFile file(Path("keep.bmp"), device);
        const QByteArray data = Pattern(50000);
        file.Write(data.constData(), data.size());
        file.Commit();
        ADD_FAILURE() << "a failed write was taken for success";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("keep.bmp"), std::string::npos) << e.what();
        const char* reason = std::strerror(failure.error ? failure.error : EIO);
        EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(Path("keep.bmp")), "old picture");
    EXPECT_EQ(Entries(), QStringList{"keep.bmp"});
}

INSTANTIATE_TEST_SUITE_P(
    Schedules, FailedWrites,
    testing::Values(WriteFailure{"FullAtOnce", 0, 50000, ENOSPC}, WriteFailure{"FullHalfWay", 25000, 50000, ENOSPC},
                    WriteFailure{"FullAtTheLastByte", 49999, 50000, ENOSPC},
                    WriteFailure{"ShortPiecesThenFull", 30000, 4096, ENOSPC},
                    WriteFailure{"InputOutputError", 10000, 3000, EIO}, WriteFailure{"TooLarge", 20000, 20000, EFBIG},
                    WriteFailure{"TakesNothing", 12345, 1000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OutputFileTest, InterruptedWritesAreRetried)
{
    bool interrupted = false;
    const WriteFunction device = [&](int descriptor, const void* data, size_t size) -> ssize_t {
        interrupted = !interrupted;
        if (interrupted) {
            errno = EINTR;
            return -1;
        }
        return ::write(descriptor, data, std::min<size_t>(size, 777));
    };
    const QByteArray data = Pattern(10000);
    OutputFile file(Path("p.bin"), device);
    file.Write(data.constData(), data.size());
    file.Commit();
    EXPECT_EQ(ReadAll(Path("p.bin")), data);
}

// Devices are written where they are: replacing one with a regular file would break it.
TEST_F(OutputFileTest, DevicesStayDevices)
{
    const OwnDevice null = MakeOwnDevice(dir.path(), "null", 1, 3), full = MakeOwnDevice(dir.path(), "full", 1, 7);
    if (null.path.isEmpty() || full.path.isEmpty())
        GTEST_SKIP() << null.why << full.why;
    const struct stat nullBefore = StatusOf(null.path.constData());
    WriteFileSafely(null.path, Pattern(5000));
    const struct stat after = StatusOf(null.path.constData());
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, nullBefore.st_ino);
    EXPECT_EQ(after.st_rdev, nullBefore.st_rdev);

    const struct stat fullBefore = StatusOf(full.path.constData());
    try {
        WriteFileSafely(full.path, Pattern(5000));
        ADD_FAILURE() << "writing to " << full.path.constData() << " succeeded";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOSPC)), std::string::npos) << e.what();
    }
    EXPECT_TRUE(S_ISCHR(StatusOf(full.path.constData()).st_mode));
    EXPECT_EQ(StatusOf(full.path.constData()).st_ino, fullBefore.st_ino);
}

TEST_F(OutputFileTest, FifoPassesTheDataToItsReader)
{
    ASSERT_EQ(mkfifo(Path("pipe").constData(), 0600), 0);
    // The reader is there before the writer; the data fits in the pipe's buffer.
    const int reader = open(Path("pipe").constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QByteArray data = Pattern(60000);
    WriteFileSafely(Path("pipe"), data);
    QByteArray received;
    char buffer[4096];
    for (ssize_t size; (size = read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, size);
    close(reader);
    EXPECT_EQ(received, data);
    struct stat status {};
    ASSERT_EQ(lstat(Path("pipe").constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(), QStringList{"pipe"});
}

// Standard output sent to a file by the shell: /dev/stdout leads there through /proc, and
// the file is written as the shell opened it, not replaced behind its back.
TEST_F(OutputFileTest, DevStdoutWritesIntoTheFileTheShellOpened)
{
    WriteAll(Path("log"), "earlier lines\n");
    const int redirected = open(Path("log").constData(), O_WRONLY | O_APPEND);
    ASSERT_GE(redirected, 0);
    std::fflush(stdout);
    const int savedStdout = dup(STDOUT_FILENO);
    ASSERT_GE(savedStdout, 0);
    dup2(redirected, STDOUT_FILENO);
    const ino_t inode = StatusOf(Path("log").constData()).st_ino;
    std::string failure;
    try {
        WriteFileSafely("/dev/stdout", "the picture");
        OutputFile descriptor(STDOUT_FILENO, "standard output");
        descriptor.Write(" and more", 9);
        descriptor.Commit();
    } catch (const Exception& e) {
        failure = e.what();
    }
    dup2(savedStdout, STDOUT_FILENO);
    close(savedStdout);
    close(redirected);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadAll(Path("log")), "earlier lines\nthe picture and more");
    EXPECT_EQ(StatusOf(Path("log").constData()).st_ino, inode);
    EXPECT_EQ(Entries(), QStringList{"log"});
}

TEST_F(OutputFileTest, NamesThatNameNoFileCannotBeCreated)
{
    ASSERT_EQ(mkdir(Path("folder").constData(), 0700), 0);
    for (const QByteArray& name : {QByteArray(), Path("folder"), Path("missing/p.bmp")}) {
        EXPECT_THROW(WriteFileSafely(name, "data"), EFCreateError) << name.constData();
    }
    EXPECT_EQ(Entries(), QStringList{"folder"});
    EXPECT_EQ(FolderEntries(dir.filePath("folder")), QStringList{});
}

TEST_F(OutputFileTest, NamesAreTheBytesGiven)
{
    const QByteArray name = Path("a") + "\xff.bin";
    WriteFileSafely(name, "bytes");
    struct stat status {};
    EXPECT_EQ(stat(name.constData(), &status), 0) << "the name was changed on its way";
    EXPECT_EQ(status.st_size, 5);
    unlink(name.constData()); // Qt cannot name it to remove it with the folder
}

// A loop of links names no file: it is refused, and both links stay as they were.
TEST_F(OutputFileTest, LoopOfLinksIsRefused)
{
    ASSERT_EQ(symlink("b", Path("a").constData()), 0);
    ASSERT_EQ(symlink("a", Path("b").constData()), 0);
    try {
        WriteFileSafely(Path("a"), "data");
        ADD_FAILURE() << "a loop of links was written";
    } catch (const EFCreateError& e) {
        EXPECT_NE(std::string(e.what()).find(std::strerror(ELOOP)), std::string::npos) << e.what();
    }
    for (const char* name : {"a", "b"}) {
        struct stat link {};
        ASSERT_EQ(lstat(Path(name).constData(), &link), 0);
        EXPECT_TRUE(S_ISLNK(link.st_mode)) << name;
    }
    EXPECT_EQ(Entries(), (QStringList{"a", "b"}));
}

// Both ways of writing the temporary file: unnamed where the file system allows, which the
// test folder's does, and named, as elsewhere.
class TemporaryWays : public OutputFileTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override { UseNamedTemporaryFiles(GetParam()); }
    void TearDown() override { UseNamedTemporaryFiles(false); }
    bool Named() const { return GetParam(); }
};

// The temporary file's name does not grow with the file's: every legal name is written.
TEST_P(TemporaryWays, NamesUpToTheLongestAreWrittenAndReplaced)
{
    for (int length = 248; length <= 255; ++length) {
        const QByteArray name = Path(QByteArray(length, 'n').constData());
        WriteFileSafely(name, "first");
        WriteFileSafely(name, "second");
        EXPECT_EQ(ReadAll(name), "second") << length;
        EXPECT_EQ(Entries().size(), 1) << length;
        unlink(name.constData());
    }
}

// A folder renamed while the file is written still gets the whole file, under the name in
// the folder as it was opened, and no temporary file stays in it.
TEST_P(TemporaryWays, FolderRenamedDuringTheWriteGetsTheWholeFile)
{
    ASSERT_EQ(mkdir(Path("sub").constData(), 0700), 0);
    WriteAll(Path("sub/keep.bmp"), "old picture");
    bool renamed = false;
    const WriteFunction renaming = [&](int descriptor, const void* data, size_t size) -> ssize_t {
        if (!renamed)
            renamed = rename(Path("sub").constData(), Path("moved").constData()) == 0;
        return ::write(descriptor, data, std::min<size_t>(size, 1000));
    };
    const QByteArray data = Pattern(20000);
    OutputFile file(Path("sub/keep.bmp"), renaming);
    file.Write(data.constData(), data.size());
    file.Commit();
    ASSERT_TRUE(renamed);
    EXPECT_EQ(ReadAll(Path("moved/keep.bmp")), data);
    EXPECT_EQ(Entries(), QStringList{"moved"});
    EXPECT_EQ(FolderEntries(dir.filePath("moved")), QStringList{"keep.bmp"});
}

// SIGINT, SIGTERM or SIGHUP halfway through the write ends the process as it would, leaving
// the old file whole and no temporary file.
TEST_P(TemporaryWays, EndingSignalsLeaveOnlyTheOldFile)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        WriteAll(Path("keep.bmp"), "old picture");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(60); // a child that hangs ends, and the test fails
            const QByteArray data = Pattern(200000);
            const int expectedEntries = Named() ? 2 : 1;
            const WriteFunction interrupted = [&](int descriptor, const void* bytes, size_t size) -> ssize_t {
                const ssize_t written = ::write(descriptor, bytes, std::min<size_t>(size, 50000));
                // The test holds only where the temporary file is the kind it means to test.
                if (Entries().size() != expectedEntries)
                    _exit(3);
                raise(signal);
                return written;
            };
            OutputFile file(Path("keep.bmp"), interrupted);
            file.Write(data.constData(), data.size());
            file.Commit();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(signal) << ": exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal) << strsignal(signal);
        EXPECT_EQ(ReadAll(Path("keep.bmp")), "old picture") << strsignal(signal);
        EXPECT_EQ(Entries(), QStringList{"keep.bmp"}) << strsignal(signal);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TemporaryWays, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Unnamed"; });

} // namespace
