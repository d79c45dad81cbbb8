// The plot's menu entry "Open data file…" in the window: its dialog, the plot in the file's own
// units, the failures in an error box, the note of skipped rows in a box that does not stop the
// window, and the redraw after a resize.
#include "Form1Fixture.h"

#include "FifoWriter.h"
#include "SurflixAccess.h"

#include <QMenu>
#include <QMessageBox>

#include <sys/stat.h>

namespace {
// Two scans of three points, and a row among them that cannot be read.
const QByteArray scans = "# two scans\n"
                         "0 0 94\n1 0 120\n2 0 150\n"
                         "\n"
                         "0 1 101\nnot a row\n1 1 195\n2 1 160\n";
} // namespace

class DataFileCommand : public Form1Fixture {
protected:
    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(content);
        return path;
    }

    // Takes "Open data file…" from the plot's menu, the dialog answered with `answer`.
    void Open(const std::optional<QString>& answer)
    {
        dialogAnswers = {answer};
        emit form.Surflix1->customContextMenuRequested(QPoint(200, 150));
        QMenu* menu = form.PlotMenu1->Menu();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8("Open data file…"))
                entry = action;
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        menu->hide();
    }

    QImage Picture() { return Bitmap().Image().convertToFormat(QImage::Format_RGB32); }

    // The picture the control draws of the file itself on a clear picture, at its present size.
    QImage Direct(const QString& path)
    {
        form.Surflix1->slx_cleargraph();
        EXPECT_EQ(form.Surflix1->slx_drawfromdatafile(path), 0);
        return Picture();
    }

    QTemporaryDir dir;
};

TEST_F(DataFileCommand, TheDialogOffersDataFilesAndEveryFile)
{
    QFileDialog& dialog = *form.Explorer->DataFileDialog;
    EXPECT_EQ(dialog.nameFilters(),
              QStringList({QStringLiteral("Data files (*.dat *.txt *.csv *.tsv)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
}

TEST_F(DataFileCommand, PlotsTheFileAndNotesItsSkippedRowWithoutStoppingTheWindow)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage formula = Picture();
    const QString path = Write("scans.dat", scans);
    Open(path);

    ASSERT_EQ(shownDialogs, std::vector<QFileDialog*>{form.Explorer->DataFileDialog});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnDataFile);
    EXPECT_FLOAT_EQ(SurflixAccess(*form.Surflix1).Fslx_drawymax, 195);
    const QImage opened = Picture();
    EXPECT_NE(opened, formula);
    // The note: in a box of its own, which leaves the window taking its input.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form.NoteBox1->isVisible(); }, 5000));
    EXPECT_FALSE(form.NoteBox1->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QString note = form.NoteBox1->text();
    EXPECT_TRUE(note.contains("scans.dat")) << note.toStdString();
    EXPECT_TRUE(note.contains("skipped 1 row")) << note.toStdString();
    EXPECT_TRUE(note.contains("line 7")) << note.toStdString();
    EXPECT_EQ(form.NoteBox1->windowTitle(), Application->Title());
    // What the control draws of the file when asked for it itself.
    EXPECT_EQ(Direct(path), opened);
    form.NoteBox1->hide();
}

TEST_F(DataFileCommand, AFileWithoutSkippedRowsShowsNoNote)
{
    Open(Write("clean.dat", "0 0 1\n1 0 2\n0 1 3\n1 1 4\n"));
    EXPECT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnDataFile);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(form.NoteBox1->isVisible());
}

TEST_F(DataFileCommand, CancellingLeavesThePlotAsItWas)
{
    EnterFormula("sin(x)*sin(y)");
    const QImage formula = Picture();
    Open(std::nullopt);
    EXPECT_EQ(shownDialogs.size(), 1u);
    EXPECT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnFormula);
    EXPECT_EQ(Picture(), formula);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DataFileCommand, AResizeDrawsTheFileAgainAtTheNewSize)
{
    const QString path = Write("scans.dat", scans);
    Open(path);
    form.NoteBox1->hide();
    ASSERT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnDataFile);
    const QImage before = Picture();
    form.resize(form.width() + 60, form.height() + 40);
    ASSERT_TRUE(WaitForRedraw());
    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnDataFile);
    const QImage redrawn = Picture();
    EXPECT_NE(redrawn.size(), before.size());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Direct(path), redrawn);
}

struct FailedFile {
    const char* name;
    QString (*make)(const QTemporaryDir& dir);
    const char* says;
};

void PrintTo(const FailedFile& value, std::ostream* out) { *out << value.name; }

class DataFileFailure : public DataFileCommand, public ::testing::WithParamInterface<FailedFile> {};

// After a formula plot: a failure tells why in an error box, and the formula's plot stays.
TEST_P(DataFileFailure, ShowsItsMessageInAnErrorBox)
{
    EnterFormula("sin(x)*sin(y)");
    const QString path = GetParam().make(dir);
    std::optional<FifoWriter> writer;
    if (path.endsWith(".fifo"))
        writer.emplace(QFile::encodeName(path).toStdString(), "0 0 0\n1 1 1\n");
    Open(path);
    if (writer) {
        EXPECT_TRUE(writer->Finish()) << "the window waited on the FIFO";
        EXPECT_FALSE(writer->Opened());
    }
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QFileInfo(path).fileName())) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(GetParam().says)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.endsWith('.'));
    EXPECT_EQ(messages[0].caption, Application->Title());
    EXPECT_EQ(messages[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnFormula);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataFileFailure,
    ::testing::Values(FailedFile{"Missing", [](const QTemporaryDir& dir) { return dir.filePath("missing.dat"); },
                                 "cannot be opened"},
                      FailedFile{"NoNumbers",
                                 [](const QTemporaryDir& dir) {
                                     const QString path = dir.filePath("words.txt");
                                     QFile file(path);
                                     EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                                     file.write("# only words\nx y z\n");
                                     return path;
                                 },
                                 "holds no rows"},
                      FailedFile{"Fifo",
                                 [](const QTemporaryDir& dir) {
                                     const QString fifo = dir.filePath("points.fifo");
                                     EXPECT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                                     return fifo;
                                 },
                                 "cannot be opened"}),
    [](const auto& info) { return std::string(info.param.name); });
