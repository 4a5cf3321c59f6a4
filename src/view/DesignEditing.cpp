// Design-mode editing with the mouse: dragging control points by their markers, picking up, carrying
// and dropping templates, and the position readout below the view.
#include "core/U_CoasterB.h"

#include <QLabel>
#include <cmath>

#include "platform/Numbers.h"
#include "platform/System.h"

namespace {
constexpr float MarkerReach = 5;     // pixels on both axes around a marker
constexpr int32_t HandleReach = 6;   // a template handle answers below this distance
constexpr int32_t DragSegments = 50; // a coarser curve keeps dragging smooth

// A handle is only followed once it has been placed somewhere inside the view.
bool IsPlaced(TPoint p) {
    return p.X > 0 || p.Y > 0;
}

// Both ends move with the first one, which jumps to the mouse. The second end is carried from its
// latest edited place, so that moves arriving before the next repaint do not lose their offsets.
void MoveLine(TLine& line, TPoint mouse) {
    line.NewP2 = {line.NewP2.X + mouse.X - line.P1.X, line.NewP2.Y + mouse.Y - line.P1.Y};
    line.P1 = mouse;
}

// The drag mode in which a release at Q picks the line up, tdNone for none. The grabbed end always
// becomes the second end; equal distances leave the line alone.
TTemplateDragMode PickUpLine(TLine& line, TPoint q) {
    const int32_t d1 = TCoaster::PointDistance(line.P1, q);
    const int32_t d2 = TCoaster::PointDistance(line.P2, q);
    if (d1 < d2 && d1 < HandleReach) {
        const TPoint first = line.P1;
        line.P1 = line.P2;
        line.P2 = line.NewP2 = first;
        return tdLineEnd;
    }
    return d2 < d1 && d2 < HandleReach ? tdLineEnd : tdNone;
}

// The centre wins over the rim, so that even a small circle can be moved.
TTemplateDragMode PickUpCircle(const TCircle& circle, TPoint q) {
    const int32_t d = TCoaster::PointDistance(circle.Center, q);
    if (d < HandleReach) return tdMoveCircle;
    // In 64 bits: a radius read from a track file may be any int32.
    return std::abs(static_cast<int64_t>(d) - circle.Radius) < HandleReach ? tdResizeCircle : tdNone;
}

TTemplateDragMode PickUpMode(TTemplate& t, TPoint q) {
    if (auto* line = dynamic_cast<TLine*>(&t)) return PickUpLine(*line, q);
    if (auto* circle = dynamic_cast<TCircle*>(&t)) return PickUpCircle(*circle, q);
    return tdNone;
}

// The first template in list order with a handle at Q becomes the one under edit.
void PickUpTemplateAt(TCoaster& coaster, TPoint q) {
    for (const std::unique_ptr<TTemplate>& t : coaster.Templates) {
        const TTemplateDragMode mode = PickUpMode(*t, q);
        if (mode == tdNone) continue;
        coaster.ActiveTemplate = t.get();
        coaster.TemplateDragMode = mode;
        coaster.setCursor(Qt::CrossCursor);
        return;
    }
}

// A mouse move with a template picked up; false when the template stays as it is.
bool CarryTemplate(TTemplate* t, uint8_t mode, TPoint mouse) {
    auto* line = dynamic_cast<TLine*>(t);
    auto* circle = dynamic_cast<TCircle*>(t);
    if (line && mode == tdMoveLine) {
        MoveLine(*line, mouse);
    } else if (line && mode == tdLineEnd && IsPlaced(line->P1)) {
        line->NewP2 = mouse;
    } else if (circle && mode == tdMoveCircle) {
        circle->NewCenter = mouse;
    } else if (circle && mode == tdResizeCircle && IsPlaced(circle->Center)) {
        circle->NewRadius = TCoaster::PointDistance(circle->Center, mouse);
    } else {
        return false;
    }
    return true;
}

// The release that drops a picked-up template; a resized circle keeps the radius of the last move.
void DropTemplateAt(TCoaster& coaster, TPoint q) {
    auto* line = dynamic_cast<TLine*>(coaster.ActiveTemplate);
    auto* circle = dynamic_cast<TCircle*>(coaster.ActiveTemplate);
    if (line && (coaster.TemplateDragMode == tdMoveLine || coaster.TemplateDragMode == tdLineEnd)) {
        if (coaster.TemplateDragMode == tdMoveLine)
            MoveLine(*line, q);
        else
            line->NewP2 = q;
        coaster.ShowTemplateInfo(line);
    } else if (circle && coaster.TemplateDragMode == tdMoveCircle) {
        circle->NewCenter = q;
    }
    coaster.TemplateDragMode = tdNone;
}

QString WorldNumber(double v) {
    return FormatF(v, 6, 1);
}
double Square(double v) {
    return v * v;
}
} // namespace

int32_t TCoaster::PointDistance(TPoint a, TPoint b) {
    // Summed in 64 bits: points far outside the view must not overflow.
    const int64_t dx = static_cast<int64_t>(a.X) - b.X;
    const int64_t dy = static_cast<int64_t>(a.Y) - b.Y;
    return RoundHalfEven(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

RealPoint TCoaster::MarkerPoint(int32_t i) const {
    const int32_t n = Spline.PointCount();
    const float t = n > 1 ? static_cast<float>(static_cast<double>(i - 1) / (n - 1)) : 0.0f;
    return Spline.Evaluate(t);
}

int32_t TCoaster::MarkerAt(float x, float y) const {
    for (int32_t i = 1; i <= Spline.PointCount(); ++i) {
        const RealPoint m = MarkerPoint(i);
        if (std::fabs(static_cast<double>(m.x) - x) < MarkerReach &&
            std::fabs(static_cast<double>(m.y) - y) < MarkerReach)
            return i;
    }
    return 0;
}

QPoint TCoaster::CursorInView() const {
    return mapFromGlobal(TSystem::Current().CursorPos());
}

void TCoaster::CoasterMouseDown(TMouseButton, int32_t x, int32_t y) {
    if (!DesignMode) {
        // A click on the track stops a run and enters design mode; a right click opens the menu next.
        Running = 0;
        DesignMode = 1;
        PosLabel->show();
        DropActiveTemplate();
        Invalidate();
        return;
    }
    Modified = 1;
    if (TemplateDragMode != tdNone) return;
    ShowMousePos(x, y);
    DragIndex = -1;
    const int32_t marker = MarkerAt(static_cast<float>(x), static_cast<float>(y));
    if (marker == 0) return;
    const RealPoint m = MarkerPoint(marker);
    const RealPoint p = Spline.GetPoint(marker);
    DragIndex = marker;
    DragOffset = {RoundHalfEven(static_cast<double>(p.x) - m.x),
                  RoundHalfEven(static_cast<double>(p.y) - m.y)};
}

void TCoaster::CoasterMouseMove(int32_t x, int32_t y) {
    if (!DesignMode) return;
    if (TemplateDragMode != tdNone) {
        if (!CarryTemplate(ActiveTemplate, TemplateDragMode, {x, y})) return;
        Invalidate();
        ShowTemplateInfo(ActiveTemplate);
        return;
    }
    ShowMousePos(x, y);
    if (DragIndex < 0) return;
    const float px = static_cast<float>(x + DragOffset.X);
    const float py = static_cast<float>(y + DragOffset.Y);
    Spline.SetPoint(static_cast<uint16_t>(DragIndex), px, py);
    // The view rectangle grows to hold the point; the scale stays, so the world shifts with its corner.
    if (px < ScreenLeft)
        ScreenLeft = px;
    else if (px > ScreenRight)
        ScreenRight = px;
    if (py < ScreenTop)
        ScreenTop = py;
    else if (py > ScreenBottom)
        ScreenBottom = py;
    // Drawn and shown at once: a repaint request would come later and draw the finer curve.
    RedrawDesign(DragSegments);
}

void TCoaster::CoasterMouseUp(TMouseButton button, int32_t x, int32_t y) {
    DragIndex = -1;
    if (!DesignMode || button == TMouseButton::Right) return;
    if (TemplateDragMode == tdNone) {
        if (!LockTemplatesItem->isChecked()) PickUpTemplateAt(*this, {x, y});
    } else {
        DropTemplateAt(*this, {x, y});
    }
    if (TemplateDragMode == tdNone)
        DropActiveTemplate();
    else
        DeleteTemplateItem->setEnabled(true);
    Invalidate();
}

void TCoaster::ShowMousePos(int32_t x, int32_t y) {
    if (PosLabel->isHidden()) return;
    const RealPoint w = ScreenToWorld(static_cast<float>(x), static_cast<float>(y));
    PosLabel->setText(QStringLiteral("X:%1\nY:%2").arg(WorldNumber(w.x), WorldNumber(w.y)));
}

void TCoaster::ShowTemplateInfo(const TTemplate* t) {
    if (PosLabel->isHidden()) return;
    auto toWorld = [this](double x, double y) {
        return ScreenToWorld(static_cast<float>(x), static_cast<float>(y));
    };
    if (auto* line = dynamic_cast<const TLine*>(t)) {
        const RealPoint w1 = toWorld(line->P1.X, line->P1.Y), w2 = toWorld(line->P2.X, line->P2.Y);
        const double length =
            std::sqrt(Square(static_cast<double>(w1.x) - w2.x) + Square(static_cast<double>(w1.y) - w2.y));
        PosLabel->setText(QStringLiteral("P1:(%1,%2)\nP2:(%3,%4)\nLen: %5")
                              .arg(WorldNumber(w1.x), WorldNumber(w1.y), WorldNumber(w2.x), WorldNumber(w2.y),
                                   WorldNumber(length)));
    } else if (auto* circle = dynamic_cast<const TCircle*>(t)) {
        const RealPoint w1 = toWorld(circle->Center.X, circle->Center.Y);
        // The rim point in double: centre and radius read from a track file may be any int32.
        const RealPoint w2 =
            toWorld(static_cast<double>(circle->Center.X) + circle->Radius, circle->Center.Y);
        PosLabel->setText(
            QStringLiteral("Center:(%1,%2)\nRadius: %3")
                .arg(WorldNumber(w1.x), WorldNumber(w1.y), WorldNumber(static_cast<double>(w2.x) - w1.x)));
    }
}
