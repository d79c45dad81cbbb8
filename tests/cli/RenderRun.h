#pragma once
// Runs the command-line renderer in-process and gathers what it says.
#include "RenderCommand.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QList>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QSvgRenderer>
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

// The size a picture in `format` (BMP, PNG, SVG or PDF, whose page is a point a pixel) gives
// itself; an empty size when the bytes are no such picture.
inline QSizeF PictureSize(const QByteArray& bytes, const char* format)
{
    if (qstrcmp(format, "SVG") == 0) {
        const QSvgRenderer svg(bytes);
        return svg.isValid() ? QSizeF(svg.defaultSize()) : QSizeF();
    }
    if (qstrcmp(format, "PDF") == 0) {
        static const QRegularExpression mediaBox(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
        const QRegularExpressionMatch page = mediaBox.match(QString::fromLatin1(bytes));
        if (!bytes.startsWith("%PDF-") || !page.hasMatch())
            return {};
        return {page.captured(1).toDouble(), page.captured(2).toDouble()};
    }
    return QSizeF(QImage::fromData(bytes, format).size());
}
