// The scene of the track view: the landscape with the track path, the editable track of design
// mode, and the paint handler that chooses between the two drawings.
#include "view/U_CoasterB.h"
#include "platform/Numbers.h"

namespace {
const QColor SkyColor{0x60, 0x80, 0xFF};
constexpr int TrackPenWidth = 3;
constexpr int32_t MarkerRadius = 3;

TPoint Rounded(RealPoint p) {
    return {RoundHalfEven(p.x), RoundHalfEven(p.y)};
}

// The curve at t = i / steps.
TPoint CurvePoint(const TBSpline& spline, int32_t i, int32_t steps) {
    return Rounded(spline.Evaluate(static_cast<float>(static_cast<double>(i) / steps)));
}
} // namespace

void TCoaster::DrawLandscape() {
    TCanvas& canvas = Canvas();
    if (canvas.ClipRect().Right <= 0) return;
    const int32_t w = width(), h = height();
    canvas.SetBrushColor(clGreen);
    canvas.FillRect({0, h - HorizonHeight, w, h});
    canvas.SetBrushColor(SkyColor);
    canvas.FillRect({0, 0, w, h - HorizonHeight});
    canvas.SetBrushColor(clRed);
    canvas.SetPenWidth(TrackPenWidth);
    canvas.SetPenColor(clBlack);
    std::vector<TPoint> track;
    track.reserve(static_cast<size_t>(PathCount));
    for (int32_t i = 0; i < PathCount; ++i)
        track.push_back({Trunc(Path[i].X), Trunc(Path[i].Y)});
    canvas.Polyline(track);
    canvas.SetPenWidth(1);
}

void TCoaster::DrawDesign(int32_t steps) {
    DrawLandscape();
    TCanvas& canvas = Canvas();
    const TRect clip = canvas.ClipRect();
    if (clip.Right <= clip.Left) return;
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(1);
    // Without control points there is no curve, nor markers; the templates still take clicks and show.
    std::vector<TPoint> curve = DesignPoints(steps);
    const auto markersStart = curve.begin() + std::min(curve.size(), static_cast<size_t>(steps) + 1);
    const std::vector<TPoint> markers(markersStart, curve.end());
    curve.erase(markersStart, curve.end());
    canvas.Polyline(curve);
    if (!DesignMode) return;
    for (const auto& t : Templates)
        t->Draw();
    canvas.SetPenColor(clRed);
    canvas.SetBrushColor(clRed);
    canvas.SetBrushStyle(TBrushStyle::Solid);
    for (const TPoint m : markers)
        canvas.Ellipse(m.X - MarkerRadius, m.Y - MarkerRadius, m.X + MarkerRadius, m.Y + MarkerRadius);
}

std::vector<TPoint> TCoaster::DesignPoints(int32_t steps) const {
    std::vector<TPoint> points;
    if (Spline.PointCount() == 0) return points;
    points.reserve(static_cast<size_t>(steps + 1 + Spline.PointCount()));
    for (int32_t i = 0; i <= steps; ++i)
        points.push_back(CurvePoint(Spline, i, steps));
    for (int32_t i = 1; i <= Spline.PointCount(); ++i)
        points.push_back(Rounded(MarkerPoint(i)));
    return points;
}

void TCoaster::CoasterPaint() {
    if (DesignMode) {
        DrawDesign(CurveSteps);
        return;
    }
    DrawLandscape();
    DrawCarts();
}

void TCoaster::Redraw() {
    CoasterPaint();
    Flush(ClientRect());
}

void TCoaster::RedrawDesign(int32_t steps) {
    DrawDesign(steps);
    Flush(ClientRect());
}

void TCoaster::RedrawDesign(const TRect& band, int32_t steps) {
    TCanvas& canvas = Canvas();
    canvas.Clip(band);
    DrawDesign(steps);
    canvas.Unclip();
    Flush(band);
}
