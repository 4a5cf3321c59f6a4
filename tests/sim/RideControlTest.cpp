// The ride controller: what a reset writes back into the start spinners, what showing the parameters gives
// back to the model, and that a ride keeps its rows only when asked.
#include "TrackFixtures.h"
#include "sim/RideControl.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr int32_t ViewWidth = 800, ViewHeight = 305;

TEST(RideControlTest, AResetMovesTheStartOntoWholePercentagesOfTheView) {
    TCoasterModel coaster(ViewWidth, ViewHeight);
    TRideControl ride(coaster);
    ride.ShowProperties();
    // 3.4 % across, 21.4 % up: the spinners show 3 and 21, and the track follows them to 24 and 240.95
    // pixels.
    const RealPoint first = coaster.Spline.GetPoint(1);
    MoveTrack(coaster, 27.2f - first.x, 239.73f - first.y);
    const RealPoint second = coaster.Spline.GetPoint(2);
    ride.Reset();
    EXPECT_EQ(ride.Controls.XFirst.Position, 3);
    EXPECT_EQ(ride.Controls.YFirst.Position, 21);
    EXPECT_NEAR(coaster.Spline.GetPoint(1).x, 24, 1e-4);
    EXPECT_NEAR(coaster.Spline.GetPoint(1).y, 240.95, 1e-4);
    EXPECT_NEAR(coaster.Spline.GetPoint(2).x, second.x - 3.2, 1e-4) << "the whole track moves";
    const TStartPlacement start = StartPlacementOf(coaster);
    EXPECT_EQ(start.X, 3);
    EXPECT_EQ(start.Y, 21);
    // The reset from within gave the ride its start there: one row, of the moved track.
    ASSERT_EQ(ride.Ride.Rows().size(), 1u);
    EXPECT_EQ(ride.Ride.Rows()[0].X, MakeRunReport(coaster).X);
}

TEST(RideControlTest, AStartThatWouldTakeTheViewRectangleOutOfTheViewIsRefused) {
    TCoasterModel coaster(ViewWidth, ViewHeight);
    TRideControl ride(coaster);
    ride.ShowProperties();
    ride.Reset();
    const TBSpline before = coaster.Spline;
    const float left = coaster.ScreenLeft;
    // The rectangle spans 90 % of the view: its left edge cannot move to 50 %.
    ride.Controls.XFirst.Position = 50;
    EXPECT_FALSE(ride.MoveStartToSpinners());
    EXPECT_EQ(coaster.ScreenLeft, left);
    for (int32_t i = 1; i <= before.NbrPoints; ++i)
        EXPECT_EQ(coaster.Spline.GetPoint(i).x, before.GetPoint(i).x) << i;
}

// A front end that notes the controller's moments by name.
class TNotedMoments : public TRideFrontEnd {
  public:
    std::vector<std::string> Moments;
    void ResetBegins() override { Moments.push_back("reset"); }
    void PathSampled() override { Moments.push_back("path"); }
    void RideStarted(const TCues&) override { Moments.push_back("start"); }
    void StepBegins() override { Moments.push_back("step"); }
    void StepEnded(const TCues&, bool goesOn) override { Moments.push_back(goesOn ? "moved" : "ended"); }
    void RowReported(const TRunReport&, const TRideExtremes* before) override {
        Moments.push_back(before ? "row" : "row not counted");
    }
    void ControlsShown() override { Moments.push_back("controls"); }
    void PlacementShown() override { Moments.push_back("placement"); }
    void StartRefused(TStartRefusal refusal) override {
        Moments.push_back(refusal == TStartRefusal::Position ? "position refused" : "move refused");
    }
};

// Each write-back into a start spinner resets from within before the placement is shown, and the owner's
// controls, extremes and rows are the ones the ride keeps.
TEST(RideControlTest, AFrontEndSeesEveryNestedResetAndTheRefusalsOfTheStart) {
    TCoasterModel coaster(ViewWidth, ViewHeight);
    TRideControls controls;
    TRideExtremes extremes;
    TRideRecorder rows;
    TNotedMoments front;
    TRideControl ride(coaster, controls, extremes, rows, front);
    ride.ShowProperties();
    EXPECT_EQ(front.Moments, std::vector<std::string>{"controls"});
    const RealPoint first = coaster.Spline.GetPoint(1);
    MoveTrack(coaster, 27.2f - first.x, 239.73f - first.y);
    front.Moments.clear();
    ride.Reset();
    // The X spinner's move takes the Y spinner as it stood, so its reset finds the Y spinner in place;
    // the Y spinner then moves the track in a reset of its own.
    const std::vector<std::string> expected = {"reset", "path", "start", "row",       "reset",
                                               "path",  "start", "row", "placement", "reset",
                                               "path",  "start", "row", "placement", "placement"};
    EXPECT_EQ(front.Moments, expected);
    EXPECT_EQ(controls.XFirst.Position, 3);
    EXPECT_EQ(controls.YFirst.Position, 21);
    EXPECT_EQ(rows.Rows().size(), 1u);
    EXPECT_EQ(extremes.VMin, rows.Rows()[0].Velocity);

    front.Moments.clear();
    ASSERT_TRUE(ride.Step());
    EXPECT_EQ(front.Moments, (std::vector<std::string>{"step", "moved", "row not counted"}))
        << "a step on the chain";
    EXPECT_EQ(rows.Rows().size(), 2u);

    front.Moments.clear();
    // The rectangle spans 90 % of the view: its left edge cannot move to 50 %.
    EXPECT_FALSE(ride.StartSpinnerTakes(true, 50));
    controls.XFirst.Position = 50;
    EXPECT_FALSE(ride.MoveStartToSpinners());
    EXPECT_EQ(front.Moments, (std::vector<std::string>{"position refused", "move refused"}));
}

TEST(RideControlTest, AShownParameterIsGivenBackRoundedOnlyWhenItsControlChanges) {
    const struct {
        const char* Name;
        int32_t ControlBefore;
        bool Rounded;
    } cases[] = {
        // The spinner showed 10: showing 12 runs its handler, which rounds the length to 12 world units.
        {"the control changes", 10, true},
        // The spinner already showed 12: nothing runs, and the model keeps its length.
        {"the control stays", 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // 36 pixels at 2.88 pixels per unit: 12.5 units, which the spinner shows as 12 (34.56 pixels).
        TCoasterModel coaster(3200, 1220);
        TRideControl ride(coaster);
        ASSERT_EQ(coaster.Scale, 2.88f);
        coaster.CartLength = 36;
        ride.Controls.CartLength.Position = c.ControlBefore;
        ride.ShowProperties();
        EXPECT_EQ(ride.Controls.CartLength.Position, 12);
        EXPECT_EQ(coaster.CartLength, c.Rounded ? 35 : 36);
        EXPECT_EQ(coaster.Modified, c.Rounded ? 1 : 0);
    }
}

TEST(RideControlTest, ARideKeepsItsRowsOnlyWhenRecordingAndItsExtremesAlways) {
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording);
        TCoasterModel coaster(ViewWidth, ViewHeight);
        TRideControl ride(coaster);
        ride.Recording = recording;
        ride.ShowProperties();
        ride.Reset();
        int steps = 0;
        while (ride.Step())
            ++steps;
        EXPECT_FALSE(ride.Step()) << "an ended ride takes no step";
        EXPECT_EQ(ride.Ride.Rows().size(), recording ? size_t(steps) + 1 : 0u);
        EXPECT_GT(ride.Extremes.VMax, 0);
        EXPECT_EQ(MakeRunReport(coaster).Velocity, 0) << "the ended ride stands still";
    }
}

TEST(RideControlTest, ASpinnerKeepsItsPositionWithinItsRange) {
    TSpinner spinner{1, 10, 3};
    EXPECT_TRUE(spinner.Set(12));
    EXPECT_EQ(spinner.Position, 10);
    EXPECT_FALSE(spinner.Set(11)) << "still 10: no change, no handler";
    EXPECT_TRUE(spinner.Set(-5));
    EXPECT_EQ(spinner.Position, 1);
}

} // namespace
