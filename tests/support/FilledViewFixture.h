#pragma once
// A control drawing filled, unlit surfaces on black with no axes or labels, turned to a view,
// that view as the ray-casting reference takes it, and what its pixels show.
#include "RayCastReference.h"
#include "SurflixAccess.h"
#include "SurflixFixture.h"

#include <QImage>

#include <functional>
#include <vector>

class FilledViewFixture : public SurflixFixture {
protected:
    void PrepareFilled(int width, int height)
    {
        Prepare(width, height);
        SurflixAccess(surflix).Fslx_drawaxises = false;
        SurflixAccess(surflix).Fslx_drawnumbers = false;
        SurflixAccess(surflix).Fslx_cl_canvascolor = clBlack;
        SurflixAccess(surflix).Fslx_surfacestyle = SurfaceStyles::ssFilled;
        SurflixAccess(surflix).Fslx_lighting = SurfaceStyles::lgNone;
    }

    void View(double azimuth, double tilt)
    {
        SurflixAccess(surflix).Fslx_azimuth = static_cast<float>(azimuth);
        SurflixAccess(surflix).Fslx_tilt = static_cast<float>(tilt);
        surflix.slx_cleargraph();
    }

    // The view and ranges the control draws in now, over a picture of the given size.
    RayView ControlView(int width, int height) const
    {
        const TSurflix& s = surflix;
        SurflixAccess fields(s);
        return {fields.Fslx_azimuth, fields.Fslx_tilt, fields.Fslx_drawxmin, fields.Fslx_drawxmax, fields.Fslx_drawymin, fields.Fslx_drawymax,
                fields.Fslx_drawzmin, fields.Fslx_drawzmax, fields.Fslx_realxmin, fields.Fslx_realxmax, s.Fleft, s.Fright, s.Ftop,
                s.Fbottom, width, height};
    }

    // What each pixel of the picture shows, row after row, as `seenOf` reads its colour.
    std::vector<RaySeen> ShownBy(const std::function<RaySeen(TColor)>& seenOf)
    {
        std::vector<RaySeen> shown;
        const QImage& image = surflix.Picture()->Bitmap()->Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                shown.push_back(seenOf(FromRgb(image.pixel(x, y))));
        return shown;
    }
};
