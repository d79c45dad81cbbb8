#include "FormulaDiagnostic.h"

#include "FormulaPosition.h"

QString FormulaDiagnostic(const QByteArray& formula, int code, int position, const char* message)
{
    const QString caretLine = QString(CharacterIndexOfByte(formula, position), ' ') + '^';
    return QString("%1 (code %2, position %3)\n  %4\n  %5\n")
        .arg(QString::fromUtf8(message))
        .arg(code)
        .arg(position)
        .arg(QString::fromUtf8(formula), caretLine);
}
