// The window never traps its user: zoom stops at the last view that can be drawn, Escape
// and a double-click bring back the loaded view from any state, errors included, and a
// size change while an error box is open adds no second box.
#include "Form1Fixture.h"

#include "SurfaceExplorer.h"
#include "ViewChange.h"

#include <functional>

namespace {

class WindowRecovery;

struct RecoveryCase {
    const char* name;
    // Brings the window, showing the sine surface, into the state to recover from.
    std::function<void(WindowRecovery&)> into;
    size_t boxes; // the error boxes shown on the way
};

void PrintTo(const RecoveryCase& c, std::ostream* out) { *out << c.name; }

enum class Gesture { Escape, DoubleClick };

class WindowRecovery : public Form1Fixture,
                       public ::testing::WithParamInterface<std::tuple<RecoveryCase, Gesture>> {
public:
    using Form1Fixture::EnterFormula;

    void SetUp() override
    {
        Form1Fixture::SetUp();
        // The user resizes the window while each box is open, and back: the redraws after
        // it run inside the box's own event loop.
        Application->ShowMessageBox = [this](const QString& text, const QString& caption, int flags) {
            messages.push_back({text, caption, flags});
            const QSize size = form.size();
            for (const QSize changed : {size + QSize(10, 6), size}) {
                form.resize(changed);
                EXPECT_TRUE(QTest::qWaitFor([this] { return form.Timer1->isActive(); }, 5000));
                EXPECT_TRUE(WaitForRedraw());
            }
            return IDOK;
        };
    }

    // Turns the wheel a notch at a time, each drawn before the next, and returns the view
    // after the last.
    ViewSettings TurnWheel(int notches, int delta)
    {
        for (int i = 0; i < notches; ++i) {
            Wheel(QPoint(279, 170), delta);
            EXPECT_TRUE(WaitForExploredPicture());
        }
        return ViewOf(*form.Surflix1);
    }

    // Zooms as far as the wheel goes: the view stops where it can still be drawn.
    void ZoomToTheLimit(const char* formula, int delta)
    {
        EnterFormula(formula);
        const ViewSettings reached = TurnWheel(150, delta);
        EXPECT_NE(reached, loaded);
        EXPECT_EQ(TurnWheel(3, delta), reached) << "the zoom went on past the limit";
        EXPECT_EQ(form.Surflix1->Flastdrawn, TSurflix::drawnFormula) << "the last view is drawn";
        EXPECT_NO_THROW(form.Surflix1->checkmeshsettings()) << "every later plot would be refused";
    }

    ViewSettings loaded;
    QImage original;
};

TEST_P(WindowRecovery, GoesBackToTheLoadedViewAndPlotsAgain)
{
    const auto& [recovery, gesture] = GetParam();
    loaded = ViewOf(*form.Surflix1);
    EnterFormula("sin(x)*sin(y)");
    original = Bitmap().Image().copy();

    recovery.into(*this);
    EXPECT_EQ(messages.size(), recovery.boxes);
    for (const ShownMessage& message : messages)
        EXPECT_FALSE(message.text.contains("step property")) << message.text.toStdString();

    if (gesture == Gesture::Escape)
        QTest::keyClick(form.ComboBox1, Qt::Key_Escape);
    else
        QTest::mouseDClick(form.Surflix1, Qt::LeftButton, {}, QPoint(100, 100));
    ASSERT_TRUE(WaitForExploredPicture());
    EXPECT_EQ(ViewOf(*form.Surflix1), loaded);

    EnterFormula("sin(x)*sin(y)");
    EXPECT_EQ(messages.size(), recovery.boxes) << "a later plot failed";
    EXPECT_EQ(Bitmap().Image(), original);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowRecovery,
    ::testing::Combine(
        ::testing::Values(
            RecoveryCase{"DeepZoomIn", [](WindowRecovery& t) { t.ZoomToTheLimit("sin(x)*sin(y)", 120); }, 0},
            RecoveryCase{"ZoomOutOnExp", [](WindowRecovery& t) { t.ZoomToTheLimit("exp(x)", -120); }, 0},
            RecoveryCase{"DeepZoomThenDrawFun",
                         [](WindowRecovery& t) {
                             t.ZoomToTheLimit("sin(x)*sin(y)", 120);
                             t.EnterFormula("1");
                         },
                         0},
            RecoveryCase{"ZoomOutOnExpThenDrawFun",
                         [](WindowRecovery& t) {
                             t.ZoomToTheLimit("exp(x)", -120);
                             t.EnterFormula("exp(x)");
                         },
                         0},
            RecoveryCase{"PlotThatOverflowsInAZoomedView",
                         [](WindowRecovery& t) {
                             t.TurnWheel(2, 120);
                             t.EnterFormula("exp(x*100)");
                         },
                         1}),
        ::testing::Values(Gesture::Escape, Gesture::DoubleClick)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name)
               + (std::get<1>(info.param) == Gesture::Escape ? "_Escape" : "_DoubleClick");
    });

} // namespace
