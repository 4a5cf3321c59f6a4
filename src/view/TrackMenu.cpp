// The view's popup menu: adding and deleting control points, adding, deleting and locking templates.
#include "view/U_CoasterB.h"

#include <QMenu>
#include <algorithm>

#include "platform/Dialogs.h"
#include "platform/Numbers.h"

namespace {
constexpr int32_t InsertSamples = 1000;
constexpr float FarAway = 1000000.0f;

// Appends an item owned by the view that runs Handler when chosen.
QAction* AddItem(TCoaster* coaster, const char* caption, void (TCoaster::*handler)()) {
    auto* item = new QAction(QString::fromLatin1(caption), coaster);
    QObject::connect(item, &QAction::triggered, coaster, [coaster, item, handler](bool checked) {
        // A checkable action has toggled itself before it fires; the click handler does that itself.
        if (item->isCheckable()) item->setChecked(!checked);
        (coaster->*handler)();
    });
    coaster->TrackMenu->addAction(item);
    return item;
}

// Where a point at C goes: before the control point whose stretch of the curve lies nearest to C.
int32_t InsertionIndex(const TBSpline& spline, QPoint c) {
    float best = FarAway;
    int32_t bestK = 0;
    for (int32_t k = 1; k <= InsertSamples; ++k) {
        const RealPoint p = spline.Evaluate(static_cast<float>(static_cast<double>(k) / InsertSamples));
        const double dx = static_cast<double>(p.x) - c.x();
        const double dy = static_cast<double>(p.y) - c.y();
        const float d2 = static_cast<float>(dx * dx + dy * dy);
        if (d2 < best) {
            best = d2;
            bestK = k;
        }
    }
    return RoundHalfEven(static_cast<double>(spline.PointCount() * bestK) / InsertSamples) + 1;
}

// A new template, picked up at once: it follows the mouse until the next release drops it.
void PickUpNew(TCoaster& coaster, std::unique_ptr<TTemplate> t, TTemplateDragMode mode) {
    coaster.Templates.push_back(std::move(t));
    coaster.ActiveTemplate = coaster.Templates.back().get();
    coaster.TemplateDragMode = mode;
    coaster.setCursor(Qt::CrossCursor);
}
} // namespace

void TCoaster::BuildTrackMenu() {
    TrackMenu = new QMenu(this);
    PopupMenu = TrackMenu;
    TrackMenu->clear();
    connect(TrackMenu, &QMenu::aboutToShow, this, &TCoaster::TrackMenuPopup);
    AddPointItem = AddItem(this, "Add Control Point", &TCoaster::AddPointClick);
    DeletePointItem = AddItem(this, "Delete Control Point", &TCoaster::DeletePointClick);
    AddCircleItem = AddItem(this, "Add Circle template", &TCoaster::AddCircleClick);
    AddLineItem = AddItem(this, "Add Line template", &TCoaster::AddLineClick);
    DeleteTemplateItem = AddItem(this, "Delete this template", &TCoaster::DeleteTemplateClick);
    DeleteTemplateItem->setEnabled(false);
    LockTemplatesItem = AddItem(this, "Lock templates", &TCoaster::LockTemplatesClick);
    LockTemplatesItem->setCheckable(true);
}

void TCoaster::TrackMenuPopup() {
    const QPoint cursor = CursorInView();
    PopupPos = {cursor.x(), cursor.y()};
    const int32_t marker = MarkerAt(static_cast<float>(cursor.x()), static_cast<float>(cursor.y()));
    DeletePointItem->setEnabled(marker > 0);
    if (marker > 0) PopupPointIndex = marker;
}

// The point goes where the menu was opened, not where the item was clicked.
void TCoaster::AddPointClick() {
    const QPoint at(PopupPos.X, PopupPos.Y);
    if (!Spline.InsertPoint(InsertionIndex(Spline, at), {static_cast<float>(at.x()), static_cast<float>(at.y())}))
        TDialogs::Current().ErrorMessage("Maximum number of vertices reached.");
    RedrawDesign(CurveSteps);
    Modified = 1;
}

void TCoaster::DeletePointClick() {
    if (PopupPointIndex <= 0) return;
    Spline.DeletePoint(static_cast<uint16_t>(PopupPointIndex));
    Redraw();
    Modified = 1;
}

void TCoaster::AddCircleClick() {
    PickUpNew(*this, std::make_unique<TCircle>(this), tdMoveCircle);
}

void TCoaster::AddLineClick() {
    PickUpNew(*this, std::make_unique<TLine>(this), tdMoveLine);
}

void TCoaster::DeleteTemplateClick() {
    if (!ActiveTemplate) return;
    const TTemplate* doomed = ActiveTemplate;
    DropActiveTemplate();
    std::erase_if(Templates, [doomed](const std::unique_ptr<TTemplate>& t) { return t.get() == doomed; });
    Invalidate();
}

void TCoaster::LockTemplatesClick() {
    LockTemplatesItem->setChecked(!LockTemplatesItem->isChecked());
    LockTemplatesItem->setText(LockTemplatesItem->isChecked()
                                   ? QStringLiteral("Templates locked, click to unlock")
                                   : QStringLiteral("Lock templates"));
}

void TCoaster::DropActiveTemplate() {
    ActiveTemplate = nullptr;
    TemplateDragMode = tdNone;
    setCursor(Qt::ArrowCursor);
    DeleteTemplateItem->setEnabled(false);
}

void TCoaster::LeaveDesignMode() {
    DesignMode = 0;
    DropActiveTemplate();
}
