// The energy account on real rides: conserved on a frictionless track up to the integrator's error,
// spent by friction step by step, and in proportion to the train's mass.
#include "charts/ChartsFixture.h"

#include "platform/Commands.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace {

struct SampleRide {
    const char* Name;
    const char* File; // in the sample tracks' folder; none for the built-in track
};
const SampleRide Rides[] = {
    {"built-in", nullptr},
    {"camelback", "camelback.coaster"},
    {"loop", "loop.coaster"},
    {"flyoff", "flyoff.coaster"},
};

class EnergyAccountTest : public ChartsTest {
  protected:
    EnergyAccountTest() { StartUp(); }

    // Rides the track to its end with the given friction slider position, constrained to the track.
    const std::vector<TEnergy>& Ride(const SampleRide& ride, int friction) {
        if (ride.File)
            RunCommand([&] { Form.LoadTrackFile(QDir(ZEPHYRANT_TRACKS_DIR).filePath(ride.File)); });
        ui.Constrainedbox->setChecked(true);
        ui.FrictionBar->setValue(friction);
        Form.ResetBtnClick();
        Form.StartBtnClick();
        TRideCharts& charts = OpenCharts();
        charts.Refresh();
        return charts.Energy().Entries();
    }
    // The rows before the run-out brake, which takes energy on any track.
    size_t BeforeRunOut() {
        const float brakeX = Coaster().ScreenToWorld(Coaster().TrackEndX, 0).x;
        const auto& rows = Form.Ride.Rows();
        return static_cast<size_t>(
            std::find_if(rows.begin(), rows.end(), [&](const TRunReport& r) { return r.X >= brakeX; }) -
            rows.begin());
    }
};

// The largest departure of the loss from zero before the run-out brake: on a frictionless track it is
// the integrator's error alone.
double LargestDrift(const std::vector<TEnergy>& account, size_t rows) {
    double drift = 0;
    for (size_t i = 0; i < rows; ++i)
        drift = std::max(drift, std::fabs(static_cast<double>(account[i].Lost)));
    return drift;
}

double PeakEnergy(const std::vector<TEnergy>& account) {
    double peak = 0;
    for (const TEnergy& e : account)
        peak = std::max(peak, static_cast<double>(e.Total()));
    return peak;
}

// How far the loss ever falls below what it had reached before.
double LargestFallBack(const std::vector<TEnergy>& account, size_t rows) {
    double reached = 0, fall = 0;
    for (size_t i = 0; i < rows; ++i) {
        reached = std::max(reached, static_cast<double>(account[i].Lost));
        fall = std::max(fall, reached - account[i].Lost);
    }
    return fall;
}

// The model's step gains on climbs and loses on descents about half g squared dt squared times the
// train's mass: within 5 % of the ride's peak energy on the sample tracks (3.0 % to 4.7 % measured).
TEST_F(EnergyAccountTest, FrictionlessTotalVariesOnlyByTheIntegratorsError) {
    for (const SampleRide& ride : Rides) {
        SCOPED_TRACE(ride.Name);
        const std::vector<TEnergy> account = Ride(ride, 0);
        const size_t rows = BeforeRunOut();
        ASSERT_GT(rows, 100u);
        const double drift = LargestDrift(account, rows);
        EXPECT_GT(drift, 0);
        EXPECT_LT(drift, 0.05 * PeakEnergy(account));
        // The chain lifted the train to its peak: its work is most of the peak energy.
        EXPECT_GT(account.back().Chain, 0.8 * PeakEnergy(account));
    }
}

// Friction takes energy in every step, but on a slow climb the integrator gains more than friction
// takes, so the loss falls back now and then (by up to 6.2 % of the peak energy, over the top of the
// loop). Over the ride it grows far beyond the frictionless error, the more the higher the friction.
TEST_F(EnergyAccountTest, WithFrictionTheLossGrowsBeyondTheIntegratorsError) {
    for (const SampleRide& ride : Rides) {
        SCOPED_TRACE(ride.Name);
        const std::vector<TEnergy> frictionless = Ride(ride, 0);
        const double drift = LargestDrift(frictionless, BeforeRunOut());
        double lostBefore = drift;
        // Up to 0.075 every train reaches the run-out brake.
        for (const int friction : {20, 50, 75}) {
            SCOPED_TRACE(friction);
            const std::vector<TEnergy> account = Ride(ride, friction);
            const size_t rows = BeforeRunOut();
            ASSERT_LT(rows, account.size());
            EXPECT_LT(LargestFallBack(account, rows), 0.07 * PeakEnergy(account));
            const double lost = account[rows - 1].Lost;
            EXPECT_GT(lost, 2 * drift);
            EXPECT_GT(lost, lostBefore);
            lostBefore = lost;
        }
    }
}

// The chain pulls the train at a steady speed, once, from the start: its work is what the train gained
// up to the chain's last step, and it stays so after the chain lets go, whatever friction takes then.
TEST_F(EnergyAccountTest, TheChainsWorkIsTheLiftsGainAndStaysOnceTheChainLetsGo) {
    for (const SampleRide& ride : Rides)
        for (const int friction : {0, 50}) {
            SCOPED_TRACE(testing::Message() << ride.Name << " friction " << friction);
            const std::vector<TEnergy> account = Ride(ride, friction);
            const std::vector<TRunReport>& rows = Form.Ride.Rows();
            ASSERT_EQ(account.size(), rows.size());
            const auto onChain = [](const TRunReport& r) { return r.OnChain != 0; };
            const size_t lift =
                static_cast<size_t>(std::find_if_not(rows.begin(), rows.end(), onChain) - rows.begin());
            ASSERT_GT(lift, 10u);
            ASSERT_TRUE(std::none_of(rows.begin() + static_cast<ptrdiff_t>(lift), rows.end(), onChain));
            const TEnergy& top = account[lift - 1];
            EXPECT_NEAR(top.Chain, top.Total() - account[0].Total(), 1e-4 * top.Chain);
            EXPECT_GT(top.Chain, 0);
            size_t changed = lift;
            while (changed < account.size() && account[changed].Chain == top.Chain)
                ++changed;
            EXPECT_EQ(changed, account.size()) << "the chain's work changed after the chain let go";
        }
}

// The "Mass of cart" spinner weighs every cart of the train; the account follows it at the next redraw.
TEST_F(EnergyAccountTest, TheAccountWeighsEveryCartWithTheMassOfCart) {
    const std::vector<TEnergy> light = Ride(Rides[0], 50);
    Type(ui.MassEdt, "3000");
    Form.Charts->Refresh();
    const std::vector<TEnergy>& heavy = Form.Charts->Energy().Entries();
    ASSERT_EQ(heavy.size(), light.size());
    for (const size_t i : {size_t{0}, light.size() / 2, light.size() - 1}) {
        EXPECT_FLOAT_EQ(heavy[i].Kinetic, 3 * light[i].Kinetic);
        EXPECT_FLOAT_EQ(heavy[i].Potential, 3 * light[i].Potential);
        EXPECT_FLOAT_EQ(heavy[i].Lost, 3 * light[i].Lost);
    }
    // The built-in train: three carts of 1000.
    EXPECT_FLOAT_EQ(light[0].Kinetic, 0.5 * 3 * 1000 * 10 * 10);
}

// A mass changed halfway through the ride weighs the rows before it anew too: the account is the one a
// ride at the new mass from the start gives.
TEST_F(EnergyAccountTest, AMassChangedDuringTheRideAccountsTheWholeRideAfresh) {
    ui.Constrainedbox->setChecked(true);
    ui.FrictionBar->setValue(50);
    Form.ResetBtnClick();
    TRideCharts& charts = OpenCharts();
    for (int i = 0; i < RideSteps / 2 && Coaster().Running; ++i)
        Form.StepBtnClick();
    charts.Refresh();
    Type(ui.MassEdt, "3000");
    while (Coaster().Running)
        Form.StepBtnClick();
    charts.Refresh();
    const std::vector<TEnergy> changed = charts.Energy().Entries();
    const std::vector<TEnergy>& heavy = Ride(Rides[0], 50);
    ASSERT_EQ(changed.size(), heavy.size());
    for (size_t i = 0; i < heavy.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changed[i].Kinetic, heavy[i].Kinetic);
        EXPECT_EQ(changed[i].Potential, heavy[i].Potential);
        EXPECT_EQ(changed[i].Chain, heavy[i].Chain);
        EXPECT_EQ(changed[i].Lost, heavy[i].Lost);
        if (HasFailure()) break;
    }
}

} // namespace
