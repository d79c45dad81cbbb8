// What surflix-render does where its output cannot go as asked: every failure is said and
// ends with its status, and no file is damaged or left behind.
#include "FolderEntries.h"
#include "RendererProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the text "<unreadable>" and not an empty array, so a missing
// file fails a comparison with the expected content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The assertions return from this helper alone; the caller goes on after a failed write. The file
// is closed when `file` goes out of scope, so the content is in place before the renderer starts.
void WriteAll(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(content), content.size());
}

bool IsSymbolicLink(const QString& path)
{
    struct stat status {};
    // lstat looks at the link itself. stat would follow it, and in a loop of links it would fail
    // instead of telling what the name is.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A name of `length` bytes in all, the ending included.
QString NameOfLength(int length, const QString& ending)
{
    // `length` must be at least the size of the ending. NameOfLength(249, ".bmp") gives 245 times
    // "n" and the four characters of ".bmp"; all are ASCII, so characters and bytes count the
    // same.
    return QString(length - ending.size(), 'n') + ending;
}

// Written by the preparing functions and compared byte for byte by the checks, so both sides must
// use this one constant.
const QByteArray points = "0 0 0\n1 2 3\n-1 -2 -3\n";

// Declared ahead because the functions held in OutputFault take the fixture, while the fixture
// takes OutputFault as its parameter.
class OutputFaults;

// One row of the case table. The test runs `prepare`, then the renderer with `arguments`, compares
// `status` and `says`, and last calls `check` on the folder.
struct OutputFault {
    const char* name;
    // DIR in an argument stands for the test's folder.
    QStringList arguments;
    // Prepares the folder and the start of the run; may skip the case.
    std::function<void(OutputFaults&, RendererStart&)> prepare;
    int status;
    const char* says; // part of the error output; empty for a run that must say nothing
    // What must hold of the folder afterwards.
    std::function<void(OutputFaults&)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const OutputFault& fault, std::ostream* out) { *out << fault.name; }

// GoogleTest makes a new fixture for each case, so the cases share no folder. The members are
// public because the preparing and checking lambdas stand outside the class.
class OutputFaults : public ::testing::TestWithParam<OutputFault> {
public:
    QString Path(const QString& name) const { return dir.filePath(name); }
    QStringList Entries() const { return FolderEntries(dir.path()); }

    QTemporaryDir dir;
};

TEST_P(OutputFaults, AreReportedWithTheirStatusAndDamageNothing)
{
    const OutputFault& fault = GetParam();
    RendererStart start;
    // Must come before the run, since it fills both the folder and `start`, which RunRenderer is
    // given below.
    fault.prepare(*this, start);
    // GTEST_SKIP inside `prepare` returns from that lambda alone. Without this test the renderer
    // would still run, in a folder that was not prepared.
    if (IsSkipped())
        return;
    QStringList arguments;
    // The table is const, so the replacement is made in a copy: "DIR/f.txt" becomes the folder's
    // path followed by "/f.txt". It replaces DIR wherever it stands in an argument, so no other
    // part of an argument may contain it.
    for (const QString& argument : fault.arguments)
        arguments << QString(argument).replace("DIR", dir.path());
    const ProgramRun run = RunRenderer(arguments, start);
    EXPECT_EQ(run.exitCode, fault.status) << run.errors.toStdString();
    // An empty `says` is a demand of its own: a run that succeeds but prints a warning fails here.
    if (*fault.says)
        EXPECT_TRUE(run.errors.contains(fault.says)) << run.errors.toStdString();
    else
        EXPECT_EQ(run.errors, "");
    // Reached even when the expectations above have failed, so a wrong status and a damaged folder
    // are reported together.
    fault.check(*this);
}

const auto nothing = [](OutputFaults&, RendererStart&) {};

// Standard output on a full device, as on a full file system: the picks are lost.
const auto fullDeviceAsStandardOutput = [](OutputFaults& test, RendererStart& start) {
    // On Linux the character device 1, 7 is the one known as /dev/full: each write to it fails
    // with ENOSPC. The node is made in the test's own folder, and making it takes privileges,
    // hence the skip.
    if (mknod(QFile::encodeName(test.Path("full")).constData(), S_IFCHR | 0600, makedev(1, 7)) != 0)
        GTEST_SKIP() << "cannot make a device node here (" << std::strerror(errno) << "); needs root";
    start.standardOutputFile = test.Path("full");
};

const auto keepsOnlyTheDevice = [](OutputFaults& test) {
    // Comparing the whole list also catches a temporary file left beside the picture, not just the
    // picture p.bmp itself.
    EXPECT_EQ(test.Entries(), QStringList{"full"}) << "the picture is not written when the picks are lost";
};

const auto pointFile = [](OutputFaults& test, RendererStart&) { WriteAll(test.Path("f.txt"), points); };

const auto pointFileUntouched = [](OutputFaults& test) {
    // The content is compared as well as the list of names, because a point file overwritten by a
    // picture would still have its name.
    EXPECT_EQ(ReadAll(test.Path("f.txt")), points);
    EXPECT_EQ(test.Entries(), QStringList{"f.txt"});
};

const auto linkLoop = [](OutputFaults& test, RendererStart&) {
    // A link may be made before its target exists, so "a" can point to "b" first. The targets are
    // relative and are looked up in the folder that holds the links.
    ASSERT_EQ(symlink("b", QFile::encodeName(test.Path("a")).constData()), 0);
    ASSERT_EQ(symlink("a", QFile::encodeName(test.Path("b")).constData()), 0);
};

const auto oldPictureUnder = [](const QString& name) {
    // The name is captured by value: the returned function runs long after the argument, often a
    // temporary, is gone.
    return [name](OutputFaults& test, RendererStart&) { WriteAll(test.Path(name), "old picture"); };
};

const auto replacedAlone = [](const QString& name) {
    return [name](OutputFaults& test) {
        // A BMP file begins with the bytes "BM" and the old content with "old", so this tells a
        // new picture from one left as it was.
        EXPECT_TRUE(ReadAll(test.Path(name)).startsWith("BM"));
        EXPECT_EQ(test.Entries(), QStringList{name});
    };
};

// Another user's file, replaced by root.
constexpr uid_t otherUser = 4321;
// Differs from the user's number so that a mix-up of owner and group shows in the check.
constexpr gid_t otherGroup = 4322;

const auto otherUsersPicture = [](OutputFaults& test, RendererStart&) {
    // Tested before anything is written, as chown to another user would fail for an ordinary user.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    const QByteArray path = QFile::encodeName(test.Path("theirs.bmp"));
    WriteAll(test.Path("theirs.bmp"), "old picture");
    ASSERT_EQ(chown(path.constData(), otherUser, otherGroup), 0);
    // Mode 0600 is narrower than what a newly created file usually gets, such as 0644 under a
    // umask of 022, so a replacement that forgets the mode is noticed.
    ASSERT_EQ(chmod(path.constData(), 0600), 0);
};

const auto stillTheirs = [](OutputFaults& test) {
    struct stat status {};
    ASSERT_EQ(stat(QFile::encodeName(test.Path("theirs.bmp")).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, otherUser);
    EXPECT_EQ(status.st_gid, otherGroup);
    // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
    // bits, so an added special bit would fail too.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_TRUE(ReadAll(test.Path("theirs.bmp")).startsWith("BM"));
};

// The two picks make the renderer write to standard output besides the picture; each case adds its
// own -o.
const QStringList picks = {"-f", "sin(x)*sin(y)", "--size", "60x40", "--pick", "30,20", "--pick", "0,0"};

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputFaults,
    ::testing::Values(
        OutputFault{"PicksOnAFullDevice", picks + QStringList{"-o", "DIR/p.bmp"}, fullDeviceAsStandardOutput, 5,
                    "Error writing file \"standard output\". No space left on device", keepsOnlyTheDevice},
        OutputFault{"PicksWithStandardOutputClosed", picks + QStringList{"-o", "DIR/p.bmp"},
                    [](OutputFaults&, RendererStart& start) { start.standardOutputClosed = true; }, 5,
                    "Error writing file \"standard output\"",
                    [](OutputFaults& test) { EXPECT_EQ(test.Entries(), QStringList{}); }},
        OutputFault{"OutputIsThePointFile", {"-p", "DIR/f.txt", "-o", "DIR/f.txt"}, pointFile, 2, "point file",
                    pointFileUntouched},
        // A hard link, reached through a roundabout path: the same file by device and inode.
        OutputFault{"OutputIsThePointFileByAnotherName", {"-p", "DIR/f.txt", "-o", "DIR/./h"},
                    [](OutputFaults& test, RendererStart&) {
                        WriteAll(test.Path("f.txt"), points);
                        // The second name has the same device and inode as the first, while
                        // "DIR/./h" differs from "DIR/f.txt" in its text and still does once the
                        // path is tidied.
                        ASSERT_EQ(link(QFile::encodeName(test.Path("f.txt")).constData(),
                                       QFile::encodeName(test.Path("h")).constData()),
                                  0);
                    },
                    2, "point file",
                    [](OutputFaults& test) {
                        EXPECT_EQ(ReadAll(test.Path("f.txt")), points);
                        // The extra parentheses keep the comma inside the braces from splitting
                        // the macro's arguments; lists of one name do not need them.
                        EXPECT_EQ(test.Entries(), (QStringList{"f.txt", "h"}));
                    }},
        OutputFault{"LoopOfSymbolicLinks", {"-f", "x", "--size", "60x40", "-o", "DIR/a"}, linkLoop, 5,
                    "Too many levels of symbolic links",
                    [](OutputFaults& test) {
                        // Both names must still be links: writing a new file and renaming it over
                        // "a" would leave a regular file there and break the loop.
                        EXPECT_TRUE(IsSymbolicLink(test.Path("a")));
                        EXPECT_TRUE(IsSymbolicLink(test.Path("b")));
                        EXPECT_EQ(test.Entries(), (QStringList{"a", "b"}));
                    }},
        OutputFault{"NameSevenBytesShortOfTheLongest",
                    {"-f", "x", "--size", "60x40", "-o", "DIR/" + NameOfLength(249, ".bmp")},
                    oldPictureUnder(NameOfLength(249, ".bmp")), 0, "", replacedAlone(NameOfLength(249, ".bmp"))},
        OutputFault{"NameTooLong", {"-f", "x", "--size", "60x40", "-o", "DIR/" + NameOfLength(256, ".bmp")}, nothing,
                    5, "Cannot create file", [](OutputFaults& test) { EXPECT_EQ(test.Entries(), QStringList{}); }},
        OutputFault{"AnotherUsersFileReplacedByRoot", {"-f", "x", "--size", "60x40", "-o", "DIR/theirs.bmp"},
                    otherUsersPicture, 0, "", stillTheirs}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
