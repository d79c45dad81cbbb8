#pragma once
// Text from the command line as a terminal may show it in a diagnostic.
#include <QString>

// Control characters would act on the terminal (move the cursor, set its title); they are
// shown as \xHH instead.
QString VisibleText(const QString& text);
