#pragma once
// Parts of a test that must run in a process of their own: as another user, or with less
// memory. The child's checks report as usual, and any that fails fails the calling test.
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace child_case {
inline int reasons = -1; // in the child: where SkipChild writes its reason
enum Exit { passed, failed, skipped };
} // namespace child_case

// In the child: ends it as skipped, with the reason the calling test then gives.
[[noreturn]] inline void SkipChild(const std::string& why)
{
    [[maybe_unused]] const ssize_t written = ::write(child_case::reasons, why.data(), why.size());
    std::fflush(nullptr);
    ::_exit(child_case::skipped);
}

// Runs `body` in a forked child. Returns why it skipped, or an empty string. The child has
// the calling thread only: work that waits on Qt's thread pool, as the conversion of a large
// image does, would wait there for ever.
inline std::string RunInChild(const std::function<void()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child == -1) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    if (child == 0) {
        ::close(channel[0]);
        child_case::reasons = channel[1];
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? child_case::failed : child_case::passed);
    }
    ::close(channel[1]);
    std::string why;
    char buffer[256];
    ssize_t size;
    while ((size = ::read(channel[0], buffer, sizeof buffer)) > 0)
        why.append(buffer, std::size_t(size));
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid: " << std::strerror(errno);
        return {};
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child process ended by signal " << WTERMSIG(status);
        return {};
    }
    if (WEXITSTATUS(status) == child_case::skipped)
        return why;
    EXPECT_EQ(WEXITSTATUS(status), child_case::passed) << "the case failed in its own process: see its messages above";
    return {};
}

// Permissions do not bind root: `body` runs with a folder it may write, directly for any
// other user, and as root in a child that has become the user nobody, in a temporary folder
// of its own. Returns why it could not run, or an empty string.
inline std::string RunWithoutRoot(const QString& folder, const std::function<void(const QString&)>& body)
{
    if (::geteuid() != 0) {
        body(folder);
        return {};
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        return "running as root and there is no user nobody to run the case as";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    return RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            SkipChild("running as root and this machine does not let a process become nobody");
        QTemporaryDir own;
        if (!own.isValid())
            SkipChild("running as root and there is no temporary folder that nobody may write");
        body(own.path());
    });
}
