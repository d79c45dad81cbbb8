// Titles with characters that do not show: every format draws the characters that do, the same
// in each, and the SVG stays XML that a parser reads.
#include "PdfContent.h"
#include "RenderRun.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {
struct TitleCase {
    const char* name;
    QByteArray given; // as the command line gives it, UTF-8
    QByteArray shown; // the same title written without what does not show
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

// The texts of an SVG, in order, and whether it is XML that reads to its end.
struct SvgTexts {
    bool wellFormed;
    QString error;
    QStringList texts;
};

SvgTexts ReadSvg(const QByteArray& svg)
{
    SvgTexts read{false, {}, {}};
    QXmlStreamReader xml(svg);
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            read.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    read.wellFormed = !xml.hasError();
    read.error = xml.errorString();
    return read;
}

class TitleCharacters : public ::testing::TestWithParam<TitleCase> {
protected:
    // Renders the plot with all three titles set to `title` in the format of `ending`.
    QByteArray RenderWithTitles(const QByteArray& title, const QString& ending)
    {
        const QString path = dir.filePath(QString("t%1.%2").arg(++runs).arg(ending));
        QList<QByteArray> arguments = {"-f", "sin(x)*y", "--size", "320x240", "-o", path.toUtf8()};
        for (const char* property : {"slx_xtitle", "slx_ytitle", "slx_ztitle"})
            arguments << "--set" << QByteArray(property) + '=' + title;
        const RenderResult r = RenderBytes(arguments);
        EXPECT_EQ(r.status, 0) << r.errors.toStdString();
        return ReadFile(path);
    }

    QTemporaryDir dir;
    int runs = 0;
};

TEST_P(TitleCharacters, ShowTheSameInEveryFormatAndKeepTheSvgXml)
{
    const SvgTexts svg = ReadSvg(RenderWithTitles(GetParam().given, "svg"));
    EXPECT_TRUE(svg.wellFormed) << svg.error.toStdString();
    const SvgTexts shownSvg = ReadSvg(RenderWithTitles(GetParam().shown, "svg"));
    ASSERT_TRUE(shownSvg.wellFormed) << shownSvg.error.toStdString();
    // A title of nothing that shows is no title.
    EXPECT_EQ(shownSvg.texts.contains(QString::fromUtf8(GetParam().shown)), !GetParam().shown.isEmpty());
    EXPECT_EQ(svg.texts, shownSvg.texts);
    EXPECT_EQ(PdfTexts(RenderWithTitles(GetParam().given, "pdf")), PdfTexts(RenderWithTitles(GetParam().shown, "pdf")));
    EXPECT_EQ(QImage::fromData(RenderWithTitles(GetParam().given, "png")),
              QImage::fromData(RenderWithTitles(GetParam().shown, "png")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleCharacters,
    ::testing::Values(TitleCase{"StartOfHeading", "a\x01" "b", "ab"},
                      TitleCase{"TabsAndBreaks", "a\tb\nc\rd\x0b" "e\x0c" "f", "abcdef"},
                      TitleCase{"UnitSeparatorAndDelete", "\x1f" "x\x7fy", "xy"},
                      TitleCase{"C1Control", "a\xc2\x85" "b", "ab"},
                      TitleCase{"Noncharacters", "a\xef\xbf\xbe" "b\xef\xbf\xbf" "c\xef\xb7\x90" "d", "abcd"},
                      TitleCase{"NoncharacterBeyondTheBasicPlane", "a\xf0\x9f\xbf\xbf" "b", "ab"},
                      TitleCase{"OnlyControls", "\x01\x02\x03", ""}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
