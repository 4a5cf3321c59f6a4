#pragma once
// The two motion models, and the precise one ridden on a coaster's model: its track and parameters in world
// units, its state shown in the model's pixels so that the train is placed, drawn and reported as the
// window's own.
#include "sim/Coaster.h"
#include "sim/precise/PreciseRide.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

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
TPreciseSetup PreciseSetupOf(const TCoasterModel& coaster, int maxFly);

// A precise ride of the coaster's track from the start, after its reset sampled the path: each step
// shows the ride's state on the coaster (its place, speeds, forces and the place on the path the
// trailing carts follow).
class TPreciseCoasterRide {
  public:
    TPreciseCoasterRide(TCoasterModel& coaster, int maxFly);
    // One step; true while the ride goes on.
    bool Step();
    TRunReport Report() const { return Ride.Report(); }
    const TCues& Cues() const { return Ride.Cues(); }

  private:
    TPreciseCoasterRide(TCoasterModel& coaster, const TPreciseSetup& setup);
    void ShowOnCoaster();

    TCoasterModel& Coaster;
    const std::unique_ptr<const precise::TPreciseTrack> Track;
    precise::TPreciseRide Ride;
};
