// The window from the keyboard and for assistive technology: names, buddies and the Tab order.
#include "FormFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QTabBar>

namespace {

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

class AccessibilityTest : public FormTest {
  protected:
    AccessibilityTest() {
        StartUp();
        Form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    // The controls that Tab visits from First until it comes back to it.
    std::vector<QWidget*> TabCycle(QWidget* first) {
        first->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> cycle{first};
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == first) return cycle;
            cycle.push_back(QApplication::focusWidget());
        }
        ADD_FAILURE() << "Tab never came back to " << first->objectName().toStdString();
        return cycle;
    }
};

// Every edit and the friction bar are named by the label that captions them, which is their buddy.
TEST_F(AccessibilityTest, EveryEditIsTheBuddyOfItsLabelAndNamedByIt) {
    std::map<QWidget*, QLabel*> buddies;
    for (QLabel* label : Form.findChildren<QLabel*>())
        if (label->buddy()) buddies[label->buddy()] = label;
    std::vector<QWidget*> controls;
    for (QLineEdit* edit : Form.findChildren<QLineEdit*>())
        controls.push_back(edit);
    controls.push_back(ui.FrictionBar);
    ASSERT_EQ(controls.size(), 16u);
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(buddies.count(control)) << "no label names it";
        EXPECT_EQ(AccessibleName(control), buddies[control]->text().simplified());
        EXPECT_FALSE(AccessibleName(control).isEmpty());
    }
    EXPECT_EQ(AccessibleName(ui.VZeroEdt), "Initial velocity");
    EXPECT_EQ(AccessibleName(ui.VZeroUD), "Initial velocity");
}

TEST_F(AccessibilityTest, EveryButtonAndBoxIsNamedByItsCaption) {
    int named = 0;
    for (QAbstractButton* button : Form.findChildren<QAbstractButton*>()) {
        SCOPED_TRACE((button->objectName() + " in " + button->parentWidget()->objectName()).toStdString());
        EXPECT_FALSE(AccessibleName(button).isEmpty());
        if (!button->text().isEmpty()) {
            EXPECT_EQ(AccessibleName(button), button->text().remove('&').simplified());
            ++named;
        }
    }
    EXPECT_EQ(named, 17) << "the buttons and boxes of the pages and the run panel";
    EXPECT_EQ(AccessibleName(ui.CLengthUD->findChild<QAbstractButton*>("up")), "Cart length up");
    EXPECT_FALSE(AccessibleName(ui.DebugGrid).isEmpty());
    EXPECT_FALSE(AccessibleName(ui.Memo1).isEmpty());
}

TEST_F(AccessibilityTest, EveryReportValueIsNamedByItsRowAndColumn) {
    const std::pair<QLabel*, const char*> values[] = {
        {ui.XrptLbl, "X coordinate Current"},
        {ui.VMinRptLbl, "Velocity Minimum"},
        {ui.VMaxRptLbl, "Velocity Maximum"},
        {ui.Runrptlbl, "Run time Current"},
    };
    for (const auto& [label, name] : values)
        EXPECT_EQ(AccessibleName(label), name);
}

// Down the columns of each page, left to right; then the run buttons; the page tabs take the focus too,
// and their arrows change the page.
TEST_F(AccessibilityTest, TabFollowsEachPagesLayoutAndReachesTheRunButtons) {
    const struct {
        QWidget* Page;
        std::vector<QWidget*> Order;
    } pages[] = {
        {ui.TrackPage,
         {ui.NewTrackBtn, ui.LoadTrackBtn, ui.SaveTrackBtn, ui.DesignBox, ui.VrXEdt, ui.VRYEdt, ui.AspectBox,
          ui.Button2, ui.Memo1}},
        {ui.CartPage,
         {ui.CartXEdt, ui.CartYEdt, ui.Edit1, ui.VZeroEdt, ui.MassEdt, ui.Edit3, ui.FrictionBar,
          ui.Constrainedbox}},
        {ui.SimPage,
         {ui.StepSecEdt, ui.TimeScaleEdt, ui.GravityEdt, ui.RunSoundbox, ui.FallSoundBox, ui.PhysicsBox,
          ui.XFirstEdt, ui.YFirstEdt, ui.SkylineEdt, ui.TrackScaleEdt, ui.trackScaleBtn}},
        {ui.DebugPage, {ui.TimeloopBox, ui.DebugBox, ui.PosLblBox, ui.DebugGrid}},
    };
    const std::vector<QWidget*> runButtons{ui.StartBtn, ui.StopBtn, ui.StepBtn, ui.ResetBtn};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.Page->objectName().toStdString());
        ui.PageControl->setCurrentWidget(p.Page);
        const std::vector<QWidget*> cycle = TabCycle(p.Order.front());
        std::vector<QWidget*> onPage, onPanel;
        for (QWidget* w : cycle) {
            if (PageOf(w) == p.Page) onPage.push_back(w);
            if (w->parentWidget() == ui.Panel2) onPanel.push_back(w);
        }
        EXPECT_EQ(onPage, p.Order);
        EXPECT_EQ(onPanel, runButtons);
        EXPECT_NE(std::find(cycle.begin(), cycle.end(), ui.PageControl->tabBar()), cycle.end());
    }
    ui.PageControl->setCurrentWidget(ui.TrackPage);
    ui.PageControl->tabBar()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.PageControl->tabBar(), Qt::Key_Right);
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.CartPage);
}

} // namespace
