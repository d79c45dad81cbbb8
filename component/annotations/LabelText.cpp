#include "LabelText.h"

#include <charconv>

LabelText FormatLabel(float value)
{
    LabelText text{};
    // to_chars with a precision is printf's "%.6g" in the C locale.
    const auto result = std::to_chars(text.data(), text.data() + text.size() - 1, static_cast<double>(value),
                                      std::chars_format::general, 6);
    *result.ptr = '\0';
    return text;
}
