#pragma once
// Where a mesh sample lands: its value stored as a float for it, projected onto the plot plane
// and mapped to its pixel, and for a canvas that keeps a record also to where it really lies.
// Nothing of it depends on the other samples, so the workers of a formula pass place the samples
// ahead of the pass as they evaluate them. Each step may raise a floating-point error, which the
// pass raises at the sample, as if it had placed the sample itself.
#include "MathErrors.h"
#include "PlaneProjection.h"
#include "ScreenMapping.h"

#include <cmath>

struct PlacedSample {
    ScreenPoint point; // its real position only where the placement keeps it
    float value;       // as stored
};

// A formula value is stored as a float for its sample. Beyond the float range, infinities
// included, that overflows; a NaN passes on to the horizon test, where it is invalid.
inline float StoredValue(long double value)
{
    if (std::isinf(value))
        throw EOverflow();
    return ToSingle(value);
}

class SamplePlacement {
public:
    SamplePlacement(const PlaneProjection& projection, const ScreenMapping& mapping, bool keepReal)
        : projection_(projection)
        , mapping_(mapping)
        , keepReal_(keepReal)
    {
    }

    // The sample of the formula's variables x (the depth z) and y (x) that has `value`; with its
    // real position as keepReal says, which a pass's own loop chooses once.
    template <bool keepReal>
    PlacedSample place(long double value, double formulaX, double formulaY) const
    {
        const float stored = StoredValue(value);
        float planex, planey;
        projection_.project(static_cast<float>(formulaY), stored, static_cast<float>(formulaX), planex, planey);
        if constexpr (keepReal)
            return {mapping_.pointRowFirst(planex, planey), stored};
        else
            return {{mapping_.pixelRowFirst(planex, planey), {}}, stored};
    }

    // The same with the real position where the placement was made to keep it.
    PlacedSample place(long double value, double formulaX, double formulaY) const
    {
        return keepReal_ ? place<true>(value, formulaX, formulaY) : place<false>(value, formulaX, formulaY);
    }

private:
    PlaneProjection projection_;
    ScreenMapping mapping_;
    bool keepReal_;
};
