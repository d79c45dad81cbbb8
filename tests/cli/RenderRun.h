#pragma once
// Runs the command-line renderer in-process and gathers what it says.
#include "RenderCommand.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

struct RenderResult {
    int status;
    QString output;
    QString errors;
};

// The command line as bytes, as a program receives it.
inline RenderResult RenderBytes(QList<QByteArray> arguments)
{
    arguments.prepend("surflix-render");
    RenderResult result;
    QTextStream output(&result.output), errors(&result.errors);
    result.status = RunRender(arguments, output, errors);
    output.flush();
    errors.flush();
    return result;
}

inline RenderResult Render(const QStringList& arguments)
{
    QList<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes << argument.toUtf8();
    return RenderBytes(bytes);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}
