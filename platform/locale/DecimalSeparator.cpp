#include "FormatSettings.h"

#include <cstdlib>
#include <langinfo.h>
#include <locale.h>
#include <string_view>

namespace {

// Languages whose usual decimal separator is a comma, for locales that are not installed.
constexpr std::string_view commaLanguages[] = {
    "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fr",
    "gl", "hr", "hu", "id", "is", "it", "ka", "kk", "ky", "lt", "lv", "mk", "mn", "nb",
    "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "vi",
};

const char* numericLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "";
}

// The radix of an installed locale, or 0 when the locale is missing or its radix is not one byte.
char installedRadix(const char* name)
{
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        return 0;
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    const char separator = (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : 0;
    freelocale(locale);
    return separator;
}

char radixByLanguage(std::string_view name)
{
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    for (std::string_view comma : commaLanguages) {
        if (language == comma)
            return ',';
    }
    return '.';
}

char& currentSeparator()
{
    static char separator = ReadDecimalSeparator();
    return separator;
}

} // namespace

char ReadDecimalSeparator()
{
    const std::string_view name = numericLocaleName();
    if (name.empty() || name == "C" || name == "POSIX")
        return '.';
    const char radix = installedRadix(name.data());
    return radix != 0 ? radix : radixByLanguage(name);
}

char DecimalSeparator()
{
    return currentSeparator();
}

void SetDecimalSeparator(char separator)
{
    currentSeparator() = separator;
}
