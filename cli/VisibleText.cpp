#include "VisibleText.h"

QString VisibleText(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
            shown += "\\x" + QString::number(unit, 16).toUpper().rightJustified(2, '0');
        else
            shown += c;
    }
    return shown;
}
