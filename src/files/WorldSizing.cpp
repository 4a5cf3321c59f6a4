// The world's size, the track's placement in the view, the horizon and the scaling of the track.
#include "core/U_CoasterB.h"

#include <cmath>
#include <vector>

namespace {

// The factor by which an extent grows; 0, which no caller accepts, when the old extent is empty.
float StretchFactor(float newLow, float newHigh, float oldLow, float oldHigh) {
    const double oldExtent = static_cast<double>(oldHigh) - oldLow;
    if (oldExtent == 0) return 0;
    return static_cast<float>((static_cast<double>(newHigh) - newLow) / oldExtent);
}

bool IsPositiveFinite(float v) {
    return std::isfinite(v) && v > 0;
}

// A world coordinate stretched by Factor about the old low edge, which lands on the new low edge.
float Stretch(float v, float oldLow, float factor, float newLow) {
    return static_cast<float>(newLow + (static_cast<double>(v) - oldLow) * factor);
}

} // namespace

bool TCoaster::Rescale(float worldLeft, float worldRight, float worldBottom, float worldTop, float screenLeft,
                       float screenRight, float screenTop, float screenBottom) {
    const float fx = StretchFactor(worldLeft, worldRight, WorldLeft, WorldRight);
    const float fy = StretchFactor(worldBottom, worldTop, WorldBottom, WorldTop);
    const float s = FitScale(screenLeft, screenRight, screenTop, screenBottom, worldLeft, worldRight,
                             worldBottom, worldTop);
    if (!IsPositiveFinite(fx) || !IsPositiveFinite(fy) || !IsPositiveFinite(s)) return false;

    // Stretching about the bottom-left corner keeps a track in place whenever the scale shrinks by the
    // factor the world grew, wherever that corner lies.
    std::vector<RealPoint> stretched;
    for (int32_t i = 1; i <= Spline.PointCount(); ++i) {
        const RealPoint p = Spline.GetPoint(i);
        const RealPoint w = ScreenToWorld(p.x, p.y);
        stretched.push_back(
            {Stretch(w.x, WorldLeft, fx, worldLeft), Stretch(w.y, WorldBottom, fy, worldBottom)});
    }
    WorldLeft = worldLeft;
    WorldRight = worldRight;
    WorldBottom = worldBottom;
    WorldTop = worldTop;
    ScreenLeft = screenLeft;
    ScreenRight = screenRight;
    ScreenTop = screenTop;
    ScreenBottom = screenBottom;
    Scale = s;
    for (int32_t i = 1; i <= Spline.PointCount(); ++i) {
        const RealPoint p = WorldToScreen(stretched[i - 1].x, stretched[i - 1].y);
        Spline.SetPoint(static_cast<uint16_t>(i), p.x, p.y);
    }
    return true;
}
