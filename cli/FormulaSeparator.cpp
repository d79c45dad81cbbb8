#include "FormulaSeparator.h"

#include "FormatSettings.h"
#include "evaluate.h"

FormulaSeparator::FormulaSeparator(char separator)
    : evaluatorBefore_(evalseparator), localeBefore_(DecimalSeparator())
{
    evalseparator = separator;
    SetDecimalSeparator(separator);
}

FormulaSeparator::~FormulaSeparator()
{
    evalseparator = evaluatorBefore_;
    SetDecimalSeparator(localeBefore_);
}
