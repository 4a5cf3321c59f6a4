// The line and circle templates: construction and drawing on their coaster's canvas.
#include "core/U_CoasterB.h"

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
    canvas.Ellipse(Center.X - 2, Center.Y - 2, Center.X + 2, Center.Y + 2);
    canvas.Ellipse(Center.X - Radius, Center.Y - Radius, Center.X + Radius, Center.Y + Radius);
    canvas.SetPenColor(penColor);
    canvas.SetBrushStyle(brushStyle);
    canvas.SetBrushColor(brushColor);
}
