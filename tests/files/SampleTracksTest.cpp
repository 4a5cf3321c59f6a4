// The sample tracks in tracks/: written by the program's own writer from their control points, and riding
// as they are meant to in the main window.
#include "tools/SampleTracks.h"
#include "TestSeams.h"
#include "TrackFiles.h"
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
    bool Inverted = false; // rode upside down on the track
    int Hops = 0;
    bool Flew = false; // left the track for good
    float EndX = 0;    // world units
    int Steps = 0;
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
    form.LoadTrackFile(SampleFolder.filePath(fileName));
    EXPECT_EQ(form.Coaster->size(), view);
    const TCoaster& c = *form.Coaster;
    TRide ride;
    bool hopping = false;
    while (ride.Steps < MaxSteps && c.Running) {
        form.StepBtnClick();
        ++ride.Steps;
        const bool off = !c.Flying && c.FlyHeight >= HopHeight;
        if (off && !hopping) ++ride.Hops;
        hopping = off;
        if (!c.Flying && (c.CartPos.Quadrant == 3 || c.CartPos.Quadrant == 4)) ride.Inverted = true;
    }
    ride.Flew = c.Flying;
    ride.EndX = c.GetCartWorldX();
    return ride;
}

class SampleTracksTest : public SeamsTest {};

TEST_F(SampleTracksTest, CommittedFilesAreWhatTheWriterMakesOfThem) {
    QTemporaryDir dir;
    for (const TSampleTrack& track : SampleTracks()) {
        SCOPED_TRACE(track.FileName);
        WriteSampleTrack(track, dir.filePath(track.FileName));
        const QByteArray committed = ReadWholeFile(SampleFolder.filePath(track.FileName));
        EXPECT_FALSE(committed.isEmpty());
        EXPECT_EQ(committed, ReadWholeFile(dir.filePath(track.FileName)))
            << "write the samples again with zephyrant-tracks";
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

TEST_F(SampleTracksTest, CamelbackHopsOffItsCrestsAndLandsEveryTime) {
    for (const QSize view : Views) {
        SCOPED_TRACE(view.width());
        const TRide ride = RideSample("camelback.coaster", view);
        EXPECT_GE(ride.Hops, 2);
        EXPECT_FALSE(ride.Flew);
        EXPECT_GT(ride.EndX, 1100);
    }
}

TEST_F(SampleTracksTest, KickerThrowsTheTrainOffForGood) {
    for (const QSize view : Views) {
        SCOPED_TRACE(view.width());
        const TRide ride = RideSample("flyoff.coaster", view);
        EXPECT_TRUE(ride.Flew);
        EXPECT_LT(ride.EndX, 700);
    }
}

} // namespace
