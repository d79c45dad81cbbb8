#pragma once
// A control with the property values of the demonstration window, sized and cleared,
// helpers that read its bitmap back, and a recorder of the screen cursor.
#include "Cursor.h"
#include "MathErrors.h"
#include "PixelSet.h"
#include "Presets.h"
#include "Surflix.h"
#include "SurflixAccess.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <functional>
#include <vector>

// Records every change of the screen cursor while alive. The destructor unhooks it, so a
// failed assertion or an error thrown by a plot never leaves the screen calling into a
// recorder that is gone.
class CursorLog {
public:
    CursorLog() { Screen->OnChange = [this](TCursor c) { changes.push_back(c); }; }
    ~CursorLog() { Screen->OnChange = nullptr; }
    CursorLog(const CursorLog&) = delete;
    CursorLog& operator=(const CursorLog&) = delete;

    std::vector<TCursor> changes;
};

// Makes `control` a cleared control of the given size with the demonstration's values, and
// the settings `settings` makes before it is cleared.
inline void PrepareControl(TSurflix& control, int width, int height,
                           const std::function<void(TSurflix&)>& settings = [](TSurflix&) {})
{
    control.resize(width, height);
    ApplyDemonstrationValues(control);
    settings(control);
    control.slx_cleargraph();
}

class SurflixFixture : public ::testing::Test {
protected:
    // A cleared control of the given size with the demonstration's values.
    void Prepare(int width, int height) { PrepareControl(surflix, width, height); }

    TColor PixelAt(int x, int y) { return surflix.Picture()->Bitmap()->Pixel(x, y); }

    // Every pixel of the given colour.
    PixelSet PixelsOf(TColor color) { return ::PixelsOf(*surflix.Picture()->Bitmap(), color); }

    // Every pixel that differs from the background.
    PixelSet DrawnPixels() { return PixelsNotOf(*surflix.Picture()->Bitmap(), SurflixAccess(surflix).Fslx_cl_canvascolor); }

    // Runs a plot that a floating-point error must end with `error`. The formula plotted
    // before, `remembered`, stays the last plot, and the cursor is back to the default.
    void ExpectPlotEndedBy(const std::function<void()>& plot, const char* error, const char* remembered)
    {
        try {
            plot();
            ADD_FAILURE() << "the plot ended without an error";
        } catch (const EMathError& e) {
            EXPECT_STREQ(e.what(), error);
        }
        EXPECT_EQ(surflix.Flastdrawn, TSurflix::drawnFormula);
        EXPECT_EQ(SurflixAccess(surflix).Flastsource, remembered);
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }

    TSurflix surflix;
};
