#pragma once
// The replay: the train drawn in the view where a recorded step had it, the live train kept aside
// until the ride goes on.
#include "sim/RideRecorder.h"
#include "view/U_CoasterB.h"

#include <cstddef>
#include <optional>
#include <vector>

class TReplay {
  public:
    bool Active() const { return FLive.has_value(); }
    // Draws the carts as they were drawn at recorded row Index; the first call keeps the live carts.
    void Show(TCoaster& coaster, const TRideRecorder& ride, size_t index);
    // Puts the live carts back and draws them over the replayed ones.
    void Resume(TCoaster& coaster);
    // Forgets the live carts, for a reset that places the train anew.
    void Forget() { FLive.reset(); }

  private:
    // What drawing the carts reads and changes.
    struct TCartState {
        float CartX = 0, CartY = 0, Theta = 0;
        TrackPosition CartPos;
        uint8_t Flying = 0, Running = 0;
        std::vector<CartShape> Shapes;
    };
    static TCartState Capture(const TCoaster& coaster);
    static void Restore(TCoaster& coaster, const TCartState& state);

    std::optional<TCartState> FLive;
};
