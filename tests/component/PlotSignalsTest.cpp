// What a program hears of the control: one signal for each plot's outcome once its picture is
// final, and a notification of every real change of a published setting.
#include "SurflixFixture.h"
#include "OtherSettingValue.h"

#include "MathErrors.h"
#include "evaluate.h"
#include "SurflixAccess.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <limits>

class PlotSignals : public SurflixFixture {
protected:
    void SetUp() override { Prepare(200, 150); }

    // Counts every outcome signal, so that a test sees that only the expected one came.
    struct Outcomes {
        explicit Outcomes(TSurflix& s) : plotted(&s, &TSurflix::plotted), rejected(&s, &TSurflix::formulaRejected),
                                         failed(&s, &TSurflix::plotFailed)
        {
        }
        QSignalSpy plotted, rejected, failed;
    };
};

TEST_F(PlotSignals, PlottedComesOnceWhenThePictureIsFinal)
{
    QImage seen;
    QObject::connect(&surflix, &TSurflix::plotted, &surflix, [&] { seen = surflix.Picture()->Bitmap()->Image(); });
    Outcomes outcomes(surflix);
    ASSERT_EQ(surflix.slx_drawfromfunction(QStringLiteral("sin(x)*sin(y)")), 0);
    EXPECT_EQ(outcomes.plotted.count(), 1);
    EXPECT_EQ(outcomes.rejected.count() + outcomes.failed.count(), 0);
    EXPECT_EQ(seen, surflix.Picture()->Bitmap()->Image());
    EXPECT_EQ(SurflixAccess(surflix).Flastsource, "sin(x)*sin(y)");
}

TEST_F(PlotSignals, RefusedFormulaReachesASlotWithCodePositionAndMessage)
{
    const struct {
        const char* formula;
        int code;
    } cases[] = {{"sin(x", 1}, {"", 10}, {"x)", 2}};
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.formula);
        Outcomes outcomes(surflix);
        const QImage before = surflix.Picture()->Bitmap()->Image();
        int code = -1, position = -1;
        QString message;
        const QMetaObject::Connection connection = QObject::connect(
            &surflix, &TSurflix::formulaRejected, &surflix, [&](int c, int p, const QString& m) {
                code = c;
                position = p;
                message = m;
            });
        const int result = surflix.slx_drawfromfunction(QString::fromUtf8(refused.formula));
        QObject::disconnect(connection);
        EXPECT_EQ(result, refused.code);
        EXPECT_EQ(code, refused.code);
        EXPECT_EQ(position, surflix.Ferrorpos);
        EXPECT_EQ(message, QString::fromUtf8(errormessages[refused.code]));
        EXPECT_EQ(surflix.slx_errortext(), message);
        EXPECT_EQ(outcomes.rejected.count(), 1);
        EXPECT_EQ(outcomes.plotted.count() + outcomes.failed.count(), 0);
        EXPECT_EQ(surflix.Picture()->Bitmap()->Image(), before);
    }
}

// A plot that fails reaches plotFailed once, with its message, and no other outcome.
TEST_F(PlotSignals, AFailingPlotReachesPlotFailedOnce)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("none.txt");
    const struct {
        const char* name;
        std::function<void(TSurflix&)> prepare, fail;
        std::function<bool(const QString&)> isTheMessage;
        std::function<void(TSurflix&)> afterwards;
    } cases[] = {
        {"an overflow, after which the last plot stays",
         [](TSurflix& s) { ASSERT_EQ(s.slx_drawfromfunction("x"), 0); },
         // Far beyond the float range at every sample.
         [](TSurflix& s) { EXPECT_THROW(s.slx_drawfromfunction("exp(100)^2"), EOverflow); },
         [](const QString& m) { return m == "Floating point overflow"; },
         [](TSurflix& s) {
             EXPECT_EQ(s.slx_errortext(), "Floating point overflow");
             EXPECT_EQ(SurflixAccess(s).Flastsource, "x");
         }},
        {"a refused setting", [](TSurflix& s) { SurflixAccess(s).Fslx_fun_step = 0; },
         [](TSurflix& s) { EXPECT_THROW(s.slx_drawfromfunction("x"), Exception); },
         [](const QString& m) { return m.startsWith("The step property slx_fun_step"); }, [](TSurflix&) {}},
        {"a missing point file", [](TSurflix&) {}, [&](TSurflix& s) { EXPECT_EQ(s.slx_drawfrompoints(missing), 1); },
         [&](const QString& m) { return m == QString("The point file %1 cannot be opened").arg(missing); },
         [](TSurflix& s) { EXPECT_EQ(s.Flastdrawn, TSurflix::drawnNothing); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSurflix s;
        PrepareControl(s, 200, 150);
        c.prepare(s);
        Outcomes outcomes(s);
        c.fail(s);
        ASSERT_EQ(outcomes.failed.count(), 1);
        const QString message = outcomes.failed.at(0).at(0).toString();
        EXPECT_TRUE(c.isTheMessage(message)) << message.toStdString();
        EXPECT_EQ(outcomes.plotted.count() + outcomes.rejected.count(), 0);
        c.afterwards(s);
    }
}

TEST_F(PlotSignals, RedrawSignalsItsOnePlot)
{
    ASSERT_EQ(surflix.slx_drawfromfunction("x*y"), 0);
    Outcomes outcomes(surflix);
    surflix.slx_redrawlast();
    EXPECT_EQ(outcomes.plotted.count(), 1);
    surflix.slx_cleargraph();
    surflix.slx_redrawlast(); // nothing to draw: no plot, no signal
    EXPECT_EQ(outcomes.plotted.count(), 1);
    EXPECT_EQ(outcomes.rejected.count() + outcomes.failed.count(), 0);
}

TEST(PublishedSettings, EveryOneNotifiesWithTheSharedSignal)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    const QMetaMethod shared = QMetaMethod::fromSignal(&TSurflix::settingsChanged);
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        EXPECT_TRUE(property.hasNotifySignal()) << property.name();
        EXPECT_EQ(property.notifySignal(), shared) << property.name();
    }
}

// Each published setting, set to another value and then to the same value again.
TEST(PublishedSettings, OnlyARealChangeIsNotified)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        SCOPED_TRACE(property.name());
        TSurflix surflix;
        QSignalSpy changes(&surflix, &TSurflix::settingsChanged);
        const std::optional<QVariant> otherValue = OtherSettingValue(property);
        ASSERT_TRUE(otherValue);
        const QVariant other = *otherValue;
        ASSERT_TRUE(property.write(&surflix, other));
        EXPECT_EQ(changes.count(), 1);
        ASSERT_TRUE(property.write(&surflix, other));
        EXPECT_EQ(changes.count(), 1) << "the same value again is no change";
        EXPECT_EQ(property.read(&surflix), other);
    }
}

TEST(PublishedSettings, ADoubleThatRoundsToTheFloatHeldIsNoChange)
{
    TSurflix surflix;
    SurflixAccess(surflix).Fslx_drawxmin = -3.14f;
    QSignalSpy changes(&surflix, &TSurflix::settingsChanged);
    surflix.setProperty("slx_drawxmin", -3.14);
    surflix.set_slx_drawxmin(-3.14);
    EXPECT_EQ(changes.count(), 0);
    surflix.set_slx_drawxmin(-0.0);
    surflix.set_slx_drawxmin(0.0); // a zero that changes its sign is a change
    EXPECT_EQ(changes.count(), 2);
    surflix.set_slx_drawxmin(std::numeric_limits<double>::quiet_NaN());
    surflix.set_slx_drawxmin(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(changes.count(), 3);
}

TEST(PublishedSettings, SettersStoreAsSetPropertyDoes)
{
    TSurflix bySetter, byProperty;
    bySetter.set_slx_fun_step(0.1);
    byProperty.setProperty("slx_fun_step", 0.1);
    EXPECT_EQ(SurflixAccess(bySetter).Fslx_fun_step, SurflixAccess(byProperty).Fslx_fun_step);
    EXPECT_EQ(SurflixAccess(bySetter).Fslx_fun_step, 0.1f);
    bySetter.set_slx_cl_topcolor(clRed);
    EXPECT_EQ(SurflixAccess(bySetter).Fslx_cl_topcolor, clRed);
    bySetter.set_slx_graphmargin(-4);
    EXPECT_EQ(SurflixAccess(bySetter).Fslx_graphmargin, -4);
}

// Drawing writes ranges itself when it sizes a point plot: that is no setting a program made.
TEST_F(PlotSignals, AutosizingNotifiesNothing)
{
    QSignalSpy changes(&surflix, &TSurflix::settingsChanged);
    ASSERT_EQ(surflix.slx_drawfrompoints(std::vector<float>{0, 0, 0, 4, 1, 2}), 0);
    EXPECT_EQ(SurflixAccess(surflix).Fslx_drawzmax, 4.0f);
    EXPECT_EQ(changes.count(), 0);
}
