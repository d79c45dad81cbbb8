// Axis titles longer than the picture: elided to the room there is, never over the colour bar
// and its labels.
#include "SurflixFixture.h"

#include "CanvasRecord.h"
#include "SurflixAccess.h"

#include <QImage>

namespace {
class LongTitles : public SurflixFixture {
protected:
    // The picture of the plot with the three titles set to `title`, and the texts it recorded.
    QImage Plot(const QString& title, bool bar, std::vector<QString>* texts = nullptr)
    {
        surflix.Picture()->Clear();
        Prepare(400, 300);
        SurflixAccess(surflix).Fslx_colorbyheight = bar;
        SurflixAccess fields(surflix);
        fields.Fslx_xtitle = fields.Fslx_ytitle = fields.Fslx_ztitle = title;
        surflix.Canvas()->StartRecording();
        surflix.slx_cleargraph();
        EXPECT_EQ(surflix.slx_drawfromfunction("sin(x)*y"), 0);
        if (texts)
            *texts = surflix.Canvas()->Record()->Texts();
        return surflix.Picture()->Bitmap()->Image();
    }
};

TEST_F(LongTitles, StayLeftOfTheColorBarAndAreElided)
{
    const QImage untitled = Plot({}, true);
    const int barBand = surflix.Fright; // the plot area's right edge: the bar's band lies beyond it
    ASSERT_LT(barBand, 400 - 20) << "a colour bar beside the plot";
    std::vector<QString> texts;
    const QImage titled = Plot(QString(5000, 'W'), true, &texts);
    int changedInPlot = 0;
    for (int y = 0; y < titled.height(); ++y)
        for (int x = 0; x < titled.width(); ++x) {
            if (x >= barBand)
                ASSERT_EQ(titled.pixel(x, y), untitled.pixel(x, y)) << x << "," << y << " in the colour bar's band";
            else
                changedInPlot += titled.pixel(x, y) != untitled.pixel(x, y);
        }
    EXPECT_GT(changedInPlot, 0) << "the titles are drawn";
    int elided = 0;
    for (const QString& text : texts)
        if (text.startsWith('W')) {
            ++elided;
            EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.size();
            EXPECT_LE(surflix.Canvas()->TextExtent(text.toUtf8().constData()).width(), barBand);
        }
    EXPECT_EQ(elided, 3);
}

TEST_F(LongTitles, WithoutABarFitThePicture)
{
    std::vector<QString> texts;
    Plot(QString(5000, 'W'), false, &texts);
    int elided = 0;
    for (const QString& text : texts)
        if (text.startsWith('W')) {
            ++elided;
            EXPECT_TRUE(text.endsWith(QChar(0x2026)));
            EXPECT_LE(surflix.Canvas()->TextExtent(text.toUtf8().constData()).width(), 400);
        }
    EXPECT_EQ(elided, 3);
}

// A title that fits is drawn whole, as it always was.
TEST_F(LongTitles, ThatFitAreWhole)
{
    std::vector<QString> texts;
    Plot(QStringLiteral("Wysokość"), true, &texts);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QStringLiteral("Wysokość")), 3);
}
} // namespace
