// The application object's message box and error display.
#include "Application.h"
#include "MathErrors.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

struct BoxKind {
    const char* name;
    int flags;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
};

void PrintTo(const BoxKind& value, std::ostream* out) { *out << value.name; }

class MessageBoxFlags : public ::testing::TestWithParam<BoxKind> {};

TEST_P(MessageBoxFlags, ChooseTheButtonsAndTheIcon)
{
    const auto box = CreateMessageBox("Tekst", "Tytuł", GetParam().flags);
    EXPECT_EQ(box->text(), "Tekst");
    EXPECT_EQ(box->windowTitle(), "Tytuł");
    EXPECT_EQ(box->standardButtons(), GetParam().buttons);
    EXPECT_EQ(box->icon(), GetParam().icon);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MessageBoxFlags,
    ::testing::Values(
        BoxKind{"Ok", MB_OK, QMessageBox::Ok, QMessageBox::NoIcon},
        BoxKind{"OkCancel", MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoIcon},
        BoxKind{"OkError", MB_OK | MB_ICONERROR, QMessageBox::Ok, QMessageBox::Critical},
        BoxKind{"OkCancelError", MB_OKCANCEL | MB_ICONERROR, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Critical}),
    [](const auto& info) { return std::string(info.param.name); });

// The real modal box, answered by pressing one of its buttons once it is up.
struct Answer {
    const char* name;
    int flags;
    QMessageBox::StandardButton pressed;
    int result;
};

void PrintTo(const Answer& value, std::ostream* out) { *out << value.name; }

class ModalMessageBoxAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(ModalMessageBoxAnswer, ReturnsThePressedButton)
{
    const Answer answer = GetParam();
    QTimer press;
    press.setInterval(10);
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            press.stop();
            box->button(answer.pressed)->click();
        }
    });
    press.start();
    EXPECT_EQ(ModalMessageBox("Tekst", "Tytuł", answer.flags), answer.result);
}

INSTANTIATE_TEST_SUITE_P(Buttons, ModalMessageBoxAnswer,
                         ::testing::Values(Answer{"Ok", MB_OKCANCEL, QMessageBox::Ok, IDOK},
                                           Answer{"Cancel", MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
                                           Answer{"OnlyOk", MB_OK | MB_ICONERROR, QMessageBox::Ok, IDOK}),
                         [](const auto& info) { return std::string(info.param.name); });

class ErrorDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->ShowMessageBox = [this](const QString& text, const QString& caption, int flags) {
            shown.push_back({text, caption, QString::number(flags)});
            return IDOK;
        };
    }
    void TearDown() override { Application->ShowMessageBox = ModalMessageBox; }

    std::vector<QStringList> shown;
};

TEST_F(ErrorDisplay, ShowsTheMessageEndedWithAFullStop)
{
    Application->ShowException(EOverflow());
    Application->ShowException(Exception("Cannot create file \"a.bmp\". No such file or directory."));
    const QString flags = QString::number(MB_OK | MB_ICONERROR);
    EXPECT_EQ(shown, (std::vector<QStringList>{{"Floating point overflow.", Application->Title(), flags},
                                               {"Cannot create file \"a.bmp\". No such file or directory.",
                                                Application->Title(), flags}}));
}

TEST_F(ErrorDisplay, HandlerErrorIsShownAndGoesNoFurther)
{
    bool after = false;
    EXPECT_NO_THROW(Application->CallHandler([] { throw EZeroDivide(); }));
    Application->CallHandler([&] { after = true; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0][0], "Floating point division by zero.");
    EXPECT_TRUE(after);
}
