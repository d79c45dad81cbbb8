#include "evaluate.h"

#include <iterator>

static_assert(std::size(errormessages) == surflix::evaluation::undefinedFunction + 1,
              "one message for every result code");

// Each text fits its 45-byte slot with the terminator both in UTF-8 and in Windows-1250.
const char errormessages[16][45] = {
    "Surflix evaluator 1.0",
    "Brak zamknięcia nawiasu",
    "Zbędne zamknięcie nawiasu",
    "Błąd w składni wyrażenia",
    "Brak operatora przed nawiasem",
    "Brak wyrażenia po lewej stronie operatora",
    "Funkcja nie istnieje",
    "Nieznany błąd. Nieprzewidziana sytuacja",
    "Zbędny drugi separator dziesiętny",
    "Brak wyrażenia po prawej stronie operatora",
    "Wyrażenie puste",
    "Brak operatora za nawiasem",
    "Błąd dzielenia przez zero",
    "Symbol nieoznaczony",
    "Ujemna wartość argumentu funkcji",
    "Nieokreślona wartość funkcji",
};

const TEvalConstant evalconstants[5] = {
    {"pi", 3.141592653589793},
    // Written to 15 digits on purpose: 11 units in the last place above the double nearest to e.
    {"e", 2.71828182845905},
    {"h", 6.626076e-34},
    {"k", 1.380651e-23},
    {"R", 10973731.53},
};

const char evalfunctions[10][6] = {
    "sin", "cos", "abs", "exp", "ln", "log10", "!", "tg", "ctg", "sqrt",
};
