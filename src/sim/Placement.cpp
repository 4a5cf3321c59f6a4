// The track's start moved by whole percentages of the view: whole products, fractional division.
#include "sim/Coaster.h"

// Gives the pixel shift that puts the first point at x percent of the view's width: 10 percent of
// 640 is 64, so a start at 32 needs 32.
float StartShiftX(const TCoasterModel& c, int32_t x) {
    return static_cast<float>(static_cast<double>(x * c.ViewWidth) / 100 - c.Spline.GetPoint(1).x);
}
// The percentage counts from the bottom, hence 100 - y.
float StartShiftY(const TCoasterModel& c, int32_t y) {
    return static_cast<float>(static_cast<double>((100 - y) * c.ViewHeight) / 100 - c.Spline.GetPoint(1).y);
}

// The whole view rectangle must stay inside the view, edges included, not just the track.
bool FitsAcross(const TCoasterModel& c, float dx) {
    return c.ScreenLeft + static_cast<double>(dx) >= 0 && c.ScreenRight + static_cast<double>(dx) <= c.ViewWidth;
}
bool FitsDown(const TCoasterModel& c, float dy) {
    return c.ScreenTop + static_cast<double>(dy) >= 0 && c.ScreenBottom + static_cast<double>(dy) <= c.ViewHeight;
}

// Shifting edges and points alike keeps world coordinates and Scale. Callers check the fit first
// and resample the path afterwards.
void MoveTrack(TCoasterModel& c, float dx, float dy) {
    c.SetScreenLeft(c.ScreenLeft + dx);
    c.SetScreenRight(c.ScreenRight + dx);
    c.SetScreenTop(c.ScreenTop + dy);
    c.SetScreenBottom(c.ScreenBottom + dy);
    for (int32_t i = 1; i <= c.Spline.PointCount(); ++i) {
        const RealPoint p = c.Spline.GetPoint(i);
        c.Spline.SetPoint(static_cast<uint16_t>(i), p.x + dx, p.y + dy);
    }
}
