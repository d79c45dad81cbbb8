// Plots "x*y" on the control of a form and checks the picture; exits 0 when it is right.
#include "PlotForm.h"

#include <Surflix/Surflix.h>

#include <QApplication>

#include <cstdio>

namespace {

// Returns 1 so that a failed check in main can report its reason and set the exit status in one
// return statement.
int Fail(const char* reason)
{
    std::fprintf(stderr, "surflix_consumer: %s\n", reason);
    return 1;
}

// Counts exact colour matches only, since each comparison adds 0 or 1; a blended or slightly
// different shade does not count.
int CountPixels(const TBitmap& bitmap, TColor color)
{
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            count += bitmap.Pixel(x, y) == color;
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    // Qt needs the application object before any widget is constructed, so this stays ahead of the
    // form.
    QApplication application(argc, argv);
    PlotForm form;
    TSurflix* surflix = form.Plot();

    // The form stores the demonstration's values; what it does not store stays zero.
    if (surflix->slx_cl_topcolor() != Vcl::clRed || surflix->slx_graphmargin() != 12 || surflix->slx_drawxmin() != -3.14f)
        return Fail("the form's stored values did not reach the control");
    // Black is colour value 0, so an unstored canvas colour reads as clBlack.
    if (surflix->slx_cl_canvascolor() != Vcl::clBlack || surflix->slx_axisesoverdraw())
        return Fail("a property that the form does not store is not zero");

    surflix->slx_cleargraph();
    if (surflix->slx_drawfromfunction("x*y") != 0)
        return Fail("\"x*y\" was rejected");
    const TBitmap* bitmap = surflix->Picture()->Bitmap();
    if (bitmap->Width() != 200 || bitmap->Height() != 160)
        return Fail("the picture does not have the control's size");
    // Read only after the size check, which guarantees that pixel (0, 0) exists.
    if (bitmap->Pixel(0, 0) != Vcl::clBlack)
        return Fail("the corner pixel is not the background");
    // One pixel of each colour is enough; the surface's shape and position are not compared.
    if (CountPixels(*bitmap, Vcl::clRed) == 0 || CountPixels(*bitmap, Vcl::clPurple) == 0)
        return Fail("the surface is missing its upper or under side");
    std::puts("surflix_consumer: x*y plotted");
    return 0;
}
