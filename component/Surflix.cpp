// Construction, the plot area and the unit's initialisation.
#include "Surflix.h"

#include "ColorBar.h"
#include "DataBlocks.h"

#include "Component.h"
#include "PictureDepth.h"
#include "WireDepth.h"
#include "FormatSettings.h"
#include "KeptWireDepth.h"
#include "PointReader.h"
#include "Presets.h"
#include "evaluate.h"

#include <numbers>

TSurflix::TSurflix(QWidget* owner)
    : TAutoRedrawImage(owner)
{
    if (IsDesigning(this))
        ApplyDesignDefaults(*this);
    Flastdrawn = drawnNothing;
    Fpi = std::numbers::pi_v<float>;
    Ferrortext = errormessages[0];
    Fexpr.reset();
    Fvarcount = 2;
    varnamestorage_ = {"x", "y"};
    varnametable_ = {varnamestorage_[0].c_str(), varnamestorage_[1].c_str()};
    Fvarnames = varnametable_.data();
}

TSurflix::~TSurflix() = default;

void TSurflix::slx_cleargraph()
{
    layoutplotarea();

    TCanvas* canvas = Canvas();
    canvas->Brush.Color = Fslx_cl_canvascolor;
    canvas->FillRect({0, 0, Width(), Height()});
    Fpicks.Clear(Picture()->Bitmap()->Width(), Picture()->Bitmap()->Height());
    depth_.reset();
    wiresurface_.reset();
    pictureframe_.reset();
    Flastdrawn = drawnNothing;
    earlierplots_.clear();
    lastinpicture_ = false;
}

void TSurflix::layoutplotarea()
{
    const int margin = Fslx_graphmargin;
    // 64-bit differences, wrapped back to int: any margin is stored as computed.
    Fleft = margin;
    Fright = static_cast<int>(static_cast<long long>(Width()) - margin);
    Ftop = margin;
    Fbottom = static_cast<int>(static_cast<long long>(Height()) - margin);
    if (const std::optional<ColorBarLayout> bar = colorbarlayout(Fright))
        Fright -= bar->band;
}

namespace {
int initializationCount = 0;

struct UnitInitialization {
    UnitInitialization() { SurflixInitialization(); }
    ~UnitInitialization() { SurflixFinalization(); }
} unitInitialization;
} // namespace

void Surflix::SurflixInitialization()
{
    if (initializationCount-- == 0)
        evalseparator = DecimalSeparator();
}

void Surflix::SurflixFinalization()
{
    ++initializationCount;
}
