// The program's resources: its icon in both forms, and the version it reports.
#include "ApplicationIcon.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QSet>

TEST(ApplicationIconTest, Is32By32InAtMost16Colors)
{
    const QIcon icon = ApplicationIcon();
    ASSERT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
    const QImage image = icon.pixmap(32, 32).toImage();
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colors << image.pixel(x, y);
    EXPECT_LE(colors.size(), 16);
    EXPECT_GT(colors.size(), 2);
}

// The Windows executable carries the same picture as the window icon.
TEST(ApplicationIconTest, WindowsIconHasTheSamePicture)
{
    const QImage windows(SURFLIX_DEMO_SOURCE_DIR "/surflix.ico");
    ASSERT_FALSE(windows.isNull());
    const QImage window = ApplicationIcon().pixmap(32, 32).toImage();
    EXPECT_EQ(windows.convertToFormat(QImage::Format_ARGB32), window.convertToFormat(QImage::Format_ARGB32));
}

// --version answers without a window system, as on a machine with no display.
TEST(VersionOption, PrintsTheProjectsVersionWithoutADisplay)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(SURFLIX_DEMO_EXECUTABLE, {"--version"});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), "surflix-demo " SURFLIX_VERSION);
}
