// Forms loaded and saved at run time: the control keeps zeros for what a form does not
// store, takes back exactly what it stores, and is saved with exactly its non-zero
// published properties, colours by identifier.
#include "FormTestSupport.h"
#include "Presets.h"
#include "Surflix.h"
#include "SurflixForms.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QWidget>
#include <QtDesigner/QFormBuilder>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// The consumer project's form: the demonstration control's values as Qt Designer writes them.
QString DemonstrationForm()
{
    // A form that cannot be opened gives an empty string, which no builder can load, so the test
    // using it stops at its null check.
    QFile file(QStringLiteral(SURFLIX_DEMONSTRATION_FORM));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Parses the text from memory. The buffer only points to the bytes, so they are kept in a variable
// of their own until the load is done. The caller owns the form, and the builder stays with the
// caller, who can still ask it for its error text.
std::unique_ptr<QWidget> Load(QAbstractFormBuilder& builder, QString form)
{
    QByteArray bytes = form.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return std::unique_ptr<QWidget>(builder.load(&buffer));
}

// Returns the form as the XML text that the builder writes, ready for StoredProperties or for
// Load.
QString Save(QAbstractFormBuilder& builder, QWidget& form)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    builder.save(&buffer, &form);
    return QString::fromUtf8(buffer.data());
}

// Holds a factory instead of a builder, so each test makes its own and no state passes between
// them.
struct Loader {
    const char* name;
    std::function<std::unique_ptr<QAbstractFormBuilder>()> make;
};

// QUiLoader and a plain QFormBuilder create the control through the installed plugin.
const Loader loaders[] = {
    {"QFormBuilder with the plugin",
     [] {
         // Kept as a QFormBuilder until the plugin path is set, because the abstract base has no
         // such setter. The path is replaced, not extended, so plugins from other directories are
         // not picked up.
         auto builder = std::make_unique<QFormBuilder>();
         builder->setPluginPath({PluginDirectory()});
         return std::unique_ptr<QAbstractFormBuilder>(std::move(builder));
     }},
    {"SurflixFormBuilder", [] { return std::unique_ptr<QAbstractFormBuilder>(std::make_unique<SurflixFormBuilder>()); }},
};

// GoogleTest finds this by its argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Loader& loader, std::ostream* out) { *out << loader.name; }

class FormLoading : public ::testing::TestWithParam<Loader> {};

TEST_P(FormLoading, AControlWhoseFormStoresNothingHasZerosAtRunTime)
{
    auto builder = GetParam().make();
    const auto form = Load(*builder, FormWith({}));
    ASSERT_NE(form, nullptr) << builder->errorString().toStdString();
    QWidget* surflix = form->findChild<QWidget*>("Surflix1");
    ASSERT_NE(surflix, nullptr);
    // The search above accepts any QWidget of that name, so the class name has to show that the
    // real control was created.
    EXPECT_STREQ(surflix->metaObject()->className(), "TSurflix");
    EXPECT_EQ(NonZeroPropertyNames(*surflix), QStringList{});
}

TEST_P(FormLoading, StoredValuesComeBackExactlyColorsByIdentifier)
{
    auto builder = GetParam().make();
    const auto form = Load(*builder, DemonstrationForm());
    ASSERT_NE(form, nullptr) << builder->errorString().toStdString();
    QWidget* surflix = form->findChild<QWidget*>("Surflix1");
    ASSERT_NE(surflix, nullptr);
    // The expected values come from code and not from the form, so a difference between the form
    // and ApplyDemonstrationValues fails too.
    TSurflix expected;
    ApplyDemonstrationValues(expected);
    EXPECT_EQ(PublishedValues(*surflix), PublishedValues(expected));
    EXPECT_EQ(surflix->property("slx_cl_grtextcolor").toInt(), int(clOlive));
    // Compared exactly: the stored text must lead back to the same float, not to one near it.
    EXPECT_EQ(surflix->property("slx_fun_xlinestep").toFloat(), 0.05f);
    EXPECT_EQ(surflix->property("slx_cl_canvascolor").toInt(), int(clBlack)); // not stored
}

// Test names may not contain spaces, as the first loader's name does, so they are chosen by index.
// The order of loaders matters here, and a third entry would need a name of its own, since
// duplicates are rejected.
INSTANTIATE_TEST_SUITE_P(Loaders, FormLoading, ::testing::ValuesIn(loaders),
    [](const ::testing::TestParamInfo<Loader>& info) { return info.index == 0 ? "QFormBuilder" : "SurflixFormBuilder"; });

class FormSaving : public ::testing::Test {
protected:
    FormSaving()
    {
        form.setObjectName("Form1");
        // The form is the parent and deletes the control, so the plain pointer needs no delete.
        surflix = new TSurflix(&form);
        surflix->setObjectName("Surflix1");
    }

    // Saves the form anew on each call, so changes made to the control since the last call are
    // included.
    QList<StoredProperty> SavedProperties() { return StoredProperties(Save(builder, form), "Surflix1"); }

    SurflixFormBuilder builder;
    QWidget form;
    TSurflix* surflix;
};

TEST_F(FormSaving, AllZeroControlStoresNoPublishedProperty)
{
    EXPECT_EQ(StoredPublishedNames(SavedProperties()), QStringList{});
}

TEST_F(FormSaving, StoresExactlyTheNonZeroPropertiesAndLoadsThemBack)
{
    // Has to come before the single settings below, which it would otherwise overwrite.
    ApplyDemonstrationValues(*surflix);
    SurflixAccess(*surflix).Fslx_graphmargin = 0;                       // zeros among non-zeros
    SurflixAccess(*surflix).Fslx_drawymin = 0;
    SurflixAccess(*surflix).Fslx_fun_drawvertlines = false;
    SurflixAccess(*surflix).Fslx_cl_canvascolor = TColor(0x123456);     // no identifier
    SurflixAccess(*surflix).Fslx_axisesoverdraw = true;
    SurflixAccess(*surflix).Fslx_fun_step = 1.2345678e-7f;              // all nine digits matter
    SurflixAccess(*surflix).Fslx_realxmax = -0.0f;                      // a zero after all

    const QList<StoredProperty> saved = SavedProperties();
    QStringList stored = StoredPublishedNames(saved);
    QStringList nonZero = NonZeroPropertyNames(*surflix);
    // Sorted because only the set of names counts here, not the order in which the builder writes
    // them.
    stored.sort();
    nonZero.sort();
    EXPECT_EQ(stored, nonZero);
    EXPECT_FALSE(stored.contains("slx_graphmargin"));
    EXPECT_FALSE(stored.contains("slx_realxmax"));

    // A colour that was not stored would pass this loop unnoticed; the comparison of names above
    // catches that.
    for (const StoredProperty& property : saved) {
        if (property.name == "slx_cl_topcolor") {
            EXPECT_EQ(property.kind + u':' + property.text, "enum:clRed");
        } else if (property.name == "slx_cl_canvascolor") {
            // The text is read as a decimal number, so this colour has to be stored as 1193046.
            EXPECT_EQ(property.text.toLongLong(), 0x123456);
        }
    }

    const auto loaded = Load(builder, Save(builder, form));
    ASSERT_NE(loaded, nullptr);
    QWidget* copy = loaded->findChild<QWidget*>("Surflix1");
    ASSERT_NE(copy, nullptr);
    // Covers the zeros as well: a property left out of the form must come back as zero in the
    // copy.
    EXPECT_EQ(PublishedValues(*copy), PublishedValues(*surflix));
    EXPECT_EQ(copy->property("slx_fun_step").toFloat(), 1.2345678e-7f);
}

} // namespace
