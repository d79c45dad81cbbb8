#include "Form1.h"

#include "ui_Form1.h"

#include "Align.h"
#include "Application.h"
#include "Bitmap.h"
#include "FormulaPosition.h"
#include "RegularFile.h"
#include "SurfaceExplorer.h"
#include "Surflix.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTimer>

// The window is a class-library program: it names the library's alignment, message boxes and
// pixel formats as its own.
using namespace Vcl;
using Surflix::CharacterIndexOfByte;
using Surflix::IsRegularFile;

TForm1* Form1 = nullptr;

namespace {

// The window's BorderWidth: a blank frame inside its edge that aligned controls keep clear of.
constexpr int borderWidth = 1;
// A series of size changes closer together than this ends in one redraw.
constexpr int redrawDelayMs = 500;
// The height of each line in the formula box's list of ready formulas.
constexpr int formulaItemHeight = 13;

const QString allFilesFilter = QStringLiteral("Wszystkie pliki (*.*)");

// Gives every row of a list the same height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , height_(height)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// "*.*" means every file where the filter comes from, but on Linux it matches only names
// with a dot in them: a point file named "points" would not be listed. While that filter
// is chosen, Qt's own dialog lists every file; its label stays as it is.
void listEveryFileUnderAllFilesFilter(QFileDialog* dialog)
{
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, [dialog](const QString& filter) {
        if (filter != allFilesFilter)
            return;
        if (auto* files = dialog->findChild<QFileSystemModel*>())
            files->setNameFilters({QStringLiteral("*")});
    });
}

QFileDialog* createSaveDialog(QWidget* owner)
{
    auto* dialog = new QFileDialog(owner, QStringLiteral("Zapisz bitmapę z wykresem"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({QStringLiteral("Bitmapa (*.bmp)")});
    dialog->setDefaultSuffix(QStringLiteral("bmp"));
    dialog->selectFile(QStringLiteral("surflix"));
    // An existing file is replaced without asking.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    return dialog;
}

QFileDialog* createOpenDialog(QWidget* owner)
{
    auto* dialog = new QFileDialog(owner, QStringLiteral("Otwórz plik z danymi"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The name of a file that does not exist is accepted too; plotting it draws nothing.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("Pliki tekstowe (*.txt)"), allFilesFilter});
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    listEveryFileUnderAllFilesFilter(dialog);
    return dialog;
}

// The designed font, MS Sans Serif, is a narrow face that Linux systems lack; its wider
// fallback would push the buttons' texts against their edges at the designed sizes. Qt
// condenses the fallback to about the designed width.
void useNarrowFallbackFont(QWidget& window)
{
    QFont narrow = window.font();
    if (QFontInfo(narrow).family() == narrow.family())
        return;
    narrow.setStretch(QFont::SemiCondensed);
    window.setFont(narrow);
}

} // namespace

std::optional<QString> ExecuteFileDialog(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::Form1>())
{
    ui_->setupUi(this);
    Panel1 = ui_->Panel1;
    Label1 = ui_->Label1;
    Button1 = ui_->Button1;
    ComboBox1 = ui_->ComboBox1;
    Button2 = ui_->Button2;
    Timer1 = new QTimer(this);
    SaveDialog1 = createSaveDialog(this);
    OpenDialog1 = createOpenDialog(this);
    Button4 = ui_->Button4;
    Surflix1 = ui_->Surflix1;
    // Made once the form has loaded the control's values, which Escape brings back.
    Explorer = new SurfaceExplorer(Surflix1);
    PlotMenu1 = Explorer;
    Explorer->ExecuteDialog = [this](QFileDialog& dialog) { return ExecuteDialog(dialog); };
    NoteBox1 = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok, this);
    NoteBox1->setModal(false);
    connect(Surflix1, &TSurflix::plotNoted, this, &TForm1::Surflix1PlotNoted);

    setContentsMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    useNarrowFallbackFont(*this);
    SetAlign(Panel1, alTop);
    // The label sizes itself to its text, as the class library's labels do: its designed
    // 41 x 13 fits only the original font.
    Label1->adjustSize();

    // Timer1 starts disabled; FormResize switches it on.
    Timer1->setInterval(redrawDelayMs);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // A formula is taken as typed: no completion from the ready ones, which would turn a
    // typed "sin(x" into the first of them.
    ComboBox1->setCompleter(nullptr);
    ComboBox1->setItemDelegate(new FixedHeightDelegate(formulaItemHeight, ComboBox1));
    // Enter in the formula box presses the default button, Button1.
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, Button1, &QPushButton::click);
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system (a restored window), not from
    // the window being shown.
    if (event->spontaneous())
        return;
    if (!testAttribute(Qt::WA_Moved))
        centreOnDesktop();
    FormShow();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::centreOnDesktop()
{
    const QRect desktop = screen()->geometry();
    const QSize outer = frameGeometry().size();
    move(desktop.left() + (desktop.width() - outer.width()) / 2,
         desktop.top() + (desktop.height() - outer.height()) / 2);
}

void TForm1::FormShow()
{
    Application->CallHandler([this] {
        SetAlign(Surflix1, alClient);
        Surflix1->slx_cleargraph();
    });
}

void TForm1::Button1Click()
{
    Application->CallHandler([this] {
        Surflix1->slx_cleargraph();
        // The control reads 8-bit text and counts fault positions in its bytes.
        const QByteArray formula = ComboBox1->currentText().toUtf8();
        if (Surflix1->slx_drawfromfunction(formula.constData()) <= 0)
            return;
        Application->MessageBox(QString::fromUtf8(Surflix1->Ferrortext), QStringLiteral("Błąd w wyrażeniu"),
                                MB_OKCANCEL | MB_ICONERROR);
        if (ComboBox1->isEnabled() && ComboBox1->isVisible() && ComboBox1->focusPolicy() != Qt::NoFocus)
            ComboBox1->setFocus();
        ComboBox1->lineEdit()->setCursorPosition(CharacterIndexOfByte(formula, Surflix1->Ferrorpos));
    });
}

void TForm1::Button2Click()
{
    Application->CallHandler([this] {
        Surflix1->slx_cleargraph();
        const std::optional<QString> file = ExecuteDialog(*OpenDialog1);
        if (!file)
            return;
        // Anything but a regular file counts as a file that cannot be opened: opening a FIFO
        // would wait for a writer with the window frozen, and a device may never end.
        const QByteArray name = QFile::encodeName(*file);
        if (IsRegularFile(name.constData()))
            Surflix1->slx_drawfrompoints(name.constData());
    });
}

void TForm1::FormResize()
{
    Application->CallHandler([this] {
        // Restarts the countdown: only the last of a series of size changes redraws.
        Timer1->stop();
        Timer1->start();
    });
}

void TForm1::Timer1Timer()
{
    Application->CallHandler([this] {
        // Off first, so that a redraw that fails is not tried again every interval, nor at
        // the next size change, since the plot is forgotten.
        Timer1->stop();
        Explorer->RedrawOrForget();
    });
}

void TForm1::Surflix1PlotNoted(const QString& note)
{
    NoteBox1->setWindowTitle(Application->Title());
    NoteBox1->setText(note.endsWith('.') ? note : note + '.');
    NoteBox1->show();
}

void TForm1::Button4Click()
{
    Application->CallHandler([this] {
        // Surflix1 holds a bitmap from FormShow on.
        Surflix1->Picture()->Bitmap()->SetPixelFormat(pf24bit);
        const std::optional<QString> file = ExecuteDialog(*SaveDialog1);
        if (!file)
            return;
        // Asked for again: a redraw while the dialog was open replaces the bitmap. It is
        // written through a temporary file, so a failed save leaves an existing file as it was.
        Surflix1->Picture()->Bitmap()->SaveToFile(*file);
    });
}
