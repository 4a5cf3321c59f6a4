// The window as designed, before start-up: every control on its page with its caption, range, initial
// value and hint.
#include "FormFixture.h"
#include "platform/Canvas.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>

namespace {

class WindowLayoutTest : public FormTest {
  protected:
    void ExpectOnPage(QWidget* control, QWidget* page) {
        EXPECT_EQ(PageOf(control), page) << control->objectName().toStdString();
    }
};

TEST_F(WindowLayoutTest, PagesInTabOrderOpeningOnTheTrackProperties) {
    const QStringList titles = {"Track properties", "Car properties", "Simulation parameters",
                                "Run  values",      "Debug",          "About"};
    const QWidget* pages[] = {ui.TrackPage, ui.CartPage, ui.SimPage, ui.Runpage, ui.DebugPage, ui.AboutSheet};
    ASSERT_EQ(ui.PageControl->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(ui.PageControl->tabText(i), titles[i]);
        EXPECT_EQ(ui.PageControl->widget(i), pages[i]);
    }
    EXPECT_EQ(ui.PageControl->currentWidget(), ui.TrackPage);
    EXPECT_EQ(Caption(), "Zephyrant V5.0");
}

TEST_F(WindowLayoutTest, SpinnersWithTheirCaptionsRangesAndInitialValues) {
    struct Spinner {
        TUpDown* UpDown;
        QLineEdit* Edit;
        QLabel* Caption;
        const char* Text;
        QWidget* Page;
        int Min, Max, Initial;
        bool ReadOnly;
    };
    const Spinner spinners[] = {
        {ui.CLengthUD, ui.CartXEdt, ui.CartLengthLbl, "Cart length", ui.CartPage, 5, 50, 10, false},
        {ui.CHeightUD, ui.CartYEdt, ui.CartHeightLbl, "Cart height", ui.CartPage, 2, 20, 4, false},
        {ui.NbrCartsUD, ui.Edit1, ui.NbrCartsLbl, "# Carts", ui.CartPage, 1, 4, 2, false},
        {ui.VZeroUD, ui.VZeroEdt, ui.VZeroLbl, "Initial velocity", ui.CartPage, 0, 100, 10, true},
        {ui.MaxflyUD, ui.Edit3, ui.MaxflyLbl, "Max fly height", ui.CartPage, 0, 50, 5, true},
        {ui.StepsSecUD, ui.StepSecEdt, ui.StepsSecLbl, "Virtual Steps/second", ui.SimPage, 1, 100, 10, true},
        {ui.TimeScaleUD, ui.TimeScaleEdt, ui.TimeScaleLbl, "Virtual/Real time", ui.SimPage, 1, 10, 3, true},
        {ui.XFirstUD, ui.XFirstEdt, ui.XFirstLbl, "X Start (%)", ui.SimPage, 0, 100, 0, false},
        {ui.YFirstUD, ui.YFirstEdt, ui.YFirstLbl, "Y  Start (%)", ui.SimPage, 0, 100, 0, false},
        {ui.SkylineUD, ui.SkylineEdt, ui.SkylineLbl, "Horizon (%)", ui.SimPage, 0, 100, 0, false},
        {ui.TrackScaleUD, ui.TrackScaleEdt, ui.TrackScaleLbl, "Track scaling ", ui.SimPage, 50, 200, 100,
         false},
    };
    for (const Spinner& s : spinners) {
        SCOPED_TRACE(s.Text);
        EXPECT_EQ(s.Caption->text(), s.Text);
        EXPECT_EQ(s.UpDown->Associate(), s.Edit);
        EXPECT_EQ(s.UpDown->Min(), s.Min);
        EXPECT_EQ(s.UpDown->Max(), s.Max);
        EXPECT_EQ(s.UpDown->Position(), s.Initial);
        EXPECT_EQ(s.Edit->text(), QString::number(s.Initial));
        EXPECT_EQ(s.Edit->isReadOnly(), s.ReadOnly);
        for (QWidget* w : {static_cast<QWidget*>(s.UpDown), static_cast<QWidget*>(s.Edit),
                           static_cast<QWidget*>(s.Caption)})
            ExpectOnPage(w, s.Page);
    }
    for (QWidget* w : {ui.XFirstLbl, ui.YFirstLbl, ui.SkylineLbl})
        EXPECT_TRUE(ui.GroupBox2->isAncestorOf(w));
    EXPECT_EQ(ui.GroupBox2->title(), "Track and Horizon Location (%)");
    EXPECT_EQ(ui.TrackScalePctLbl->text(), "%");
}

TEST_F(WindowLayoutTest, ButtonsAndCheckBoxesWithTheirCaptionsAndStates) {
    struct Check {
        QAbstractButton* Control;
        const char* Text;
        QWidget* Page;
        bool Checked;
    };
    const Check controls[] = {
        {ui.NewTrackBtn, "New track", ui.TrackPage, false},
        {ui.LoadTrackBtn, "Load a track", ui.TrackPage, false},
        {ui.SaveTrackBtn, "Save a track", ui.TrackPage, false},
        {ui.DesignBox, "Design Mode", ui.TrackPage, false},
        {ui.AspectBox, "Maintain aspect ratio", ui.TrackPage, true},
        {ui.Button2, "Do it", ui.TrackPage, false},
        {ui.Constrainedbox, "Constrained to track", ui.CartPage, false},
        {ui.RunSoundbox, "Play running sounds", ui.SimPage, false},
        {ui.FallSoundBox, "Play falling sounds", ui.SimPage, true},
        {ui.trackScaleBtn, "Do it", ui.SimPage, false},
        {ui.TimeloopBox, "Time \"Move cart\" loop", ui.DebugPage, true},
        {ui.DebugBox, "Post detail data below", ui.DebugPage, false},
        {ui.PosLblBox, "Show virtual  mouse position", ui.DebugPage, false},
    };
    for (const Check& c : controls) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Control->text(), c.Text);
        EXPECT_EQ(c.Control->isChecked(), c.Checked);
        ExpectOnPage(c.Control, c.Page);
    }
    EXPECT_EQ(ui.GroupBox1->title(), "Virtual world track size ");
    for (QWidget* w : {static_cast<QWidget*>(ui.HorzWidthLbl), static_cast<QWidget*>(ui.VertHeightLbl),
                       static_cast<QWidget*>(ui.VrXEdt), static_cast<QWidget*>(ui.VRYEdt),
                       static_cast<QWidget*>(ui.AspectBox), static_cast<QWidget*>(ui.Button2)})
        EXPECT_TRUE(ui.GroupBox1->isAncestorOf(w)) << w->objectName().toStdString();
    EXPECT_EQ(ui.HorzWidthLbl->text(), "Horizontal width");
    EXPECT_EQ(ui.VertHeightLbl->text(), "Vertical height");
}

TEST_F(WindowLayoutTest, RunButtonsSitLeftToRightInTheirPanel) {
    EXPECT_EQ(ui.Panel2->size(), QSize(310, 25));
    const QPushButton* buttons[] = {ui.StartBtn, ui.StopBtn, ui.StepBtn, ui.ResetBtn};
    const QStringList texts = {"Start", "Pause", "Step", "Reset"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        EXPECT_EQ(buttons[i]->text(), texts[i]);
        EXPECT_EQ(buttons[i]->parentWidget(), ui.Panel2);
        EXPECT_EQ(buttons[i]->size(), QSize(75, 25));
        if (i > 0) {
            EXPECT_GT(buttons[i]->x(), buttons[i - 1]->x());
        }
    }
    EXPECT_TRUE(ui.StartBtn->font().bold());
}

TEST_F(WindowLayoutTest, EditsBarAndLabelsWithTheirInitialTexts) {
    EXPECT_EQ(ui.MassLbl->text(), "Mass of cart");
    EXPECT_EQ(ui.MassEdt->text(), "1000");
    ExpectOnPage(ui.MassEdt, ui.CartPage);
    EXPECT_EQ(ui.GravityLbl->text(), "Gravity");
    EXPECT_EQ(ui.GravityEdt->text(), "0.0");
    ExpectOnPage(ui.GravityEdt, ui.SimPage);

    EXPECT_EQ(ui.FrictionCaptionLbl->text(), "Coefficient of rolling friction");
    EXPECT_EQ(ui.FrictionBar->minimum(), 0);
    EXPECT_EQ(ui.FrictionBar->maximum(), 500);
    EXPECT_EQ(ui.FrictionBar->value(), 75);
    EXPECT_EQ(ui.FrictionBar->tickInterval(), 1);
    EXPECT_EQ(ui.FrictionBar->tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(ui.FrictionLbl->text(), " 0.0 ");
    EXPECT_EQ(ui.FrictionLbl->palette().color(QPalette::Window), clAqua);
    ExpectOnPage(ui.FrictionBar, ui.CartPage);

    EXPECT_EQ(ui.LoopTimeLbl->text(), "LoopTimeLbl");
    EXPECT_EQ(ui.DebugGrid->model()->columnCount(), 13);
    EXPECT_EQ(ui.DebugGrid->horizontalHeader()->defaultSectionSize(), 50);
    EXPECT_FALSE(ui.DebugGrid->verticalHeader()->isVisible()) << "no fixed column";
    ExpectOnPage(ui.DebugGrid, ui.DebugPage);

    EXPECT_EQ(ui.ProductName->text(), "Zephyrant");
    EXPECT_EQ(ui.Version->text(), "Version 6.0");
    EXPECT_TRUE(ui.Comments->wordWrap());
    EXPECT_FALSE(ui.Comments->text().isEmpty());
    ExpectOnPage(ui.ProgramIcon, ui.AboutSheet);
}

TEST_F(WindowLayoutTest, TheMemoExplainsDesignMode) {
    const QString text = ui.Memo1->toPlainText();
    const QStringList lines = text.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0],
              "  Click on Design Mode box or track image to enter/exit design mode     Right click on "
              "track image to add or delete");
    EXPECT_EQ(lines[1], "control points or to manipulate templates.  Templates are movable and resizable and "
                        "provide shapes as models for ");
    EXPECT_TRUE(lines[2].startsWith("forming track for speciific studies.")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], " ");
    EXPECT_EQ(lines[4], " ");
    EXPECT_EQ(ui.Memo1->palette().color(QPalette::Base), clYellow);
    ExpectOnPage(ui.Memo1, ui.TrackPage);
}

TEST_F(WindowLayoutTest, HintsOnTheMaxFlyHeightTheRunningSoundsAndTheGExtremes) {
    const QString maxFly = "Max height car can fly off of track and recover";
    for (QWidget* w : {static_cast<QWidget*>(ui.MaxflyLbl), static_cast<QWidget*>(ui.Edit3),
                       static_cast<QWidget*>(ui.MaxflyUD)})
        EXPECT_EQ(w->toolTip(), maxFly) << w->objectName().toStdString();
    EXPECT_EQ(ui.RunSoundbox->toolTip(), "Recommend setting virtual/real time rato to 1 when playing sounds");
    EXPECT_EQ(ui.GMinRptLbl->toolTip(),
              "Negative G's greater than 2 or 3 causes hemorrhage to small blood vessels, etc.");
    EXPECT_EQ(ui.GMaxRptLbl->toolTip(),
              "G's < 4 or 5 causes grayout/blackout/unconsciousness depending on person and time");
}

TEST_F(WindowLayoutTest, RunValuesGridOfCaptionsAndAquaReportLabels) {
    EXPECT_EQ(ui.CurrentLbl->text(), "Current");
    EXPECT_EQ(ui.MinimumLbl->text(), "Minimum");
    EXPECT_EQ(ui.MaximumLbl->text(), "Maximum");
    const std::pair<QLabel*, const char*> rows[] = {
        {ui.XCoordLbl, "X coordinate"},      {ui.YCoordLbl, "Y coordinate"},
        {ui.AccelLbl, "Acceleration"},       {ui.GForceLbl, "G-force"},
        {ui.VelocityLbl, "Velocity"},        {ui.AngleLbl, "Angle above horizon"},
        {ui.FlyLbl, "Car height off track"}, {ui.RunTimeLbl, "Run time"},
    };
    for (const auto& [label, text] : rows)
        EXPECT_EQ(label->text(), text);
    for (QLabel* report :
         {ui.XrptLbl, ui.YRptLbl, ui.ACRptLbl, ui.AMinRptLbl, ui.AMaxRptLbl, ui.GCRptLbl, ui.GMinRptLbl,
          ui.GMaxRptLbl, ui.VCRptLbl, ui.VMinRptLbl, ui.VMaxRptLbl, ui.ThetaCRptLbl, ui.ThetaMinRptLbl,
          ui.ThetaMaxRptLbl, ui.FlyCRptLbl, ui.FlyMinRptLbl, ui.FlyMaxRptLbl, ui.Runrptlbl}) {
        SCOPED_TRACE(report->objectName().toStdString());
        EXPECT_EQ(report->text(), " 00 ");
        EXPECT_EQ(report->palette().color(QPalette::Window), clAqua);
        EXPECT_TRUE(report->autoFillBackground());
        ExpectOnPage(report, ui.Runpage);
    }
}

} // namespace
