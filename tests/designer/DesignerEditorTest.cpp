// The plugin inside Qt Designer's own form editor (the components that Qt Designer and
// Qt Creator are built from): what a form window writes for the control.
#include "FormTestSupport.h"
#include "PixelSet.h"
#include "Surflix.h"
#include "SurflixForms.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QUndoStack>
#include <QWidget>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QDesignerWidgetFactoryInterface>
#include <QtDesigner/QExtensionManager>

#include <algorithm>
#include <memory>

namespace {

class DesignerEditor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Only the built plugin: Designer looks in <library path>/designer.
        const QStringList libraryPaths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({PluginDirectory() + "/.."});
        core = QDesignerComponents::createFormEditor(nullptr);
        QDesignerComponents::initializePlugins(core);
        QCoreApplication::setLibraryPaths(libraryPaths);
        new QDesignerIntegration(core, core); // form windows ask it for the editor's features
    }

    static void TearDownTestSuite()
    {
        delete core;
        core = nullptr;
    }

    void SetUp() override
    {
        form.reset(core->formWindowManager()->createFormWindow(nullptr));
        ASSERT_NE(form, nullptr);
    }

    // A form that stores the given properties of Surflix1, loaded as Designer opens a file.
    QWidget* Open(const QString& surflixProperties)
    {
        if (!form->setContents(FormWith(surflixProperties)))
            return nullptr;
        return form->mainContainer()->findChild<QWidget*>("Surflix1");
    }

    // A control dropped from the widget box into an empty form.
    QWidget* Drop()
    {
        if (!form->setContents(EmptyForm()))
            return nullptr;
        QWidget* control = core->widgetFactory()->createWidget("TSurflix", form->mainContainer());
        control->setObjectName("Surflix1");
        form->manageWidget(control);
        return control;
    }

    QStringList SavedNames() { return StoredPublishedNames(StoredProperties(form->contents(), "Surflix1")); }

    QDesignerPropertySheetExtension* Sheet(QWidget* control)
    {
        return qt_extension<QDesignerPropertySheetExtension*>(core->extensionManager(), control);
    }

    static inline QDesignerFormEditorInterface* core = nullptr;
    std::unique_ptr<QDesignerFormWindowInterface> form;
};

TEST_F(DesignerEditor, PropertyEditorShowsThePublishedPropertiesInDeclarationOrder)
{
    QWidget* control = Drop();
    ASSERT_NE(control, nullptr);
    QDesignerPropertySheetExtension* sheet = Sheet(control);
    ASSERT_NE(sheet, nullptr);

    QStringList published;
    for (const QMetaProperty& property : PublishedProperties(TSurflix::staticMetaObject))
        published.append(QString::fromLatin1(property.name()));
    QStringList shown;
    for (int i = 0; i < sheet->count(); ++i) {
        if (!sheet->isVisible(i))
            continue;
        const QString name = sheet->propertyName(i);
        // Only real properties: the control's design-mode flag stays out of sight.
        EXPECT_GE(control->metaObject()->indexOfProperty(name.toLatin1().constData()), 0) << name.toStdString();
        if (published.contains(name)) {
            shown.append(name);
            EXPECT_EQ(sheet->propertyGroup(i), "TSurflix");
        }
    }
    EXPECT_EQ(shown, published);
}

TEST_F(DesignerEditor, ADroppedControlStoresItsNonZeroDesignDefaults)
{
    QWidget* control = Drop();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->property("slx_graphmargin"), 12);
    const QStringList nonZero = NonZeroPropertyNames(*control);
    EXPECT_EQ(nonZero.size(), 22); // all but canvas colour, marker, overdraw, transparency
    EXPECT_EQ(SavedNames(), nonZero);
    const QString contents = form->contents();
    EXPECT_TRUE(contents.contains("<enum>Vcl::clPurple</enum>"));
    EXPECT_TRUE(contents.contains("<header>Surflix/Surflix.h</header>"));
}

// What a control shows: rendered through its own paint event.
QImage Shown(QWidget& control)
{
    return control.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(DesignerEditor, ADroppedControlShowsADashedOutlineAndItsNameAndARunTimeOneNothing)
{
    QWidget* control = Drop();
    ASSERT_NE(control, nullptr);
    control->resize(105, 105);
    const QImage designed = Shown(*control);
    const QRgb outline = TImage::designOutlineColor.rgb();
    const int topEdge = CountOf(designed, QRect(0, 0, 105, 1), outline);
    EXPECT_GT(topEdge, 105 / 4);
    EXPECT_LT(topEdge, 105); // dashed
    EXPECT_GT(CountOf(designed, QRect(0, 0, 1, 105), outline), 105 / 4);
    // The name at the top left; the bottom right inside the outline stays empty.
    const QRgb empty = designed.pixel(100, 100);
    EXPECT_LT(CountOf(designed, QRect(2, 2, 60, 20), empty), 60 * 20);
    EXPECT_EQ(CountOf(designed, QRect(60, 60, 40, 40), empty), 40 * 40);

    // The same form loaded by a program: the control draws nothing of its own.
    QByteArray bytes = FormWith("").toUtf8();
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    SurflixFormBuilder builder;
    const std::unique_ptr<QWidget> loaded(builder.load(&buffer));
    ASSERT_NE(loaded, nullptr);
    QWidget* running = loaded->findChild<QWidget*>("Surflix1");
    ASSERT_NE(running, nullptr);
    running->resize(105, 105);
    const QImage atRunTime = Shown(*running);
    EXPECT_EQ(CountOf(atRunTime, atRunTime.rect(), outline), 0);
    EXPECT_EQ(CountOf(atRunTime, atRunTime.rect(), atRunTime.pixel(0, 0)), 105 * 105);
}

TEST_F(DesignerEditor, AFormThatStoresNothingReopensWithTheDesignDefaults)
{
    // A property set to zero is not stored, so the designer shows its default again.
    QWidget* control = Open({});
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->property("slx_graphmargin"), 12);
    EXPECT_EQ(SavedNames(), NonZeroPropertyNames(*control));
}

TEST_F(DesignerEditor, StoredZerosAreDroppedAndStoredValuesKept)
{
    QWidget* control = Open(R"(
   <property name="slx_graphmargin"><number>0</number></property>
   <property name="slx_cl_canvascolor"><enum>clRed</enum></property>
   <property name="slx_pointtype"><number>3</number></property>
   <property name="slx_drawaxises"><bool>false</bool></property>)");
    ASSERT_NE(control, nullptr);
    const QStringList saved = SavedNames();
    EXPECT_FALSE(saved.contains("slx_graphmargin"));
    EXPECT_FALSE(saved.contains("slx_drawaxises"));
    EXPECT_TRUE(saved.contains("slx_cl_canvascolor"));
    EXPECT_TRUE(saved.contains("slx_pointtype"));
    EXPECT_EQ(saved, NonZeroPropertyNames(*control));
}

TEST_F(DesignerEditor, EditsAndUndosKeepTheFormToTheNonZeroProperties)
{
    QWidget* control = Drop();
    ASSERT_NE(control, nullptr);
    QDesignerFormWindowCursorInterface* cursor = form->cursor();

    struct Edit {
        const char* name;
        QVariant value;
        bool stored;
    };
    const Edit edits[] = {
        {"slx_graphmargin", 0, false},
        {"slx_pointtype", 3, true},
        {"slx_cl_topcolor", QVariant::fromValue(clBlack), false},
        {"slx_cl_canvascolor", QVariant::fromValue(clRed), true},
        {"slx_fun_linedraw", false, false},
        {"slx_fun_transparentgraph", true, true},
    };
    for (const Edit& edit : edits) {
        cursor->setWidgetProperty(control, edit.name, edit.value);
        EXPECT_EQ(control->property(edit.name), edit.value) << edit.name;
        EXPECT_EQ(SavedNames().contains(edit.name), edit.stored) << edit.name;
    }
    EXPECT_EQ(SavedNames(), NonZeroPropertyNames(*control));

    form->commandHistory()->undo(); // transparency back to false
    form->commandHistory()->undo(); // lines back to true
    EXPECT_FALSE(SavedNames().contains("slx_fun_transparentgraph"));
    EXPECT_TRUE(SavedNames().contains("slx_fun_linedraw"));
    EXPECT_EQ(SavedNames(), NonZeroPropertyNames(*control));
}

// Designer keeps float properties only as double, so the single-precision settings are
// published as double: the form must hold them as <double> with the control's value.
TEST_F(DesignerEditor, FloatPropertiesAreStoredAsDoubles)
{
    QWidget* control = Drop();
    ASSERT_NE(control, nullptr);
    form->cursor()->setWidgetProperty(control, "slx_drawxmin", -2.5);

    const QList<StoredProperty> stored = StoredProperties(form->contents(), "Surflix1");
    struct Expected {
        const char* name;
        float value;
    };
    for (const Expected expected : {Expected{"slx_drawxmin", -2.5f},   // edited
                                    Expected{"slx_fun_step", 0.1f},     // design default
                                    Expected{"slx_realxmax", 5.0f}}) { // design default, whole
        const auto property = std::find_if(stored.begin(), stored.end(),
                                           [&](const StoredProperty& p) { return p.name == expected.name; });
        ASSERT_NE(property, stored.end()) << expected.name;
        EXPECT_EQ(property->kind, "double") << expected.name;
        bool ok = false;
        const double value = property->text.toDouble(&ok);
        ASSERT_TRUE(ok) << expected.name << ": " << property->text.toStdString();
        EXPECT_EQ(static_cast<float>(value), expected.value) << expected.name << ": " << property->text.toStdString();
    }
}

} // namespace
