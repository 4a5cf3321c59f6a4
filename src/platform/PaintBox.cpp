#include "platform/PaintBox.h"

#include <QBackingStore>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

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

// A region of logical pixels in device pixels, rounded as Qt rounds a flushed region.
QRegion DevicePixels(const QRegion& logical, qreal ratio) {
    if (ratio == 1) return logical;
    QRegion device;
    for (const QRect& r : logical)
        device += QRect(qRound(r.x() * ratio), qRound(r.y() * ratio), qRound(r.width() * ratio),
                        qRound(r.height() * ratio));
    return device;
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
    // Inside a paint event the whole image is being shown anyway.
    if (!isVisible() || testAttribute(Qt::WA_WState_InPaintEvent)) return;
    // What the user sees of the rectangle: a scroll area's viewport and widgets above the view cut it.
    const QRegion area = visibleRegion() & QRect(r.Left, r.Top, r.Width(), r.Height());
    QWidget* top = window();
    QBackingStore* store = top->backingStore();
    // The window's pixels reach the screen through the nearest native widget, the window itself unless
    // a native child lies in between.
    QWidget* native = this;
    while (!native->isWindow() && !native->internalWinId())
        native = native->parentWidget();
    QWindow* surface = native->windowHandle();
    if (area.isEmpty() || !store || !surface || !surface->isExposed()) return;
    const QPoint offset = mapTo(top, QPoint(0, 0));
    const QRect box = area.boundingRect();
    store->beginPaint(area.translated(offset));
    {
        QPainter p(store->paintDevice());
        if (area.rectCount() > 1) p.setClipRegion(area.translated(offset));
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QRectF(box.translated(offset)), FImage, DevicePixelsOf(FImage, box));
    }
    store->endPaint();
    const QPoint nativeOffset = native->mapTo(top, QPoint(0, 0));
    if (const auto* image = dynamic_cast<const QImage*>(store->paintDevice())) {
        const qreal storeRatio = image->devicePixelRatio();
        const QPoint toSurface(-qRound(nativeOffset.x() * storeRatio),
                               -qRound(nativeOffset.y() * storeRatio));
        if (FXcbPut.Put(surface, *image, DevicePixels(area.translated(offset), storeRatio), toSurface))
            return;
    }
    store->flush(area.translated(mapTo(native, QPoint(0, 0))), surface, nativeOffset);
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    if (OnPaint) OnPaint();
    const QRect area = event->rect();
    QPainter p(this);
    p.drawImage(QRectF(area), Image(), DevicePixelsOf(Image(), area));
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
    FCanvas.Resize(size(), devicePixelRatioF());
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
