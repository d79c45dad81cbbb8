// surflix-render -d: data files with their columns chosen, notes for skipped rows, statuses for
// files that cannot be drawn, their grids in every surface style.
#include "RenderRun.h"

#include "Presets.h"
#include "Surflix.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

namespace {
class DataFileRender : public ::testing::Test {
protected:
    QString Path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// Points of a wavy surface, scattered, as rows of x, depth and height.
struct Row {
    double x, depth, height;
};

std::vector<Row> Rows(int count)
{
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i) {
        const double x = std::fmod(i * 7.31, 20) - 10, depth = std::fmod(i * 3.17, 8) + 2;
        rows.push_back({x, depth, std::sin(x / 3) * std::cos(depth) * 4 + 1});
    }
    return rows;
}

TEST_F(DataFileRender, ChosenColumnsOfACsvDrawWhatXDepthHeightRowsDraw)
{
    QByteArray csv = "label,height,x,depth\n", plain;
    int n = 0;
    for (const Row& row : Rows(300)) {
        const QByteArray x = QByteArray::number(row.x, 'g', 9), depth = QByteArray::number(row.depth, 'g', 9),
                         height = QByteArray::number(row.height, 'g', 9);
        csv += "p" + QByteArray::number(n++) + "," + height + "," + x + "," + depth + "\n";
        plain += x + " " + depth + " " + height + "\n";
    }
    WriteFile(Path("points.csv"), csv);
    WriteFile(Path("points.dat"), plain);
    const RenderResult fromCsv = Render({"-d", Path("points.csv"), "--columns", "3:4:2", "-o", Path("csv.png")});
    ASSERT_EQ(fromCsv.status, 0) << fromCsv.errors.toStdString();
    const RenderResult fromPlain = Render({"-d", Path("points.dat"), "-o", Path("plain.png")});
    ASSERT_EQ(fromPlain.status, 0) << fromPlain.errors.toStdString();
    EXPECT_EQ(fromCsv.errors, "");
    const QImage csvPicture(Path("csv.png")), plainPicture(Path("plain.png"));
    ASSERT_FALSE(plainPicture.isNull());
    EXPECT_EQ(csvPicture, plainPicture);
    // The columns by their header's names choose the same.
    ASSERT_EQ(Render({"-d", Path("points.csv"), "--columns", "x:depth:height", "-o", Path("named.png")}).status, 0);
    EXPECT_EQ(QImage(Path("named.png")), plainPicture);
    // In the file's order they are another picture.
    ASSERT_EQ(Render({"-d", Path("points.csv"), "--columns", "2:3:4", "-o", Path("other.png")}).status, 0);
    EXPECT_NE(QImage(Path("other.png")), plainPicture);
}

TEST_F(DataFileRender, ThreeUnreadableRowsAmongAHundredGiveOneNote)
{
    QByteArray clean, dirty = "# x depth height\n";
    int lines = 1, firstBad = 0, row = 0;
    for (const Row& point : Rows(100)) {
        const QByteArray text = QByteArray::number(point.x) + " " + QByteArray::number(point.depth) + " "
                                + QByteArray::number(point.height) + "\n";
        if (row == 30 || row == 58 || row == 59) {
            dirty += "1.5 2,5 3\n";
            firstBad = firstBad ? firstBad : lines + 1;
            ++lines;
        }
        clean += text;
        dirty += text;
        ++lines;
        ++row;
    }
    WriteFile(Path("clean.dat"), clean);
    WriteFile(Path("dirty.dat"), dirty);
    ASSERT_EQ(Render({"-d", Path("clean.dat"), "-o", Path("clean.png")}).status, 0);
    const RenderResult result = Render({"-d", Path("dirty.dat"), "-o", Path("dirty.png")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(firstBad, 32);
    EXPECT_EQ(result.errors.toStdString(),
              ("surflix-render: note: The data file " + Path("dirty.dat")
               + ": skipped 3 rows that cannot be read; the first, line 32: '2,5' is not a number (column 2)\n")
                  .toStdString());
    EXPECT_EQ(QImage(Path("dirty.png")), QImage(Path("clean.png")));
}

TEST_F(DataFileRender, FilesWithNothingToDrawEndWithTheUnreadableStatus)
{
    WriteFile(Path("comments.dat"), "# nothing\n# but comments\n");
    WriteFile(Path("binary.dat"), QByteArray("1 2 3\n\0\0\0", 9));
    const struct {
        QString file;
        QString message;
    } cases[] = {
        {Path("comments.dat"), "The data file " + Path("comments.dat") + " holds no rows of numbers that can be drawn\n"},
        {Path("binary.dat"), "The data file " + Path("binary.dat") + " holds a NUL byte: it is a binary file, not text\n"},
        {Path("absent.dat"), "The data file " + Path("absent.dat") + " cannot be opened\n"},
    };
    for (const auto& c : cases) {
        const RenderResult result = Render({"-d", c.file, "-o", Path("out.png")});
        EXPECT_EQ(result.status, 3) << c.file.toStdString();
        EXPECT_EQ(result.errors.toStdString(), ("surflix-render: " + c.message).toStdString());
        EXPECT_FALSE(QFile::exists(Path("out.png")));
    }
}

TEST_F(DataFileRender, DataOptionsGoWithDataOnly)
{
    WriteFile(Path("d.dat"), "1 2 3\n");
    const struct {
        QStringList arguments;
        QString message;
    } cases[] = {
        // Beside other inputs, the data file is guarded all the same.
        {{"-f", "x", "-d", Path("d.dat"), "-o", Path("d.dat")}, "the output '" + Path("d.dat") + "' is the data file; the picture would overwrite it"},
        {{"-d", Path("o.png"), "-p", Path("d.dat"), "-o", Path("d.dat")}, "the output '" + Path("d.dat") + "' is the point file; the picture would overwrite it"},
        {{"-f", "x", "--matrix", "-o", Path("o.png")}, "--columns and --matrix go with --data"},
        {{"-p", Path("d.dat"), "--columns", "1:2:3", "-o", Path("o.png")}, "--columns and --matrix go with --data"},
        {{"-d", Path("d.dat"), "-o", Path("d.dat")}, "the output '" + Path("d.dat") + "' is the data file; the picture would overwrite it"},
    };
    for (const auto& c : cases) {
        const RenderResult result = Render(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.startsWith("surflix-render: " + c.message)) << result.errors.toStdString();
    }
    EXPECT_EQ(ReadFile(Path("d.dat")), "1 2 3\n");
}

TEST_F(DataFileRender, AMatrixIsReadAsHeights)
{
    WriteFile(Path("m.txt"), "1 2 3\n4 5 6\n7 8 9\n");
    const RenderResult asMatrix = Render({"-d", Path("m.txt"), "--matrix", "-o", Path("matrix.png")});
    ASSERT_EQ(asMatrix.status, 0) << asMatrix.errors.toStdString();
    // The same heights as rows of x, depth and height at the matrix's column and row.
    WriteFile(Path("rows.dat"), "0 0 1\n1 0 2\n2 0 3\n\n0 1 4\n1 1 5\n2 1 6\n\n0 2 7\n1 2 8\n2 2 9\n");
    ASSERT_EQ(Render({"-d", Path("rows.dat"), "-o", Path("rows.png")}).status, 0);
    EXPECT_EQ(QImage(Path("matrix.png")), QImage(Path("rows.png")));
    // Read as rows, the matrix is three points.
    ASSERT_EQ(Render({"-d", Path("m.txt"), "-o", Path("points.png")}).status, 0);
    EXPECT_NE(QImage(Path("points.png")), QImage(Path("matrix.png")));
}
// The styles set on the command line fill the grids of a data file: the picture is the
// control's own of the file in that style, lit in hundreds of shades, and at twice the scale
// and in SVG the fill is drawn at the finer resolution, in SVG as one embedded image.
TEST_F(DataFileRender, FilledStylesFillTheGridsOfADataFile)
{
    QByteArray grids = "# two grids, the second cutting through the first\n";
    for (int block = 0; block < 2; ++block) {
        for (int r = 0; r < 15; ++r) {
            for (int c = 0; c < 17; ++c) {
                const double u = -3 + 6.0 * c / 16, v = -3 + 6.0 * r / 14;
                const double x = block ? 0.5 * u : u + 0.3 * std::sin(v), depth = block ? 0.6 * v : v;
                const double height = block ? 0.2 * x - 0.3 * depth : 2 * std::sin(x) * std::sin(depth);
                grids += QByteArray::number(x, 'g', 9) + " " + QByteArray::number(depth, 'g', 9) + " "
                         + QByteArray::number(height, 'g', 9) + "\n";
            }
            grids += "\n";
        }
        grids += "\n";
    }
    WriteFile(Path("grids.dat"), grids);
    const auto shades = [](const QImage& image) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours.size();
    };
    const QByteArray name = Path("grids.dat").toLocal8Bit();
    for (const char* style : {"ssFilled", "ssFilledWire"}) {
        SCOPED_TRACE(style);
        const QStringList set{"--set", QString("slx_surfacestyle=") + style, "--set", "slx_azimuth=30", "--set", "slx_tilt=20"};
        const RenderResult filled = Render(QStringList{"-d", Path("grids.dat"), "-o", Path("filled.png")} + set);
        ASSERT_EQ(filled.status, 0) << filled.errors.toStdString();
        EXPECT_EQ(filled.errors, "");
        const QImage picture = QImage(Path("filled.png")).convertToFormat(QImage::Format_RGB32);
        TSurflix surflix;
        surflix.resize(picture.size());
        ApplyDemonstrationValues(surflix);
        surflix.set_slx_surfacestyle(QString(style) == "ssFilled" ? SurfaceStyles::ssFilled : SurfaceStyles::ssFilledWire);
        surflix.set_slx_azimuth(30);
        surflix.set_slx_tilt(20);
        surflix.slx_cleargraph();
        ASSERT_EQ(surflix.slx_drawfromdatafile(name.constData()), 0);
        EXPECT_EQ(picture, surflix.Picture()->Bitmap()->Image().convertToFormat(QImage::Format_RGB32));
        EXPECT_GT(shades(picture), 200);

        ASSERT_EQ(Render(QStringList{"-d", Path("grids.dat"), "--scale", "2", "-o", Path("scaled.png")} + set).status, 0);
        const QImage scaled(Path("scaled.png"));
        EXPECT_EQ(scaled.size(), picture.size() * 2);
        EXPECT_GT(shades(scaled), shades(picture));

        ASSERT_EQ(Render(QStringList{"-d", Path("grids.dat"), "-o", Path("filled.svg")} + set).status, 0);
        EXPECT_EQ(ReadFile(Path("filled.svg")).count("<image"), 1);
    }
    ASSERT_EQ(Render({"-d", Path("grids.dat"), "--set", "slx_azimuth=30", "--set", "slx_tilt=20", "-o", Path("wire.png")}).status, 0);
    EXPECT_LT(shades(QImage(Path("wire.png"))), 50);
    ASSERT_EQ(Render({"-d", Path("grids.dat"), "-o", Path("wire.svg")}).status, 0);
    EXPECT_EQ(ReadFile(Path("wire.svg")).count("<image"), 0);
}
} // namespace
