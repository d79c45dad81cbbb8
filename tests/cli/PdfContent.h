#pragma once
// What a one-page PDF of the renderer draws, read back for checks: its streams inflated, the
// texts it shows decoded through its font's ToUnicode map, and the lines it strokes in a
// colour. Enough for what QPdfWriter writes with one font; not a PDF reader.
#include <QByteArray>
#include <QColor>
#include <QLineF>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <vector>

// Every stream of the file, inflated where it is compressed.
inline QList<QByteArray> PdfStreams(const QByteArray& pdf)
{
    QList<QByteArray> streams;
    static const QRegularExpression start(R"(>>\s*stream\r?\n)");
    for (QRegularExpressionMatchIterator i = start.globalMatch(QString::fromLatin1(pdf)); i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        const qsizetype begin = m.capturedEnd();
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        const QByteArray data = pdf.mid(begin, end - begin);
        const qsizetype object = pdf.lastIndexOf("obj", m.capturedStart());
        const QByteArray dictionary = pdf.mid(object, m.capturedStart() - object);
        if (!dictionary.contains("/FlateDecode")) {
            streams << data;
            continue;
        }
        // qUncompress takes the inflated size first; a guess grows as needed.
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(data.size() * 8), sized.data());
        streams << qUncompress(sized + data);
    }
    return streams;
}

// The texts shown, in drawing order: the pieces that Tj shows within one BT ... ET block
// make one text.
inline QStringList PdfTexts(const QByteArray& pdf)
{
    const QList<QByteArray> streams = PdfStreams(pdf);
    QMap<uint, uint> unicode; // code -> character, from the ToUnicode map
    static const QRegularExpression arrayRange(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*\[([^\]]*)\])");
    static const QRegularExpression startRange(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)");
    static const QRegularExpression hex(R"(<([0-9A-Fa-f]+)>)");
    for (const QByteArray& stream : streams) {
        const QString text = QString::fromLatin1(stream);
        if (!text.contains("begincmap"))
            continue;
        const qsizetype ranges = text.indexOf("beginbfrange");
        const QString body = ranges < 0 ? QString() : text.mid(ranges, text.indexOf("endbfrange", ranges) - ranges);
        for (QRegularExpressionMatchIterator i = arrayRange.globalMatch(body); i.hasNext();) {
            const QRegularExpressionMatch m = i.next();
            uint code = m.captured(1).toUInt(nullptr, 16);
            for (QRegularExpressionMatchIterator c = hex.globalMatch(m.captured(3)); c.hasNext();)
                unicode[code++] = c.next().captured(1).toUInt(nullptr, 16);
        }
        for (QRegularExpressionMatchIterator i = startRange.globalMatch(body); i.hasNext();) {
            const QRegularExpressionMatch m = i.next();
            const uint first = m.captured(1).toUInt(nullptr, 16), last = m.captured(2).toUInt(nullptr, 16);
            for (uint code = first; code <= last; ++code)
                unicode[code] = m.captured(3).toUInt(nullptr, 16) + (code - first);
        }
    }
    QStringList texts;
    static const QRegularExpression block(R"(\bBT\b(.*?)\bET\b)", QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression shown(R"(<([0-9A-Fa-f]+)>\s*Tj)");
    for (const QByteArray& stream : streams)
        for (QRegularExpressionMatchIterator b = block.globalMatch(QString::fromLatin1(stream)); b.hasNext();) {
            QString text;
            for (QRegularExpressionMatchIterator i = shown.globalMatch(b.next().captured(1)); i.hasNext();) {
                const QString codes = i.next().captured(1);
                for (qsizetype at = 0; at + 4 <= codes.size(); at += 4)
                    text += QChar(unicode.value(codes.mid(at, 4).toUInt(nullptr, 16), '?'));
            }
            texts << text;
        }
    return texts;
}

// The straight lines stroked while the stroking colour is `rgb` ("r g b SCN", each 0 to 1).
inline std::vector<QLineF> PdfLinesIn(const QByteArray& pdf, QRgb rgb)
{
    std::vector<QLineF> lines;
    static const QRegularExpression step(
        R"(([0-9.]+) ([0-9.]+) ([0-9.]+) SCN|([-0-9.]+) ([-0-9.]+) m\s+([-0-9.]+) ([-0-9.]+) l\s+S)");
    for (const QByteArray& stream : PdfStreams(pdf)) {
        bool inColor = false;
        for (QRegularExpressionMatchIterator i = step.globalMatch(QString::fromLatin1(stream)); i.hasNext();) {
            const QRegularExpressionMatch m = i.next();
            if (!m.captured(1).isEmpty()) {
                const auto channel = [&](int n) { return qRound(m.captured(n).toDouble() * 255); };
                inColor = qRgb(channel(1), channel(2), channel(3)) == (rgb | 0xFF000000u);
            } else if (inColor) {
                lines.emplace_back(m.captured(4).toDouble(), m.captured(5).toDouble(), m.captured(6).toDouble(),
                                   m.captured(7).toDouble());
            }
        }
    }
    return lines;
}
