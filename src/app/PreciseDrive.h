#pragma once
// The precise motion model in the window: a ride of the coaster's track shown on the coaster as its own
// run is shown.
#include "sim/Physics.h"

class TCoaster;

// The carts where the model puts them, its sounds played, its steps paced as the coaster's own.
class TPreciseDrive {
  public:
    // After the coaster's ResetRun, which drew the landscape the carts go over.
    TPreciseDrive(TCoaster& coaster, int maxFly);
    // One step; true while the ride goes on.
    bool Step();
    TRunReport Report() const { return Ride.Report(); }

  private:
    TCoaster& Coaster;
    TPreciseCoasterRide Ride;
};
