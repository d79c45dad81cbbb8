#pragma once
// Ready sets of property values: the design defaults that a form designer starts a new
// control with, and the values of the demonstration window's control.
class TSurflix;

namespace Surflix {
void ApplyDesignDefaults(TSurflix& surflix);
void ApplyDemonstrationValues(TSurflix& surflix);
} // namespace Surflix
