#pragma once
// Value labels: the "%g" notation with 6 significant digits and a full stop as the
// decimal point, whatever the user's locale.
#include <array>

using LabelText = std::array<char, 32>;

LabelText FormatLabel(float value);
