// The sample tracks in tracks/: each loads whole and rides as its name says in the main window.
#include "tools/SampleTracks.h"
#include "TestSeams.h"
#include "app/U_Zephyrant6.h"
#include "ui_U_Zephyrant6.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

const QDir SampleFolder(QStringLiteral(ZEPHYRANT_TRACKS_DIR));

// A hop: the train leaves the track upright by half a pixel or more and lands again.
constexpr float HopHeight = 0.5f;
constexpr int MaxSteps = 5000;

struct TRide {
    int32_t ControlPoints = 0, Carts = 0; // as loaded
    bool Inverted = false;                // rode upside down on the track
    std::vector<float> HopsFrom;          // world x where each hop left the track
    bool Flew = false;                    // left the track for good
    float FlewFrom = 0;                   // world x
    float EndX = 0;                       // world units
    int Steps = 0;
    bool Ended = false; // by itself, within MaxSteps
};

// The ride in the main window with a track view of the given size, step by step as Start takes them.
TRide RideSample(const QString& fileName, QSize view) {
    QTemporaryDir noDefaultTrack;
    TForm1 form(TStartMode::Manual);
    form.TrackDir = noDefaultTrack.path() + '/';
    form.show();
    // The view takes the placeholder's size, also where the window could not be that small: the track
    // area scrolls over it.
    form.ui->Image1->resize(view);
    form.FormActivate();
    // The start-up ride's placement write-back is no change to offer for saving.
    form.Coaster->Modified = 0;
    form.LoadTrackFile(SampleFolder.filePath(fileName));
    EXPECT_EQ(form.Coaster->size(), view);
    const TCoaster& c = *form.Coaster;
    TRide ride;
    ride.ControlPoints = c.Spline.PointCount();
    ride.Carts = c.NbrCarts;
    bool hopping = false;
    while (ride.Steps < MaxSteps && c.Running) {
        const float x = c.GetCartWorldX();
        form.StepBtnClick();
        ++ride.Steps;
        const bool off = !c.Flying && c.FlyHeight >= HopHeight;
        if (off && !hopping) ride.HopsFrom.push_back(x);
        hopping = off;
        if (c.Flying && !ride.Flew) ride.FlewFrom = x;
        ride.Flew = c.Flying;
        if (!c.Flying && (c.CartPos.Quadrant == 3 || c.CartPos.Quadrant == 4)) ride.Inverted = true;
    }
    ride.EndX = c.GetCartWorldX();
    ride.Ended = !c.Running;
    return ride;
}

class SampleTracksTest : public SeamsTest {};

// Each committed sample loads with all its control points and carts, and its ride ends by itself.
TEST_F(SampleTracksTest, EverySampleLoadsWholeAndItsRideEnds) {
    for (const TSampleTrack& track : SampleTracks()) {
        SCOPED_TRACE(track.FileName);
        const TRide ride = RideSample(track.FileName, {800, 305});
        EXPECT_EQ(ride.ControlPoints, static_cast<int32_t>(track.Points.size()));
        EXPECT_EQ(ride.Carts, track.NbrCarts);
        EXPECT_TRUE(ride.Ended);
        EXPECT_TRUE(Dialogs.Errors.isEmpty()) << Dialogs.Errors.join('\n').toStdString();
    }
}

// The designed view and smaller and larger ones: hops are measured in pixels against the max-fly height.
const QSize Views[] = {{640, 244}, {800, 305}, {1366, 520}, {1920, 732}};

TEST_F(SampleTracksTest, LoopIsRiddenUpsideDownAndEndsInTheRunOut) {
    for (const QSize view : Views) {
        SCOPED_TRACE(view.width());
        const TRide ride = RideSample("loop.coaster", view);
        EXPECT_TRUE(ride.Inverted);
        EXPECT_FALSE(ride.Flew);
        EXPECT_GT(ride.EndX, 900);
        EXPECT_LT(ride.Steps, MaxSteps);
    }
}

// The humps' round crests span x 421 to 537 and 689 to 950 (centres 479 and 819, radii 82 and 184.5, down to
// 45 degrees): every hop leaves from one of them.
TEST_F(SampleTracksTest, CamelbackHopsOffItsCrestsAndLandsEveryTime) {
    for (const QSize view : Views) {
        SCOPED_TRACE(view.width());
        const TRide ride = RideSample("camelback.coaster", view);
        EXPECT_GE(ride.HopsFrom.size(), 2u);
        for (const float x : ride.HopsFrom)
            EXPECT_TRUE((x > 421 && x < 537) || (x > 689 && x < 950)) << "hop from " << x;
        EXPECT_FALSE(ride.Flew);
        EXPECT_GT(ride.EndX, 1100);
    }
}

TEST_F(SampleTracksTest, KickerThrowsTheTrainOffForGood) {
    for (const QSize view : Views) {
        SCOPED_TRACE(view.width());
        const TRide ride = RideSample("flyoff.coaster", view);
        EXPECT_TRUE(ride.Flew);
        EXPECT_GT(ride.FlewFrom, 390) << "off the kicker's top, from 390 to 420";
        EXPECT_LT(ride.FlewFrom, 420);
        EXPECT_LT(ride.EndX, 700);
    }
}

} // namespace
