// The train's placement: every cart along the track path, or in the air following the lead cart.
#include "sim/Coaster.h"

#include "sim/Rounding.h"

#include <cmath>

namespace {
// Room around the carts' outline for the pen and the rounding of the rotation.
constexpr int32_t CartMargin = 4;

// The cart at centre (cx, cy), the track point under its middle, turned to the direction theta.
CartShape PlaceCart(int32_t length, int32_t height, int32_t cx, int32_t cy, float theta) {
    const int32_t half = length / 2, r = height / 2;
    const std::array<TPoint, 4> local{{{-half, -r}, {half, -r}, {half, -height - r}, {-half, -height - r}}};
    const double c = std::cos(static_cast<double>(theta)), s = std::sin(static_cast<double>(theta));
    CartShape shape;
    shape.WheelRadius = r;
    for (size_t k = 0; k < local.size(); ++k) {
        const double x = local[k].X, y = local[k].Y;
        shape.Corners[k] = {PixelSum(Trunc(x * c - y * s), cx), PixelSum(Trunc(x * s + y * c), cy)};
    }
    return shape;
}

// The box of the carts: wheels (centred on the bottom corners) and the top corners.
struct TCartBox {
    int32_t MinX = INT32_MAX, MinY = INT32_MAX, MaxX = INT32_MIN, MaxY = INT32_MIN;
    void Extend(const CartShape& cart) {
        const int32_t r = cart.WheelRadius;
        const auto& p = cart.Corners;
        MinX = std::min({MinX, PixelSum(p[0].X, -r), PixelSum(p[1].X, -r), p[2].X, p[3].X});
        MaxX = std::max({MaxX, PixelSum(p[0].X, r), PixelSum(p[1].X, r), p[2].X, p[3].X});
        MinY = std::min({MinY, PixelSum(p[0].Y, -r), PixelSum(p[1].Y, -r), p[2].Y, p[3].Y});
        MaxY = std::max({MaxY, PixelSum(p[0].Y, r), PixelSum(p[1].Y, r), p[2].Y, p[3].Y});
    }
    TRect WithMargin() const {
        return {PixelSum(MinX, -CartMargin), PixelSum(MinY, -CartMargin), PixelSum(MaxX, CartMargin), PixelSum(MaxY, CartMargin)};
    }
};

// In the air a trailing cart keeps its place relative to the lead cart: it follows every corner's move.
void FollowLead(CartShape& cart, const CartShape& leadBefore, const CartShape& leadNow) {
    for (size_t k = 0; k < cart.Corners.size(); ++k) {
        TPoint& p = cart.Corners[k];
        p.X = ClampedPixel(int64_t{p.X} + leadNow.Corners[k].X - leadBefore.Corners[k].X);
        p.Y = ClampedPixel(int64_t{p.Y} + leadNow.Corners[k].Y - leadBefore.Corners[k].Y);
    }
}

} // namespace

std::optional<TRect> TCoasterModel::PlaceTrain() {
    if (PathCount == 0) return std::nullopt;
    const int32_t carts = std::max(NbrCarts, 1);
    CartShapes.resize(static_cast<size_t>(carts) + 1);
    const CartShape leadBefore = CartShapes[1];
    CartShapes[1] = PlaceCart(CartLength, CartHeight, Trunc(CartX), Trunc(CartY), Theta);
    TCartBox box;
    box.Extend(CartShapes[1]);

    // Trailing carts stand one and a half cart lengths apart along the path, half a cart between them.
    TrackPosition pos = CartPos;
    const float spacing = static_cast<float>(-(CartLength + CartLength / 2));
    for (int32_t k = 2; k <= carts; ++k) {
        if (Flying) {
            FollowLead(CartShapes[k], leadBefore, CartShapes[1]);
        } else {
            LocateOnPath(pos, spacing);
            CartShapes[k] = PlaceCart(CartLength, CartHeight, Trunc(pos.X), Trunc(pos.Y), pos.Angle);
        }
        box.Extend(CartShapes[k]);
    }
    Running = 1;
    return box.WithMargin();
}
