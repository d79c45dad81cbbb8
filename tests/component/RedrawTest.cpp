// Repeating the last plot on a new bitmap of the control's current size.
#include "SurflixFixture.h"

#include "FifoWriter.h"
#include "MathErrors.h"
#include "SurflixAccess.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <fstream>

#include <sys/stat.h>

class Redraw : public SurflixFixture {
protected:
    QImage Image() { return surflix.Picture()->Bitmap()->Image(); }
    QTemporaryDir dir;
};

TEST_F(Redraw, NothingDrawnGivesABackgroundOfTheNewSize)
{
    Prepare(100, 80);
    SurflixAccess(surflix).Flastsource = "x";
    surflix.resize(140, 90);
    surflix.slx_redrawlast();
    EXPECT_EQ(Image().size(), QSize(140, 90));
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(surflix.Fright, 140 - 12);
}

TEST_F(Redraw, FormulaIsDrawnAgainAtTheNewSize)
{
    Prepare(200, 150);
    ASSERT_EQ(surflix.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    surflix.resize(400, 300);
    surflix.slx_redrawlast();

    TSurflix fresh;
    PrepareControl(fresh, 400, 300);
    ASSERT_EQ(fresh.slx_drawfromfunction("sin(x)*sin(y)"), 0);
    EXPECT_EQ(Image(), fresh.Picture()->Bitmap()->Image());
    EXPECT_EQ(surflix.Flastdrawn, 1);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "sin(x)*sin(y)");
}

TEST_F(Redraw, PointFileKeepsTheRangesOfTheFirstPlot)
{
    Prepare(200, 150);
    const std::string path = dir.filePath("p.txt").toStdString();
    std::ofstream(path) << "0 0 0\n4 1 2\n";
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    const float xmax = SurflixAccess(surflix).Fslx_drawxmax;
    std::ofstream(path) << "0 0 0\n8 5 9\n";
    surflix.slx_redrawlast();
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawxmax, xmax);
    EXPECT_TRUE(SurflixAccess(surflix).Fslx_pointfun_autosize);
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
    EXPECT_FALSE(PixelsOf(clRed).empty());
}

// Longer than the 1023 characters that a formula is held to: a cut name would find no file.
TEST_F(Redraw, PointFileWithALongNameIsRedrawnUnderItsWholeName)
{
    Prepare(200, 150);
    const QString folder = dir.filePath(QStringList(4, QString(250, 'd')).join('/'));
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = QDir(folder).filePath("points.txt").toStdString();
    ASSERT_GT(path.size(), 1023u);
    std::ofstream(path) << "0 0 0\n4 1 2\n";
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
    surflix.resize(220, 160);
    surflix.slx_redrawlast();
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
    EXPECT_FALSE(PixelsOf(clRed).empty());
}

// A point written into the file since the first plot, at x 1e30, lies beyond any pixel
// position: the redraw ends with a floating-point error, and the setting must come back.
TEST_F(Redraw, PointFileThatEndsWithAnErrorStillGetsAutosizeBack)
{
    Prepare(200, 150);
    const std::string path = dir.filePath("p.txt").toStdString();
    std::ofstream(path) << "0 0 0\n4 1 2\n";
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    std::ofstream(path) << "0 0 0\n0 1e30 0\n";
    EXPECT_THROW(surflix.slx_redrawlast(), EMathError);
    EXPECT_TRUE(SurflixAccess(surflix).Fslx_pointfun_autosize);
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
}

TEST_F(Redraw, DeletedFileLeavesTheBackgroundAndTheRecord)
{
    Prepare(200, 150);
    const std::string path = dir.filePath("gone.txt").toStdString();
    std::ofstream(path) << "1 2 3 4 5 6";
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    std::remove(path.c_str());
    surflix.slx_redrawlast();
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
}

// Every redraw, after a resize, a zoom or a move to a screen of another pixel ratio, treats a
// remembered file that has become a FIFO as gone, instead of waiting for a writer.
TEST_F(Redraw, FileThatBecameAFifoLeavesTheBackgroundAndTheRecord)
{
    Prepare(200, 150);
    const std::string path = dir.filePath("later-a-fifo.txt").toStdString();
    std::ofstream(path) << "1 2 3 4 5 6";
    ASSERT_EQ(surflix.slx_drawfrompoints(path.c_str()), 0);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Should the redraw open the FIFO, it gets the points again and draws them.
    FifoWriter writer(path, "1 2 3 4 5 6");

    surflix.slx_redrawlast();
    EXPECT_TRUE(writer.Finish()) << "the redraw waited on the FIFO after reading it";
    EXPECT_FALSE(writer.Opened());
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(surflix.Flastdrawn, 2);
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, path);
}

TEST_F(Redraw, NothingAfterAClear)
{
    Prepare(200, 150);
    ASSERT_EQ(surflix.slx_drawfromfunction("x"), 0);
    surflix.slx_cleargraph();
    surflix.slx_redrawlast();
    EXPECT_TRUE(DrawnPixels().empty());
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "x");
}

// A host's layout may squeeze the control below nothing: a picture of no size, drawn without an
// error, and the last plot kept for the size that follows.
TEST(SqueezedControl, DrawsNothingWithoutAnErrorAndRedrawsAtTheNextSize)
{
    QWidget host;
    auto* surflix = new TSurflix(&host);
    ApplyDemonstrationValues(*surflix);
    host.resize(400, 300);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy failed(surflix, &TSurflix::plotFailed);
    for (const QRect squeezed : {QRect(0, 0, -1, 300), QRect(0, 0, 300, -1), QRect(0, 0, -40, -40)}) {
        surflix->setGeometry(squeezed);
        EXPECT_EQ(surflix->Width(), std::max(0, squeezed.width()));
        EXPECT_EQ(surflix->Height(), std::max(0, squeezed.height()));
        surflix->Picture()->Clear();
        surflix->slx_cleargraph();
        EXPECT_EQ(surflix->slx_drawfromfunction("sin(x)*y"), 0);
        EXPECT_EQ(failed.count(), 0) << failed.first().first().toString().toStdString();
        surflix->setGeometry(0, 0, 300, 200);
        surflix->slx_redrawlast();
        EXPECT_EQ(failed.count(), 0);
        EXPECT_EQ(surflix->Picture()->Bitmap()->Width(), 300);
        EXPECT_FALSE(PixelsOf(*surflix->Picture()->Bitmap(), clRed).empty());
    }
}
