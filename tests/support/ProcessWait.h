#pragma once
// Waiting for a child process in a program whose signal handlers interrupt system calls: a
// handler installed without SA_RESTART, as libFuzzer's -timeout alarm is, makes waitpid return
// early with EINTR while the child still runs.
#include <cerrno>
#include <sys/types.h>
#include <sys/wait.h>

// waitpid for `child`, again after each interruption: the child, or -1 with errno for a
// failure that is not one.
inline pid_t WaitForProcess(pid_t child, int& status)
{
    pid_t ended;
    do
        ended = ::waitpid(child, &status, 0);
    while (ended == -1 && errno == EINTR);
    return ended;
}
