#pragma once
// The track curve: a uniform cubic B-spline through up to 100 control points (1-based), with one
// phantom point at each end that makes the curve start at the first point and end at the last.
#include "sim/Geometry.h"

#include <array>
#include <cstdint>

constexpr int32_t MaxSplinePoints = 100;

class TBSpline {
  public:
    TBSpline();

    // Appends a control point; false with nothing changed when the curve is full (100 points).
    bool AddPoint(RealPoint p);
    // Inserts before Index (1 to NbrPoints + 1; another index is ignored); false with nothing changed when
    // the curve is full.
    bool InsertPoint(int32_t index, RealPoint p);
    // Index 0 or above NbrPoints is ignored.
    void SetPoint(uint16_t index, float x, float y);
    void DeletePoint(uint16_t index);
    // Entry Index; 0 and NbrPoints + 1 are the phantoms.
    RealPoint GetPoint(int32_t index) const;
    uint16_t PointCount() const { return static_cast<uint16_t>(NbrPoints); }
    // The curve at t in 0..1; with one point that point, with none (0, 0).
    RealPoint Evaluate(float t) const;
    void UpdateEndPoints();

    int32_t NbrPoints = 0;
    std::array<RealPoint, MaxSplinePoints + 2> Points{};
    uint8_t SplineFlag = 1;
};
