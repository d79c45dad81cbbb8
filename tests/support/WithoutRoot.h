#pragma once
// Cases about permissions, which do not bind root: run directly by any other user, and as
// root in a forked child that has become the user nobody, in a temporary folder of its own.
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

// Runs `body` with a folder it may write. Returns why it could not run it, or an empty
// string; the checks of `body` fail the calling test either way.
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
    enum ChildExit { Passed, Failed, CannotDropPrivileges, NoFolder };
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t child = ::fork();
    if (child == -1) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return {};
    }
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(CannotDropPrivileges);
        QTemporaryDir own;
        if (!own.isValid())
            ::_exit(NoFolder);
        body(own.path());
        own.remove();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? Failed : Passed);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "waitpid: " << std::strerror(errno);
        return {};
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "the child running as nobody ended by signal " << WTERMSIG(status);
        return {};
    }
    switch (WEXITSTATUS(status)) {
    case CannotDropPrivileges:
        return "running as root and this machine does not let a process become nobody";
    case NoFolder:
        return "running as root and there is no temporary folder that nobody may write";
    default:
        EXPECT_EQ(WEXITSTATUS(status), Passed) << "the case failed as nobody: see its messages above";
        return {};
    }
}
