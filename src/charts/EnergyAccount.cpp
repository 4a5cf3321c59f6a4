// The energy account, accumulated row by row: the chain's work is the gain of every step the chain
// pulled the train through.
#include "charts/EnergyAccount.h"

void TEnergyAccount::SetMass(float mass) {
    if (mass == FMass) return;
    FMass = mass;
    FEntries.clear();
}

// In flight the track no longer sets the speed: the motion is its two components.
TEnergy TEnergyAccount::EnergyAt(const TRunReport& r, const TRideFrame& frame) const {
    const double m = FMass;
    const double v2 = r.Flying ? static_cast<double>(r.Vx) * r.Vx + static_cast<double>(r.Vy) * r.Vy
                               : static_cast<double>(r.Velocity) * r.Velocity;
    TEnergy e;
    e.Kinetic = static_cast<float>(0.5 * m * v2);
    e.Potential = static_cast<float>(m * frame.Gravity * (static_cast<double>(r.Y) - frame.Lowest));
    return e;
}

void TEnergyAccount::Update(const TRideRecorder& ride) {
    if (ride.Serial() != FSerial) FEntries.clear();
    FSerial = ride.Serial();
    const std::vector<TRunReport>& rows = ride.Rows();
    for (size_t i = FEntries.size(); i < rows.size(); ++i) {
        TEnergy e = EnergyAt(rows[i], ride.Frame());
        if (i > 0) {
            const TEnergy& before = FEntries[i - 1];
            const double gain = static_cast<double>(e.Total()) - before.Total();
            const double sinceStart = static_cast<double>(e.Total()) - FEntries[0].Total();
            e.Chain = static_cast<float>(before.Chain + (rows[i].OnChain ? gain : 0.0));
            e.Lost = static_cast<float>(e.Chain - sinceStart);
        }
        FEntries.push_back(e);
    }
}
