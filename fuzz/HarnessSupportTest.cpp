// What the fuzz targets rely on beside the code under test: a scratch folder that goes with its
// process however that ends, and a wait for a child process that libFuzzer's alarm does not cut
// short.
#include "ProcessWait.h"
#include "ScratchFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

// Whether `path` is gone within a few seconds: the keeper removes it soon after the end.
bool goneSoon(const QString& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (QFileInfo::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

enum class Ending { returns, aborts, exitsAtOnce, isKilled };

struct EndingCase {
    const char* name;
    Ending ending;
};

class ScratchFolderEnding : public ::testing::TestWithParam<EndingCase> {};

// A child process makes a folder and a file in it, tells where, waits for the word, and ends.
TEST_P(ScratchFolderEnding, RemovesTheFolderWithItsFiles)
{
    int where[2], word[2];
    ASSERT_EQ(::pipe(where), 0);
    ASSERT_EQ(::pipe(word), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(where[0]);
        ::close(word[1]);
        {
            ScratchFolder folder;
            QFile file(folder.filePath("picture.png"));
            const QByteArray path = QFile::encodeName(folder.path()) + '\n';
            if (!file.open(QIODevice::WriteOnly) || file.write("data") != 4 || !file.flush()
                || ::write(where[1], path.constData(), path.size()) != path.size())
                ::_exit(3);
            char go;
            if (::read(word[0], &go, 1) != 1)
                ::_exit(3);
            switch (GetParam().ending) {
            case Ending::returns:
                break;
            case Ending::aborts:
                std::abort();
            case Ending::exitsAtOnce:
                std::_Exit(77);
            case Ending::isKilled:
                ::raise(SIGKILL);
            }
        }
        std::exit(0);
    }
    ::close(where[1]);
    ::close(word[0]);
    std::string path;
    char c;
    while (::read(where[0], &c, 1) == 1 && c != '\n')
        path += c;
    ::close(where[0]);
    const QString folder = QFile::decodeName(path.c_str());
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(QFileInfo::exists(folder + "/picture.png")) << "the folder holds its file while the process runs";
    ASSERT_EQ(::write(word[1], "g", 1), 1);
    ::close(word[1]);
    int status = 0;
    ASSERT_EQ(WaitForProcess(child, status), child);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << "the child could not make its folder";
    if (!path.empty())
        EXPECT_TRUE(goneSoon(folder)) << folder.toStdString() << " is left behind";
}

INSTANTIATE_TEST_SUITE_P(Endings, ScratchFolderEnding,
                         ::testing::Values(EndingCase{"Returns", Ending::returns}, EndingCase{"Aborts", Ending::aborts},
                                           EndingCase{"ExitsAtOnce", Ending::exitsAtOnce},
                                           EndingCase{"IsKilled", Ending::isKilled}),
                         [](const auto& info) { return std::string(info.param.name); });

volatile sig_atomic_t alarms = 0;
void countAlarm(int) { alarms = alarms + 1; }

// A handler without SA_RESTART, as libFuzzer's -timeout installs, and an alarm every
// millisecond while a child runs for a tenth of a second.
TEST(WaitForProcess, WaitsThroughInterruptions)
{
    struct sigaction action {}, saved {};
    action.sa_handler = countAlarm;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(::sigaction(SIGALRM, &action, &saved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::usleep(100000);
        ::_exit(5);
    }
    const itimerval every{{0, 1000}, {0, 1000}}, off{};
    ::setitimer(ITIMER_REAL, &every, nullptr);
    int status = 0;
    const pid_t ended = WaitForProcess(child, status);
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &saved, nullptr);
    EXPECT_GT(alarms, 0) << "no alarm interrupted the wait";
    ASSERT_EQ(ended, child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
}

} // namespace
