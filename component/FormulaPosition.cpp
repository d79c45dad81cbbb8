#include "FormulaPosition.h"

#include <QString>
#include <algorithm>

int Surflix::CharacterIndexOfByte(const QByteArray& utf8, int bytePosition)
{
    const int end = std::clamp(bytePosition, 0, static_cast<int>(utf8.size()));
    const QString before = QString::fromUtf8(utf8.constData(), end);
    return static_cast<int>(before.size()) + std::max(0, bytePosition - end);
}
