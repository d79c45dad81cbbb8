// surflix-render -d: data files with their columns chosen, notes for skipped rows, statuses for
// files that cannot be drawn.
#include "RenderRun.h"

#include <QImage>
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
} // namespace
