// What surflix-render says about the values it is given: names and picks as the user can
// read them, and control characters never raw on the terminal.
#include "RenderRun.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

struct MessageCase {
    const char* name;
    // DIR in an argument stands for the test's folder; the bytes are given as UTF-8.
    QList<QByteArray> arguments;
    int status;
    QString says;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class RenderMessages : public ::testing::TestWithParam<MessageCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(RenderMessages, ShowTheValueAsGivenAndNoControlCharacter)
{
    QList<QByteArray> arguments;
    for (QByteArray argument : GetParam().arguments)
        arguments << argument.replace("DIR", QFile::encodeName(dir.path()));
    const RenderResult r = RenderBytes(arguments);
    EXPECT_EQ(r.status, GetParam().status) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(GetParam().says)) << r.errors.toStdString();
    static const QRegularExpression controlCharacter("[\\x00-\\x09\\x0B-\\x1F\\x7F-\\x9F]");
    EXPECT_FALSE(r.errors.contains(controlCharacter)) << r.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderMessages,
    ::testing::Values(
        MessageCase{"EscapeSequenceInTheOutputName",
                    {"-f", "x", "--size", "20x20", "-o", "DIR/missing/\x1b]0;title\x07.bmp"}, 5,
                    "missing/\\x1B]0;title\\x07.bmp\""},
        MessageCase{"EscapeSequenceInThePointFileName", {"-p", "DIR/\x1b[2Jpoints.txt", "-o", "DIR/p.bmp"}, 3,
                    "/\\x1B[2Jpoints.txt"},
        MessageCase{"PickThatIsNotAscii", {"-f", "x", "-o", "DIR/p.bmp", "--pick", "\xc4\x85,1"}, 2,
                    QString::fromUtf8("bad --pick '\xc4\x85,1'")},
        MessageCase{"PickWithATrailingNewline", {"-f", "x", "-o", "DIR/p.bmp", "--pick", "1,1\n"}, 2,
                    "bad --pick '1,1\\x0A'"},
        MessageCase{"EscapeInTheSweep", {"-f", "x", "-o", "DIR/t-%d.bmp", "--sweep", "slx_\x1b[31m=0:1", "--frames", "2"},
                    2, "bad --sweep 'slx_\\x1B[31m=0:1'"},
        MessageCase{"EscapeInTheFrames", {"-f", "x", "-o", "DIR/t-%d.bmp", "--sweep", "slx_azimuth=0:1", "--frames", "2\x1b[31m"},
                    2, "bad --frames '2\\x1B[31m'"},
        MessageCase{"EscapeInTheSweepsOutput", {"-f", "x", "-o", "DIR/t\x1b[31m.bmp", "--sweep", "slx_azimuth=0:1", "--frames", "2"},
                    2, "t\\x1B[31m.bmp' for --sweep"},
        MessageCase{"EscapeInASetName", {"-f", "x", "-o", "DIR/p.bmp", "--set", "slx_\x1b[31m=1"}, 2,
                    "unknown property 'slx_\\x1B[31m'"},
        MessageCase{"EscapeInASetValue", {"-f", "x", "-o", "DIR/p.bmp", "--set", "slx_azimuth=\x1b[31m"}, 2,
                    "bad value '\\x1B[31m' for slx_azimuth"},
        MessageCase{"EscapeInASetWithoutValue", {"-f", "x", "-o", "DIR/p.bmp", "--set", "\x1b[31m"}, 2,
                    "bad --set '\\x1B[31m'"},
        MessageCase{"EscapeInTheSize", {"-f", "x", "-o", "DIR/p.bmp", "--size", "2x\x1b[31m"}, 2,
                    "bad --size '2x\\x1B[31m'"},
        MessageCase{"EscapeInTheFormat", {"-f", "x", "-o", "DIR/p.bmp", "--format", "\x1b[31m"}, 2,
                    "bad --format '\\x1B[31m'"},
        MessageCase{"EscapeInTheScale", {"-f", "x", "-o", "DIR/p.bmp", "--scale", "\x1b[31m"}, 2,
                    "bad --scale '\\x1B[31m'"},
        MessageCase{"EscapeInAnUnknownOption", {"-f", "x", "-o", "DIR/p.bmp", "--\x1b[31m"}, 2,
                    "\\x1B[31m"},
        MessageCase{"EscapeInAnUnexpectedArgument", {"-f", "x", "-o", "DIR/p.bmp", "\x1b[31m"}, 2,
                    "unexpected argument '\\x1B[31m'"}),
    [](const auto& info) { return std::string(info.param.name); });

// A format is named in any case, as the name's ending is.
TEST(RenderFormatOption, TakesAnyCase)
{
    QTemporaryDir dir;
    for (const char* word : {"PNG", "Png", "pNg"}) {
        const QString path = dir.filePath(QString("p-%1.out").arg(word));
        const RenderResult r = Render({"-f", "x", "--size", "20x20", "--format", word, "-o", path});
        EXPECT_EQ(r.status, 0) << word << ": " << r.errors.toStdString();
        EXPECT_EQ(QImageReader(path).format(), "png") << word;
    }
}

// A page larger than the readers show is scaled to the largest page they do.
TEST(RenderPdfPage, LargerThanReadersShowIsScaledToFit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.pdf");
    const RenderResult r = Render({"-f", "x", "--size", "16000x400", "-o", path});
    ASSERT_EQ(r.status, 0) << r.errors.toStdString();
    static const QRegularExpression mediaBox(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    const auto page = mediaBox.match(QString::fromLatin1(ReadFile(path)));
    ASSERT_TRUE(page.hasMatch());
    EXPECT_NEAR(page.captured(1).toDouble(), 14400, 0.5);
    EXPECT_NEAR(page.captured(2).toDouble(), 400 * 14400.0 / 16000, 0.5);
}

} // namespace
