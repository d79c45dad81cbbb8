#pragma once
// A folder of a fuzz target's own, removed when its process ends however it ends: by returning
// from main, by an abort of a failed check, by libFuzzer's _Exit after a timeout or a crash, by a
// signal, even SIGKILL. No code of the ending process can be relied upon for that, so a small
// process of its own (a keeper) waits for the end and removes the folder: it holds the reading end
// of a pipe whose writing end only the target's process (and its children) hold, and reading it
// ends when the last of them has gone.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

class ScratchFolder {
public:
    ScratchFolder()
    {
        QByteArray pattern = QFile::encodeName(QDir::tempPath() + "/surflix-fuzz-XXXXXX");
        int pipeEnds[2];
        if (!::mkdtemp(pattern.data()) || ::pipe(pipeEnds) != 0)
            fail("cannot make a scratch folder");
        path_ = QFile::decodeName(pattern);
        // The keeper starts from a copy of a process that may run threads: up to exec it calls
        // only what is safe in such a copy, and everything it needs is made before the fork.
        const char* const command[] = {"rm", "-rf", "--", pattern.constData(), nullptr};
        const pid_t keeper = ::fork();
        if (keeper < 0)
            fail("cannot start the scratch folder's keeper");
        if (keeper == 0) {
            // It keeps only the pipe: a copy of the target's output would keep whoever reads that
            // waiting, and of its other files open.
            ::dup2(pipeEnds[0], STDIN_FILENO);
            ::close_range(STDIN_FILENO + 1, ~0U, 0);
            ::open("/dev/null", O_WRONLY); // standard output
            ::dup2(STDOUT_FILENO, STDERR_FILENO);
            ::setsid(); // out of the terminal's process group: an interrupt must not end it first
            char end;
            ssize_t read;
            do
                read = ::read(STDIN_FILENO, &end, 1);
            while (read != 0 && errno == EINTR);
            ::execvp(command[0], const_cast<char* const*>(command));
            ::_exit(127);
        }
        ::close(pipeEnds[0]);
        ::fcntl(pipeEnds[1], F_SETFD, FD_CLOEXEC); // programs that the target runs do not keep it
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + '/' + name; }

private:
    [[noreturn]] static void fail(const char* what)
    {
        std::perror(what);
        std::abort();
    }

    QString path_;
};
