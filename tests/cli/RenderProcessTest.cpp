// surflix-render as a program: what it does with the environment it is started in.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

struct ProgramRun {
    int exitCode; // -1 when a signal ended the run or it did not end
    QByteArray errors;
};

// Runs the renderer with the environment's display variables replaced by `display`.
ProgramRun RunRenderer(const QStringList& arguments, const QStringList& display, rlim_t addressSpace = RLIM_INFINITY)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"})
        environment.remove(name);
    for (const QString& assignment : display)
        environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([addressSpace] {
        const rlimit limit{addressSpace, addressSpace};
        setrlimit(RLIMIT_AS, &limit);
    });
    process.start(SURFLIX_RENDER, arguments);
    // A renderer that hangs fails here, by this test's name, long before ctest's timeout.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        return {-1, "still running after 60 s: " + process.readAllStandardError()};
    }
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit)
        return {-1, "ended by a signal: " + errors};
    return {process.exitCode(), errors};
}

class RendererProgram : public ::testing::TestWithParam<QStringList> {
protected:
    QTemporaryDir dir;
};

// Without a display, or with one that cannot be opened, the picture is drawn offscreen; a
// run that succeeds says nothing.
TEST_P(RendererProgram, DrawsWithoutAWorkingDisplayAndSaysNothing)
{
    const QString output = dir.filePath("a.png");
    const ProgramRun run = RunRenderer({"-f", "sin(x)*sin(y)", "--size", "80x60", "-o", output}, GetParam());
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(QImage(output).size(), QSize(80, 60));
}

INSTANTIATE_TEST_SUITE_P(Environments, RendererProgram,
                         ::testing::Values(QStringList{}, QStringList{"DISPLAY=:77"},
                                           QStringList{"WAYLAND_DISPLAY=wayland-9"},
                                           QStringList{"DISPLAY=:77", "WAYLAND_DISPLAY=wayland-9"}));

// What concerns the user is still said.
TEST(RendererProgramMessages, FailuresAreStillReported)
{
    const ProgramRun run = RunRenderer({"-f", "sin(x", "-o", "/nonexistent/a.png"}, {"DISPLAY=:77"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("sin(x")) << run.errors.toStdString();
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool addressSpaceCanBeLimited = false; // the sanitizers reserve terabytes of it
#else
constexpr bool addressSpaceCanBeLimited = true;
#endif

// A picture that fits in memory but whose 24-bit copy does not: refused, the old file kept.
TEST(RendererProgramMemory, PictureThatCannotBeAllocatedWritesNothing)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "the sanitizers need an unlimited address space";
    QTemporaryDir dir;
    const QString keep = dir.filePath("keep.bmp");
    {
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old picture");
    }
    const ProgramRun run = RunRenderer({"-f", "x", "--size", "16384x16384", "-o", keep}, {}, 1500000ull * 1024);
    EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("cannot allocate")) << run.errors.toStdString();
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old picture");
}

} // namespace
