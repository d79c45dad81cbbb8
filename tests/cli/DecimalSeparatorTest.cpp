// The renderer reads formulas with a full stop whatever the locale, or with a comma when asked,
// and names the separator it expected when a formula is refused at the other one.
#include "FormatSettings.h"
#include "FormulaSeparator.h"
#include "RenderRun.h"
#include "evaluate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

namespace {

class FormulaSeparators : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }

    RenderResult RenderTo(const QString& name, const QString& formula, QStringList options = {})
    {
        options << "-f" << formula << "--size" << "80x60" << "-o" << Path(name);
        return Render(options);
    }

    QTemporaryDir dir;
    // A program started under a Polish locale, whatever this machine has installed.
    const FormulaSeparator polishStartUp{','};
};

TEST_F(FormulaSeparators, FormulasTakeAFullStopWhateverTheLocale)
{
    const RenderResult polish = RenderTo("polish.png", "x*0.5");
    ASSERT_EQ(polish.status, 0) << polish.errors.toStdString();
    {
        const FormulaSeparator englishStartUp('.');
        ASSERT_EQ(RenderTo("english.png", "x*0.5").status, 0);
    }
    EXPECT_EQ(QImage(Path("polish.png")), QImage(Path("english.png")));
    // The run leaves the program's separators as it found them.
    EXPECT_EQ(evalseparator, ',');
    EXPECT_EQ(DecimalSeparator(), ',');
}

TEST_F(FormulaSeparators, DecimalCommaReadsTheComma)
{
    const RenderResult comma = RenderTo("comma.png", "x*0,5", {"--decimal-comma"});
    ASSERT_EQ(comma.status, 0) << comma.errors.toStdString();
    ASSERT_EQ(RenderTo("stop.png", "x*0.5").status, 0);
    EXPECT_EQ(QImage(Path("comma.png")), QImage(Path("stop.png")));
}

struct SeparatorFault {
    const char* name;
    const char* formula;
    bool decimalComma;
    const char* message;
    const char* note; // the line after the caret, or nullptr for none
};

void PrintTo(const SeparatorFault& value, std::ostream* out) { *out << value.name; }

class SeparatorFaults : public FormulaSeparators, public ::testing::WithParamInterface<SeparatorFault> {};

TEST_P(SeparatorFaults, NameTheSeparatorExpectedAfterTheDiagnostic)
{
    const SeparatorFault& c = GetParam();
    const RenderResult r = RenderTo("out.png", c.formula, c.decimalComma ? QStringList{"--decimal-comma"} : QStringList{});
    EXPECT_EQ(r.status, 1);
    const QStringList lines = r.errors.split('\n');
    ASSERT_GE(lines.size(), 4) << r.errors.toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.message))) << lines[0].toStdString();
    EXPECT_EQ(lines[3], c.note ? QString("  ") + c.note : QString()) << r.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorFaults,
    ::testing::Values(
        SeparatorFault{"CommaWithoutTheOption", "x*0,5", false, "Błąd w składni wyrażenia (code 3, position 3)",
                       "numbers take a full stop as the decimal separator (a comma with --decimal-comma)"},
        SeparatorFault{"FullStopWithTheOption", "x*0.5", true, "Błąd w składni wyrażenia (code 3, position 3)",
                       "numbers take a comma as the decimal separator (a full stop without --decimal-comma)"},
        SeparatorFault{"SecondSeparator", "1.5.5", false, "Zbędny drugi separator dziesiętny (code 8, position 3)",
                       "numbers take a full stop as the decimal separator (a comma with --decimal-comma)"},
        SeparatorFault{"LoneSeparator", ",", true, "Błąd w składni wyrażenia (code 3, position 0)",
                       "numbers take a comma as the decimal separator (a full stop without --decimal-comma)"},
        // Faults elsewhere say nothing of separators.
        SeparatorFault{"OtherCharacter", "x*0;5", false, "Błąd w składni wyrażenia (code 3, position 3)", nullptr},
        SeparatorFault{"OtherCode", "sin(x),", false, "(code 11, position 6)", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
