// Design-mode editing with the mouse: dragging control points by their markers, picking up, carrying
// and dropping templates, and the position readout below the view.
#include "view/U_CoasterB.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"
#include "platform/System.h"

namespace {
constexpr float MarkerReach = 5;     // pixels on both axes around a marker
constexpr int32_t DragSegments = 50; // a coarser curve keeps dragging smooth

// The box around everything of the design drawing that moved from before to after (curve points, then
// markers, as DesignPoints gives them): the curve's pieces on both sides of a moved point, the moved
// markers, with room for the pen, the markers' radius and the finer curve between the points; empty
// when nothing moved.
TRect ChangedBand(const std::vector<TPoint>& before, const std::vector<TPoint>& after) {
    constexpr int32_t Margin = 5;
    TRect band;
    bool moved = false;
    const auto include = [&](TPoint p) {
        const TRect around{p.X - Margin, p.Y - Margin, p.X + Margin + 1, p.Y + Margin + 1};
        band = moved ? Union(band, around) : around;
        moved = true;
    };
    const size_t curvePoints = static_cast<size_t>(DragSegments) + 1;
    for (size_t k = 0; k < after.size(); ++k) {
        if (after[k] == before[k]) continue;
        const bool onCurve = k < curvePoints;
        const size_t first = onCurve && k > 0 ? k - 1 : k;
        const size_t last = onCurve && k + 1 < curvePoints ? k + 1 : k;
        for (size_t j = first; j <= last; ++j) {
            include(before[j]);
            include(after[j]);
        }
    }
    return band;
}

// The first template in list order with a handle at Q becomes the one under edit.
void PickUpTemplateAt(TCoaster& coaster, TPoint q) {
    for (const std::unique_ptr<TTemplate>& t : coaster.Templates) {
        const TTemplateDragMode mode = t->PickUp(q);
        if (mode == tdNone) continue;
        coaster.ActiveTemplate = t.get();
        coaster.TemplateDragMode = mode;
        coaster.setCursor(Qt::CrossCursor);
        return;
    }
}

// The release that drops a picked-up template.
void DropTemplateAt(TCoaster& coaster, TPoint q) {
    if (coaster.ActiveTemplate && coaster.ActiveTemplate->Drop(coaster.TemplateDragMode, q))
        coaster.ShowTemplateInfo(coaster.ActiveTemplate);
    coaster.TemplateDragMode = tdNone;
}
} // namespace

QString TCoaster::WorldNumber(double v) {
    return FormatF(v, 6, 1);
}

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
        if (!ActiveTemplate || !ActiveTemplate->Carry(TemplateDragMode, {x, y})) return;
        Invalidate();
        ShowTemplateInfo(ActiveTemplate);
        return;
    }
    ShowMousePos(x, y);
    if (DragIndex < 0) return;
    const std::vector<TPoint> before = DesignPoints(DragSegments);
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
    RedrawDesign(ChangedBand(before, DesignPoints(DragSegments)), DragSegments);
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
    if (PosLabel->isHidden() || !t) return;
    PosLabel->setText(t->Describe());
}
