#include "app/PreciseDrive.h"

#include "platform/Clock.h"
#include "view/U_CoasterB.h"

// The coaster's reset has already started or stopped the sound the start calls for.
TPreciseDrive::TPreciseDrive(TCoaster& coaster, int maxFly) : Coaster(coaster), Ride(coaster, maxFly) {}

bool TPreciseDrive::Step() {
    TClock& clock = TClock::Current();
    const int64_t start = clock.PerformanceCounter();
    const bool goesOn = Ride.Step();
    Coaster.PlayCues(Ride.Cues());
    Coaster.DrawCarts();
    Coaster.Pacer.PaceRideStep(clock, start, Coaster.TimeStep, Coaster.TimeScale);
    return goesOn;
}
