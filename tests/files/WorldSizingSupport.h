#pragma once
// Helpers shared by the world-sizing tests.
#include "view/U_CoasterB.h"

#include <vector>

inline std::vector<RealPoint> ControlPoints(const TCoaster& c) {
    std::vector<RealPoint> points;
    for (int32_t i = 1; i <= c.Spline.PointCount(); ++i)
        points.push_back(c.Spline.GetPoint(i));
    return points;
}

// Moves the world's bottom-left corner without moving the track: the mapping is anchored at that corner.
inline void MoveWorldCorner(TCoaster& c, float left, float bottom) {
    c.WorldRight += left - c.WorldLeft;
    c.WorldTop += bottom - c.WorldBottom;
    c.WorldLeft = left;
    c.WorldBottom = bottom;
}
