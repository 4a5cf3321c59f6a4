#include "platform/PaintBox.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {
TMouseButton ButtonOf(const QMouseEvent* e) {
    switch (e->button()) {
    case Qt::RightButton:
        return TMouseButton::Right;
    case Qt::MiddleButton:
        return TMouseButton::Middle;
    default:
        return TMouseButton::Left;
    }
}
} // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent), FCanvas(FImage) {
    setMouseTracking(true);
}

TPaintBox::~TPaintBox() = default;

void TPaintBox::Invalidate() {
    update();
}

void TPaintBox::Flush(const TRect& r) {
    const QRect area = QRect(r.Left, r.Top, r.Width(), r.Height()) & rect();
    // Inside a paint event the whole image is being shown anyway, and a repaint there would recurse.
    if (area.isEmpty() || !isVisible() || testAttribute(Qt::WA_WState_InPaintEvent)) return;
    FFlushing = true;
    repaint(area);
    FFlushing = false;
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (!FFlushing && OnPaint) OnPaint();
    QPainter p(this);
    p.drawImage(event->rect(), Image(), event->rect());
}

TCanvas& TPaintBox::Canvas() {
    SyncImageSize();
    return FCanvas;
}

const QImage& TPaintBox::Image() {
    SyncImageSize();
    return FImage;
}

void TPaintBox::SyncImageSize() {
    if (FImage.size() == size()) return;
    FImage = QImage(size(), QImage::Format_RGB32);
    FImage.fill(Qt::white);
}

void TPaintBox::resizeEvent(QResizeEvent*) {
    SyncImageSize();
}

void TPaintBox::mousePressEvent(QMouseEvent* e) {
    if (OnMouseDown) OnMouseDown(ButtonOf(e), e->position().toPoint().x(), e->position().toPoint().y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* e) {
    const TMouseButton button = ButtonOf(e);
    if (OnMouseUp) OnMouseUp(button, e->position().toPoint().x(), e->position().toPoint().y());
    // The menu opens without blocking, so that a run loop or a test goes on meanwhile.
    if (button == TMouseButton::Right && PopupMenu) PopupMenu->popup(e->globalPosition().toPoint());
}
