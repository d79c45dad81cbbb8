// The built Designer plugin, loaded as Qt Designer and QUiLoader load it.
#include "Component.h"
#include "FormTestSupport.h"
#include "Surflix.h"
#include "SurflixForms.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPluginLoader>
#include <QWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <memory>

namespace {

// Loads the plugin afresh for each test and keeps the interfaces it offers. A failed assertion in
// SetUp skips the test body, so the tests may rely on a non-empty list. The pointers in widgets
// belong to the plugin and are not deleted here.
class DesignerPlugin : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loader.load()) << loader.errorString().toStdString();
        auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
        ASSERT_NE(collection, nullptr);
        widgets = collection->customWidgets();
        ASSERT_FALSE(widgets.isEmpty());
    }

    // Returns nullptr for a name the plugin does not offer, so callers assert on the result before
    // using it.
    QDesignerCustomWidgetInterface* Widget(const QString& name)
    {
        for (QDesignerCustomWidgetInterface* widget : std::as_const(widgets)) {
            if (widget->name() == name)
                return widget;
        }
        return nullptr;
    }

    QPluginLoader loader{PluginFile()};
    QList<QDesignerCustomWidgetInterface*> widgets;
};

// The lists are compared in order, so the plugin has to offer its classes in the order of
// Palette(). The second check pins the literal entry: if the palette and the plugin changed
// together, the first check alone would still pass.
TEST_F(DesignerPlugin, ListsEveryRegisteredClassInTheGroupOfItsPage)
{
    QStringList expected;
    for (const RegisteredClass& registered : Palette())
        expected.append(QString::fromLatin1(registered.meta->className()) + u'@' + registered.page);
    QStringList listed;
    for (QDesignerCustomWidgetInterface* widget : std::as_const(widgets))
        listed.append(widget->name() + u'@' + widget->group());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(listed, QStringList{"TSurflix@Samples"});
}

TEST_F(DesignerPlugin, UicIncludesTheChiefHeaderOfAPlainControl)
{
    QDesignerCustomWidgetInterface* surflix = Widget("TSurflix");
    ASSERT_NE(surflix, nullptr);
    EXPECT_EQ(surflix->includeFile(), "Surflix/Surflix.h");
    EXPECT_FALSE(surflix->isContainer());
    EXPECT_FALSE(surflix->toolTip().isEmpty());
}

TEST_F(DesignerPlugin, DomXmlIsAFormWithTheFirstControlAt105By105)
{
    QDesignerCustomWidgetInterface* surflix = Widget("TSurflix");
    ASSERT_NE(surflix, nullptr);
    QByteArray xml = surflix->domXml().toUtf8();
    // QBuffer reads through the pointer and does not copy, so xml has to outlive both the buffer
    // and the load.
    QBuffer buffer(&xml);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    SurflixFormBuilder builder;
    std::unique_ptr<QWidget> control(builder.load(&buffer));
    ASSERT_NE(control, nullptr) << builder.errorString().toStdString();
    EXPECT_STREQ(control->metaObject()->className(), "TSurflix");
    EXPECT_EQ(control->objectName(), "Surflix1");
    EXPECT_EQ(control->size(), QSize(105, 105));
    // Nothing else: the design defaults come from the constructor, not from the snippet.
    EXPECT_EQ(StoredPublishedNames(StoredProperties(surflix->domXml(), "Surflix1")), QStringList{});
}

// The order of the two halves matters: the control made before initialize() must hold zeros, the
// one made after it the design defaults.
TEST_F(DesignerPlugin, CreatesRunTimeControlsUntilAFormEditorInitialisesIt)
{
    QDesignerCustomWidgetInterface* surflix = Widget("TSurflix");
    ASSERT_NE(surflix, nullptr);
    // Destroying a QPluginLoader does not unload the library, so an initialisation done by an
    // earlier test in the same process would still be in force here and spoil the run-time half.
    ASSERT_FALSE(surflix->isInitialized()) << "run this test in a process of its own";

    // A run-time loader (QUiLoader, QFormBuilder) never initialises its plugins.
    std::unique_ptr<QWidget> running(surflix->createWidget(nullptr));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(NonZeroPropertyNames(*running), QStringList{});
    EXPECT_FALSE(IsDesigning(running.get()));

    static QDesignerFormEditorInterface formEditor; // the plugin keeps it for the process
    surflix->initialize(&formEditor);
    EXPECT_TRUE(surflix->isInitialized());
    std::unique_ptr<QWidget> designed(surflix->createWidget(nullptr));
    ASSERT_NE(designed, nullptr);
    EXPECT_TRUE(IsDesigning(designed.get()));

    // Opened before the reference is declared, because the design defaults are set by the
    // constructor. The two controls are then compared by property name and value, since the
    // designed one comes from the plugin.
    DesignModeScope designing;
    const TSurflix reference;
    EXPECT_EQ(PublishedValues(*designed), PublishedValues(reference));
    EXPECT_EQ(designed->property("slx_graphmargin"), 12);
    EXPECT_EQ(designed->property("slx_cl_topcolor").toInt(), int(clPurple));
    EXPECT_EQ(designed->property("slx_drawxmin").toFloat(), -3.14f);
}

} // namespace
