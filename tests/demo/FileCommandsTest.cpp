// "Save BMP" and "Draw Points": the dialogs, the saved file, failures, and the redraw of
// a point file after a resize.
#include "Form1Fixture.h"

#include "Cursor.h"
#include "FifoWriter.h"
#include "FolderEntries.h"
#include "OwnDevice.h"
#include "PeakMemory.h"
#include "SurflixAccess.h"

#include <QFile>
#include <QPushButton>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

template <typename T>
T Field(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

} // namespace

class FileCommands : public Form1Fixture {
protected:
    QTemporaryDir dir;
};

TEST_F(FileCommands, SaveWritesA24BitBitmapWhateverTheExtension)
{
    EnterFormula("sin(x)*sin(y)");
    const QString path = dir.filePath("picture.txt");
    dialogAnswers = {path};
    Click(form.Button4);

    ASSERT_EQ(shownDialogs, std::vector<QFileDialog*>{form.SaveDialog1});
    EXPECT_TRUE(messages.empty());
    const QByteArray bmp = ReadAll(path);
    ASSERT_GE(bmp.size(), 54);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(Field<quint32>(bmp, 2), quint32(bmp.size()));
    EXPECT_EQ(Field<qint32>(bmp, 18), form.Surflix1->width());
    EXPECT_EQ(Field<qint32>(bmp, 22), form.Surflix1->height());
    EXPECT_EQ(Field<quint16>(bmp, 28), 24);
    EXPECT_EQ(Field<quint32>(bmp, 30), 0u); // uncompressed
    const int rowBytes = (form.Surflix1->width() * 3 + 3) / 4 * 4;
    EXPECT_EQ(bmp.size(), 54 + rowBytes * form.Surflix1->height());
}

TEST_F(FileCommands, SavingWhenNothingHasBeenPlottedWritesTheBackground)
{
    // Not black, so that a file of zeros cannot pass for the background.
    SurflixAccess(*form.Surflix1).Fslx_cl_canvascolor = clTeal;
    form.Surflix1->slx_cleargraph();
    ASSERT_EQ(form.Surflix1->Flastdrawn, 0);
    const QString path = dir.filePath("empty.bmp");
    dialogAnswers = {path};
    Click(form.Button4);

    EXPECT_TRUE(messages.empty());
    const QImage saved(path, "BMP");
    ASSERT_EQ(saved.size(), form.Surflix1->size());
    int otherPixels = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            otherPixels += FromRgb(saved.pixel(x, y)) != clTeal;
    EXPECT_EQ(otherPixels, 0);
}

TEST_F(FileCommands, CancelledSaveWritesNothingButTheFormatIsConverted)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage before = Bitmap().Image().convertToFormat(QImage::Format_RGB32);
    dialogAnswers = {std::nullopt};
    Click(form.Button4);

    EXPECT_EQ(Bitmap().PixelFormat(), pf24bit);
    EXPECT_EQ(Bitmap().Image().convertToFormat(QImage::Format_RGB32), before);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{});
    EXPECT_TRUE(messages.empty());
}

// The dialog itself, accepted as it comes up: the initial name and the default extension.
TEST_F(FileCommands, SavingWithTheInitialNameWritesSurflixBmp)
{
    form.ExecuteDialog = ExecuteFileDialog;
    form.SaveDialog1->setDirectory(dir.path());
    QDialog* dialog = form.SaveDialog1;
    QTimer::singleShot(0, dialog, &QDialog::accept);
    // Should the dialog not accept, it must not hang the suite.
    QTimer::singleShot(10000, dialog, &QDialog::reject);
    Click(form.Button4);

    EXPECT_TRUE(QFile::exists(dir.filePath("surflix.bmp")));
    EXPECT_TRUE(messages.empty());
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool addressSpaceCanBeLimited = false; // the sanitizers reserve terabytes of it
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif

// While alive, the process may map only `room` bytes more than it has mapped now. Only the
// soft limit is lowered, so that it can be raised back.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(std::int64_t room)
    {
        getrlimit(RLIMIT_AS, &saved_);
        rlimit limit = saved_;
        limit.rlim_cur = rlim_t(ProcessStatusKiB("VmSize") * 1024 + room);
        applied_ = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool Applied() const { return applied_; }

private:
    rlimit saved_{};
    bool applied_ = false;
};

// A picture whose 24-bit copy the machine cannot allocate: "Save BMP" says so and writes
// nothing. The address space leaves room for the message but not for the copy.
TEST_F(FileCommands, SaveWithoutMemoryForThePictureShowsOutOfMemoryAndWritesNothing)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "the sanitizers need an unlimited address space";
    form.resize(4000, 3000);
    ASSERT_TRUE(WaitForRedraw());
    EnterFormula("sin(x)*sin(y)");
    const std::int64_t room = std::int64_t(16) << 20;
    ASSERT_GT(std::int64_t(Bitmap().Width()) * Bitmap().Height() * 3, 2 * room) << "a 24-bit copy too big for the room";
    dialogAnswers = {dir.filePath("big.bmp")};
    {
        const AddressSpaceLimit limit(room);
        ASSERT_TRUE(limit.Applied()) << std::strerror(errno);
        Click(form.Button4);
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Out of memory.");
    EXPECT_EQ(messages[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{});
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// A case of a table about a file: its name, and how it makes the file in the test's folder,
// giving the name to answer the dialog with.
struct FileCase {
    const char* name;
    QString (*make)(const QTemporaryDir& dir);
};

void PrintTo(const FileCase& value, std::ostream* out) { *out << value.name; }

class FailedSaveCommand : public FileCommands, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FailedSaveCommand, LeavesTheOldFileAndShowsTheError)
{
    const QString path = GetParam().make(dir);
    const bool existed = QFile::exists(path);
    const QByteArray old = ReadAll(path);
    dialogAnswers = {path};
    Click(form.Button4);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QFileInfo(path).fileName())) << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].caption, Application->Title());
    EXPECT_EQ(messages[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(QFile::exists(path), existed);
    EXPECT_EQ(ReadAll(path), old);
    // Nothing else is left behind beside the old file.
    EXPECT_EQ(FolderEntries(dir.path()), existed ? QStringList{QFileInfo(path).fileName()} : QStringList{});
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FailedSaveCommand,
    ::testing::Values(
        FileCase{"MissingDirectory",
                   [](const QTemporaryDir& dir) { return dir.filePath("missing/picture.bmp"); }},
        // A byte longer than the longest name a directory takes.
        FileCase{"NameTooLong",
                   [](const QTemporaryDir& dir) { return dir.filePath(QString(252, 'p') + ".bmp"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The longest name a directory takes is replaced like any other: the temporary file the
// new picture is written to first has a short name of its own.
TEST_F(FileCommands, SaveReplacesAFileOfTheLongestName)
{
    const QString path = dir.filePath(QString(251, 'p') + ".bmp");
    Write(path, "the old picture");
    dialogAnswers = {path};
    Click(form.Button4);
    EXPECT_TRUE(messages.empty()) << messages.front().text.toStdString();
    EXPECT_TRUE(ReadAll(path).startsWith("BM"));
    EXPECT_EQ(FolderEntries(dir.path()), QStringList{QFileInfo(path).fileName()});
}

// Devices are written where they are: replacing one with a regular file would break it.
TEST_F(FileCommands, SaveToADeviceWritesIntoItAndReportsItsErrors)
{
    const OwnDevice null = MakeOwnDevice(dir.path(), "null", 1, 3), full = MakeOwnDevice(dir.path(), "full", 1, 7);
    if (null.path.isEmpty() || full.path.isEmpty())
        GTEST_SKIP() << null.why << full.why;
    struct stat nullBefore {}, fullBefore {};
    ASSERT_EQ(stat(null.path.constData(), &nullBefore), 0);
    ASSERT_EQ(stat(full.path.constData(), &fullBefore), 0);
    dialogAnswers = {QFile::decodeName(null.path), QFile::decodeName(full.path)};
    Click(form.Button4);
    EXPECT_TRUE(messages.empty());
    Click(form.Button4);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
              QString("Error writing file \"%1\". %2.").arg(QFile::decodeName(full.path), std::strerror(ENOSPC)));

    for (const auto& [name, before] : {std::pair{null.path, nullBefore}, std::pair{full.path, fullBefore}}) {
        struct stat after {};
        ASSERT_EQ(stat(name.constData(), &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << name.constData();
        EXPECT_EQ(after.st_ino, before.st_ino) << name.constData();
    }
}

TEST_F(FileCommands, CancelledOpenDialogLeavesTheControlCleared)
{
    EnterFormula("sin(x)*sin(y)");
    dialogAnswers = {std::nullopt};
    Click(form.Button2);

    ASSERT_EQ(shownDialogs, std::vector<QFileDialog*>{form.OpenDialog1});
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 0);
    EXPECT_TRUE(messages.empty());
}

// Point files that cannot be opened: a missing one, and those that are not regular files.
// Opening a FIFO would wait for a writer with the window frozen, and a device may never end.
class UnopenablePointFiles : public FileCommands, public ::testing::WithParamInterface<FileCase> {};

// After a formula plot, so that a failed open that redrew or overwrote the last plot shows.
TEST_P(UnopenablePointFiles, DrawNothingAndSayNothing)
{
    EnterFormula("sin(x)*sin(y)");
    ASSERT_EQ(form.Surflix1->Flastdrawn, 1);
    ASSERT_GT(DrawnPixelCount(), 0);
    const QString name = GetParam().make(dir);
    // Should the window open a FIFO, it gets points to plot; without sizing it reads once.
    SurflixAccess(*form.Surflix1).Fslx_pointfun_autosize = false;
    std::optional<FifoWriter> writer;
    if (name.endsWith(".fifo"))
        writer.emplace(QFile::encodeName(name).toStdString(), "0 0 0\n4 1 2\n");
    dialogAnswers = {name};
    Click(form.Button2);
    if (writer) {
        EXPECT_TRUE(writer->Finish()) << "the window waited on the FIFO after reading it";
        EXPECT_FALSE(writer->Opened());
    }
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 0);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, "sin(x)*sin(y)");
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnopenablePointFiles,
    ::testing::Values(FileCase{"Missing", [](const QTemporaryDir& dir) { return dir.filePath("missing.txt"); }},
                      FileCase{"Fifo",
                               [](const QTemporaryDir& dir) {
                                   const QString fifo = dir.filePath("points.fifo");
                                   EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                                   return fifo;
                               }},
                      // Only read: it never ends.
                      FileCase{"Device", [](const QTemporaryDir&) { return QStringLiteral("/dev/zero"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A plotted file that has become a FIFO since is redrawn as a file that is gone.
TEST_F(FileCommands, PointFileThatBecameAFifoIsRedrawnAsGone)
{
    const QString path = DrawPointFile("0 0 0\n4 1 2\n-1 -2 -3\n");
    ASSERT_TRUE(HasPixelOf(clRed));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(unlink(name.constData()), 0);
    ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
    // Should the redraw open the FIFO, it gets the points again.
    FifoWriter writer(name.toStdString(), "0 0 0\n4 1 2\n-1 -2 -3\n");

    form.resize(form.width() + 60, form.height() + 40);
    const bool redrawn = WaitForRedraw();
    EXPECT_TRUE(writer.Finish()) << "the redraw waited on the FIFO after reading it";
    EXPECT_FALSE(writer.Opened());
    ASSERT_TRUE(redrawn);
    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, name.toStdString());
    EXPECT_TRUE(messages.empty());
}

TEST_F(FileCommands, PointFileIsRedrawnAfterAResizeWithTheRangesOfTheFirstPlot)
{
    const QString path = DrawPointFile("0 0 0\n4 1 2\n-1 -2 -3\n");
    ASSERT_EQ(form.Surflix1->Flastdrawn, 2);
    ASSERT_TRUE(HasPixelOf(clRed));
    const float xmax = SurflixAccess(*form.Surflix1).Fslx_drawxmax;
    const float ymax = SurflixAccess(*form.Surflix1).Fslx_drawymax;

    // New data far outside the first ranges: the redraw must not size itself to it.
    Write(path, "0 0 0\n40 50 60\n");
    form.resize(form.width() + 60, form.height() + 40);
    ASSERT_TRUE(WaitForRedraw());

    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(Bitmap().Height(), form.Surflix1->height());
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_drawxmax, xmax);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Fslx_drawymax, ymax);
    EXPECT_TRUE(SurflixAccess(*form.Surflix1).Fslx_pointfun_autosize);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, QFile::encodeName(path).toStdString());
    EXPECT_TRUE(HasPixelOf(clRed));
}
