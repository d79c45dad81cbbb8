// The demonstration window started as a program: like surflix-render, it keeps Qt's note on the
// runtime folder it took for an unset XDG_RUNTIME_DIR (root outside a login session) off
// standard error.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// Whether the process's main thread waits in poll: its event loop runs and has nothing to do.
bool WaitsForEvents(qint64 pid)
{
    QFile wchan(QString("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll().contains("poll");
}

TEST(DemoProgram, StartsWithoutARuntimeFolderAndSaysNothing)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(SURFLIX_DEMO_EXECUTABLE, QStringList{});
    ASSERT_TRUE(program.waitForStarted(30000));
    // Qt gives its note while the application object starts, before the window is shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return program.state() != QProcess::Running || WaitsForEvents(program.processId()); }, 60000))
        << "the window did not start waiting for events";
    EXPECT_EQ(program.state(), QProcess::Running) << "the window ended by itself";
    program.kill();
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.readAllStandardError().toStdString(), "");
}

} // namespace
