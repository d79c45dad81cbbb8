// The window as it starts: texts, layout, the formula box, the control's stored values,
// the timer and the two dialogs.
#include "Form1Fixture.h"

#include "Align.h"
#include "DemonstrationFormulas.h"
#include "Presets.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMetaProperty>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using StartState = Form1Fixture;

TEST(StartStateBeforeShow, ControlStaysAtItsDesignedPlaceUntilShown)
{
    TForm1 form;
    // The designed place, 40, 155 in the client area, lies inside the window's 1-pixel border.
    EXPECT_EQ(form.Surflix1->geometry(), QRect(41, 156, 105, 105));
    EXPECT_EQ(Align(form.Surflix1), alNone);
    EXPECT_TRUE(form.Surflix1->Picture()->Empty());
    EXPECT_EQ(Align(form.Panel1), alTop);
}

TEST_F(StartState, TextsAreThoseOfTheWindow)
{
    EXPECT_EQ(form.windowTitle(), "Surflix component example");
    EXPECT_EQ(form.Label1->text(), "Funkcja:");
    EXPECT_EQ(form.Button1->text(), "Draw fun");
    EXPECT_EQ(form.Button2->text(), "Draw Points");
    EXPECT_EQ(form.Button4->text(), "Save BMP");
}

TEST_F(StartState, StripOnTopAndControlFillingTheRest)
{
    const QRect client = form.rect().adjusted(1, 1, -1, -1);
    EXPECT_EQ(form.contentsRect(), client);
    EXPECT_EQ(form.Panel1->geometry(), QRect(client.left(), client.top(), client.width(), 24));
    EXPECT_EQ(form.Surflix1->geometry(), client.adjusted(0, 24, 0, 0));
    // Within the strip, the controls keep their designed places.
    EXPECT_EQ(form.Label1->pos(), QPoint(5, 5));
    EXPECT_EQ(form.Label1->size(), form.Label1->sizeHint()) << "the whole text shows";
    EXPECT_EQ(form.ComboBox1->geometry(), QRect(50, 1, 161, 21));
    EXPECT_EQ(form.Button1->geometry(), QRect(215, 0, 66, 21));
    EXPECT_EQ(form.Button2->geometry(), QRect(285, 0, 66, 21));
    EXPECT_EQ(form.Button4->geometry(), QRect(355, 0, 56, 21));
}

TEST_F(StartState, WindowHasItsDesignedSizeCentredOnTheDesktop)
{
    // 569 x 400 outside a Windows frame of a 4-pixel border and a 19-pixel caption.
    EXPECT_EQ(form.size(), QSize(561, 373));
    const QRect desktop = form.screen()->geometry();
    const QRect outer = form.frameGeometry();
    EXPECT_LE(std::abs(outer.center().x() - desktop.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - desktop.center().y()), 1);
}

TEST_F(StartState, ControlIsClearedAndNothingIsPlotted)
{
    EXPECT_EQ(Bitmap().Width(), form.Surflix1->width());
    EXPECT_EQ(Bitmap().Height(), form.Surflix1->height());
    EXPECT_EQ(DrawnPixelCount(), 0);
    EXPECT_EQ(form.Surflix1->Flastdrawn, 0);
    EXPECT_EQ(form.Surflix1->Fright, form.Surflix1->width() - 12);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StartState, StripFollowsTheWindowsWidth)
{
    form.resize(800, 500);
    EXPECT_EQ(form.Panel1->geometry(), QRect(1, 1, 798, 24));
    EXPECT_EQ(form.Surflix1->geometry(), QRect(1, 25, 798, 474));
}

TEST_F(StartState, FormulaBoxOffersTheNineFormulas)
{
    QStringList expected;
    for (const char* formula : demonstrationFormulas)
        expected << formula;
    QStringList items;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        items << form.ComboBox1->itemText(i);
    EXPECT_EQ(items.size(), 9);
    EXPECT_EQ(items, expected);
    EXPECT_EQ(form.ComboBox1->currentText(), "sin(x)*sin(y)");
    EXPECT_TRUE(form.ComboBox1->isEditable());
    // Enter runs the formula; it does not add the text to the list.
    EXPECT_EQ(form.ComboBox1->insertPolicy(), QComboBox::NoInsert);
}

TEST_F(StartState, TabMovesThroughTheStripInOrder)
{
    form.ComboBox1->setFocus();
    ASSERT_TRUE(form.ComboBox1->hasFocus());
    for (QWidget* next : std::initializer_list<QWidget*>{form.Button1, form.Button2, form.Button4, form.ComboBox1}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(next->hasFocus()) << next->objectName().toStdString();
    }
}

// Every published property of the loaded control has the demonstration's value, and
// the form description stores exactly those that are not zero.
TEST(StoredProperties, AreTheDemonstrationValuesAndOnlyTheNonZeroOnes)
{
    TForm1 form;
    TSurflix expected;
    ApplyDemonstrationValues(expected);
    TSurflix zero;

    const QMetaObject& meta = TSurflix::staticMetaObject;
    QSet<QString> nonZero;
    int published = 0;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        ++published;
        EXPECT_EQ(property.read(form.Surflix1), property.read(&expected)) << property.name();
        if (property.read(&expected) != property.read(&zero))
            nonZero << property.name();
    }
    EXPECT_EQ(published, 42); // the original 26, then colour by height, its map and bar, ticks, three titles, azimuth and
                              // tilt, nothrow, the surface's style and its lighting, grids' sizing, the axes' style,
                              // the panes' and the grid's colours

    QFile ui(SURFLIX_DEMO_SOURCE_DIR "/Form1.ui");
    ASSERT_TRUE(ui.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ui);
    QSet<QString> stored;
    while (!xml.atEnd()) {
        xml.readNext();
        const auto name = xml.attributes().value("name");
        if (xml.isStartElement() && xml.name() == u"property" && name.startsWith(u"slx_"))
            stored << name.toString();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(stored, nonZero);
}

// The geometry that the window's form description stores for one of its widgets (the first
// rectangle in the widget's element), or an empty one when there is none.
QRect StoredGeometry(const QString& widgetName)
{
    QFile ui(SURFLIX_DEMO_SOURCE_DIR "/Form1.ui");
    if (!ui.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&ui);
    const QStringList sides{"x", "y", "width", "height"};
    int values[4] = {};
    int found = 0;
    bool inWidget = false;
    while (!xml.atEnd() && found < 4) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"widget") {
            inWidget = xml.attributes().value("name") == widgetName;
        } else if (const qsizetype side = sides.indexOf(xml.name().toString()); inWidget && side >= 0) {
            values[side] = xml.readElementText().toInt();
            ++found;
        }
    }
    return found == 4 ? QRect(values[0], values[1], values[2], values[3]) : QRect();
}

// The designed sizes are checked in the face that this project installs to stand in for the
// designed MS Sans Serif (DejaVu Sans, Debian package fonts-dejavu-core). Where fontconfig
// substitutes another face, its widths are not what the sizes were designed for. Gives why
// such a check cannot speak here, or an empty string.
std::string OtherFallbackFace(const QWidget& widget)
{
    const QString face = QFontInfo(widget.font()).family();
    if (face == QLatin1String("DejaVu Sans"))
        return {};
    return "the window's font falls back to " + face.toStdString()
           + ", not DejaVu Sans (fonts-dejavu-core), in which the designed sizes are checked";
}

// Form designers show the stored size, not the size the window gives the label at run time.
TEST_F(StartState, LabelIsStoredLargeEnoughForItsWholeText)
{
    if (const std::string why = OtherFallbackFace(*form.Label1); !why.empty())
        GTEST_SKIP() << why;
    const QRect stored = StoredGeometry("Label1");
    EXPECT_EQ(stored.topLeft(), QPoint(5, 5));
    EXPECT_GE(stored.width(), form.Label1->sizeHint().width());
    EXPECT_GE(stored.height(), form.Label1->sizeHint().height());
}

TEST_F(StartState, TimerIsOffWithHalfASecond)
{
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 500);
}

TEST_F(StartState, SaveDialogSettings)
{
    QFileDialog& dialog = *form.SaveDialog1;
    EXPECT_EQ(dialog.windowTitle(), "Zapisz bitmapę z wykresem");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Bitmapa (*.bmp)"});
    EXPECT_EQ(dialog.defaultSuffix(), "bmp");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    ASSERT_EQ(dialog.selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(dialog.selectedFiles().first()).fileName(), "surflix.bmp");
}

TEST_F(StartState, OpenDialogSettings)
{
    QFileDialog& dialog = *form.OpenDialog1;
    EXPECT_EQ(dialog.windowTitle(), "Otwórz plik z danymi");
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"Pliki tekstowe (*.txt)", "Wszystkie pliki (*.*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), "Pliki tekstowe (*.txt)");
    EXPECT_EQ(dialog.defaultSuffix(), "txt");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);
}

// The names the open dialog lists in its folder, once its file system model has read it.
QStringList ListedNames(QFileDialog& dialog, const QStringList& expected)
{
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!files)
        return {};
    QStringList names;
    // Waits for the expected names; the caller's comparison reports what was listed instead.
    [[maybe_unused]] const bool listed = QTest::qWaitFor([&] {
        const QModelIndex folder = files->index(dialog.directory().absolutePath());
        names.clear();
        for (int row = 0; row < files->rowCount(folder); ++row)
            names << files->fileName(files->index(row, 0, folder));
        names.sort();
        return names == expected;
    }, 5000);
    return names;
}

TEST_F(StartState, OpenDialogListsEveryFileUnderAllFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"points", "dane.txt", "chmura.dat"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog& dialog = *form.OpenDialog1;
    dialog.setDirectory(folder.path());
    EXPECT_EQ(ListedNames(dialog, {"dane.txt"}), QStringList{"dane.txt"});

    // The user picks the second filter, as from the keyboard.
    auto* filters = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(filters, nullptr);
    QTest::keyClick(filters, Qt::Key_Down);
    ASSERT_EQ(dialog.selectedNameFilter(), "Wszystkie pliki (*.*)");
    const QStringList every{"chmura.dat", "dane.txt", "points"};
    EXPECT_EQ(ListedNames(dialog, every), every) << "a name without a dot is listed too";

    QTest::keyClick(filters, Qt::Key_Up);
    EXPECT_EQ(ListedNames(dialog, {"dane.txt"}), QStringList{"dane.txt"});
}

TEST_F(StartState, ReadyFormulasListedAtTheirItemHeight)
{
    ASSERT_EQ(form.ComboBox1->count(), 9);
    for (int row = 0; row < form.ComboBox1->count(); ++row)
        EXPECT_EQ(form.ComboBox1->view()->sizeHintForRow(row), 13) << "row " << row;
    // The height is the box's own setting, not the font's: a larger font keeps it.
    form.ComboBox1->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    EXPECT_EQ(form.ComboBox1->view()->sizeHintForRow(0), 13);
}

TEST_F(StartState, ButtonTextsFitTheirDesignedSizes)
{
    if (const std::string why = OtherFallbackFace(*form.Button1); !why.empty())
        GTEST_SKIP() << why;
    for (QPushButton* button : {form.Button1, form.Button2, form.Button4}) {
        // The text, with the button's 2-pixel frame and a pixel of space on either side.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 2 * (2 + 1);
        EXPECT_LE(needed, button->width()) << button->text().toStdString();
    }
}
