#include "DataFileOptions.h"

#include <charconv>

namespace {
// The largest column number a choice may give: far beyond any row a line can hold.
constexpr unsigned maxColumnNumber = 1u << 24;

bool parseChoice(const std::string& text, ColumnChoice& choice, std::string& error)
{
    if (text.empty()) {
        error = "a column choice is empty";
        return false;
    }
    unsigned number = 0;
    const char* const end = text.data() + text.size();
    const auto [last, failure] = std::from_chars(text.data(), end, number);
    if (failure == std::errc() && last == end) {
        if (number < 1 || number > maxColumnNumber) {
            error = "column " + text + " is not from 1 to " + std::to_string(maxColumnNumber);
            return false;
        }
        choice = {number, {}};
        return true;
    }
    choice = {0, text};
    return true;
}
} // namespace

bool ParseColumnChoices(const std::string& text, ColumnChoices& choices, std::string& error)
{
    if (text.empty()) {
        choices = {{1, {}}, {2, {}}, {3, {}}};
        return true;
    }
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        error = "the columns '" + text + "' are not three choices A:B:C";
        return false;
    }
    return parseChoice(text.substr(0, first), choices.x, error)
           && parseChoice(text.substr(first + 1, second - first - 1), choices.depth, error)
           && parseChoice(text.substr(second + 1), choices.height, error);
}
