// The renderer's output never damages what it writes to: full file systems, devices, FIFOs,
// standard output, and names that are not UTF-8.
#include "Presets.h"
#include "RenderRun.h"
#include "Surflix.h"
#include "FifoWriter.h"
#include "FolderEntries.h"
#include "OwnDevice.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the same bytes on each run, so a test can compare against them. The product is unsigned
// and wraps at 32 bits, and the cast keeps the low eight bits after the shift: i = 0 gives 0, i =
// 1 gives 324027, of which 187 is kept.
QByteArray Noise(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 2654435761u) >> 13);
    return bytes;
}

struct stat StatusOf(const QByteArray& path)
{
    // Zeroed first, so after a failed lstat, which is recorded as a failure, the caller gets a
    // status that matches no file type instead of random bytes.
    struct stat status {};
    EXPECT_EQ(lstat(path.constData(), &status), 0) << path.constData();
    return status;
}

class OutputSafety : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList Entries() const { return FolderEntries(dir.path()); }
    QTemporaryDir dir;
};

// A file system of 64 KiB, filled up but for an old picture.
class FullFileSystem : public OutputSafety, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        // Mounted over the test's folder itself, so the picture and whatever the renderer creates
        // beside it share the same 64 KiB. A skip in SetUp leaves out the test body, but TearDown
        // still runs.
        if (mount("tmpfs", dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno) << "); needs root";
        // Set only after the mount has succeeded; TearDown relies on it to leave an ordinary
        // folder alone.
        mounted = true;
        // The old picture has to be written before the filler, which leaves no room for it.
        WriteFile(Path(GetParam()), old);
        QFile filler(Path("filler"));
        // Unbuffered, so each write goes straight to the file system and its result tells at once
        // whether there was room.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Ends at the first short or failed write, where write returns fewer than 512 or -1. That
        // is the full state the test needs, so it is no error here.
        while (filler.write(QByteArray(512, 'f')) == 512) {
        }
    }

    // Runs before the members are destroyed, so the mount is gone when QTemporaryDir removes the
    // folder; a mount point cannot be removed.
    void TearDown() override
    {
        if (mounted)
            umount(dir.path().toLocal8Bit().constData());
    }

    const QByteArray old = Noise(4096);
    bool mounted = false;
};

TEST_P(FullFileSystem, KeepsTheOldPictureAndSaysWhy)
{
    const RenderResult r = Render({"-f", "sin(x)*sin(y)", "-o", Path(GetParam())});
    EXPECT_EQ(r.status, 5);
    EXPECT_TRUE(r.errors.contains(GetParam())) << r.errors.toStdString();
    // The expected reason comes from strerror, so the test does not spell out the system's
    // wording.
    EXPECT_TRUE(r.errors.contains(std::strerror(ENOSPC))) << r.errors.toStdString();
    // Compared byte for byte, as a picture that was truncated or partly overwritten would still
    // exist under its name.
    EXPECT_EQ(ReadFile(Path(GetParam())), old);
    EXPECT_EQ(Entries(), (QStringList{"filler", GetParam()}));
}

// Test names may not contain a dot, so substr(2) cuts "o." off: "o.png" gives the name "png".
INSTANTIATE_TEST_SUITE_P(Formats, FullFileSystem, ::testing::Values("o.png", "o.bmp"),
                         [](const auto& info) { return std::string(info.param).substr(2); });

// Devices are written where they are and stay devices.
TEST_F(OutputSafety, DevicesAreWrittenNotReplaced)
{
    // On Linux the numbers 1, 3 and 1, 7 are the null and the full device. These are private
    // nodes, so a renderer that replaced its output would not touch the system's own devices.
    const OwnDevice null = MakeOwnDevice(dir.path(), "null", 1, 3), full = MakeOwnDevice(dir.path(), "full", 1, 7);
    if (null.path.isEmpty() || full.path.isEmpty())
        GTEST_SKIP() << null.why << full.why;
    const struct stat nullBefore = StatusOf(null.path);
    const RenderResult toNull = Render({"-f", "x", "-o", QFile::decodeName(null.path)});
    EXPECT_EQ(toNull.status, 0) << toNull.errors.toStdString();
    EXPECT_TRUE(S_ISCHR(StatusOf(null.path).st_mode));
    // The type alone would not show a node that was removed and made anew; an unchanged inode
    // number does show that it is the same one.
    EXPECT_EQ(StatusOf(null.path).st_ino, nullBefore.st_ino);

    const struct stat fullBefore = StatusOf(full.path);
    const RenderResult toFull = Render({"-f", "x", "-o", QFile::decodeName(full.path)});
    EXPECT_EQ(toFull.status, 5);
    EXPECT_TRUE(toFull.errors.contains(std::strerror(ENOSPC))) << toFull.errors.toStdString();
    EXPECT_TRUE(S_ISCHR(StatusOf(full.path).st_mode));
    EXPECT_EQ(StatusOf(full.path).st_ino, fullBefore.st_ino);
}

// Everything that is in a FIFO opened without waiting, up to its end.
QByteArray Drain(int descriptor)
{
    QByteArray received;
    char buffer[4096];
    ssize_t size;
    // read gives 0 when the FIFO is empty and has no writer left, and -1 when it is empty but a
    // writer still holds it open. Both end the loop, so it does not wait.
    while ((size = read(descriptor, buffer, sizeof buffer)) > 0)
        received.append(buffer, size);
    return received;
}

TEST_F(OutputSafety, FifoGivesThePictureToItsReader)
{
    const QByteArray fifo = QFile::encodeName(Path("f.bmp"));
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    // The reader is there before the renderer starts; the picture fits in the pipe's buffer.
    const int reader = open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    // With O_NONBLOCK, opening for reading succeeds at once though there is no writer yet. Without
    // a reader, the renderer's own open for writing could block.
    ASSERT_GE(reader, 0);
    const RenderResult r = Render({"-f", "x", "--size", "40x30", "-o", Path("f.bmp")});
    // Read after the run is over: the bytes stay in the pipe because `reader` is still open.
    const QByteArray received = Drain(reader);
    close(reader);
    EXPECT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_EQ(received.left(2), "BM");
    // A BMP has 54 bytes of headers here. A row of 40 pixels at 3 bytes takes 120 bytes, already a
    // multiple of four, so it needs no padding; 30 rows make 3654 bytes in all.
    EXPECT_EQ(received.size(), 54 + 30 * 120);
    EXPECT_TRUE(S_ISFIFO(StatusOf(fifo).st_mode));
    EXPECT_EQ(Entries(), QStringList{"f.bmp"});
}

// Standard output sent to a file while the renderer runs; gives what reached it.
class CapturedStandardOutput {
public:
    explicit CapturedStandardOutput(const QString& file)
        : path_(QFile::encodeName(file))
    {
        // Text still in the stdio buffer has to go out first, or it would later be written to the
        // file and mix with the picture.
        std::fflush(stdout);
        // Keeps the real standard output reachable, since dup2 below closes descriptor 1 before
        // using it again.
        saved_ = dup(STDOUT_FILENO);
        const int descriptor = open(path_.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(descriptor, STDOUT_FILENO);
        // Descriptor 1 now refers to the same open file, so this extra one can go.
        close(descriptor);
    }
    // Covers the case where Take was not called; after Take there is nothing left to restore.
    ~CapturedStandardOutput() { restore(); }

    QByteArray Take()
    {
        // Restores first, so nothing printed later by the test can reach the file that is read
        // here.
        restore();
        return ReadFile(QFile::decodeName(path_));
    }

private:
    void restore()
    {
        if (saved_ < 0)
            return;
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        // Marks the output as restored, which makes a second call do nothing and keeps the
        // descriptor from being closed twice.
        saved_ = -1;
    }

    QByteArray path_;
    int saved_ = -1;
};

struct StandardOutputCase {
    const char* name;
    QStringList options;
    const char* format;
};

void PrintTo(const StandardOutputCase& value, std::ostream* out) { *out << value.name; }

class StandardOutput : public OutputSafety, public ::testing::WithParamInterface<StandardOutputCase> {};

TEST_P(StandardOutput, TakesThePictureInTheChosenFormat)
{
    const StandardOutputCase& c = GetParam();
    CapturedStandardOutput captured(Path("stdout"));
    const RenderResult r = Render(QStringList{"-f", "x*y", "--size", "64x48"} + c.options);
    // Taken before the first assertion, so failure messages go to the real standard output and not
    // into the captured file.
    const QByteArray picture = captured.Take();
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    EXPECT_EQ(PictureSize(picture, c.format), QSizeF(64, 48)) << c.format;
    // The capture file lies in the test's folder and is the one entry allowed; a picture or
    // temporary file created by name would show up here.
    EXPECT_EQ(Entries(), QStringList{"stdout"});
}

// On Linux /dev/stdout leads to descriptor 1 of the process, so these cases expect the same as
// "-". With no file ending to go by, the format is BMP unless --format names another.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandardOutput,
    ::testing::Values(StandardOutputCase{"DashIsBmp", {"-o", "-"}, "BMP"},
                      StandardOutputCase{"DashAsPng", {"-o", "-", "--format", "png"}, "PNG"},
                      StandardOutputCase{"DevStdout", {"-o", "/dev/stdout"}, "BMP"},
                      StandardOutputCase{"DevStdoutAsPng", {"-o", "/dev/stdout", "--format", "png"}, "PNG"},
                      StandardOutputCase{"DashAsSvg", {"-o", "-", "--format", "svg"}, "SVG"},
                      StandardOutputCase{"DashAsPdf", {"-o", "-", "--format", "pdf"}, "PDF"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names reach the file system as the bytes given, whatever the locale makes of them.
TEST_F(OutputSafety, NamesThatAreNotUtf8AreKeptByteForByte)
{
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // The byte 0xff does not occur in valid UTF-8. The dot after it also ends the hexadecimal
    // escape, which would otherwise take in further hex digits.
    const QByteArray picture = folder + "a\xff.png", points = folder + "pts_\xff.txt";
    // fopen takes the name as bytes; going through QString could already change it before the
    // renderer sees it.
    FILE* file = std::fopen(points.constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("0 0 0\n1 1 1\n", file);
    std::fclose(file);

    const RenderResult written = RenderBytes({"-f", "x", "--size", "20x10", "-o", picture});
    const RenderResult read = RenderBytes({"-p", points, "--size", "20x10", "-o", folder + "p.png"});
    EXPECT_EQ(written.status, 0) << written.errors.toStdString();
    EXPECT_EQ(read.status, 0) << read.errors.toStdString();
    struct stat status {};
    // Looks the name up by its exact bytes, so a picture saved under a converted name is not
    // found.
    EXPECT_EQ(lstat(picture.constData(), &status), 0) << "the picture's name was changed on its way";
    EXPECT_TRUE(QFile::exists(Path("p.png")));
    // Qt cannot name these files to remove them with the folder.
    unlink(picture.constData());
    unlink(points.constData());
}

// The renderer reads a point file once when automatic sizing is off, so a FIFO will do.
TEST_F(OutputSafety, PointFifoIsReadWithAutomaticSizingOff)
{
    const QByteArray points = "0 0 0\n1 1 1\n2 -1 3\n-2 0.5 1\n";
    WriteFile(Path("pts.txt"), points);
    ASSERT_EQ(mkfifo(QFile::encodeName(Path("pts.fifo")).constData(), 0600), 0);
    // Needs the FIFO to exist already, and has to be in place before the renderer starts reading,
    // since a FIFO holds no data of its own.
    FifoWriter writer(QFile::encodeName(Path("pts.fifo")).toStdString(), points.toStdString());
    const QStringList options{"--set", "slx_pointfun_autosize=false", "--size", "120x90"};
    const RenderResult fromFifo = Render(QStringList{"-p", Path("pts.fifo"), "-o", Path("fifo.png")} + options);
    EXPECT_TRUE(writer.Finish()) << "the renderer opened the FIFO again after reading it";
    // The same points and options from a regular file give the reference picture, so the FIFO run
    // is checked for its content too.
    const RenderResult fromFile = Render(QStringList{"-p", Path("pts.txt"), "-o", Path("file.png")} + options);
    ASSERT_EQ(fromFifo.status, 0) << fromFifo.errors.toStdString();
    ASSERT_EQ(fromFile.status, 0) << fromFile.errors.toStdString();
    // Compares the decoded pixels, not the bytes of the two PNG files.
    EXPECT_EQ(QImage(Path("fifo.png")), QImage(Path("file.png")));
}

} // namespace
