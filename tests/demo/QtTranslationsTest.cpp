// Qt's own labels follow the user's language: Polish on a Polish system, English otherwise.
#include "QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>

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

// The program installs them as it starts: on a Polish system its process maps Qt's Polish
// catalogue, as a translator that it loaded does.
TEST(QtTranslations, TheProgramInstallsThemAsItStarts)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANG", "LANGUAGE", "LC_MESSAGES"})
        environment.remove(name);
    environment.insert("LC_ALL", "pl_PL.UTF-8");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(SURFLIX_DEMO_EXECUTABLE, {});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    const QString maps = QStringLiteral("/proc/%1/maps").arg(program.processId());
    const bool mapped = QTest::qWaitFor([&] {
        QFile file(maps);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("/qtbase_pl.qm");
    }, 20000);
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(mapped) << "qtbase_pl.qm is not loaded by the program on a Polish system";
}
