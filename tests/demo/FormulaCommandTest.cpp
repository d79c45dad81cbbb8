// "Draw fun" and Enter: the formula of the box is plotted, or its fault is shown and the
// caret put where the fault is.
#include "Form1Fixture.h"

#include "Presets.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <QPushButton>

using FormulaCommand = Form1Fixture;

TEST_F(FormulaCommand, EveryReadyFormulaIsPlotted)
{
    for (int i = 0; i < form.ComboBox1->count(); ++i) {
        SCOPED_TRACE(form.ComboBox1->itemText(i).toStdString());
        form.ComboBox1->setCurrentIndex(i);
        Click(form.Button1);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(form.Surflix1->Flastdrawn, 1);
        EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, form.ComboBox1->itemText(i).toStdString());
        EXPECT_TRUE(HasPixelOf(clRed));
    }
}

TEST_F(FormulaCommand, EnterInTheBoxPlotsTheTypedFormula)
{
    EnterFormula("x^2-y");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.Surflix1->Flastdrawn, 1);
    EXPECT_EQ(SurflixAccess(*form.Surflix1).Flastsource, "x^2-y");
    EXPECT_TRUE(HasPixelOf(clRed));
    // The typed formula is not added to the ready ones.
    EXPECT_EQ(form.ComboBox1->count(), 9);
}

TEST_F(FormulaCommand, EachCommandStartsFromAClearedPicture)
{
    EnterFormula("sin(x)*sin(y)");
    EnterFormula("y");

    TSurflix alone;
    alone.resize(form.Surflix1->size());
    ApplyDemonstrationValues(alone);
    alone.slx_cleargraph();
    ASSERT_EQ(alone.slx_drawfromfunction("y"), 0);
    EXPECT_EQ(Bitmap().Image(), alone.Picture()->Bitmap()->Image());
}

struct RejectedFormula {
    const char* name;
    const char* formula;
    int code;
    int caret; // in characters of the box
};

void PrintTo(const RejectedFormula& value, std::ostream* out) { *out << value.name; }

class RejectedFormulaCommand : public Form1Fixture, public ::testing::WithParamInterface<RejectedFormula> {};

// Button1 takes the focus with the click; the message box answers and the focus goes
// back to the formula box with the caret at the fault.
TEST_P(RejectedFormulaCommand, ShowsTheMessageAndPutsTheCaretAtTheFault)
{
    const RejectedFormula& rejected = GetParam();
    const QString formula = QString::fromUtf8(rejected.formula);
    EnterFormula("sin(x)");
    ASSERT_EQ(form.Surflix1->Flastdrawn, 1);
    form.ComboBox1->setEditText(formula);
    Click(form.Button1);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(errormessages[rejected.code]));
    EXPECT_EQ(messages[0].caption, "Błąd w wyrażeniu");
    EXPECT_EQ(messages[0].flags, MB_OKCANCEL | MB_ICONERROR);
    EXPECT_TRUE(form.ComboBox1->hasFocus());
    EXPECT_EQ(form.ComboBox1->lineEdit()->cursorPosition(), rejected.caret);
    EXPECT_FALSE(form.ComboBox1->lineEdit()->hasSelectedText());
    EXPECT_EQ(form.ComboBox1->currentText(), formula);
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, RejectedFormulaCommand,
                         ::testing::Values(RejectedFormula{"Empty", "", 10, 0},
                                           RejectedFormula{"UnclosedParenthesis", "sin(x", 1, 5},
                                           RejectedFormula{"SignAfterOperator", "x*-y", 9, 2},
                                           // Polish letters take two bytes each: the caret
                                           // counts characters.
                                           RejectedFormula{"PolishLetterAtTheEnd", "ą+", 9, 2},
                                           RejectedFormula{"PolishLetterBeforeTheFault", "(ą+)*y", 9, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormulaCommand, EnterOnARejectedFormulaShowsItsMessageOnce)
{
    EnterFormula("x*-y");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QString::fromUtf8(errormessages[9]));
    EXPECT_EQ(form.ComboBox1->lineEdit()->cursorPosition(), 2);
}

TEST_F(FormulaCommand, CaretIsSetAlsoWhenTheBoxCannotTakeTheFocus)
{
    form.Button2->setFocus();
    form.Panel1->setEnabled(false);
    form.ComboBox1->setEditText("(ą+)*y");
    form.Button1Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(form.ComboBox1->hasFocus());
    EXPECT_EQ(form.ComboBox1->lineEdit()->cursorPosition(), 3);
}

TEST_F(FormulaCommand, ValueFaultsAreDrawnWithoutAMessage)
{
    EnterFormula("1/x");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form.Surflix1->Flastdrawn, 1);
}
