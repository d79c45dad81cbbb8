// Qt's own labels follow the user's language: Polish on a Polish system, English otherwise.
#include "QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

QString FileDialogLabel() { return QCoreApplication::translate("QFileDialog", "Look in:"); }
QString CancelButton() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

} // namespace

TEST(QtTranslations, PolishSystemGetsPolishStandardLabels)
{
    const auto translator = InstallQtTranslations(QLocale(QLocale::Polish, QLocale::Poland));
    ASSERT_NE(translator, nullptr) << "Qt's Polish translation is not installed";
    EXPECT_EQ(FileDialogLabel(), QString::fromUtf8("Szukaj w:"));
    EXPECT_EQ(CancelButton(), QString::fromUtf8("Anuluj"));
}

TEST(QtTranslations, EnglishSystemKeepsEnglishLabelsAndUninstallingRestoresThem)
{
    {
        const auto translator = InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(FileDialogLabel(), "Look in:");
        EXPECT_EQ(CancelButton(), "Cancel");
    }
    {
        const auto polish = InstallQtTranslations(QLocale(QLocale::Polish, QLocale::Poland));
        ASSERT_NE(polish, nullptr);
    }
    EXPECT_EQ(FileDialogLabel(), "Look in:") << "the translation ends with its translator";
}
