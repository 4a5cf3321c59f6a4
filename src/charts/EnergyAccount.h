#pragma once
// The train's energy account over a ride, in the world's units and the mass's unit: what it has as
// motion and as height above the lowest point of the track path, what the chain lift has added, and
// what friction and the run-out brake have taken (what the chain added, less the gain since the start).
#include "sim/RideRecorder.h"

#include <cstdint>
#include <vector>

struct TEnergy {
    float Kinetic = 0;
    float Potential = 0;
    float Chain = 0;
    float Lost = 0;
    float Total() const { return Kinetic + Potential; }
};

class TEnergyAccount {
  public:
    // The whole train's mass; another one accounts the ride afresh.
    void SetMass(float mass);
    // Brings the account up to the ride's rows, afresh for a new ride.
    void Update(const TRideRecorder& ride);
    // One entry per row of the ride last updated.
    const std::vector<TEnergy>& Entries() const { return FEntries; }

  private:
    TEnergy EnergyAt(const TRunReport& row, const TRideFrame& frame) const;

    float FMass = 0;
    int32_t FSerial = -1;
    std::vector<TEnergy> FEntries;
};
