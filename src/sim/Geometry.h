#pragma once
// Small value types of the model and the drawing: points and rectangles in whole pixels, points in floats.
#include <algorithm>
#include <climits>
#include <cstdint>

struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
    bool operator==(const TPoint&) const = default;
};

// Left and top edges included, right and bottom excluded.
struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// The smallest rectangle holding both.
inline TRect Union(const TRect& a, const TRect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// Two single-precision floats, x then y: control points, curve points, mapped points.
struct RealPoint {
    float x = 0;
    float y = 0;
};

// A sum of pixel coordinates, taken in 64 bits and kept within half the int32 range: a train flung far
// off the view stands at positions that saturated at the int32 limits, and the width and height of any
// box of carts, or of two such boxes together, must be an int32 too.
constexpr int64_t PixelCoordinateLimit = INT32_MAX / 2;
inline int32_t ClampedPixel(int64_t v) {
    return static_cast<int32_t>(std::clamp(v, -PixelCoordinateLimit, PixelCoordinateLimit));
}
inline int32_t PixelSum(int64_t a, int64_t b) {
    return ClampedPixel(a + b);
}
