// The train drawn: composed in the frame bitmap over the landscape of the last reset, so that a step only
// touches the carts' area, which is then copied onto the view and shown at once.
#include "view/U_CoasterB.h"

#include <algorithm>
#include <optional>

namespace {
void DrawCart(TCanvas& canvas, const CartShape& cart) {
    const int32_t r = cart.WheelRadius;
    canvas.SetBrushColor(clRed);
    canvas.Polygon(cart.Corners.data(), static_cast<int>(cart.Corners.size()));
    canvas.SetBrushColor(clBlack);
    for (const TPoint wheel : {cart.Corners[0], cart.Corners[1]})
        canvas.Ellipse(PixelSum(wheel.X, -r), PixelSum(wheel.Y, -r), PixelSum(wheel.X, r), PixelSum(wheel.Y, r));
}
} // namespace

void TCoaster::DrawCarts() {
    // Before the first run reset there is neither a path to stand on nor a background to draw over.
    const std::optional<TRect> placed = PlaceTrain();
    if (!placed) return;
    const TRect newRect = *placed;
    const TRect previous = HasCartRect ? CartRect : newRect;
    CartRect = newRect;
    HasCartRect = true;
    UpdateRect = Union(previous, newRect);

    TCanvas& frame = FrameBitmap.Canvas();
    frame.CopyRect(previous, BackgroundBitmap.Canvas(), previous);
    // Nobody sees the carts of a view that is not shown (the ride runner's): its frame keeps the bare
    // background, and the paint handler draws the carts once the view is shown.
    if (!isVisible()) return;
    const int32_t carts = std::max(NbrCarts, 1);
    for (int32_t k = 1; k <= carts; ++k)
        DrawCart(frame, CartShapes[k]);
    // Carts are not drawn in design mode: the train goes on in the frame, under the design drawing.
    if (DesignMode) return;
    Canvas().CopyRect(UpdateRect, frame, UpdateRect);
    Flush(UpdateRect);
}
