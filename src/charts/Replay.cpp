// The replay: a recorded step's lead cart and path place restored in the coaster and drawn by the
// coaster's own cart drawing.
#include "charts/Replay.h"

#include <algorithm>

namespace {

// Drawing the carts marks the ride as running; a replay leaves that as it was.
void DrawCartsKeepingRunning(TCoaster& c) {
    const uint8_t running = c.Running;
    c.DrawCarts();
    c.Running = running;
}

// The carts of row Index as the step placed them; the running state is the live one.
void DrawRecordedRow(TCoaster& c, const TRideRecorder& ride, size_t index) {
    const TRunReport& row = ride.Rows()[index];
    const TReplayStep& step = ride.Step(index);
    c.CartX = step.CartX;
    c.CartY = step.CartY;
    c.Theta = row.Theta;
    c.CartPos.Index = row.Index;
    c.CartPos.Remaining = step.Remaining;
    c.Flying = row.Flying;
    DrawCartsKeepingRunning(c);
}

} // namespace

TRideFrame RideFrameOf(const TCoaster& c) {
    float lowest = c.ScreenTop;
    for (int32_t i = 0; i < c.PathCount; ++i)
        lowest = std::max(lowest, c.Path[static_cast<size_t>(i)].Y);
    return {c.GetGravity(), c.WorldBottom, c.PathCount > 0 ? c.ScreenToWorld(0, lowest).y : c.WorldBottom,
            c.Scale};
}

TReplayStep ReplayStepOf(const TCoaster& c) {
    return {c.CartX, c.CartY, c.CartPos.Remaining};
}

void TReplay::Show(TCoaster& coaster, const TRideRecorder& ride, size_t index) {
    if (!FLive) FLive = Capture(coaster);
    const std::vector<TRunReport>& rows = ride.Rows();
    // In flight the trailing carts move as the lead cart has moved since it was last on the track, so
    // that step is drawn first.
    if (rows[index].Flying) {
        size_t ground = index;
        while (ground > 0 && rows[ground].Flying)
            --ground;
        if (!rows[ground].Flying) DrawRecordedRow(coaster, ride, ground);
    }
    DrawRecordedRow(coaster, ride, index);
}

void TReplay::Resume(TCoaster& coaster) {
    if (!FLive) return;
    Restore(coaster, *FLive);
    FLive.reset();
    DrawCartsKeepingRunning(coaster);
}

TReplay::TCartState TReplay::Capture(const TCoaster& c) {
    return {c.CartX, c.CartY, c.Theta, c.CartPos, c.Flying, c.Running, c.CartShapes};
}

void TReplay::Restore(TCoaster& c, const TCartState& s) {
    c.CartX = s.CartX;
    c.CartY = s.CartY;
    c.Theta = s.Theta;
    c.CartPos = s.CartPos;
    c.Flying = s.Flying;
    c.Running = s.Running;
    c.CartShapes = s.Shapes;
}
