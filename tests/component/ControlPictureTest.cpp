// The control's picture as a host program takes it: as an image, and written to a file in the
// format its name ends in, never as a partial file.
#include "SurflixFixture.h"

#include "FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

namespace {
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
} // namespace

class ControlPicture : public SurflixFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Prepare(240, 170);
    }

    void Plot() { ASSERT_EQ(surflix.slx_drawfromfunction(QStringLiteral("sin(x)*cos(y)")), 0); }

    QString Path(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(ControlPicture, ImageIsNullUntilThereIsAPicture)
{
    TSurflix fresh;
    fresh.resize(120, 80);
    EXPECT_TRUE(fresh.slx_image().isNull());
    fresh.slx_cleargraph();
    EXPECT_EQ(fresh.slx_image().size(), QSize(120, 80));
}

// The control paints its picture one pixel a pixel at its top-left corner, another way to the
// same pixels.
TEST_F(ControlPicture, ImageIsWhatTheControlShows)
{
    Plot();
    const QImage image = surflix.slx_image();
    ASSERT_EQ(image.size(), surflix.size());
    EXPECT_GT(DrawnPixels().size(), 1000u);
    EXPECT_EQ(Rgb32(image), Rgb32(surflix.grab().toImage()));
    EXPECT_EQ(image, surflix.Picture()->Bitmap()->Image());
}

// Loaded back, a raster file holds the image's pixels, in the format its ending names in any
// case; a BMP turns the picture into 24 bits a pixel and keeps every colour.
TEST_F(ControlPicture, RasterFilesHoldTheImage)
{
    Plot();
    const QImage shown = Rgb32(surflix.slx_image());
    const struct {
        const char* name;
        const char* format;
    } cases[] = {{"plot.png", "png"}, {"plot.bmp", "bmp"}, {"PLOT.PNG", "png"}, {"plot.Bmp", "bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(surflix.slx_savetofile(Path(c.name))) << surflix.slx_errortext().toStdString();
        QImageReader reader(Path(c.name));
        EXPECT_EQ(reader.format(), c.format);
        EXPECT_EQ(Rgb32(reader.read()), shown);
        EXPECT_EQ(Rgb32(surflix.slx_image()), shown);
    }
    EXPECT_EQ(surflix.Picture()->Bitmap()->PixelFormat(), pf24bit);
}

TEST_F(ControlPicture, ExistingFileIsReplacedWhole)
{
    Plot();
    const QString name = Path("plot.png");
    QFile old(name);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1 << 20, 'x'));
    old.close();
    ASSERT_TRUE(surflix.slx_savetofile(name));
    EXPECT_EQ(Rgb32(QImage(name)), Rgb32(surflix.slx_image()));
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{"plot.png"});
}

// Vector files are as large as the picture; with a record of the plot they hold its lines,
// without one its pixels.
TEST_F(ControlPicture, VectorFilesParseAtThePicturesSize)
{
    Plot();
    ASSERT_TRUE(surflix.slx_savetofile(Path("pixels.svg")));
    const QByteArray pixels = ReadAll(Path("pixels.svg"));
    const QSvgRenderer fromPixels(pixels);
    ASSERT_TRUE(fromPixels.isValid());
    EXPECT_EQ(fromPixels.defaultSize(), surflix.size());
    EXPECT_TRUE(pixels.contains("<image"));

    surflix.Canvas()->StartRecording();
    surflix.slx_cleargraph();
    Plot();
    ASSERT_TRUE(surflix.slx_savetofile(Path("lines.svg")));
    const QByteArray lines = ReadAll(Path("lines.svg"));
    const QSvgRenderer fromLines(lines);
    ASSERT_TRUE(fromLines.isValid());
    EXPECT_EQ(fromLines.defaultSize(), surflix.size());
    EXPECT_FALSE(lines.contains("<image"));
    EXPECT_TRUE(lines.contains("<polyline") || lines.contains("<path"));

    ASSERT_TRUE(surflix.slx_savetofile(Path("plot.PDF")));
    const QByteArray pdf = ReadAll(Path("plot.PDF"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("/MediaBox [0 0 %1.000000 %2.000000]").arg(surflix.width()).arg(surflix.height()).toLatin1()));
}

// A save that cannot be made leaves nothing behind and says why; an existing file stays whole.
TEST_F(ControlPicture, RefusedSavesLeaveNothingBehind)
{
    Plot();
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.png"));
    QFile plain(Path("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    const QStringList before = FolderEntries(folder.path());
    const struct {
        QString name;
        const char* reason; // a part of the message
    } cases[] = {
        {Path("folder.png"), "Cannot create file"},
        {Path("folder.png") + "/", ".png, .bmp, .svg or .pdf"},
        {Path("plain.txt/plot.png"), "Cannot create file"},
        {Path("missing/plot.svg"), "Cannot create file"},
        {Path("plot.gif"), ".png, .bmp, .svg or .pdf"},
        {Path("plot"), ".png, .bmp, .svg or .pdf"},
        {Path("plain.txt"), ".png, .bmp, .svg or .pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_FALSE(surflix.slx_savetofile(c.name));
        EXPECT_TRUE(surflix.slx_errortext().contains(QLatin1String(c.reason))) << surflix.slx_errortext().toStdString();
        EXPECT_TRUE(surflix.slx_errortext().contains(c.name.section('/', -1, -1, QString::SectionSkipEmpty)));
        EXPECT_EQ(FolderEntries(folder.path()), before);
        EXPECT_EQ(FolderEntries(Path("folder.png")), QStringList());
        EXPECT_EQ(ReadAll(Path("plain.txt")), "not a folder");
    }
}

TEST_F(ControlPicture, NothingToSaveBeforeAPicture)
{
    TSurflix fresh;
    EXPECT_FALSE(fresh.slx_savetofile(Path("plot.png")));
    EXPECT_NE(fresh.slx_errortext(), TSurflix().slx_errortext());
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

// In a layout the control asks for the demonstration window's plot size.
TEST_F(ControlPicture, LayoutGivesTheControlItsPreferredSize)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* plot = new TSurflix;
    layout->addWidget(plot);
    EXPECT_EQ(window.sizeHint(), QSize(559, 340));
    window.resize(window.sizeHint());
    window.show();
    EXPECT_EQ(plot->size(), QSize(559, 340));
}
