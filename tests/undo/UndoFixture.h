#pragma once
// The real window after start-up with the built-in track in its 800 x 305 view, in design mode, driven
// with mouse and key events. Control point i lies at x = 40 + 45 (i - 1), on the ground line y = 244
// for odd i and on a peak for even i; marker 2 lies at (85, 172).
#include "app/FormFixture.h"
#include "view/U_CoasterB.h"
#include "files/TrackState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <array>
#include <cstring>
#include <vector>

// Everything a track edit may change, every field of every template included, as raw bits.
struct TTrackBits {
    explicit TTrackBits(const TCoaster& c)
        : Count(c.Spline.NbrPoints), Horizon(c.HorizonHeight), Templates(TemplateRecords(c)) {
        for (int32_t i = 0; i <= c.Spline.NbrPoints + 1; ++i)
            for (const float v : {c.Spline.Points[i].x, c.Spline.Points[i].y})
                Bits.push_back(BitsOf(v));
        for (const float v : {c.WorldLeft, c.WorldRight, c.WorldBottom, c.WorldTop, c.ScreenLeft,
                              c.ScreenRight, c.ScreenTop, c.ScreenBottom, c.Scale})
            Bits.push_back(BitsOf(v));
        Locked = c.LockTemplatesItem->isChecked();
    }
    static uint32_t BitsOf(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return bits;
    }
    bool operator==(const TTrackBits&) const = default;

    int32_t Count;
    int32_t Horizon;
    bool Locked = false;
    std::vector<uint32_t> Bits;
    std::vector<TTemplateRecord> Templates;
};

class UndoTest : public FormTest {
  public:
    UndoTest() {
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        StartUp();
        Click(ui.DesignBox);
        Repaint();
        System.Beeps.clear();
    }
    ~UndoTest() override { Coaster().TrackMenu->hide(); }

    TCoaster& C() { return Coaster(); }
    // Taken after the view's paint: drawing a template commits its edited fields into the drawn ones.
    TTrackBits Bits() {
        Repaint();
        return TTrackBits(C());
    }
    // The view as the next paint shows it.
    QImage Picture() {
        Repaint();
        return C().Image().copy();
    }
    void Repaint() { QCoreApplication::processEvents(); }

    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(&C(), b, {}, p); }
    void MoveTo(QPoint p) { QTest::mouseMove(&C(), p); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(&C(), b, {}, p); }
    void ClickAt(QPoint p) {
        PutCursor(p);
        QTest::mouseClick(&C(), Qt::LeftButton, {}, p);
    }
    void Drag(QPoint from, QPoint to) {
        Press(from);
        MoveTo((from + to) / 2);
        MoveTo(to);
        Release(to);
    }
    // A template handle is picked up by one click, carried with no button held and dropped by the next.
    void Carry(QPoint from, QPoint to) {
        ClickAt(from);
        MoveTo((from + to) / 2);
        MoveTo(to);
        ClickAt(to);
    }
    void PutCursor(QPoint p) { System.Cursor = C().mapToGlobal(p); }
    // A right click at P opens the track menu; the item is then clicked with the cursor still at P, as
    // the menu's commands look under the cursor.
    void ChooseAt(QPoint p, QAction* item) {
        PutCursor(p);
        QTest::mouseClick(&C(), Qt::RightButton, {}, p);
        QMenu* menu = C().TrackMenu;
        ASSERT_TRUE(menu->isVisible());
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // The offscreen platform leaves the closed menu the active window; a window manager gives the
        // activation back to the window.
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
        Repaint();
    }
    void AddCircleAt(QPoint p) {
        ChooseAt(p, C().AddCircleItem);
        MoveTo(p + QPoint(1, 0));
        ClickAt(p);
    }
    void AddLineAt(QPoint p) {
        ChooseAt(p, C().AddLineItem);
        MoveTo(p);
        ClickAt(p);
    }
    void ClickArrow(TUpDown* upDown, const char* arrow) { Click(upDown->findChild<QToolButton*>(arrow)); }

    void Undo() { QTest::keyClick(&Form, Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { QTest::keyClick(&Form, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void RedoWithY() { QTest::keyClick(&Form, Qt::Key_Y, Qt::ControlModifier); }
    QUndoStack& Stack() { return *Form.UndoStack; }

    using FormTest::Click;
    using FormTest::Form;
    using FormTest::Marker;
    using FormTest::Type;
    using FormTest::ui;
};
