// The train: composed in the frame bitmap over the landscape of the last reset, so that a step only
// touches the carts' area, which is then copied onto the view and shown at once.
#include "core/U_CoasterB.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Numbers.h"

namespace {
// Room around the carts' outline for the pen and the rounding of the rotation.
constexpr int32_t CartMargin = 4;

// A sum of pixel coordinates, taken in 64 bits and kept within half the int32 range: a train flung far
// off the view stands at positions that saturated at the int32 limits, and the width and height of any
// box of carts, or of two such boxes together, must be an int32 too.
constexpr int64_t CoordinateLimit = INT32_MAX / 2;
int32_t Clamped(int64_t v) {
    return static_cast<int32_t>(std::clamp(v, -CoordinateLimit, CoordinateLimit));
}
int32_t Sum(int64_t a, int64_t b) {
    return Clamped(a + b);
}

// The cart at centre (cx, cy), the track point under its middle, turned to the direction theta.
CartShape PlaceCart(int32_t length, int32_t height, int32_t cx, int32_t cy, float theta) {
    const int32_t half = length / 2, r = height / 2;
    const std::array<TPoint, 4> local{{{-half, -r}, {half, -r}, {half, -height - r}, {-half, -height - r}}};
    const double c = std::cos(static_cast<double>(theta)), s = std::sin(static_cast<double>(theta));
    CartShape shape;
    shape.WheelRadius = r;
    for (size_t k = 0; k < local.size(); ++k) {
        const double x = local[k].X, y = local[k].Y;
        shape.Corners[k] = {Sum(Trunc(x * c - y * s), cx), Sum(Trunc(x * s + y * c), cy)};
    }
    return shape;
}

// The box of the carts: wheels (centred on the bottom corners) and the top corners.
struct TCartBox {
    int32_t MinX = INT32_MAX, MinY = INT32_MAX, MaxX = INT32_MIN, MaxY = INT32_MIN;
    void Extend(const CartShape& cart) {
        const int32_t r = cart.WheelRadius;
        const auto& p = cart.Corners;
        MinX = std::min({MinX, Sum(p[0].X, -r), Sum(p[1].X, -r), p[2].X, p[3].X});
        MaxX = std::max({MaxX, Sum(p[0].X, r), Sum(p[1].X, r), p[2].X, p[3].X});
        MinY = std::min({MinY, Sum(p[0].Y, -r), Sum(p[1].Y, -r), p[2].Y, p[3].Y});
        MaxY = std::max({MaxY, Sum(p[0].Y, r), Sum(p[1].Y, r), p[2].Y, p[3].Y});
    }
    TRect WithMargin() const {
        return {Sum(MinX, -CartMargin), Sum(MinY, -CartMargin), Sum(MaxX, CartMargin), Sum(MaxY, CartMargin)};
    }
};

// In the air a trailing cart keeps its place relative to the lead cart: it follows every corner's move.
void FollowLead(CartShape& cart, const CartShape& leadBefore, const CartShape& leadNow) {
    for (size_t k = 0; k < cart.Corners.size(); ++k) {
        TPoint& p = cart.Corners[k];
        p.X = Clamped(int64_t{p.X} + leadNow.Corners[k].X - leadBefore.Corners[k].X);
        p.Y = Clamped(int64_t{p.Y} + leadNow.Corners[k].Y - leadBefore.Corners[k].Y);
    }
}

void DrawCart(TCanvas& canvas, const CartShape& cart) {
    const int32_t r = cart.WheelRadius;
    canvas.SetBrushColor(clRed);
    canvas.Polygon(cart.Corners.data(), static_cast<int>(cart.Corners.size()));
    canvas.SetBrushColor(clBlack);
    for (const TPoint wheel : {cart.Corners[0], cart.Corners[1]})
        canvas.Ellipse(Sum(wheel.X, -r), Sum(wheel.Y, -r), Sum(wheel.X, r), Sum(wheel.Y, r));
}
} // namespace

void TCoaster::DrawCarts() {
    // Before the first run reset there is neither a path to stand on nor a background to draw over.
    if (PathCount == 0) return;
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

    const TRect newRect = box.WithMargin();
    const TRect previous = HasCartRect ? CartRect : newRect;
    CartRect = newRect;
    HasCartRect = true;
    UpdateRect = Union(previous, newRect);

    TCanvas& frame = FrameBitmap.Canvas();
    frame.CopyRect(previous, BackgroundBitmap.Canvas(), previous);
    Running = 1;
    // Nobody sees the carts of a view that is not shown (the ride runner's): its frame keeps the bare
    // background, and the paint handler draws the carts once the view is shown.
    if (!isVisible()) return;
    for (int32_t k = 1; k <= carts; ++k)
        DrawCart(frame, CartShapes[k]);
    // Carts are not drawn in design mode: the train goes on in the frame, under the design drawing.
    if (DesignMode) return;
    Canvas().CopyRect(UpdateRect, frame, UpdateRect);
    Flush(UpdateRect);
}
