#pragma once
// A shown demonstration window whose modal boxes and dialogs the test answers: every
// message box is recorded and answered OK, every file dialog takes the next queued answer.
#include "Application.h"
#include "Form1.h"
#include "SurfaceExplorer.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <deque>
#include <optional>
#include <vector>

struct ShownMessage {
    QString text;
    QString caption;
    int flags;
};

class Form1Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->ShowMessageBox = [this](const QString& text, const QString& caption, int flags) {
            messages.push_back({text, caption, flags});
            return IDOK;
        };
        form.ExecuteDialog = [this](QFileDialog& dialog) -> std::optional<QString> {
            shownDialogs.push_back(&dialog);
            if (dialogAnswers.empty()) {
                ADD_FAILURE() << "no answer for the dialog " << dialog.windowTitle().toStdString();
                return std::nullopt;
            }
            const std::optional<QString> answer = dialogAnswers.front();
            dialogAnswers.pop_front();
            return answer;
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // Showing the window is its first size change: let the redraw that follows pass.
        ASSERT_TRUE(WaitForRedraw());
    }

    void TearDown() override { Application->ShowMessageBox = ModalMessageBox; }

    // True once the pending redraw has run; generous, the machine may be busy.
    bool WaitForRedraw() { return QTest::qWaitFor([this] { return !form.Timer1->isActive(); }, 5000); }

    // Replaces the text of the formula box by typing, then presses Enter in it. The keys
    // go to the box, which passes them on to its line edit, as the keyboard's do.
    void EnterFormula(const QString& text)
    {
        form.ComboBox1->lineEdit()->selectAll();
        QTest::keyClick(form.ComboBox1, Qt::Key_Delete);
        QTest::keyClicks(form.ComboBox1, text);
        QTest::keyClick(form.ComboBox1, Qt::Key_Return);
    }

    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Plots a point file of `contents` with "Draw Points", the open dialog answered with its
    // name, which is returned.
    QString DrawPointFile(const QByteArray& contents)
    {
        const QString path = pointFolder.filePath("points.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(contents);
        file.close();
        dialogAnswers = {path};
        Click(form.Button2);
        return path;
    }

    // One turn of the wheel over the control's pixel `at`, of `delta` eighths of a degree.
    void Wheel(QPoint at, int delta)
    {
        QWheelEvent event(at, form.Surflix1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.Surflix1, &event);
    }

    // The left button pans, the right one turns.
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(form.Surflix1, button, {}, from);
        QTest::mouseMove(form.Surflix1, (from + to) / 2);
        QTest::mouseMove(form.Surflix1, to);
        QTest::mouseRelease(form.Surflix1, button, {}, to);
    }

    // True once the changes of the view asked for are drawn.
    bool WaitForExploredPicture()
    {
        return QTest::qWaitFor([this] { return !form.Explorer->RedrawTimer->isActive(); }, 5000);
    }

    const TBitmap& Bitmap() { return *form.Surflix1->Picture()->Bitmap(); }

    // Pixels of the picture that differ from the background.
    int DrawnPixelCount()
    {
        const TBitmap& bitmap = Bitmap();
        int count = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                count += bitmap.Pixel(x, y) != SurflixAccess(*form.Surflix1).Fslx_cl_canvascolor;
        return count;
    }

    bool HasPixelOf(TColor color)
    {
        const TBitmap& bitmap = Bitmap();
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (bitmap.Pixel(x, y) == color)
                    return true;
        return false;
    }

    // A drawn sample found from the pixel (X, Y) of the picture.
    TPick SampleNear(int X, int Y)
    {
        const std::optional<TPick> pick = form.Surflix1->slx_pick(X, Y);
        EXPECT_TRUE(pick) << "no sample near " << X << "," << Y;
        return pick.value_or(TPick{});
    }

    // Where the control now draws the world point of a sample.
    QPoint PixelOf(const TPick& sample)
    {
        TSurflix& s = *form.Surflix1;
        float viewtan, viewangle, slant, planex, planey;
        s.slx_angleofview(viewtan, viewangle, slant, nullptr, nullptr);
        s.slx_convertcoordinateto2D(sample.Values[1], sample.Values[2], sample.Values[0], viewtan, slant, planex, planey);
        return {s.slx_convertxvaluetoscreen(planex), s.slx_convertyvaluetoscreen(planey)};
    }

    TForm1 form;
    std::vector<ShownMessage> messages;
    std::deque<std::optional<QString>> dialogAnswers;
    std::vector<QFileDialog*> shownDialogs;
    QTemporaryDir pointFolder;
};
