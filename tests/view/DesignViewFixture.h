#pragma once
// A shown coaster view of 800 x 305 in design mode, driven with real mouse events, every seam replaced.
//
// The default track in this view: control point i (1-based) lies at x = 40 + 45 (i - 1), on the ground
// line y = 244 for odd i and on a peak for even i (point 2 at (85, 136)); marker 2 lies at
// (P1 + 4 P2 + P3) / 6 = (85, 172).
#include "CoasterHost.h"
#include "TestSeams.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <cmath>

#include "platform/Numbers.h"

class DesignView : public SeamsTest {
  protected:
    DesignView() {
        Host.Parent.show();
        QCoreApplication::processEvents();
        C.ResetRun(5);
        C.DesignMode = 1;
        C.PosLabel->show();
        C.DrawDesign(CurveSteps);
        C.Modified = 0;
    }
    ~DesignView() override { C.TrackMenu->hide(); }

    // Where marker I is drawn: its curve point rounded to the pixel.
    QPoint Marker(int32_t i) const {
        const int32_t n = C.Spline.PointCount();
        const RealPoint m = C.Spline.Evaluate(n > 1 ? static_cast<float>(double(i - 1) / (n - 1)) : 0.0f);
        return {RoundHalfEven(m.x), RoundHalfEven(m.y)};
    }
    QPoint PointAt(int32_t i) const {
        const RealPoint p = C.Spline.GetPoint(i);
        return {RoundHalfEven(p.x), RoundHalfEven(p.y)};
    }
    QColor PixelAt(QPoint p) { return C.Image().pixelColor(p); }
    // A red pixel within one pixel of P: outlines may fall on either side of an exact edge.
    bool RedNear(QPoint p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (PixelAt(p + QPoint(dx, dy)) == clRed) return true;
        return false;
    }

    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(&C, b, {}, p); }
    void MoveTo(QPoint p) { QTest::mouseMove(&C, p); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(&C, b, {}, p); }
    void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(&C, b, {}, p); }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
    // Runs the repaint that the view has asked for.
    void Repaint() { QCoreApplication::processEvents(); }

    // Puts the mouse cursor on view pixel P, where the menu and its commands look for it.
    void PutCursor(QPoint p) { System.Cursor = C.mapToGlobal(p); }
    // A right click at P with the cursor there: the menu opens and looks under the cursor.
    void OpenMenuAt(QPoint p) {
        PutCursor(p);
        Click(p, Qt::RightButton);
    }
    // Chooses a menu item with the cursor at P, where the item lies in the menu.
    void Choose(QAction* item, QPoint p) {
        PutCursor(p);
        C.TrackMenu->hide();
        item->trigger();
    }

    // Chooses a menu item of the menu opened at P, with the cursor on the item, away from P.
    void ChooseFromMenuAt(QAction* item, QPoint p) {
        OpenMenuAt(p);
        Choose(item, p + QPoint(80, 10));
    }

    // Replaces the track with these control points.
    void SetTrack(std::initializer_list<QPoint> points) {
        C.Spline = TBSpline();
        for (const QPoint& p : points)
            C.Spline.AddPoint({float(p.x()), float(p.y())});
    }

    CoasterHost Host;
    TCoaster& C = *Host;
};

inline bool IsRed(const QColor& c) {
    return c == clRed;
}
inline bool IsBlack(const QColor& c) {
    return c == clBlack;
}
