// The line and circle templates: construction, drawing on their coaster's canvas, and what the mouse
// does to them when they are picked up, carried and dropped.
#include "view/U_CoasterB.h"

#include <cmath>

#include "platform/Numbers.h"

namespace {
constexpr int32_t HandleReach = 6; // a template handle answers below this distance

// A handle is only followed once it has been placed somewhere inside the view.
bool IsPlaced(TPoint p) {
    return p.X > 0 || p.Y > 0;
}

constexpr auto WorldNumber = &TCoaster::WorldNumber;

double Square(double v) {
    return v * v;
}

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

QString TLine::Name() const {
    return QStringLiteral("Line");
}

// The grabbed end always becomes the second end; equal distances leave the line alone.
TTemplateDragMode TLine::PickUp(TPoint q) {
    const int32_t d1 = TCoaster::PointDistance(P1, q);
    const int32_t d2 = TCoaster::PointDistance(P2, q);
    if (d1 < d2 && d1 < HandleReach) {
        const TPoint first = P1;
        P1 = P2;
        P2 = NewP2 = first;
        return tdLineEnd;
    }
    return d2 < d1 && d2 < HandleReach ? tdLineEnd : tdNone;
}

bool TLine::Carry(TTemplateDragMode mode, TPoint mouse) {
    if (mode == tdMoveLine) {
        MoveTo(mouse);
    } else if (mode == tdLineEnd && IsPlaced(P1)) {
        NewP2 = mouse;
    } else {
        return false;
    }
    return true;
}

bool TLine::Drop(TTemplateDragMode mode, TPoint q) {
    if (mode == tdMoveLine)
        MoveTo(q);
    else if (mode == tdLineEnd)
        NewP2 = q;
    else
        return false;
    return true;
}

// Both ends move with the first one, which jumps to the mouse. The second end is carried from its
// latest edited place, so that moves arriving before the next repaint do not lose their offsets.
void TLine::MoveTo(TPoint mouse) {
    NewP2 = {NewP2.X + mouse.X - P1.X, NewP2.Y + mouse.Y - P1.Y};
    P1 = mouse;
}

QString TLine::Describe() const {
    const RealPoint w1 = Coaster->ScreenToWorld(static_cast<float>(P1.X), static_cast<float>(P1.Y));
    const RealPoint w2 = Coaster->ScreenToWorld(static_cast<float>(P2.X), static_cast<float>(P2.Y));
    const double length =
        std::sqrt(Square(static_cast<double>(w1.x) - w2.x) + Square(static_cast<double>(w1.y) - w2.y));
    return QStringLiteral("P1:(%1,%2)\nP2:(%3,%4)\nLen: %5")
        .arg(WorldNumber(w1.x), WorldNumber(w1.y), WorldNumber(w2.x), WorldNumber(w2.y), WorldNumber(length));
}

std::unique_ptr<TTemplate> TLine::Clone() const {
    return std::make_unique<TLine>(*this);
}

bool TLine::SameAs(const TTemplate& other) const {
    const auto* line = dynamic_cast<const TLine*>(&other);
    return line && line->P1 == P1 && line->NewP2 == NewP2;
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

QString TCircle::Name() const {
    return QStringLiteral("Circle");
}

// The centre wins over the rim, so that even a small circle can be moved.
TTemplateDragMode TCircle::PickUp(TPoint q) {
    const int32_t d = TCoaster::PointDistance(Center, q);
    if (d < HandleReach) return tdMoveCircle;
    // In 64 bits: a radius read from a track file may be any int32.
    return std::abs(static_cast<int64_t>(d) - Radius) < HandleReach ? tdResizeCircle : tdNone;
}

bool TCircle::Carry(TTemplateDragMode mode, TPoint mouse) {
    if (mode == tdMoveCircle) {
        NewCenter = mouse;
    } else if (mode == tdResizeCircle && IsPlaced(Center)) {
        NewRadius = TCoaster::PointDistance(Center, mouse);
    } else {
        return false;
    }
    return true;
}

// A resized circle keeps the radius of the last move.
bool TCircle::Drop(TTemplateDragMode mode, TPoint q) {
    if (mode == tdMoveCircle) NewCenter = q;
    return false;
}

QString TCircle::Describe() const {
    const RealPoint w1 = Coaster->ScreenToWorld(static_cast<float>(Center.X), static_cast<float>(Center.Y));
    // The rim point in double: centre and radius read from a track file may be any int32.
    const RealPoint w2 = Coaster->ScreenToWorld(static_cast<float>(static_cast<double>(Center.X) + Radius),
                                                static_cast<float>(Center.Y));
    return QStringLiteral("Center:(%1,%2)\nRadius: %3")
        .arg(WorldNumber(w1.x), WorldNumber(w1.y), WorldNumber(static_cast<double>(w2.x) - w1.x));
}

std::unique_ptr<TTemplate> TCircle::Clone() const {
    return std::make_unique<TCircle>(*this);
}

bool TCircle::SameAs(const TTemplate& other) const {
    const auto* circle = dynamic_cast<const TCircle*>(&other);
    return circle && circle->NewCenter == NewCenter && circle->NewRadius == NewRadius;
}

TTemplateFields TLine::Fields() const {
    return {P1.X, P1.Y, P2.X, P2.Y, NewP2.X, NewP2.Y};
}

void TLine::SetFields(const TTemplateFields& f) {
    P1 = {f[0], f[1]};
    P2 = {f[2], f[3]};
    NewP2 = {f[4], f[5]};
}

// NewRadius comes last in the record, unlike the field order.
TTemplateFields TCircle::Fields() const {
    return {Center.X, Center.Y, Radius, NewCenter.X, NewCenter.Y, NewRadius};
}

void TCircle::SetFields(const TTemplateFields& f) {
    Center = {f[0], f[1]};
    Radius = f[2];
    NewCenter = {f[3], f[4]};
    NewRadius = f[5];
}
