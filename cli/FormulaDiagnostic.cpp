#include "FormulaDiagnostic.h"

#include "FormulaPosition.h"
#include "VisibleText.h"
#include "evaluate.h"

#include <algorithm>

QString FormulaDiagnostic(const QByteArray& formula, int code, int position, const char* message)
{
    const QString text = QString::fromUtf8(formula);
    const int index = CharacterIndexOfByte(formula, position);
    // Each character before the fault takes the columns it is shown in; past the end, one.
    const qsizetype column = VisibleText(text.left(index)).size() + std::max<qsizetype>(0, index - text.size());
    const QString caretLine = QString(column, ' ') + '^';
    return QString("%1 (code %2, position %3)\n  %4\n  %5\n")
        .arg(QString::fromUtf8(message))
        .arg(code)
        .arg(position)
        .arg(VisibleText(text), caretLine);
}

QString SeparatorNote(const QByteArray& formula, int code, int position, char separator)
{
    using namespace surflix::evaluation;
    if (code != syntaxError && code != secondSeparator)
        return {};
    const char fault = position >= 0 && position < formula.size() ? formula[position] : '\0';
    if (fault != '.' && fault != ',')
        return {};
    return separator == ','
               ? "  numbers take a comma as the decimal separator (a full stop without --decimal-comma)\n"
               : "  numbers take a full stop as the decimal separator (a comma with --decimal-comma)\n";
}
