// The class library's locale number settings: the user's decimal separator and the
// string-to-float conversion that reads it.
#pragma once

#include <cstddef>

// The user's locale decimal separator. Read from the environment on first use, like a desktop
// program reads its locale settings at start-up; changed afterwards only by SetDecimalSeparator.
char DecimalSeparator();

// Replaces the separator, as a host re-reading the locale settings would (also used by tests).
void SetDecimalSeparator(char separator);

// Reads the separator from the environment now: the first non-empty of LC_ALL, LC_NUMERIC and
// LANG; "C", "POSIX" or nothing give '.'. A locale that is not installed is judged by its
// language code, so that "pl_PL.UTF-8" gives ',' on any system.
char ReadDecimalSeparator();

// Converts exactly `length` characters of digits with at most one DecimalSeparator() (no sign,
// exponent or blanks; at least one digit) to the nearest extended value. Digits beyond the
// extended range give +infinity. Returns false, leaving `value` alone, for any other text.
// Independent of the process locale that setlocale may have set.
bool TextToExtended(const char* text, std::size_t length, long double& value);
