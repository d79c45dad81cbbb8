// The demonstration window under a long run of commands: every ready formula, a point file,
// a save and a resize, round after round. Nothing may be reported and the memory the process
// holds must not grow beyond noise; the sanitizer build adds its leak check at exit.
#include "Form1Fixture.h"
#include "MemoryInUse.h"
#include "SurflixAccess.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
constexpr int warmUpRounds = 2;
constexpr int measuredRounds = 30; // 270 formula plots, 30 point plots, saves and resizes

void Write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}
} // namespace

class Soak : public Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        // The redraw after a resize comes at once instead of half a second later.
        form.Timer1->setInterval(1);
        Write(points, "0 0 0\n1 2 3\n-2 1 -1\n3 -1 2\n2.5 0.5 -3\n");
    }

    void Round(int round)
    {
        for (int formula = 0; formula < form.ComboBox1->count(); ++formula) {
            form.ComboBox1->setCurrentIndex(formula);
            Click(form.Button1);
            ASSERT_EQ(form.Surflix1->Flastdrawn, 1) << form.ComboBox1->currentText().toStdString();
        }
        dialogAnswers = {points};
        Click(form.Button2);
        ASSERT_EQ(form.Surflix1->Flastdrawn, 2);
        dialogAnswers = {dir.filePath("soak.bmp")};
        Click(form.Button4);
        ASSERT_TRUE(QFile::exists(dir.filePath("soak.bmp")));
        form.resize(560 + 40 * (round % 5), 380 + 25 * (round % 3));
        ASSERT_TRUE(WaitForRedraw());
        ASSERT_EQ(Bitmap().Width(), form.Surflix1->width());
        ASSERT_TRUE(messages.empty()) << messages.front().text.toStdString();
    }

    QTemporaryDir dir;
    const QString points = dir.filePath("points.txt");
};

TEST_F(Soak, HundredsOfCommandsLeaveTheMemoryAsItWas)
{
    for (int round = 0; round < warmUpRounds; ++round)
        ASSERT_NO_FATAL_FAILURE(Round(round));
    const std::int64_t before = MemoryInUse();
    for (int round = 0; round < measuredRounds; ++round)
        ASSERT_NO_FATAL_FAILURE(Round(round));
    const std::int64_t growth = MemoryInUse() - before;
    RecordProperty("GrowthBytes", std::to_string(growth));
    // A bitmap of the window's size is 1 MB: one kept per command would pass 300 MB.
    EXPECT_LT(growth, 8 << 20) << "bytes gained over " << measuredRounds << " rounds";
}

// A point file that vanishes after its plot leaves the redraw of the window showing only the
// background, without a message; once the file is back, the next redraw plots it again.
TEST_F(Soak, PointFileDeletedBeforeARedraw)
{
    dialogAnswers = {points};
    Click(form.Button2);
    ASSERT_TRUE(HasPixelOf(clRed));
    ASSERT_TRUE(QFile::remove(points));

    form.resize(700, 450);
    ASSERT_TRUE(WaitForRedraw());
    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.Surflix1->Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, QFile::encodeName(points).toStdString());

    Write(points, "1 2 3\n");
    form.resize(640, 420);
    ASSERT_TRUE(WaitForRedraw());
    EXPECT_TRUE(HasPixelOf(clRed));
}
