/*
 * Keeps the control points in slots 1 to NbrPoints and blends them into a cubic B-spline. Edits
 * that change a point finish with UpdateEndPoints, which derives the phantom slots from their
 * neighbours. Evaluate reads those slots, so a point written straight into the array needs that
 * call too.
 */
#include "sim/Spline.h"

#include <cmath>

TBSpline::TBSpline() = default;

bool TBSpline::AddPoint(RealPoint p) {
    if (NbrPoints >= MaxSplinePoints) return false;
    ++NbrPoints;
    Points[NbrPoints] = p;
    UpdateEndPoints();
    return true;
}

bool TBSpline::InsertPoint(int32_t index, RealPoint p) {
    if (NbrPoints >= MaxSplinePoints) return false;
    if (index < 1 || index > NbrPoints + 1) return true;
    ++NbrPoints;
    // Copies from the top down so no entry is overwritten before it has moved; inserting at the
    // old NbrPoints + 1 moves nothing.
    for (int32_t i = NbrPoints; i > index; --i)
        Points[i] = Points[i - 1];
    Points[index] = p;
    UpdateEndPoints();
    return true;
}

void TBSpline::SetPoint(uint16_t index, float x, float y) {
    if (index == 0 || index > NbrPoints) return;
    Points[index] = {x, y};
    UpdateEndPoints();
}

void TBSpline::DeletePoint(uint16_t index) {
    if (index == 0 || index > NbrPoints) return;
    for (int32_t i = index; i < NbrPoints; ++i)
        Points[i] = Points[i + 1];
    --NbrPoints;
    UpdateEndPoints();
}

RealPoint TBSpline::GetPoint(int32_t index) const {
    if (index < 0 || index > MaxSplinePoints + 1) return {};
    return Points[index];
}

// Mirroring the neighbour pins the curve to its end point: for x of 10 and 30 the phantom is -10,
// and (-10 + 4 * 10 + 30) / 6 = 10.
void TBSpline::UpdateEndPoints() {
    if (NbrPoints < 2) return;
    const int32_t n = NbrPoints;
    Points[0].x = static_cast<float>(2.0 * Points[1].x - Points[2].x);
    Points[0].y = static_cast<float>(2.0 * Points[1].y - Points[2].y);
    Points[n + 1].x = static_cast<float>(2.0 * Points[n].x - Points[n - 1].x);
    Points[n + 1].y = static_cast<float>(2.0 * Points[n].y - Points[n - 1].y);
}

RealPoint TBSpline::Evaluate(float t) const {
    if (NbrPoints < 2) return NbrPoints == 1 ? Points[1] : RealPoint{};
    RealPoint result{0, 0};
    // Point j is centred at s = j - 1. With 5 points, t = 0.5 gives s = 2: point 3 weighs 2/3,
    // points 2 and 4 weigh 1/6 each.
    const float s = static_cast<float>((NbrPoints - 1) * static_cast<double>(t));
    const int32_t c = static_cast<int32_t>(s);
    for (int32_t j = c - 2; j <= c + 3; ++j) {
        const float u = static_cast<float>(std::fabs(static_cast<double>(s) - (j - 1)));
        if (u >= 2) continue;
        // Only entries within the array can have u < 2 for t in 0..1; guard t outside it.
        if (j < 0 || j > NbrPoints + 1) continue;
        const double ud = u;
        const float w = u < 1 ? static_cast<float>(2.0 / 3.0 - ud * ud + ud * ud * ud / 2.0)
                              : static_cast<float>((2.0 - ud) * (2.0 - ud) * (2.0 - ud) / 6.0);
        result.x = static_cast<float>(result.x + static_cast<double>(w) * Points[j].x);
        result.y = static_cast<float>(result.y + static_cast<double>(w) * Points[j].y);
    }
    return result;
}
