#include "PickOption.h"

#include "Surflix.h"
#include "VisibleText.h"

#include <QRegularExpression>

#include <charconv>

PickPixels ParsePickPixels(const QStringList& values, QSize size)
{
    // Anchored at the very end: "$" would also let a trailing newline through.
    static const QRegularExpression pixelPattern(QRegularExpression::anchoredPattern("([0-9]{1,5}),([0-9]{1,5})"));
    PickPixels picks;
    for (const QString& value : values) {
        const auto match = pixelPattern.match(value);
        const QPoint pixel(match.captured(1).toInt(), match.captured(2).toInt());
        if (!match.hasMatch() || pixel.x() >= size.width() || pixel.y() >= size.height()) {
            picks.error = QString("bad --pick '%1': expected COLUMN,ROW of a pixel of the %2x%3 picture, e.g. 52,52")
                              .arg(VisibleText(value))
                              .arg(size.width())
                              .arg(size.height());
            return picks;
        }
        picks.pixels.push_back(pixel);
    }
    return picks;
}

QString PickLine(TSurflix& surflix, QPoint pixel)
{
    const std::optional<TPick> pick = surflix.slx_pick(pixel.x(), pixel.y());
    if (!pick)
        return "none";
    QStringList numbers;
    for (float value : pick->Values) {
        char text[32];
        const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general);
        numbers << QString::fromLatin1(text, result.ptr - text);
    }
    return numbers.join(' ');
}
