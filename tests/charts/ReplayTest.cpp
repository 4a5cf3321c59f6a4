// The replay cursor: the carts drawn, the view painted and the run values shown as at the recorded
// step, and the ride going on from the live train afterwards.
#include "charts/ChartsFixture.h"
#include "charts/RidePlot.h"

#include "platform/Commands.h"

#include <QDir>
#include <QLabel>
#include <QRegularExpression>

namespace {

class ReplayTest : public ChartsTest {
  protected:
    ReplayTest() { StartUp(); }

    void ExpectShown(const Shown& expected) {
        const Shown now = WhatIsShown();
        EXPECT_EQ(now.Velocity, expected.Velocity);
        EXPECT_EQ(now.GForce, expected.GForce);
        EXPECT_EQ(now.Time, expected.Time);
        ASSERT_EQ(now.Shapes.size(), expected.Shapes.size());
        for (size_t k = 1; k < now.Shapes.size(); ++k) {
            SCOPED_TRACE(k);
            for (size_t c = 0; c < 4; ++c) {
                EXPECT_EQ(now.Shapes[k].Corners[c].X, expected.Shapes[k].Corners[c].X);
                EXPECT_EQ(now.Shapes[k].Corners[c].Y, expected.Shapes[k].Corners[c].Y);
            }
        }
        EXPECT_TRUE(now.View == expected.View) << "the view differs from the one the step drew";
    }
    float TimeOf(size_t row) { return Form.Ride.Rows()[row].RunTime; }
};

// On the track and, off the flyoff track's ramp, in the air, where the trailing carts follow the lead.
TEST_F(ReplayTest, DrawsTheCartsAndShowsTheValuesOfTheRecordedStep) {
    struct Track {
        const char* Name;
        const char* File;
    };
    for (const Track& track : {Track{"built-in", nullptr}, Track{"flyoff", "flyoff.coaster"}}) {
        SCOPED_TRACE(track.Name);
        if (track.File) {
            // The built-in ride's changes are not saved.
            Dialogs.Answers = {TModalResult::No};
            RunCommand([&] { Form.LoadTrackFile(QDir(ZEPHYRANT_TRACKS_DIR).filePath(track.File)); });
        }
        const std::vector<Shown> shown = StepRide(2000);
        const std::vector<TRunReport>& rows = Form.Ride.Rows();
        ASSERT_EQ(rows.size(), shown.size());
        std::vector<size_t> picks = {0, rows.size() / 3, rows.size() / 2, rows.size() - 1};
        const auto flying =
            std::find_if(rows.begin(), rows.end(), [](const TRunReport& r) { return r.Flying; });
        if (track.File) {
            ASSERT_NE(flying, rows.end()) << "the train flies off";
            picks.push_back(static_cast<size_t>(flying - rows.begin()) + 5);
        }
        for (const size_t i : picks) {
            SCOPED_TRACE(i);
            Form.ShowReplayAt(TimeOf(i));
            ExpectShown(shown[i]);
        }
    }
}

TEST_F(ReplayTest, StepGoesOnFromTheLiveTrainAsIfThereHadBeenNoReplay) {
    const std::vector<Shown> without = StepRide(301);
    const TRunReport expected = Form.Ride.Rows().back();
    StepRide(300);
    Form.ShowReplayAt(TimeOf(120));
    Form.StepBtnClick();
    ExpectShown(without.back());
    EXPECT_EQ(Form.Ride.Rows().size(), 302u);
    EXPECT_EQ(Form.Ride.Rows().back().X, expected.X);
    EXPECT_EQ(Form.Ride.Rows().back().Velocity, expected.Velocity);
}

TEST_F(ReplayTest, StartGoesOnFromThePauseAndResetLeavesTheReplay) {
    Form.StartBtnClick();
    const TRunReport end = Form.Ride.Rows().back();
    const size_t rows = Form.Ride.Rows().size();
    DuringNextLoop([this] { Click(ui.StopBtn); });
    Form.StartBtnClick();
    ASSERT_EQ(Form.Paused, 1);
    Form.ShowReplayAt(0);
    EXPECT_TRUE(Form.Replay.Active());
    Form.StartBtnClick();
    EXPECT_FALSE(Form.Replay.Active());
    EXPECT_EQ(Form.Ride.Rows().size(), rows);
    EXPECT_EQ(Form.Ride.Rows().back().X, end.X);

    Form.ShowReplayAt(TimeOf(rows / 2));
    Form.ResetBtnClick();
    EXPECT_FALSE(Form.Replay.Active());
    EXPECT_EQ(Form.Ride.Rows().size(), 1u);
}

// While a run loop goes, the train belongs to it.
TEST_F(ReplayTest, IsRefusedWhileTheTrainRides) {
    bool active = true;
    DuringNextLoop([&] {
        Form.ShowReplayAt(0);
        active = Form.Replay.Active();
    });
    Form.StartBtnClick();
    EXPECT_FALSE(active);
    EXPECT_FALSE(Coaster().Running);
}

// The energy panel shows the account of the replayed step, and of the last one again once the ride
// goes on, in J with a prefix to three digits; its shares are of the energy put in by then.
TEST_F(ReplayTest, EnergyPanelShowsTheReplayedStep) {
    StepRide(400);
    TRideCharts& charts = OpenCharts();
    charts.Refresh();
    const std::vector<TEnergy>& account = charts.Energy().Entries();
    const auto shown = [&](const char* name) {
        const QString totals = charts.findChild<QLabel*>("EnergyTotals")->text();
        const QRegularExpressionMatch m =
            QRegularExpression(QString(name) + "[^:\\n]*: (\\S+) ([kMG]?)J \\((\\S+) %\\)").match(totals);
        EXPECT_TRUE(m.hasMatch()) << totals.toStdString();
        const double prefix = m.captured(2) == "G"   ? 1e9
                              : m.captured(2) == "M" ? 1e6
                              : m.captured(2) == "k" ? 1e3
                                                     : 1;
        return std::pair{m.captured(1).toDouble() * prefix, m.captured(3).toDouble()};
    };
    const auto expectShown = [&](const char* name, double joules, double share) {
        SCOPED_TRACE(name);
        EXPECT_NEAR(shown(name).first, joules, std::max(0.5, std::fabs(joules) * 5e-3));
        EXPECT_NEAR(shown(name).second, share, 0.05);
    };
    const double start = account.front().Total();
    const TEnergy& at = account[250];
    const double putIn = std::max<double>(start + at.Chain, at.Total());
    Form.ShowReplayAt(TimeOf(250));
    expectShown("Kinetic", at.Kinetic, at.Kinetic / putIn * 100);
    expectShown("Potential", at.Potential, at.Potential / putIn * 100);
    if (at.Lost >= 0) expectShown("Lost", at.Lost, at.Lost / putIn * 100);
    Form.StepBtnClick();
    charts.Refresh();
    const TEnergy& last = charts.Energy().Entries().back();
    expectShown("Kinetic", last.Kinetic,
                last.Kinetic / std::max<double>(start + last.Chain, last.Total()) * 100);
}

// A press on the time axis below the lowest plot, and a drag along it, move the replay cursor.
TEST_F(ReplayTest, PressAndDragOnTheTimeAxisMoveTheCursor) {
    const std::vector<Shown> shown = StepRide(2000);
    TRideCharts& charts = OpenCharts();
    charts.resize(1000, 800);
    charts.Refresh();
    TRidePlot* axisPlot = charts.findChildren<TRidePlot*>().back();
    const QRectF area = axisPlot->chart()->plotArea();
    const int y = static_cast<int>(area.bottom()) + 8;
    // The rows shown after pressing at a fraction of the width.
    const auto rowAt = [&](double fraction) {
        const Shown now = WhatIsShown();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].Shapes[1].Corners == now.Shapes[1].Corners && shown[i].Time == now.Time) return i;
        ADD_FAILURE() << "no recorded step shows as the replay at " << fraction;
        return size_t{0};
    };
    const auto xAt = [&](double fraction) { return static_cast<int>(area.left() + fraction * area.width()); };
    QTest::mousePress(axisPlot->viewport(), Qt::LeftButton, {}, QPoint(xAt(0.25), y));
    const size_t pressed = rowAt(0.25);
    QMouseEvent move(QEvent::MouseMove, QPointF(xAt(0.75), y),
                     axisPlot->viewport()->mapToGlobal(QPointF(xAt(0.75), y)), Qt::NoButton, Qt::LeftButton,
                     {});
    QApplication::sendEvent(axisPlot->viewport(), &move);
    const size_t dragged = rowAt(0.75);
    QTest::mouseRelease(axisPlot->viewport(), Qt::LeftButton, {}, QPoint(xAt(0.75), y));
    // Within a row of the time at the pixel pressed, near that fraction of the axis.
    const auto expected = [&](double fraction) {
        const double at = (xAt(fraction) - area.left()) / area.width();
        return static_cast<double>(Form.Ride.RowNear(at * charts.ShownEnd()));
    };
    EXPECT_NEAR(static_cast<double>(pressed), expected(0.25), 1);
    EXPECT_NEAR(static_cast<double>(dragged), expected(0.75), 1);
    EXPECT_TRUE(Form.Replay.Active());
}

} // namespace
