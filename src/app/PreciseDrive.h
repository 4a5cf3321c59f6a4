#pragma once
// The precise motion model in the window and the runner: the coaster's track and parameters in world
// units, and a ride of them shown on the coaster as its own run is shown.
#include "sim/precise/PreciseRide.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class TCoaster;

// The motion model that rides: the window's own (as specified) or the precise one.
enum class TPhysics { Specified, Precise };

// "specified" or "precise": the model's name in settings, reports and on the command line.
const char* PhysicsName(TPhysics physics);
std::optional<TPhysics> PhysicsNamed(std::string_view name);

// What the precise model rides: the coaster's track and parameters, max-fly taken as world units.
// The coaster keeps its points in pixels of its view, so their world values come back with the rounding
// of two conversions; they and the two scaled parameters are taken to the nearest value on a grid far
// finer than a pixel and far coarser than that rounding, so that every view gives the same ride.
struct TPreciseSetup {
    std::vector<precise::TVec> Points;
    precise::TPreciseParams Params;
};
TPreciseSetup PreciseSetupOf(const TCoaster& coaster, int maxFly);

// A precise ride of the coaster's track from the start, shown on the coaster: the carts where the model
// puts them, its sounds played, its steps paced as the coaster's own.
class TPreciseDrive {
  public:
    // After the coaster's ResetRun, which drew the landscape the carts go over.
    TPreciseDrive(TCoaster& coaster, int maxFly);
    // One step; true while the ride goes on.
    bool Step();
    TRunReport Report() const { return Ride.Report(); }

  private:
    TPreciseDrive(TCoaster& coaster, const TPreciseSetup& setup);
    void ShowOnCoaster();
    void PlayCues() const;

    TCoaster& Coaster;
    const std::unique_ptr<const precise::TPreciseTrack> Track;
    precise::TPreciseRide Ride;
};
