#pragma once
// The floating horizon that hides a wire's lines in the fixed view: for each column of the plot
// area the lowest row seen so far from below and the highest seen from above. A pixel outside
// them is seen, moves them, and takes the colour of the side it is seen from. Wholly inline: the
// mesh loop calls it for every sample, and called out of line it needs its pixel in memory, which
// puts the loop's samples there, where copying one reads back its fields with wider loads than
// they were stored with, and each such load waits until the stores have retired (it made
// BM_Plot 10-18 % slower).
#include "Colors.h"

#include <QPoint>

namespace surflix::mesh {

// The colours a sample takes seen from above and from below.
struct SideColors {
    TColor top, under;
};

class FloatingHorizon {
public:
    // The horizons of columns 1 to `right`, lower[column - 1] and upper[column - 1], as
    // slx_angleofview starts them; `transparent` sees every pixel inside the plot area.
    FloatingHorizon(int* lower, int* upper, int right, bool transparent)
        : lower_(lower), upper_(upper), right_(right), transparent_(transparent)
    {
    }

    // 1 when `pixel` is seen, else 0; when it moves a horizon, `color` becomes its side's colour.
    int test(const QPoint& pixel, TColor& color, SideColors sides) const
    {
        const int column = pixel.x();
        const int row = pixel.y();
        if (column < 1 || column > right_)
            return 0;
        const int c = column - 1;
        int visible = 0;
        if (lower_[c] < row) {
            lower_[c] = row;
            color = sides.under;
            visible = 1;
        }
        if (upper_[c] > row) {
            upper_[c] = row;
            color = sides.top;
            visible = 1;
        }
        return transparent_ ? 1 : visible;
    }

private:
    int* lower_;
    int* upper_;
    int right_;
    bool transparent_;
};

} // namespace surflix::mesh
