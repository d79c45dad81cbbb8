#pragma once
// The fields of one line of a data file and the numbers they hold. Numbers are read as C reads
// them, with a full stop whatever the locale; Fortran's exponent letter D is read as E.
#include <cstddef>
#include <string_view>

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

inline bool IsBlankLine(std::string_view text)
{
    for (const char c : text)
        if (!IsBlank(c))
            return false;
    return true;
}

// The separator a line's fields seem to have: a tab, else a semicolon, else a comma, else
// white space (' ').
char SeparatorOf(std::string_view line);

// The fields of a line, one after another. With white space as the separator, a run of blanks
// parts two fields and blanks at the ends part nothing; any other separator parts fields one
// by one, so that two in a row leave an empty field, and each field loses its blanks.
class FieldCursor {
public:
    FieldCursor(std::string_view line, char separator) : rest_(line), separator_(separator) {}
    // False when the line has no further field.
    bool Next(std::string_view& field);

private:
    std::string_view rest_;
    char separator_;
    bool done_ = false;
};

enum class FieldValue { number, missing, notNumber, notFinite };

// A field's number: missing for an empty field, "?" and NaN in any case (the value is then a
// NaN); notFinite for an infinity or a value beyond a float. Double quotes around the field
// are dropped.
FieldValue ReadField(std::string_view field, float& value);
