// The view's own surface: what a flush shows, where, and what it leaves alone.
#include "platform/PaintBox.h"

#include <QBackingStore>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Counts the paint events a widget receives.
struct PaintCounter : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
        Paints += e->type() == QEvent::Paint;
        return false;
    }
    int Paints = 0;
};

QImage Screen(QWidget& window) {
    return window.screen()->grabWindow(window.winId()).toImage();
}

// The screen's colour at a logical point of the window, whatever the device pixel ratio.
QRgb ScreenPixel(const QImage& screen, QPoint p) {
    const qreal ratio = screen.devicePixelRatio();
    return screen.pixel(QPointF(p * ratio).toPoint()) | 0xFF000000;
}

// A window with a view of 200 x 100 and a label below it.
struct ViewWindow {
    ViewWindow() {
        auto* layout = new QVBoxLayout(&Window);
        View->setFixedSize(200, 100);
        layout->addWidget(View);
        layout->addWidget(Label);
        Window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QCoreApplication::processEvents();
    }
    void Fill(const QColor& colour) {
        View->Canvas().SetBrushColor(colour);
        View->Canvas().FillRect(View->ClientRect());
    }
    QWidget Window;
    TPaintBox* View = new TPaintBox(&Window);
    QLabel* Label = new QLabel("label", &Window);
};

TEST(PaintBox, AFlushShowsItsRectangleAtOnceAndPaintsNoOtherWidget) {
    ViewWindow w;
    PaintCounter labelPaints, viewPaints;
    w.Label->installEventFilter(&labelPaints);
    w.View->installEventFilter(&viewPaints);
    w.Label->setText("a new text");
    w.Fill(Qt::red);
    w.View->Flush({10, 10, 50, 40});
    EXPECT_EQ(labelPaints.Paints, 0) << "the label waits for the event processing";
    EXPECT_EQ(viewPaints.Paints, 0) << "no paint handler runs";
    const QImage screen = Screen(w.Window);
    const QPoint at = w.View->mapTo(&w.Window, QPoint(0, 0));
    EXPECT_EQ(ScreenPixel(screen, at + QPoint(10, 10)), qRgb(255, 0, 0));
    EXPECT_EQ(ScreenPixel(screen, at + QPoint(49, 39)), qRgb(255, 0, 0));
    EXPECT_NE(ScreenPixel(screen, at + QPoint(50, 40)), qRgb(255, 0, 0)) << "outside the rectangle";
    QCoreApplication::processEvents();
    EXPECT_EQ(labelPaints.Paints, 1);
}

// An expose shows the window's backing store again without painting: a flush leaves its pixels there too.
TEST(PaintBox, AFlushLeavesItsRectangleInTheWindowsBackingStore) {
    ViewWindow w;
    w.Fill(Qt::blue);
    w.View->Flush({10, 10, 50, 40});
    const auto* store = dynamic_cast<const QImage*>(w.Window.backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    const QPoint at = w.View->mapTo(&w.Window, QPoint(0, 0));
    EXPECT_EQ(ScreenPixel(*store, at + QPoint(10, 10)), qRgb(0, 0, 255));
    EXPECT_EQ(ScreenPixel(*store, at + QPoint(49, 39)), qRgb(0, 0, 255));
    EXPECT_NE(ScreenPixel(*store, at + QPoint(50, 40)), qRgb(0, 0, 255)) << "outside the rectangle";
}

TEST(PaintBox, AnInvalidateFollowedByAFlushStillRunsThePaintHandler) {
    ViewWindow w;
    int handled = 0;
    w.View->OnPaint = [&] { ++handled; };
    w.View->Invalidate();
    w.View->Flush(w.View->ClientRect());
    QCoreApplication::processEvents();
    EXPECT_EQ(handled, 1);
}

// In a scroll area the flush shows what lies in the viewport, where it lies, and nothing beside it.
TEST(PaintBox, InAScrollAreaAFlushShowsOnlyTheScrolledVisiblePart) {
    QScrollArea area;
    area.setFixedSize(150, 120);
    auto* view = new TPaintBox;
    view->resize(400, 300);
    area.setWidget(view);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    area.horizontalScrollBar()->setValue(100);
    area.verticalScrollBar()->setValue(50);
    QCoreApplication::processEvents();
    const QImage before = Screen(area);
    view->Canvas().SetBrushColor(Qt::red);
    view->Canvas().FillRect(view->ClientRect());
    view->Flush(view->ClientRect());
    const QImage after = Screen(area);
    const QRect viewport(area.viewport()->mapTo(&area, QPoint(0, 0)), area.viewport()->size());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QPoint p(x, y);
            if (viewport.contains(p))
                ASSERT_EQ(ScreenPixel(after, p), qRgb(255, 0, 0)) << x << "," << y;
            else
                ASSERT_EQ(ScreenPixel(after, p), ScreenPixel(before, p))
                    << "the frame and scroll bars at " << x << "," << y;
        }
}

} // namespace
