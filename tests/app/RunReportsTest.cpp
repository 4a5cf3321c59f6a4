// The run reports: labels, extremes and their rules, the G colours and the debug rows.
#include "app/RunReports.h"
#include "FormFixture.h"
#include "platform/Numbers.h"

#include <QSignalSpy>

namespace {

struct ExtremeLabels {
    QStringList Texts;
    QColor GMinColour, GMaxColour;
    bool operator==(const ExtremeLabels&) const = default;
};

class RunReportsTest : public FormTest {
  protected:
    RunReportsTest() {
        StartUp();
        Form.ResetBtnClick();
    }

    ExtremeLabels Extremes() const {
        ExtremeLabels e;
        for (const QLabel* l :
             {ui.ThetaMinRptLbl, ui.ThetaMaxRptLbl, ui.AMinRptLbl, ui.AMaxRptLbl, ui.GMinRptLbl,
              ui.GMaxRptLbl, ui.VMinRptLbl, ui.VMaxRptLbl, ui.FlyMinRptLbl, ui.FlyMaxRptLbl})
            e.Texts << l->text();
        e.GMinColour = ui.GMinRptLbl->palette().color(QPalette::Window);
        e.GMaxColour = ui.GMaxRptLbl->palette().color(QPalette::Window);
        return e;
    }

    // Steps while Condition holds and the run goes on; false when the run ended first.
    bool StepWhile(const std::function<bool()>& condition) {
        for (int i = 0; i < 100000 && Coaster().Running; ++i) {
            if (!condition()) return true;
            Form.StepBtnClick();
        }
        return false;
    }
};

TEST_F(RunReportsTest, OnTheChainOnlyTheCurrentValuesChange) {
    ASSERT_TRUE(Coaster().OnChain);
    const ExtremeLabels atReset = Extremes();
    int steps = 0;
    while (Coaster().OnChain && Coaster().Running) {
        const QString x = ui.XrptLbl->text();
        Form.StepBtnClick();
        ++steps;
        if (!Coaster().OnChain) break;
        EXPECT_NE(ui.XrptLbl->text(), x);
        EXPECT_EQ(Extremes(), atReset) << "step " << steps;
    }
    EXPECT_GT(steps, 10);
    EXPECT_FALSE(Coaster().OnChain);
}

TEST_F(RunReportsTest, ExtremesFreezeOnceTheTrainReachesTheEndOfTrackBraking) {
    ASSERT_TRUE(StepWhile([&] { return Coaster().CartPos.X < Coaster().TrackEndX; }));
    const ExtremeLabels atBraking = Extremes();
    const float vMin = Form.VMin;
    ASSERT_FALSE(StepWhile([] { return true; }));
    EXPECT_EQ(Extremes(), atBraking);
    EXPECT_EQ(Form.VMin, vMin);
    EXPECT_GT(Form.VMin, 0) << "the final zero velocity is left out";
    EXPECT_EQ(ui.VCRptLbl->text(), "   0.0 ");
}

TEST_F(RunReportsTest, ARunThatStallsTakesItsFinalZerosIn) {
    ui.FrictionBar->setValue(500);
    Form.ResetBtnClick();
    float vMin = 0, aMin = 0, aMax = 0;
    ASSERT_FALSE(StepWhile([&] {
        vMin = Form.VMin, aMin = Form.AMin, aMax = Form.AMax;
        return true;
    }));
    ASSERT_LT(Coaster().CartPos.X, Coaster().TrackEndX);
    EXPECT_EQ(Form.VMin, std::min(vMin, 0.0f));
    EXPECT_EQ(Form.AMin, std::min(aMin, 0.0f));
    EXPECT_EQ(Form.AMax, std::max(aMax, 0.0f));
}

TEST_F(RunReportsTest, AResetTakesTheStartValuesIntoEveryExtreme) {
    Form.ResetBtnClick();
    const TRunReport r = MakeRunReport(Coaster());
    EXPECT_EQ(Form.VMin, r.Velocity);
    EXPECT_EQ(Form.VMax, r.Velocity);
    EXPECT_EQ(Form.ThetaMin, r.Angle);
    EXPECT_EQ(Form.ThetaMax, r.Angle);
    EXPECT_EQ(Form.FlyMin, 0);
    EXPECT_EQ(ui.VMinRptLbl->text(), ui.VCRptLbl->text());
    EXPECT_EQ(ui.ThetaMaxRptLbl->text(), ui.ThetaCRptLbl->text());
}

TEST_F(RunReportsTest, GForceColoursByThreshold) {
    struct Case {
        float G;
        QColor MinColour, MaxColour;
    };
    const Case cases[] = {
        {-3.01f, clRed, clAqua},   {-3, clYellow, clAqua}, {-2.01f, clYellow, clAqua},
        {-2, clAqua, clAqua},      {0, clAqua, clAqua},    {4.5f, clAqua, clAqua},
        {4.51f, clAqua, clYellow}, {6, clAqua, clYellow},  {6.01f, clAqua, clRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.G);
        Form.GMin = 1000000, Form.GMax = -1000000;
        Coaster().GForce = c.G;
        Coaster().RunTime = 0;
        Form.Control->Report();
        EXPECT_EQ(Form.GMin, c.G);
        EXPECT_EQ(ui.GMinRptLbl->palette().color(QPalette::Window), c.MinColour);
        EXPECT_EQ(ui.GMaxRptLbl->palette().color(QPalette::Window), c.MaxColour);
    }
}

TEST_F(RunReportsTest, TheAngleIsShownInDegreesAboveTheHorizonAndTheGridKeepsRadians) {
    ui.DebugBox->setChecked(true);
    Coaster().Theta = -0.5235988f; // rising at 30 degrees
    Form.Control->Report();
    EXPECT_EQ(ui.ThetaCRptLbl->text(), "  30.0 ");
    const QAbstractItemModel& grid = ShownGrid(ui.DebugGrid);
    EXPECT_EQ(CellText(grid, grid.rowCount() - 1, 3), "-0.52");
}

TEST_F(RunReportsTest, StartWritesOneDebugRowPerStepBelowTheHeadings) {
    ui.DebugBox->setChecked(true);
    Form.ResetBtnClick(); // a report made by a reset adds a row like any other
    Click(ui.StartBtn);
    const QAbstractItemModel& grid = ShownGrid(ui.DebugGrid);
    ASSERT_EQ(grid.rowCount(), RideSteps);
    EXPECT_EQ(Form.StepCount, RideSteps);
    EXPECT_EQ(ui.DebugGrid->currentIndex().row(), RideSteps - 1);
    const QStringList headings = {"Time",     "Xval",     "Yval", "Theta", "V",     "Vx", "Vy",
                                  "a(tang.)", "a(norm.)", "g",    "Dist",  "Index", ""};
    ASSERT_EQ(grid.columnCount(), headings.size());
    for (int column = 0; column < grid.columnCount(); ++column)
        EXPECT_EQ(HeadingText(grid, column), headings[column]);
    EXPECT_EQ(CellText(grid, 0, 0), " 0.07");
    EXPECT_EQ(CellText(grid, RideSteps - 1, 0), QString::number(DefaultRide::RunTime, 'f', 2));
    EXPECT_EQ(CellText(grid, RideSteps - 1, 4), " 0.00") << "the velocity of the ended run";
    for (int row : {0, RideSteps - 1}) {
        EXPECT_EQ(CellText(grid, row, 11).size(), 5);
        EXPECT_FALSE(grid.index(row, 12).data().isValid()) << "column 12 is never written";
    }
}

TEST_F(RunReportsTest, RowsWrittenWithinABatchReachTheGridTogether) {
    ui.DebugBox->setChecked(true);
    const QAbstractItemModel& grid = *ui.DebugGrid->model();
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    for (int step = 1; step <= 5; ++step) {
        Coaster().RunTime = step * 0.07f;
        Form.Control->Report();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.rowCount(), 1) << "the heading row's one data row until the batch is due";
    ShownGrid(ui.DebugGrid);
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(CellText(grid, 0, 0), " 0.07") << "row 1 written in place";
    EXPECT_EQ(CellText(grid, 4, 0), " 0.35");
    EXPECT_EQ(ui.DebugGrid->currentIndex().row(), 4);
}

TEST_F(RunReportsTest, StartAfterPauseWritesFromTheFirstDataRowAgain) {
    ui.DebugBox->setChecked(true);
    DuringNextLoop([&] { Click(ui.StopBtn); });
    Click(ui.StartBtn);
    ASSERT_EQ(ShownGrid(ui.DebugGrid).rowCount(), StepsBeforeEvents);
    Click(ui.StartBtn);
    const QAbstractItemModel& grid = ShownGrid(ui.DebugGrid);
    EXPECT_EQ(grid.rowCount(), RideSteps - StepsBeforeEvents);
    EXPECT_EQ(CellText(grid, 0, 0), " 0.28") << "the fourth step's time";
}

TEST_F(RunReportsTest, TheRideRecordHoldsTheResetAndEveryStepAcrossAPause) {
    DuringNextLoop([&] { Click(ui.StopBtn); });
    Click(ui.StartBtn);
    Click(ui.StartBtn);
    const std::vector<TRunReport>& rows = Form.Ride.Rows();
    ASSERT_EQ(rows.size(), RideSteps + 1u);
    EXPECT_EQ(rows.front().RunTime, 0);
    EXPECT_NEAR(rows.back().RunTime, DefaultRide::RunTime, 0.001);
    EXPECT_EQ(rows.back().Velocity, 0) << "the ended run's final zeros";
    Form.ResetBtnClick();
    EXPECT_EQ(Form.Ride.Rows().size(), 1u);
}

TEST_F(RunReportsTest, NumbersUseTheUsersSeparators) {
    struct Case {
        QLocale Locale;
        const char* X;
        const char* RunTime;
        const char* GridTime;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), " 1,234.5 ", "  12.3 ", "12.34"},
        {QLocale(QLocale::German, QLocale::Germany), " 1.234,5 ", "  12,3 ", "12,34"},
    };
    ui.DebugBox->setChecked(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Locale.name().toStdString());
        QLocale::setDefault(c.Locale);
        TCoaster& coaster = Coaster();
        coaster.CartX = static_cast<float>(coaster.ScreenLeft + 1234.5 * coaster.Scale);
        coaster.RunTime = 12.34f;
        Form.Control->Report();
        EXPECT_EQ(ui.XrptLbl->text(), c.X);
        EXPECT_EQ(ui.Runrptlbl->text(), c.RunTime);
        const QAbstractItemModel& grid = ShownGrid(ui.DebugGrid);
        EXPECT_EQ(CellText(grid, grid.rowCount() - 1, 0), c.GridTime);
    }
}

} // namespace
