#pragma once
// The demonstration window: a strip with the formula box and three commands above one
// Surflix control, which fills the rest of the window once it is shown.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMessageBox;
class QPushButton;
class QTimer;
class SurfaceExplorer;
class TSurflix;

namespace Ui {
class Form1;
}

// Runs a file dialog modally: the chosen file, or nothing when the user cancels.
using FileDialogFunction = std::function<std::optional<QString>(QFileDialog& dialog)>;
std::optional<QString> ExecuteFileDialog(QFileDialog& dialog);

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

private:
    // Declared ahead of the controls, which it creates.
    std::unique_ptr<Ui::Form1> ui_;

public:
    // The controls, all owned by the window: Form1.ui creates the visual ones, the
    // constructor the timer and the two dialogs.
    QFrame* Panel1;
    QLabel* Label1;
    QPushButton* Button1;
    QComboBox* ComboBox1;
    QPushButton* Button2;
    QTimer* Timer1;
    QFileDialog* SaveDialog1;
    QFileDialog* OpenDialog1;
    // Notes on a plot that went ahead, such as the rows of a data file that were skipped: shown
    // beside the window without stopping it, one box that each new note replaces.
    QMessageBox* NoteBox1;
    QPushButton* Button4;
    TSurflix* Surflix1;

    // The readout, zoom, pan and turn of Surflix1 with the mouse and the keys, and its menu.
    SurfaceExplorer* Explorer;
    // The same explorer, by the name of the plot's menu: PlotMenu1->Menu().
    SurfaceExplorer* PlotMenu1;

    // How SaveDialog1, OpenDialog1 and the explorer's data file dialog are shown; tests answer
    // in place of a user.
    FileDialogFunction ExecuteDialog = ExecuteFileDialog;

public slots:
    void FormShow();
    void Button1Click();
    void Button2Click();
    void FormResize();
    void Timer1Timer();
    void Button4Click();
    void Surflix1PlotNoted(const QString& note);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreOnDesktop();
};

// The program's one window.
extern TForm1* Form1;
