// The line and circle templates: construction and drawing on their coaster's canvas.
#include "core/U_CoasterB.h"

#include "platform/Numbers.h"

namespace {
// Centres and radii may come from a track file with any int32 value: the box is worked out in
// double and held within int32, where the canvas clips it.
void EllipseAround(TCanvas& canvas, TPoint centre, double radius) {
    canvas.Ellipse(SaturatedInt32(centre.X - radius), SaturatedInt32(centre.Y - radius),
                   SaturatedInt32(centre.X + radius), SaturatedInt32(centre.Y + radius));
}
} // namespace

TLine::TLine(TCoaster* coaster) : TTemplate(coaster), P1{0, 0}, P2{50, 50}, NewP2{50, 50} {}

void TLine::Draw() {
    TCanvas& canvas = Coaster->Canvas();
    const QColor penColor = canvas.PenColor();
    const int penWidth = canvas.PenWidth();
    canvas.SetPenColor(clRed);
    canvas.SetPenWidth(1);
    P2 = NewP2;
    canvas.MoveTo(P1.X, P1.Y);
    canvas.LineTo(P2.X, P2.Y);
    canvas.SetPenColor(penColor);
    canvas.SetPenWidth(penWidth);
}

TCircle::TCircle(TCoaster* coaster) : TTemplate(coaster) {
    const QPoint cursor = coaster->CursorInView();
    Center = NewCenter = {cursor.x(), cursor.y()};
}

void TCircle::Draw() {
    TCanvas& canvas = Coaster->Canvas();
    const QColor penColor = canvas.PenColor();
    const QColor brushColor = canvas.BrushColor();
    const TBrushStyle brushStyle = canvas.BrushStyle();
    canvas.SetPenColor(clRed);
    canvas.SetBrushStyle(TBrushStyle::Clear);
    Radius = NewRadius;
    Center = NewCenter;
    // A small ring marks the centre, the handle that moves the circle.
    EllipseAround(canvas, Center, 2);
    EllipseAround(canvas, Center, Radius);
    canvas.SetPenColor(penColor);
    canvas.SetBrushStyle(brushStyle);
    canvas.SetBrushColor(brushColor);
}
