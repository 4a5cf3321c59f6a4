// The world-size, placement, horizon and track-scale controls of the real window, driven by keys and
// clicks: an 800 x 305 view with the built-in track, after start-up view rectangle 40, 760, 61, 244,
// world 0..1000 by 0..200, Scale 0.72, start spinners 5 and 20, horizon 33.
#include "CoasterHost.h"
#include "WorldSizingSupport.h"
#include "app/FormFixture.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr float PixelTolerance = 1e-3f;
const QColor Ground(0x00, 0x80, 0x00);
const QColor Sky(0x60, 0x80, 0xFF);

class WorldSizingWindowTest : public FormTest {
  protected:
    WorldSizingWindowTest() {
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        StartUp();
        EXPECT_EQ(Coaster().width(), 800);
        EXPECT_EQ(Coaster().height(), 305);
        System.Beeps.clear();
    }

    // A coaster with the built-in track in place of the one before, reset as after start-up.
    void CreateFreshCoaster() {
        // An edit left now applies its text to the coaster before, not to the new one.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        Form.CreateCoaster();
        Form.ResetBtnClick();
        Dialogs.Messages.clear();
        System.Beeps.clear();
    }

    // Tab takes the focus to the next control.
    void Leave(QLineEdit* edit) { QTest::keyClick(edit, Qt::Key_Tab); }
    void ClickArrow(TUpDown* upDown, const char* arrow) { Click(upDown->findChild<QToolButton*>(arrow)); }
    RealPoint Point(int32_t i) { return Coaster().Spline.GetPoint(i); }
    std::vector<float> ViewRectangle() {
        const TCoaster& c = Coaster();
        return {c.ScreenLeft, c.ScreenRight, c.ScreenTop, c.ScreenBottom};
    }
    std::vector<float> World() {
        const TCoaster& c = Coaster();
        return {c.WorldLeft, c.WorldRight, c.WorldBottom, c.WorldTop, c.Scale};
    }
    std::vector<RealPoint> WorldPoints() {
        std::vector<RealPoint> points;
        for (const RealPoint& p : ControlPoints(Coaster()))
            points.push_back(Coaster().ScreenToWorld(p.x, p.y));
        return points;
    }
    void ExpectView(std::vector<float> expected) {
        const std::vector<float> view = ViewRectangle();
        for (size_t i = 0; i < view.size(); ++i)
            EXPECT_NEAR(view[i], expected[i], PixelTolerance) << i;
    }
    void ExpectNear(const std::vector<RealPoint>& actual, const std::vector<RealPoint>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, PixelTolerance) << "point " << i + 1;
            EXPECT_NEAR(actual[i].y, expected[i].y, PixelTolerance) << "point " << i + 1;
        }
    }
    // The view as last painted, once pending paints have run.
    QColor PixelAt(int x, int y) {
        QCoreApplication::processEvents();
        return Coaster().Image().pixelColor(x, y);
    }
};

// The first reset of a session writes 5 and 20 into start spinners that stood at 0: writing the X
// spinner while the Y spinner still reads 0 moves the track down by 61 pixels and writing the Y spinner
// moves it back, each time with a reset from within.
TEST_F(WorldSizingWindowTest, StartUpMovesTheTrackAndBackWithoutChangingTheRide) {
    EXPECT_EQ(Clock.Slept, 3 * ResetWait + StepsSleep(RideSteps)) << "Start's reset and one for each move";
    CoasterHost bare(800, 305);
    bare->SetTimeScale(3);
    bare->ResetRun(5);
    bare->DrawCarts();
    int steps = 1;
    while (bare->MoveCart())
        ++steps;
    EXPECT_EQ(steps, RideSteps);

    const TCoaster& c = Coaster();
    EXPECT_EQ(ViewRectangle(), (std::vector<float>{40, 760, 61, 244}));
    const std::vector<RealPoint> points = ControlPoints(c), barePoints = ControlPoints(*bare);
    ASSERT_EQ(c.PathCount, bare->PathCount);
    for (int32_t i = 0; i < c.PathCount; ++i) {
        EXPECT_EQ(c.Path[i].X, bare->Path[i].X) << "path point " << i;
        EXPECT_EQ(c.Path[i].Y, bare->Path[i].Y) << "path point " << i;
    }
    EXPECT_EQ(c.ChainEndIndex, bare->ChainEndIndex);
    EXPECT_EQ(c.TrackEndX, bare->TrackEndX);
    EXPECT_EQ(c.RunTime, bare->RunTime);
    EXPECT_EQ(c.CartX, bare->CartX);
    EXPECT_EQ(c.CartY, bare->CartY);
    EXPECT_EQ(c.Distance, bare->Distance);
    EXPECT_EQ(c.Modified, 1) << "the start position was set";
    EXPECT_EQ(ui.XFirstUD->Position(), 5);
    EXPECT_EQ(ui.YFirstUD->Position(), 20);
    EXPECT_EQ(ui.SkylineUD->Position(), 33);
    EXPECT_EQ(c.HorizonHeight, 100);
    EXPECT_EQ(ui.VrXEdt->text(), "1000.0");
    EXPECT_EQ(ui.VRYEdt->text(), "200.0");
    EXPECT_TRUE(System.Beeps.empty());
}

struct WorldSizeCase {
    const char* Name;
    float Left, Bottom; // the world's bottom-left corner
    bool KeepAspect;
    bool Height;       // typed into the height edit and applied with Enter, else into the width edit and left
    const char* Text;  // typed
    const char* Other; // what the other edit then reads
    std::vector<float> World; // left, right, bottom, top, Scale
    RealPoint Peak;           // where the first peak, pixel (85, 136), lands
};

TEST_F(WorldSizingWindowTest, WorldSizeKeepsOrStretchesTheTrack) {
    const WorldSizeCase cases[] = {
        {"width, aspect kept", 0, 0, true, false, "2000", "400.00", {0, 2000, 0, 400, 0.36f}, {85, 136}},
        {"width, aspect not kept", 0, 0, false, false, "2000", "200.00", {0, 2000, 0, 200, 0.36f}, {85, 190}},
        {"height, aspect kept", 0, 0, true, true, "400", "2000.00", {0, 2000, 0, 400, 0.36f}, {85, 136}},
        {"width, aspect kept, corner elsewhere",
         100,
         -50,
         true,
         false,
         "2000",
         "400.00",
         {100, 2100, -50, 350, 0.36f},
         {85, 136}},
        {"height, aspect kept, corner elsewhere",
         -300,
         20,
         true,
         true,
         "400",
         "2000.00",
         {-300, 1700, 20, 420, 0.36f},
         {85, 136}},
    };
    for (const WorldSizeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshCoaster();
        MoveWorldCorner(Coaster(), c.Left, c.Bottom);
        if (ui.AspectBox->isChecked() != c.KeepAspect) Click(ui.AspectBox);
        const std::vector<RealPoint> before = ControlPoints(Coaster());
        ASSERT_NEAR(before[1].x, 85, PixelTolerance);
        ASSERT_NEAR(before[1].y, 136, PixelTolerance);
        QLineEdit* edit = c.Height ? ui.VRYEdt : ui.VrXEdt;
        QLineEdit* other = c.Height ? ui.VrXEdt : ui.VRYEdt;

        Type(edit, c.Text);
        if (c.Height)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            Leave(edit);

        EXPECT_EQ(other->text(), c.Other);
        const std::vector<float> world = World();
        ASSERT_EQ(world.size(), c.World.size());
        for (size_t i = 0; i < world.size(); ++i)
            EXPECT_FLOAT_EQ(world[i], c.World[i]) << i;
        EXPECT_NEAR(Point(2).x, c.Peak.x, PixelTolerance);
        EXPECT_NEAR(Point(2).y, c.Peak.y, PixelTolerance);
        EXPECT_EQ(ViewRectangle(), (std::vector<float>{40, 760, 61, 244}));

        // "Do it" resets: the track path follows and the edits show the world as it now is.
        Click(ui.Button2);
        EXPECT_EQ(Coaster().Path[0].X, 40);
        EXPECT_EQ(Coaster().Path[0].Y, 244);
        EXPECT_EQ(ui.VrXEdt->text(), FormatF(c.World[1] - c.World[0], 5, 1));
        EXPECT_EQ(ui.VRYEdt->text(), FormatF(c.World[3] - c.World[2], 5, 1));
        EXPECT_EQ(ui.XFirstUD->Position(), 5);
        EXPECT_EQ(ui.YFirstUD->Position(), 20);
        EXPECT_TRUE(Dialogs.Messages.isEmpty());
        EXPECT_TRUE(Dialogs.Errors.isEmpty());
    }
}

// Values held in pixels stay, so in world units they follow the scale.
TEST_F(WorldSizingWindowTest, WorldSizeChangesTheParametersInWorldUnits) {
    Type(ui.VrXEdt, "2000");
    Leave(ui.VrXEdt);
    EXPECT_EQ(Coaster().CartLength, 7);
    EXPECT_NEAR(Coaster().GetCartLength(), 19.444f, 1e-3);
    EXPECT_NEAR(Coaster().GetGravity(), 64, 1e-3);
}

TEST_F(WorldSizingWindowTest, HeightEditTakesDigitsAndTheDecimalSeparatorOnly) {
    QSignalSpy returns(ui.VRYEdt, &QLineEdit::returnPressed);
    Type(ui.VRYEdt, "a");
    QTest::keyClick(ui.VRYEdt, Qt::Key_Minus);
    QTest::keyClick(ui.VRYEdt, Qt::Key_Backspace);
    EXPECT_EQ(ui.VRYEdt->text(), "200.0");
    EXPECT_EQ(System.Beeps, std::vector<TBeepKind>(3, TBeepKind::Warning));
    EXPECT_EQ(World(), (std::vector<float>{0, 1000, 0, 200, 0.72f}));

    const QString typed = QStringLiteral("40") + DecimalSeparator() + '5';
    QTest::keyClicks(ui.VRYEdt, typed);
    EXPECT_EQ(ui.VRYEdt->text(), typed);
    EXPECT_EQ(System.Beeps.size(), 3u);
    EXPECT_EQ(World(), (std::vector<float>{0, 1000, 0, 200, 0.72f})) << "typing applies nothing";

    QTest::keyClick(ui.VRYEdt, Qt::Key_Return);
    EXPECT_FLOAT_EQ(Coaster().WorldTop, 40.5f);
    EXPECT_FLOAT_EQ(Coaster().WorldRight, 202.5f);
    EXPECT_EQ(ui.VrXEdt->text(), "202.50");
    EXPECT_EQ(returns.count(), 0) << "Enter is swallowed";
    EXPECT_EQ(System.Beeps.size(), 3u);
}

TEST_F(WorldSizingWindowTest, WidthEditTakesAnyTextAndRefusesWhatIsNoNumber) {
    Type(ui.VrXEdt, "abc");
    EXPECT_EQ(ui.VrXEdt->text(), "abc");
    EXPECT_TRUE(System.Beeps.empty());
    Leave(ui.VrXEdt);
    EXPECT_EQ(Dialogs.Errors, QStringList{"'abc' is not a valid floating point value"});
    EXPECT_EQ(World(), (std::vector<float>{0, 1000, 0, 200, 0.72f}));
    EXPECT_EQ(ui.VRYEdt->text(), "200.0");
}

TEST_F(WorldSizingWindowTest, RefusesWorldSizesThatWouldLoseTheTrack) {
    struct Case {
        const char* Name;
        std::function<void(TCoaster&)> Prepare;
        bool Height; // applied with Enter in the height edit, else by leaving the width edit
        const char* Text;
        QString Message;
    };
    const auto asBuilt = [](TCoaster&) {};
    const auto flat = [](TCoaster& c) { c.WorldTop = c.WorldBottom; };
    const Case cases[] = {
        {"zero width", asBuilt, false, "0",
         "'0' is not a valid world size: it must be a number greater than zero."},
        {"negative width", asBuilt, false, "-5",
         "'-5' is not a valid world size: it must be a number greater than zero."},
        {"zero height", asBuilt, true, "0",
         "'0' is not a valid world size: it must be a number greater than zero."},
        {"a width beyond single precision", asBuilt, false, "1e39",
         "'1e39' is not a valid world size: it must be a number greater than zero."},
        {"a width too small for a finite scale", asBuilt, false, "1e-38",
         "A world of 1000 x 200 units cannot be resized to 1e-38 x 2e-39."},
        // 720 pixels for 0.05 units: 14400 pixels per unit, more than a file can hold. The cart is large
        // enough to keep a world unit.
        {"a width of 0.05", [](TCoaster& c) { c.CartLength = c.CartHeight = 100000; }, false, "0.05",
         "A world of 1000 x 200 units cannot be resized to 0.05 x 0.01: its scale would be out of range."},
        // 720 pixels for 7.5 units: the cart of 7 by 3 pixels would be 0.07 by 0.03 units, none in the file.
        {"a width of 7.5", asBuilt, false, "7.5",
         "A world of 1000 x 200 units cannot be resized to 7.5 x 1.5: its cart length would be out of "
         "range."},
        {"a width of 10^10", asBuilt, false, "10000000000",
         "A world of 1000 x 200 units cannot be resized to 1e+10 x 2e+09: control point 2 would be out of "
         "range."},
        {"a new width for a flat world", flat, false, "2000",
         "A world of 1000 x 0 units cannot be resized to 2000 x 0."},
        {"a new height for a flat world", flat, true, "100",
         "A world of 1000 x 0 units cannot be resized to 0 x 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshCoaster();
        c.Prepare(Coaster());
        Dialogs.Messages.clear();
        const std::vector<float> world = World();
        const std::vector<RealPoint> points = ControlPoints(Coaster());
        QLineEdit* edit = c.Height ? ui.VRYEdt : ui.VrXEdt;
        QLineEdit* other = c.Height ? ui.VrXEdt : ui.VRYEdt;
        const QString otherText = other->text();

        Type(edit, c.Text);
        if (c.Height)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            Leave(edit);

        EXPECT_EQ(Dialogs.Messages, QStringList{c.Message});
        EXPECT_EQ(World(), world);
        ExpectNear(ControlPoints(Coaster()), points);
        EXPECT_EQ(other->text(), otherText);
    }
}

// The edits show the world's size to a tenth: leaving one unchanged must not resize the world to that.
TEST_F(WorldSizingWindowTest, PassingThroughAWorldSizeEditChangesNothing) {
    ASSERT_TRUE(Coaster().Rescale(0, 1000.04f, 0, 200, 40, 760, 61, 244));
    Form.ResetBtnClick();
    ASSERT_EQ(ui.VrXEdt->text(), "1000.0");
    const std::vector<float> world = World();
    Show(ui.VrXEdt);
    ui.VrXEdt->setFocus();
    Leave(ui.VrXEdt);
    EXPECT_EQ(World(), world);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

struct SavedSizeCase {
    const char* Name;
    std::function<void()> Change;
};

// World sizes and track scalings that are taken give a track that is saved and read back.
TEST_F(WorldSizingWindowTest, TracksTheCommandsLeaveAreSavedAndReadBack) {
    const SavedSizeCase cases[] = {
        {"a world 10^7 units wide",
         [this] {
             Type(ui.VrXEdt, "10000000");
             Click(ui.Button2);
         }},
        {"track scaling at 50 % seven times",
         [this] {
             for (int i = 0; i < 7; ++i) {
                 Type(ui.TrackScaleEdt, "50");
                 Click(ui.trackScaleBtn);
             }
         }},
    };
    for (const SavedSizeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshCoaster();
        c.Change();
        ASSERT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join(' ').toStdString();
        Dialogs.SaveAnswers = {EmptyDir.filePath("sized.coaster")};
        Click(ui.SaveTrackBtn);
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join(' ').toStdString();
        EXPECT_EQ(Caption(), "Curent Coaster: sized.coaster");
    }
}

// Each halving is legal, but after seven the track is less than a percent of the view across and high:
// its place in the view would round to nothing, which the file cannot hold.
TEST_F(WorldSizingWindowTest, TrackScalingThatWouldLeaveNoStorableTrackIsRefused) {
    for (int i = 0; i < 7; ++i) {
        Type(ui.TrackScaleEdt, "50");
        Click(ui.trackScaleBtn);
    }
    ASSERT_TRUE(Dialogs.Messages.isEmpty());
    const std::vector<float> view = ViewRectangle();
    const std::vector<RealPoint> points = ControlPoints(Coaster());
    Type(ui.TrackScaleEdt, "50");
    Clock.Slept = 0;

    Click(ui.trackScaleBtn);

    EXPECT_EQ(Dialogs.Messages,
              QStringList{"The track cannot be scaled to 50 %: its scale would be out of range."});
    EXPECT_EQ(ViewRectangle(), view);
    ExpectNear(ControlPoints(Coaster()), points);
    EXPECT_EQ(Clock.Slept, 0) << "no reset";
}

TEST_F(WorldSizingWindowTest, XStartMovesTheTrackWithinTheView) {
    const std::vector<RealPoint> world = WorldPoints();
    Coaster().Modified = 0;
    for (int i = 0; i < 5; ++i)
        ClickArrow(ui.XFirstUD, "up");

    EXPECT_EQ(ui.XFirstEdt->text(), "10");
    EXPECT_EQ(ViewRectangle(), (std::vector<float>{80, 800, 61, 244}));
    EXPECT_NEAR(Point(1).x, 80, PixelTolerance);
    EXPECT_EQ(Coaster().Path[0].X, 80) << "reset";
    ExpectNear(WorldPoints(), world);
    EXPECT_EQ(Coaster().Modified, 1);
    EXPECT_TRUE(System.Beeps.empty());

    // The view rectangle would reach 808.
    ClickArrow(ui.XFirstUD, "up");
    EXPECT_EQ(System.Beeps, std::vector<TBeepKind>{TBeepKind::Default});
    EXPECT_EQ(ui.XFirstUD->Position(), 10);
    EXPECT_EQ(ui.XFirstEdt->text(), "10");
    EXPECT_EQ(ViewRectangle(), (std::vector<float>{80, 800, 61, 244}));
}

TEST_F(WorldSizingWindowTest, YStartMovesTheTrackWithinTheView) {
    const std::vector<RealPoint> world = WorldPoints();
    Type(ui.YFirstEdt, "30");

    ExpectView({40, 760, 30.5f, 213.5f});
    EXPECT_NEAR(Point(1).y, 213.5f, PixelTolerance);
    EXPECT_EQ(ui.YFirstUD->Position(), 30);
    ExpectNear(WorldPoints(), world);
    EXPECT_TRUE(System.Beeps.empty());

    // The view rectangle's top would reach -15.25: the spinner refuses with the default beep, an edit
    // pasted over with the warning beep.
    EXPECT_FALSE(ui.YFirstUD->SetPosition(45));
    EXPECT_EQ(System.Beeps, std::vector<TBeepKind>{TBeepKind::Default});
    EXPECT_EQ(ui.YFirstEdt->text(), "30");
    ui.YFirstEdt->selectAll();
    ui.YFirstEdt->insert("45");
    EXPECT_EQ(System.Beeps, (std::vector<TBeepKind>{TBeepKind::Default, TBeepKind::Warning}));
    ExpectView({40, 760, 30.5f, 213.5f});
    ExpectNear(WorldPoints(), world);
}

TEST_F(WorldSizingWindowTest, HorizonFollowsItsSpinnerArrowsOnly) {
    EXPECT_EQ(PixelAt(5, 305 - 152), Sky);
    Coaster().Modified = 0;
    Type(ui.SkylineEdt, "49");
    EXPECT_EQ(Coaster().HorizonHeight, 100) << "typing applies nothing";

    ClickArrow(ui.SkylineUD, "up");

    EXPECT_EQ(Coaster().HorizonHeight, 152) << "152.5, half to even";
    EXPECT_EQ(Coaster().Modified, 1);
    EXPECT_EQ(PixelAt(5, 305 - 152), Ground);
    EXPECT_EQ(PixelAt(5, 305 - 153), Sky);
}

TEST_F(WorldSizingWindowTest, TrackScaleScalesTheViewRectangleAboutItsTopLeftCorner) {
    struct Case {
        const char* Name;
        const char* Percent;
        std::vector<float> View;
        float Scale;
        RealPoint First;
        int YStart; // the start spinner after the reset
        int Resets; // a second one when the start spinner's write-back moves the track onto its percentages
        std::vector<TBeepKind> Beeps;
    };
    const Case cases[] = {
        {"half size", "50", {40, 400, 61, 152.5f}, 0.36f, {40, 152.5f}, 50, 2, {}},
        // The first point lies below the view: the write-back of the Y spinner is refused.
        {"double size", "200", {40, 1480, 61, 427}, 1.44f, {40, 427}, 20, 1, {TBeepKind::Default}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshCoaster();
        Type(ui.TrackScaleEdt, c.Percent);
        Clock.Slept = 0;

        Click(ui.trackScaleBtn);

        EXPECT_EQ(ViewRectangle(), c.View);
        EXPECT_FLOAT_EQ(Coaster().Scale, c.Scale);
        EXPECT_EQ(World(), (std::vector<float>{0, 1000, 0, 200, c.Scale}));
        EXPECT_NEAR(Point(1).x, c.First.x, PixelTolerance);
        EXPECT_NEAR(Point(1).y, c.First.y, PixelTolerance);
        EXPECT_EQ(Clock.Slept, c.Resets * ResetWait);
        EXPECT_EQ(ui.YFirstUD->Position(), c.YStart);
        EXPECT_EQ(ui.TrackScaleUD->Position(), 100);
        EXPECT_EQ(ui.TrackScaleEdt->text(), "100");
        EXPECT_EQ(System.Beeps, c.Beeps);
    }
}

TEST_F(WorldSizingWindowTest, TrackScaleArrowsApplyTheHorizonAndChangeNoTrack) {
    const std::vector<RealPoint> points = ControlPoints(Coaster());
    Coaster().Modified = 0;

    ClickArrow(ui.TrackScaleUD, "up");

    EXPECT_EQ(ui.TrackScaleUD->Position(), 101);
    EXPECT_EQ(Coaster().Modified, 1);
    EXPECT_EQ(Coaster().HorizonHeight, 101) << "33 % of 305, rounded";
    EXPECT_EQ(PixelAt(5, 305 - 101), Ground) << "repainted";
    EXPECT_EQ(ControlPoints(Coaster()).size(), points.size());
    ExpectNear(ControlPoints(Coaster()), points);
    EXPECT_EQ(ViewRectangle(), (std::vector<float>{40, 760, 61, 244}));
    EXPECT_FLOAT_EQ(Coaster().Scale, 0.72f);
}

TEST_F(WorldSizingWindowTest, TrackScaleRefusesAFlatWorld) {
    Coaster().WorldTop = Coaster().WorldBottom;
    const std::vector<RealPoint> points = ControlPoints(Coaster());
    Type(ui.TrackScaleEdt, "50");
    Clock.Slept = 0;

    Click(ui.trackScaleBtn);

    EXPECT_EQ(Dialogs.Messages,
              QStringList{"The track cannot be scaled: its world has no width or no height."});
    EXPECT_EQ(ViewRectangle(), (std::vector<float>{40, 760, 61, 244}));
    ExpectNear(ControlPoints(Coaster()), points);
    EXPECT_EQ(Clock.Slept, 0) << "no reset";
    EXPECT_EQ(ui.TrackScaleUD->Position(), 50);
}

TEST_F(WorldSizingWindowTest, ResizingTheWindowKeepsTheTrackView) {
    const std::vector<float> view = ViewRectangle();
    Form.resize(Form.size() + QSize(200, 100));
    QCoreApplication::processEvents();

    EXPECT_EQ(ui.Image1->size(), QSize(1000, 405));
    EXPECT_EQ(Coaster().size(), QSize(800, 305));
    EXPECT_EQ(ViewRectangle(), view);
    EXPECT_EQ(World(), (std::vector<float>{0, 1000, 0, 200, 0.72f}));
}

} // namespace
