#pragma once
// Shows the hourglass while a plot draws its data and sets the default cursor when the
// scope ends, also when a floating-point error ends the plot early.
#include "Cursor.h"

class HourGlass {
public:
    HourGlass() { Screen->SetCursor(crHourGlass); }
    ~HourGlass() { Screen->SetCursor(crDefault); }
    HourGlass(const HourGlass&) = delete;
    HourGlass& operator=(const HourGlass&) = delete;
};
