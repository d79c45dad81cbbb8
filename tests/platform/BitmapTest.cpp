// TBitmap: sizes, pixel format conversion, and the 24-bit BMP writer with safe replacement.
#include "Bitmap.h"
#include "Exceptions.h"
#include "FolderEntries.h"
#include "PixelSet.h"
#include "ChildCase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>

namespace {

TEST(Bitmap, SizesWithoutPixelsGiveAnEmptyBitmap)
{
    for (QSize size : {QSize(-5, 7), QSize(4, -2), QSize(0, 9), QSize(0, 0)}) {
        TBitmap bitmap(size.width(), size.height());
        EXPECT_EQ(QSize(bitmap.Width(), bitmap.Height()), QSize(0, 0)) << size.width() << "x" << size.height();
        Fill(bitmap, clRed); // nothing to draw on, nothing to crash
        bitmap.Canvas()->TextOut(0, 0, "x");
        bitmap.SetPixelFormat(pf24bit);
        EXPECT_EQ(bitmap.Width(), 0);
    }
    TBitmap bitmap(3, 2);
    EXPECT_EQ(QSize(bitmap.Width(), bitmap.Height()), QSize(3, 2));
    EXPECT_EQ(bitmap.Pixel(2, 1), clWhite); // a new bitmap is white
}

// A row wider than QImage addresses: refused without trying to allocate it.
TEST(Bitmap, PixelsThatCannotBeAllocatedThrowOutOfMemory)
{
    EXPECT_THROW(TBitmap(100'000'000, 1), EOutOfMemory);
}

// Distinct colours everywhere, so a misplaced pixel or swapped channel shows.
void Paint(TBitmap& bitmap)
{
    TCanvas* canvas = bitmap.Canvas();
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            canvas->Brush.Color = static_cast<TColor>(0x010203 * (x + 1) + 0x200000 * y);
            canvas->FillRect({x, y, x + 1, y + 1});
        }
}

TColor Painted(int x, int y) { return static_cast<TColor>(0x010203 * (x + 1) + 0x200000 * y); }

TEST(Bitmap, TwentyFourBitConversionKeepsEveryPixel)
{
    TBitmap bitmap(7, 5);
    Paint(bitmap);
    EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
    bitmap.SetPixelFormat(pf24bit);
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(bitmap.Pixel(x, y), Painted(x, y)) << x << "," << y;
    bitmap.SetPixelFormat(pfDevice);
    EXPECT_EQ(bitmap.Pixel(6, 4), Painted(6, 4));
}

// After conversion the canvas keeps drawing on the converted picture, with the same result.
TEST(Bitmap, CanvasDrawsAlikeInBothPixelFormats)
{
    TBitmap device(40, 30);
    TBitmap converted(40, 30);
    converted.SetPixelFormat(pf24bit);
    for (TBitmap* b : {&device, &converted}) {
        TCanvas* canvas = b->Canvas();
        canvas->Brush = {clTeal, bsSolid};
        canvas->FillRect({3, 4, 30, 20});
        canvas->Pen.Color = static_cast<TColor>(0x3366CC);
        canvas->MoveTo(-5, 2);
        canvas->LineTo(45, 27);
        canvas->Font.Color = clYellow;
        canvas->Brush.Style = bsClear;
        canvas->TextOut(2, 10, "1.5");
    }
    EXPECT_FALSE(PixelsOf(converted, static_cast<TColor>(0x3366CC)).empty());
    EXPECT_FALSE(PixelsOf(converted, clYellow).empty());
    for (TColor c : {clTeal, static_cast<TColor>(0x3366CC), clYellow, clWhite})
        EXPECT_EQ(PixelsOf(converted, c), PixelsOf(device, c)) << std::hex << c;
}

TEST(Bitmap, PixelOutsideThrows)
{
    TBitmap bitmap(3, 3);
    EXPECT_THROW(bitmap.Pixel(3, 0), std::out_of_range);
    EXPECT_THROW(bitmap.Pixel(0, -1), std::out_of_range);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 U32(const QByteArray& bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
quint16 U16(const QByteArray& bytes, int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); }

class SaveToFileTest : public testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList Entries() const { return FolderEntries(dir.path()); }

    QTemporaryDir dir;
};

TEST_F(SaveToFileTest, WritesBottomUpTwentyFourBitRowsPaddedToFourBytes)
{
    TBitmap bitmap(5, 3); // 15 bytes a row, padded to 16
    Paint(bitmap);
    bitmap.SaveToFile(Path("picture.bmp"));
    const QByteArray bmp = ReadAll(Path("picture.bmp"));
    ASSERT_EQ(bmp.size(), 14 + 40 + 16 * 3);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(U32(bmp, 2), quint32(bmp.size())); // file size
    EXPECT_EQ(U32(bmp, 6), 0u);                  // reserved
    EXPECT_EQ(U32(bmp, 10), 54u);                // pixel data offset
    EXPECT_EQ(U32(bmp, 14), 40u);                // BITMAPINFOHEADER
    EXPECT_EQ(qint32(U32(bmp, 18)), 5);
    EXPECT_EQ(qint32(U32(bmp, 22)), 3); // positive height: bottom-up
    EXPECT_EQ(U16(bmp, 26), 1);         // planes
    EXPECT_EQ(U16(bmp, 28), 24);        // bits per pixel
    EXPECT_EQ(U32(bmp, 30), 0u);        // BI_RGB, uncompressed
    EXPECT_EQ(U32(bmp, 34), 48u);       // pixel data size
    for (int row = 0; row < 3; ++row) {
        const int y = 2 - row; // the first stored row is the bottom one
        const char* data = bmp.constData() + 54 + 16 * row;
        for (int x = 0; x < 5; ++x) {
            const int stored = uchar(data[3 * x]) << 16 | uchar(data[3 * x + 1]) << 8 | uchar(data[3 * x + 2]);
            EXPECT_EQ(stored, int(Painted(x, y))) << x << "," << y; // blue, green, red = 0x00BBGGRR
        }
        EXPECT_EQ(data[15], '\0') << "padding of row " << row;
    }
    // An independent decoder agrees.
    const QImage decoded(Path("picture.bmp"), "BMP");
    ASSERT_EQ(decoded.size(), QSize(5, 3));
    EXPECT_EQ(decoded.pixel(4, 0), ToRgb(Painted(4, 0)));
    EXPECT_EQ(decoded.pixel(0, 2), ToRgb(Painted(0, 2)));
}

TEST_F(SaveToFileTest, WritesABitmapWhateverTheExtensionAndFormat)
{
    TBitmap bitmap(6, 2);
    Paint(bitmap);
    bitmap.SaveToFile(Path("a.bmp"));
    bitmap.SaveToFile(Path("b.txt"));
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SaveToFile(Path("c"));
    const QByteArray bmp = ReadAll(Path("a.bmp"));
    EXPECT_EQ(bmp.size(), 54 + 2 * 20);
    EXPECT_EQ(ReadAll(Path("b.txt")), bmp);
    EXPECT_EQ(ReadAll(Path("c")), bmp);
}

TEST_F(SaveToFileTest, EmptyBitmapWritesOnlyTheHeaders)
{
    TBitmap(0, 0).SaveToFile(Path("empty.bmp"));
    const QByteArray bmp = ReadAll(Path("empty.bmp"));
    ASSERT_EQ(bmp.size(), 54);
    EXPECT_EQ(U32(bmp, 18), 0u);
    EXPECT_EQ(U32(bmp, 22), 0u);
}

TEST_F(SaveToFileTest, ReplacesAnExistingFile)
{
    QFile old(Path("p.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));
    old.close();
    TBitmap(2, 2).SaveToFile(Path("p.bmp"));
    EXPECT_EQ(ReadAll(Path("p.bmp")).size(), 54 + 2 * 8);
}

TEST_F(SaveToFileTest, DirectoryOrMissingFolderCannotBeCreated)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    TBitmap bitmap(4, 4);
    for (const char* name : {"folder", "missing/p.bmp"}) {
        try {
            bitmap.SaveToFile(Path(name));
            ADD_FAILURE() << name << " was saved";
        } catch (const EFCreateError& e) {
            EXPECT_NE(std::string(e.what()).find(Path(name).toStdString()), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(QFileInfo(Path("folder")).isDir());
    EXPECT_EQ(Entries(), QStringList{"folder"});
}

void WriteMarker(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
}

// Permissions do not bind root: as root the case runs as nobody.
TEST_F(SaveToFileTest, ReadOnlyFolderKeepsTheExistingFile)
{
    const std::string skipped = RunWithoutRoot(dir.path(), [](const QString& folder) {
        const QString path = folder + "/p.bmp";
        WriteMarker(path);
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        EXPECT_THROW(TBitmap(8, 8).SaveToFile(path), EStreamError);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadAll(path), "keep me");
        EXPECT_EQ(FolderEntries(folder), QStringList{"p.bmp"});
    });
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// A file size limit makes the write itself fail, for root as well.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SaveToFileTest, FailedWriteKeepsTheExistingFileAndLeavesNoTemporary)
{
    WriteMarker(Path("p.bmp"));
    try {
        FileSizeLimit limit(100);
        TBitmap(64, 64).SaveToFile(Path("p.bmp"));
        ADD_FAILURE() << "saved past the file size limit";
    } catch (const EWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("p.bmp"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadAll(Path("p.bmp")), "keep me");
    EXPECT_EQ(Entries(), QStringList{"p.bmp"});
}

} // namespace
