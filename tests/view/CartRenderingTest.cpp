#include "CoasterHost.h"
#include "ViewPixels.h"

#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The default track on a shown 800 x 305 view, reset for a run: CartLength 7, CartHeight 3, three carts.
class CartRendering : public ::testing::Test {
  protected:
    CartRendering() {
        host.Parent.show();
        host->ResetRun(5);
    }
    const QImage& Frame() { return host->FrameBitmap.Image(); }
    const QImage& Background() { return host->BackgroundBitmap.Image(); }
    CoasterHost host{800, 305};
};

TRect BoundsOf(const CartShape& cart) {
    TRect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const TPoint p : cart.Corners) {
        r = {std::min(r.Left, p.X - cart.WheelRadius), std::min(r.Top, p.Y - cart.WheelRadius),
             std::max(r.Right, p.X + cart.WheelRadius + 1), std::max(r.Bottom, p.Y + cart.WheelRadius + 1)};
    }
    return r;
}

TEST_F(CartRendering, TrainStandsInLineBehindTheStartAlongTheFirstSegment) {
    host->DrawCarts();
    ASSERT_EQ(host->CartShapes.size(), 4u);
    const PathSegment& start = host->Path[0];
    const double c = start.CosAngle, s = start.SinAngle;
    const int r = host->CartHeight / 2, half = host->CartLength / 2;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(::testing::Message() << "cart " << k);
        const CartShape& cart = host->CartShapes[k];
        // The track point under the cart, (k - 1) * (CartLength + half) behind the start.
        const double behind = (k - 1) * (host->CartLength + half);
        const double tx = start.X - behind * c, ty = start.Y - behind * s;
        // Its wheels stand r above that point, 2 * half apart along the segment; corners are truncated.
        const TPoint rear = cart.Corners[0], front = cart.Corners[1];
        EXPECT_NEAR((rear.X + front.X) / 2.0, tx + r * s, 1.5);
        EXPECT_NEAR((rear.Y + front.Y) / 2.0, ty - r * c, 1.5);
        EXPECT_NEAR(front.X - rear.X, 2 * half * c, 1.5);
        EXPECT_NEAR(front.Y - rear.Y, 2 * half * s, 1.5);
        EXPECT_EQ(cart.WheelRadius, r);
        // Black wheels on their centres, a red body within the cart's bounds.
        EXPECT_EQ(Frame().pixel(rear.X, rear.Y), BlackPixel);
        EXPECT_EQ(Frame().pixel(front.X, front.Y), BlackPixel);
        EXPECT_GT(CountOf(Frame(), RedPixel, BoundsOf(cart)), 0);
    }
    for (const QPoint p : PixelsOf(Frame(), RedPixel)) {
        bool onACart = false;
        for (int k = 1; k <= 3; ++k)
            onACart = onACart || Inside(BoundsOf(host->CartShapes[k]), p.x(), p.y());
        EXPECT_TRUE(onACart) << p.x() << "," << p.y();
    }
    EXPECT_EQ(DifferencesOutside(Frame(), Background(), host->CartRect), 0);
    EXPECT_EQ(host->Running, 1);
}

TEST_F(CartRendering, BoxSpansWheelsAndTopCornersWithFourPixelsOfMargin) {
    host->DrawCarts();
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (int k = 1; k <= 3; ++k) {
        const CartShape& cart = host->CartShapes[k];
        const int r = cart.WheelRadius;
        for (int i = 0; i < 4; ++i) {
            const TPoint p = cart.Corners[i];
            const int reach = i < 2 ? r : 0; // the wheels sit on the bottom corners
            minX = std::min(minX, p.X - reach);
            maxX = std::max(maxX, p.X + reach);
            minY = std::min(minY, p.Y - reach);
            maxY = std::max(maxY, p.Y + reach);
        }
    }
    EXPECT_EQ(host->CartRect, (TRect{minX - 4, minY - 4, maxX + 4, maxY + 4}));
}

TEST_F(CartRendering, FirstCallAfterResetCopiesJustTheNewBoxOntoTheView) {
    host->Canvas().SetBrushColor(clYellow);
    host->Canvas().FillRect(host->ClientRect());
    host->DrawCarts();
    EXPECT_EQ(host->UpdateRect, host->CartRect);
    EXPECT_EQ(DifferencesInside(host->Image(), Frame(), host->CartRect), 0);
    EXPECT_EQ(CountMismatches(
                  host->Image(), [&](int x, int y) { return !Inside(host->CartRect, x, y); },
                  [](int, int) { return clYellow.rgb(); }),
              0);
}

TEST_F(CartRendering, NextCallErasesThePreviousCartsAlsoWhenTheirBoxBeganLeftOfTheView) {
    const float startX = host->CartX;
    host->CartX = 1;
    host->DrawCarts();
    ASSERT_LT(host->CartRect.Left, 0);
    const TRect before = host->CartRect;
    host->CartX = startX + 60;
    host->DrawCarts();
    ASSERT_GT(host->CartRect.Left, 4) << "the lead cart's old place lies outside the new box";
    EXPECT_EQ(DifferencesOutside(Frame(), Background(), host->CartRect), 0);
    EXPECT_EQ(host->UpdateRect,
              (TRect{before.Left, std::min(before.Top, host->CartRect.Top), host->CartRect.Right,
                     std::max(before.Bottom, host->CartRect.Bottom)}));
    EXPECT_EQ(DifferencesInside(host->Image(), Frame(), host->UpdateRect), 0);
}

TEST_F(CartRendering, TwoCallsWithoutMotionDrawTheSameAlsoInFlight) {
    for (const uint8_t flying : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "Flying " << int(flying));
        host->Flying = flying;
        host->DrawCarts();
        const QImage first = Frame().copy();
        const std::vector<CartShape> shapes = host->CartShapes;
        host->DrawCarts();
        EXPECT_EQ(Frame(), first);
        for (size_t k = 1; k < shapes.size(); ++k)
            EXPECT_EQ(host->CartShapes[k].Corners, shapes[k].Corners);
    }
}

TEST_F(CartRendering, FlyingTrailingCartsKeepTheirOffsetsAndLandBehindTheLeadAgain) {
    host->DrawCarts();
    const std::vector<CartShape> atRest = host->CartShapes;
    host->Flying = 1;
    host->CartX += 30;
    host->CartY -= 20;
    host->DrawCarts();
    for (int k = 1; k <= 3; ++k)
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message() << "cart " << k << " corner " << i);
            EXPECT_EQ(host->CartShapes[k].Corners[i].X, atRest[k].Corners[i].X + 30);
            EXPECT_EQ(host->CartShapes[k].Corners[i].Y, atRest[k].Corners[i].Y - 20);
        }
    EXPECT_EQ(DifferencesOutside(Frame(), Background(), host->CartRect), 0) << "the carts at rest are erased";

    host->Flying = 0;
    host->DrawCarts();
    for (int k = 2; k <= 3; ++k)
        EXPECT_EQ(host->CartShapes[k].Corners, atRest[k].Corners) << "cart " << k;
}

// On a level track at y = 200 the wheels, of radius half the cart height, have their centres that far above
// the track, and the body rises from them as many pixels as the height set in world units makes: the cart's
// top row, the first that differs from the landscape, lies one and a half cart heights above the track.
TEST_F(CartRendering, CartStandsOnItsWheelsAsTallAsItsHeight) {
    const struct {
        float World;
        int Pixels;
    } heights[] = {{10, 7}, {16, 12}}; // Scale 0.72
    for (const auto& h : heights) {
        SCOPED_TRACE(::testing::Message() << "height " << h.World);
        SetControlPoints(*host, {{40, 200}, {400, 200}, {760, 200}});
        host->ResetRun(5);
        host->SetCartHeight(h.World);
        host->NbrCarts = 1;
        host->CartX = 400;
        host->CartY = 200;
        host->Theta = 0;
        host->DrawCarts();
        int top = 200;
        for (int y = 200; y > 150; --y)
            for (int x = 380; x < 420; ++x)
                if (Frame().pixel(x, y) != Background().pixel(x, y)) top = y;
        EXPECT_NEAR(200 - top, h.Pixels + h.Pixels / 2, 1);
    }
}

struct FarCartCase {
    const char* Name;
    float X, Y;
    uint8_t Flying;
};

// Positions beyond the int32 range saturate; the corners, wheels, box and margin around them must stay
// within it instead of wrapping to the other side of the view.
TEST_F(CartRendering, TrainFarBeyondTheViewKeepsItsBoxOnItsSide) {
    const FarCartCase cases[] = {
        {"far right and down", 1e30f, 1e30f, 0},
        {"far left and up", -1e30f, -1e30f, 0},
        {"flying far right", 1e30f, 100, 1},
    };
    for (const FarCartCase& c : cases) {
        SCOPED_TRACE(c.Name);
        host->ResetRun(5);
        host->DrawCarts();
        host->Flying = c.Flying;
        host->CartX = c.X;
        host->CartY = c.Y;
        host->DrawCarts();
        const TRect box = host->CartRect;
        EXPECT_LE(box.Left, box.Right);
        EXPECT_LE(box.Top, box.Bottom);
        if (c.X > 0) {
            EXPECT_GT(box.Right, 1000000);
        } else {
            EXPECT_LT(box.Left, -1000000);
        }
        if (!c.Flying) {
            EXPECT_EQ(c.X > 0, box.Left > 0);
            EXPECT_EQ(c.Y > 0, box.Top > 0);
        }
        for (const TPoint p : host->CartShapes[1].Corners)
            EXPECT_EQ(p.X > 0, c.X > 0);
    }
}

TEST_F(CartRendering, SingleCartIsTheLeadCart) {
    host->NbrCarts = 1;
    host->DrawCarts();
    ASSERT_EQ(host->CartShapes.size(), 2u);
    const TRect lead = BoundsOf(host->CartShapes[1]);
    const auto red = PixelsOf(Frame(), RedPixel);
    EXPECT_FALSE(red.empty());
    for (const QPoint p : red)
        EXPECT_TRUE(Inside(lead, p.x(), p.y())) << p.x() << "," << p.y();
}

// The ride runner's view is never shown: its steps place the carts without drawing them, and a view
// shown later draws them in its paint handler.
TEST(CartRenderingUnseen, AViewNotShownPlacesTheCartsAndDrawsThemOnceShown) {
    CoasterHost host(800, 305);
    host->ResetRun(5);
    host->DrawCarts();
    EXPECT_EQ(host->Running, 1);
    EXPECT_EQ(host->CartShapes.size(), 4u);
    EXPECT_EQ(host->FrameBitmap.Image(), host->BackgroundBitmap.Image()) << "no carts drawn";
    host.Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.Parent));
    QCoreApplication::processEvents();
    EXPECT_GT(CountOf(host->Image(), RedPixel, host->CartRect), 0) << "the paint handler drew them";
    EXPECT_EQ(DifferencesInside(host->Image(), host->FrameBitmap.Image(), host->CartRect), 0);
}

TEST(CartRenderingBeforeReset, DrawsNothing) {
    CoasterHost host(800, 305);
    const QImage before = host->Image().copy();
    host->DrawCarts();
    EXPECT_EQ(host->Image(), before);
    EXPECT_EQ(host->Running, 0) << "no run without a reset";
}

TEST_F(CartRendering, CartsAreShownOnScreenAtOnce) {
    host.Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.Parent));
    QCoreApplication::processEvents();
    host->CartX += 50;
    host->DrawCarts();
    // No event is processed in between: what the window shows is what the step flushed.
    const QImage screen = host.Parent.screen()->grabWindow(host.Parent.winId()).toImage();
    const QPoint origin = host->mapTo(&host.Parent, QPoint(0, 0));
    const TRect shown = host->UpdateRect;
    EXPECT_EQ(CountMismatches(
                  Frame(), [&](int x, int y) { return Inside(shown, x, y); },
                  [&](int x, int y) { return screen.pixel(x + origin.x(), y + origin.y()) | 0xFF000000; }),
              0);
}

} // namespace
