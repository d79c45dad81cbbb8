#pragma once
// Runs surflix-render as a program, with the environment and standard output a test sets.
#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

struct ProgramRun {
    int exitCode; // -1 when a signal ended the run, or it did not end in time
    QByteArray output;
    QByteArray errors;
};

struct RendererStart {
    QStringList display = {};            // NAME=value in place of the environment's display variables
    rlim_t addressSpace = RLIM_INFINITY; // the most memory the run may map
    QString standardOutputFile = {};     // where standard output goes; empty: to the test
    bool standardOutputClosed = false;
};

inline ProgramRun RunRenderer(const QStringList& arguments, const RendererStart& start = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"})
        environment.remove(name);
    for (const QString& assignment : start.display)
        environment.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    process.setProcessEnvironment(environment);
    if (!start.standardOutputFile.isEmpty())
        process.setStandardOutputFile(start.standardOutputFile, QIODevice::Append);
    process.setChildProcessModifier([start] {
        const rlimit limit{start.addressSpace, start.addressSpace};
        setrlimit(RLIMIT_AS, &limit);
        if (start.standardOutputClosed)
            close(STDOUT_FILENO);
    });
    process.start(SURFLIX_RENDER, arguments);
    // Generous: the machine may be busy.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(10000);
        return {-1, {}, "did not end in time"};
    }
    const QByteArray output = process.readAllStandardOutput();
    const QByteArray errors = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit)
        return {-1, output, "ended by a signal: " + errors};
    return {process.exitCode(), output, errors};
}
