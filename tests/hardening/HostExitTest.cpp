// A host program that calls std::exit while a large plot's workers run ends with its own status,
// however far the plot has come.
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace {
struct Ending {
    bool normal;
    int status;
    QByteArray errors;
};

Ending RunHost(int delayMilliseconds, int status)
{
    QProcess host;
    host.start(QStringLiteral(SURFLIX_HOST_EXIT_MID_PLOT), {QString::number(delayMilliseconds), QString::number(status)});
    // Generous: the machine may be busy. A host that hangs in its exit fails here.
    if (!host.waitForFinished(60000)) {
        host.kill();
        host.waitForFinished(10000);
        return {false, -1, "still running after 60 s"};
    }
    return {host.exitStatus() == QProcess::NormalExit, host.exitCode(), host.readAllStandardError()};
}
} // namespace

TEST(HostExitTest, ExitDuringThreadedPlotEndsWithTheHostsStatus)
{
    // Delays from before the workers start to well into the passes.
    for (int delay = 50; delay <= 1500; delay += 75) {
        SCOPED_TRACE(delay);
        const Ending ending = RunHost(delay, 7);
        ASSERT_TRUE(ending.normal) << ending.errors.toStdString();
        EXPECT_EQ(ending.status, 7) << ending.errors.toStdString();
    }
}
