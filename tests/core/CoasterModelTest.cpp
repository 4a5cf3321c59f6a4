// The coaster's construction figures, the world mapping and the change tracking of its setters.
#include "CoasterHost.h"
#include "TestSeams.h"

#include <QLabel>
#include <QPointer>
#include <functional>

namespace {
class CoasterModelTest : public SeamsTest {};
} // namespace

TEST_F(CoasterModelTest, AnEightHundredByThreeHundredFiveViewGivesTheDefaultFigures) {
    CoasterHost host(800, 305);
    host->SetTimeScale(3);
    const struct {
        const char* Name;
        double Actual, Expected;
    } figures[] = {
        {"ScreenLeft", host->ScreenLeft, 40},
        {"ScreenRight", host->ScreenRight, 760},
        {"ScreenTop", host->ScreenTop, 61},
        {"ScreenBottom", host->ScreenBottom, 244},
        {"HorizonHeight", static_cast<double>(host->HorizonHeight), 100},
        {"Scale", host->Scale, 0.72f},
        {"CartLength", static_cast<double>(host->CartLength), 7},
        {"CartHeight", static_cast<double>(host->CartHeight), 3},
        {"NbrCarts", static_cast<double>(host->NbrCarts), 3},
        {"VZero", host->VZero, 7.2f},
        {"Gravity", host->Gravity, 23.04f},
        {"Mass", host->Mass, 1000},
        {"Friction", host->Friction, 0.05f},
        {"TimeStep", host->TimeStep, 0.07f},
        {"StepDelayMs", static_cast<double>(host->StepDelayMs), 23},
        {"PathCount", static_cast<double>(host->PathCount), 0},
        {"ChainEndIndex", static_cast<double>(host->ChainEndIndex), -1},
        {"DragIndex", static_cast<double>(host->DragIndex), -1},
        {"LoopEntry", static_cast<double>(host->LoopEntry), 2},
        {"RunSounds", static_cast<double>(host->RunSounds), 0},
        {"FallSounds", static_cast<double>(host->FallSounds), 1},
        {"OuchSoundCount", static_cast<double>(host->OuchSoundCount), 6},
    };
    for (const auto& f : figures)
        EXPECT_FLOAT_EQ(f.Actual, f.Expected) << f.Name;
    EXPECT_EQ(host->FileVersion, "V6.0");
    EXPECT_EQ(host->OuchSounds[0], "OUCH0");
    EXPECT_EQ(host->OuchSounds[5], "OUCH5");
}

TEST_F(CoasterModelTest, TheDefaultTrackStartsAtTheViewsBottomLeftCorner) {
    CoasterHost host(800, 305);
    const TBSpline& s = host->Spline;
    ASSERT_EQ(s.PointCount(), 16);
    EXPECT_EQ(s.GetPoint(1).x, 40);
    EXPECT_EQ(s.GetPoint(1).y, 244);
    // The highest peak, 150 world units, and the last point at 937.5.
    EXPECT_FLOAT_EQ(s.GetPoint(2).y, 244 - 150 * 0.72f);
    EXPECT_FLOAT_EQ(s.GetPoint(16).x, 40 + 937.5f * 0.72f);
}

TEST_F(CoasterModelTest, ScreenToWorldUndoesWorldToScreen) {
    CoasterHost host(1234, 567);
    for (RealPoint w :
         {RealPoint{0, 0}, RealPoint{937.5f, 10}, RealPoint{-20.25f, 333.3f}, RealPoint{1000, 200}}) {
        const RealPoint p = host->WorldToScreen(w.x, w.y);
        const RealPoint back = host->ScreenToWorld(p.x, p.y);
        EXPECT_NEAR(back.x, w.x, 1e-3f);
        EXPECT_NEAR(back.y, w.y, 1e-3f);
    }
}

TEST_F(CoasterModelTest, SettersMarkTheTrackModifiedOnlyOnARealChange) {
    using Edit = std::function<void(TCoaster&)>;
    const struct {
        const char* Name;
        Edit Apply;
        bool Modified;
    } cases[] = {
        // VZero is 7.2 pixels; 10.001 world units is 7.20072 pixels, within the 0.001 tolerance.
        {"VZero within tolerance", [](TCoaster& c) { c.SetVZero(10.001f); }, false},
        {"VZero beyond tolerance", [](TCoaster& c) { c.SetVZero(10.002f); }, true},
        {"Gravity unchanged", [](TCoaster& c) { c.SetGravity(32); }, false},
        {"Friction within tolerance", [](TCoaster& c) { c.SetFriction(0.0509f); }, false},
        {"Friction beyond tolerance", [](TCoaster& c) { c.SetFriction(0.0511f); }, true},
        // 0.001f lies just above 0.001, so it counts as a change from 0.
        {"Friction just over the tolerance",
         [](TCoaster& c) {
             c.Friction = 0;
             c.SetFriction(0.001f);
         },
         true},
        {"Mass within tolerance", [](TCoaster& c) { c.SetMass(1000.0009f); }, false},
        {"TimeStep changed", [](TCoaster& c) { c.SetTimeStep(0.05f); }, true},
        {"TimeScale unchanged", [](TCoaster& c) { c.SetTimeScale(3); }, false},
        {"CartLength to the same pixels", [](TCoaster& c) { c.SetCartLength(10.3f); }, false},
        {"CartLength to other pixels", [](TCoaster& c) { c.SetCartLength(11); }, true},
        {"CartHeight to other pixels", [](TCoaster& c) { c.SetCartHeight(6); }, true},
        {"NbrCarts unchanged", [](TCoaster& c) { c.SetNbrCarts(3); }, true},
        {"Constrained unchanged", [](TCoaster& c) { c.SetConstrained(0); }, false},
        {"Constrained changed", [](TCoaster& c) { c.SetConstrained(1); }, true},
        {"HorizonHeight unchanged", [](TCoaster& c) { c.SetHorizonHeight(c.HorizonHeight); }, true},
        {"ScreenLeft unchanged", [](TCoaster& c) { c.SetScreenLeft(c.ScreenLeft); }, true},
        {"ScreenBottom unchanged", [](TCoaster& c) { c.SetScreenBottom(c.ScreenBottom); }, true},
        {"Velocity", [](TCoaster& c) { c.SetVelocity(50); }, false},
        {"AccelTang", [](TCoaster& c) { c.SetAccelTang(5); }, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        CoasterHost host(800, 305);
        EXPECT_FALSE(host->Modified) << "clear after construction";
        k.Apply(*host);
        EXPECT_EQ(host->Modified != 0, k.Modified);
    }
}

TEST_F(CoasterModelTest, WorldUnitAccessorsConvertWithTheScale) {
    CoasterHost host(800, 305);
    host->SetVelocity(25);
    EXPECT_FLOAT_EQ(host->Velocity, 18);
    EXPECT_FLOAT_EQ(host->GetVelocity(), 25);
    host->SetCartLength(11);
    EXPECT_EQ(host->CartLength, 8);
    EXPECT_FLOAT_EQ(host->GetCartLength(), 8 / 0.72f);
    host->CartX = 40 + 72;
    host->CartY = 244 - 36;
    EXPECT_FLOAT_EQ(host->GetCartWorldX(), 100);
    EXPECT_FLOAT_EQ(host->GetCartWorldY(), 50);
    host->SetTimeStep(0.05f);
    host->SetTimeScale(2);
    EXPECT_EQ(host->StepDelayMs, 25);
    host->SetTimeScale(3);
    EXPECT_EQ(host->StepDelayMs, 16) << "50/3 ms, truncated";
}

TEST_F(CoasterModelTest, DestroyingTheCoasterTakesItsPositionLabelAlong) {
    CoasterHost host(800, 305);
    ASSERT_EQ(host.Parent.findChildren<QLabel*>().size(), 1);
    host.Coaster.reset();
    EXPECT_TRUE(host.Parent.findChildren<QLabel*>().isEmpty());
}

TEST_F(CoasterModelTest, AParentThatDeletesThePositionLabelFirstLeavesNothingToDeleteTwice) {
    auto parent = std::make_unique<QWidget>();
    QWidget* placeholder = new QWidget(parent.get());
    placeholder->setGeometry(0, 0, 800, 305);
    auto* coaster = new TCoaster(placeholder);
    // Raising the view puts it after its label among the parent's children.
    coaster->raise();
    // When the label goes, the view still stands and has forgotten it: its destructor has nothing to delete.
    const QPointer<TCoaster> view(coaster);
    bool labelGone = false;
    QObject::connect(coaster->PosLabel, &QObject::destroyed, [&] {
        labelGone = true;
        ASSERT_FALSE(view.isNull());
        EXPECT_EQ(view->PosLabel, nullptr);
    });
    parent.reset();
    EXPECT_TRUE(labelGone);
    EXPECT_TRUE(view.isNull());
}
