// surflix-render as a program: what it does with the environment it is started in.
#include "RendererProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class RendererProgram : public ::testing::TestWithParam<QStringList> {
protected:
    QTemporaryDir dir;
};

// Without a display, or with one that cannot be opened, the picture is drawn offscreen; a
// run that succeeds says nothing.
TEST_P(RendererProgram, DrawsWithoutAWorkingDisplayAndSaysNothing)
{
    const QString output = dir.filePath("a.png");
    const ProgramRun run
        = RunRenderer({"-f", "sin(x)*sin(y)", "--size", "80x60", "-o", output}, {.display = GetParam()});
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
    const ProgramRun run = RunRenderer({"-f", "sin(x", "-o", "/nonexistent/a.png"}, {.display = {"DISPLAY=:77"}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("sin(x")) << run.errors.toStdString();
}

// A script gives the same formula on every machine: under a Polish locale (judged by its name,
// installed or not) the renderer still reads a full stop, and a comma only when asked.
struct LocaleRun {
    const char* name;
    QStringList options;
};

void PrintTo(const LocaleRun& value, std::ostream* out) { *out << value.name; }

class RendererUnderAPolishLocale : public ::testing::TestWithParam<LocaleRun> {
protected:
    QTemporaryDir dir;
};

TEST_P(RendererUnderAPolishLocale, PlotsTheFormula)
{
    QStringList arguments = GetParam().options;
    arguments << "--size" << "80x60" << "-o" << dir.filePath("a.png");
    const ProgramRun run = RunRenderer(arguments, {.display = {"LANG=pl_PL.UTF-8", "LC_ALL=", "LC_NUMERIC="}});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.errors, "");
}

INSTANTIATE_TEST_SUITE_P(Formulas, RendererUnderAPolishLocale,
                         ::testing::Values(LocaleRun{"FullStop", {"-f", "x*0.5"}},
                                           LocaleRun{"DecimalComma", {"--decimal-comma", "-f", "x*0,5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    const ProgramRun run
        = RunRenderer({"-f", "x", "--size", "16384x16384", "-o", keep}, {.addressSpace = 1500000ull * 1024});
    EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("cannot allocate")) << run.errors.toStdString();
    QFile file(keep);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old picture");
}

// A scaled picture that does not fit is named by its own size, not the plot's.
TEST(RendererProgramMemory, ScaledPictureThatCannotBeAllocatedIsNamedBySize)
{
    if (!addressSpaceCanBeLimited)
        GTEST_SKIP() << "the sanitizers need an unlimited address space";
    QTemporaryDir dir;
    // 16000 x 16000 pixels of 4 bytes do not fit in a gigabyte.
    const ProgramRun run
        = RunRenderer({"-f", "x", "--size", "2000x2000", "--scale", "8", "-o", dir.filePath("p.png")},
                      {.addressSpace = 1ull << 30});
    EXPECT_EQ(run.exitCode, 2) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("cannot allocate a picture of 16000x16000 pixels")) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("p.png")));
}

} // namespace
