// The ride charts window through its widgets: opened from the View menu and remembered, growing with
// the ride, its readout, zoom, decimation that keeps the peaks, and the exports.
#include "charts/ChartsFixture.h"
#include "charts/RidePlot.h"

#include "sim/RideCsv.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarSet>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>

namespace {

// The points the window's plots draw for the line of that name.
QList<QPointF> PointsOf(TRideCharts& charts, const QString& name) {
    for (TRidePlot* plot : charts.findChildren<TRidePlot*>())
        if (const QList<QPointF>* points = plot->PointsOf(name)) return *points;
    ADD_FAILURE() << "no line " << name.toStdString();
    return {};
}

// The points of every line the plot draws, in the order of its series.
std::vector<QList<QPointF>> LinesOf(const TRidePlot& plot) {
    std::vector<QList<QPointF>> lines;
    for (const QAbstractSeries* series : plot.chart()->series())
        if (const QList<QPointF>* points = plot.PointsOf(series->name())) lines.push_back(*points);
    return lines;
}

std::vector<QList<QPointF>> AllLines(TRideCharts& charts) {
    std::vector<QList<QPointF>> lines;
    for (const TRidePlot* plot : charts.findChildren<TRidePlot*>())
        for (QList<QPointF>& points : LinesOf(*plot))
            lines.push_back(std::move(points));
    return lines;
}

// The values of the energy panel's bars, in their order.
QList<qreal> EnergyBars(TRideCharts& charts) {
    QList<qreal> values;
    for (const QChartView* view : charts.findChildren<QChartView*>())
        if (!qobject_cast<const TRidePlot*>(view))
            for (const QAbstractSeries* series : view->chart()->series())
                if (const auto* bars = qobject_cast<const QAbstractBarSeries*>(series))
                    for (const QBarSet* set : bars->barSets())
                        for (int k = 0; k < set->count(); ++k)
                            values << set->at(k);
    return values;
}

QAction* ItemNamed(const QList<QAction*>& items, const QString& text) {
    for (QAction* item : items) {
        if (item->text() == text) return item;
        if (item->menu())
            if (QAction* inner = ItemNamed(item->menu()->actions(), text)) return inner;
    }
    return nullptr;
}

class RideChartsTest : public ChartsTest {
  protected:
    QAction* ChartsItem() { return ItemNamed(Form.ViewMenu->actions(), "&Ride charts"); }
    QAction* ChartsMenuItem(const QString& text) {
        return ItemNamed(Form.Charts->menuBar()->actions(), text);
    }
    TRidePlot* Plot(int k) { return Form.Charts->findChildren<TRidePlot*>()[k]; }
    int XAt(TRidePlot* plot, double fraction) {
        const QRectF area = plot->chart()->plotArea();
        return static_cast<int>(area.left() + fraction * area.width());
    }
    int YIn(TRidePlot* plot) { return static_cast<int>(plot->chart()->plotArea().center().y()); }
};

TEST_F(RideChartsTest, ViewMenuAndCtrlGOpenAndCloseTheWindow) {
    StartUp();
    QAction* item = ChartsItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+G"));
    item->trigger();
    ASSERT_NE(Form.Charts, nullptr);
    EXPECT_TRUE(Form.Charts->isVisible());
    EXPECT_EQ(Form.Charts->windowTitle(), "Ride charts");
    EXPECT_TRUE(item->isChecked());
    QTest::keyClick(&Form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(Form.Charts->isVisible());
    EXPECT_FALSE(item->isChecked());
    QTest::keyClick(&Form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Form.Charts->isVisible());
    // From the charts window too.
    QTest::keyClick(Form.Charts, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(Form.Charts->isVisible());
}

// Open at the exit: open again at the next start-up, at the same size; closed: stays closed.
TEST_F(RideChartsTest, RemembersWhetherItWasOpenAndItsSize) {
    StartUp();
    OpenCharts().resize(760, 560);
    // The program's exit: the charts go with their window, open.
    Dialogs.Answers = {TModalResult::No};
    Form.close();
    ASSERT_FALSE(Form.isVisible());
    const auto startUp = [this] {
        auto next = NextSession();
        next->FormActivate();
        return next;
    };
    auto next = startUp();
    ASSERT_NE(next->Charts, nullptr);
    EXPECT_TRUE(next->Charts->isVisible());
    EXPECT_EQ(next->Charts->size(), QSize(760, 560));
    next->Charts->close();
    next = startUp();
    EXPECT_EQ(next->Charts, nullptr);
}

// The steps only record; the plots follow at the event processing between them.
TEST_F(RideChartsTest, PlotsGrowDuringTheRideAtTheEventProcessing) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    double midRideEnd = 0, midRideTime = 0;
    DuringNextLoop([&] {
        QTest::qWait(50);
        midRideEnd = PointsOf(charts, "Velocity").back().x();
        midRideTime = Coaster().RunTime;
    });
    Form.StartBtnClick();
    EXPECT_GT(midRideEnd, 0);
    EXPECT_LE(midRideEnd, midRideTime);
    EXPECT_LT(midRideEnd, Coaster().RunTime);
    QTest::qWait(50);
    EXPECT_FLOAT_EQ(PointsOf(charts, "Velocity").back().x(), Coaster().RunTime);
    // To the next round time.
    EXPECT_GE(charts.ShownEnd(), Coaster().RunTime);
    EXPECT_LT(charts.ShownEnd(), 1.25 * Coaster().RunTime);
}

// Hovering shows the time and every value of the nearest row.
TEST_F(RideChartsTest, ReadoutShowsTheValuesOfTheRowUnderTheMouse) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    charts.Refresh();
    TRidePlot* plot = Plot(0);
    const QPointF at(XAt(plot, 0.4), YIn(plot));
    QMouseEvent move(QEvent::MouseMove, at, plot->viewport()->mapToGlobal(at), Qt::NoButton, {}, {});
    QApplication::sendEvent(plot->viewport(), &move);
    const QString readout = charts.findChild<QLabel*>("Readout")->text();
    const QRegularExpression time("Time (\\S+) s");
    const double t = time.match(readout).captured(1).toDouble();
    const TRunReport& row = Form.Ride.Rows()[Form.Ride.RowNear(t)];
    EXPECT_NEAR(t, 0.4 * charts.ShownEnd(), 0.1);
    const std::pair<const char*, float> values[] = {
        {"Velocity", row.Velocity},
        {"Tangential", row.AccelTang},
        {"Normal", row.AccelNorm},
        {"G-force", row.GForce},
        {"Off the track \\(pixels\\)", row.FlyHeight},
    };
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        const QRegularExpressionMatch m = QRegularExpression(QString(name) + " (\\S+)").match(readout);
        ASSERT_TRUE(m.hasMatch()) << readout.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), value, 0.005);
    }
}

TEST_F(RideChartsTest, DragAndWheelZoomAndResetZoomShowsTheWholeRide) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    charts.Refresh();
    const double end = charts.ShownEnd();
    TRidePlot* plot = Plot(1);
    QTest::mousePress(plot->viewport(), Qt::LeftButton, {}, QPoint(XAt(plot, 0.2), YIn(plot)));
    QTest::mouseMove(plot->viewport(), QPoint(XAt(plot, 0.5), YIn(plot)));
    QTest::mouseRelease(plot->viewport(), Qt::LeftButton, {}, QPoint(XAt(plot, 0.5), YIn(plot)));
    EXPECT_NEAR(charts.ShownStart(), 0.2 * end, 0.1);
    EXPECT_NEAR(charts.ShownEnd(), 0.5 * end, 0.1);
    EXPECT_GE(PointsOf(charts, "Tangential").front().x(), charts.ShownStart() - 0.1);

    const double before = charts.ShownEnd() - charts.ShownStart();
    const QPointF at(XAt(plot, 0.5), YIn(plot));
    QWheelEvent wheel(at, plot->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot->viewport(), &wheel);
    EXPECT_LT(charts.ShownEnd() - charts.ShownStart(), before);

    ChartsMenuItem("&Reset zoom")->trigger();
    EXPECT_EQ(charts.ShownStart(), 0);
    EXPECT_EQ(charts.ShownEnd(), end);
}

// A zoomed line runs to both edges of the plot: the last row before the range and the first after it
// are drawn, beyond the edges, so that the line is not cut short inside the plot. A band dragged
// leftwards zooms as one dragged rightwards.
TEST_F(RideChartsTest, AZoomedLineRunsToBothEdgesOfTheShownRange) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    charts.Refresh();
    const double end = charts.ShownEnd();
    const std::vector<TRunReport>& rows = Form.Ride.Rows();
    TRidePlot* plot = Plot(1);
    for (const auto& [from, to] : {std::pair{0.1, 0.4}, std::pair{0.75, 0.45}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        ChartsMenuItem("&Reset zoom")->trigger();
        QTest::mousePress(plot->viewport(), Qt::LeftButton, {}, QPoint(XAt(plot, from), YIn(plot)));
        QTest::mouseMove(plot->viewport(), QPoint(XAt(plot, to), YIn(plot)));
        QTest::mouseRelease(plot->viewport(), Qt::LeftButton, {}, QPoint(XAt(plot, to), YIn(plot)));
        const double t0 = charts.ShownStart(), t1 = charts.ShownEnd();
        EXPECT_NEAR(t0, std::min(from, to) * end, 0.1);
        EXPECT_NEAR(t1, std::max(from, to) * end, 0.1);
        const auto inRange =
            std::find_if(rows.begin(), rows.end(), [&](const TRunReport& r) { return r.RunTime >= t0; });
        const auto beyond =
            std::find_if(rows.begin(), rows.end(), [&](const TRunReport& r) { return r.RunTime > t1; });
        ASSERT_NE(inRange, rows.begin());
        ASSERT_NE(beyond, rows.end());
        for (const char* name : {"Velocity", "Tangential", "G-force"}) {
            SCOPED_TRACE(name);
            const QList<QPointF> points = PointsOf(charts, name);
            ASSERT_FALSE(points.isEmpty());
            EXPECT_FLOAT_EQ(points.front().x(), std::prev(inRange)->RunTime);
            EXPECT_FLOAT_EQ(points.back().x(), beyond->RunTime);
        }
    }
}

// A ride that grows between redraws, a row or a few at a time, with several rows to a pixel column:
// it is drawn as a window opened on the grown ride draws it, so every column that took new rows was
// decimated anew, the one that held the last row before them too.
TEST_F(RideChartsTest, AGrowingRideIsDrawnAsTheWholeRideIs) {
    TRideRecorder ride;
    ride.Clear({32, 0, 0});
    int rows = 0;
    const auto grow = [&](int count) {
        for (const int end = rows + count; rows < end; ++rows) {
            TRunReport row;
            row.RunTime = static_cast<float>(rows * 0.002);
            // Values that jump about, so that a column's lowest and highest rows change as it fills.
            row.Velocity = static_cast<float>((rows * 7919) % 1000) / 10;
            row.GForce = static_cast<float>((rows * 104729) % 997) / 100;
            row.Y = static_cast<float>((rows * 31) % 13);
            ride.Append(row, {});
        }
    };
    const auto open = [&ride] {
        auto charts = std::make_unique<TRideCharts>(
            ride, [] { return 1000.0f; }, nullptr, nullptr);
        charts->resize(1200, 800);
        charts->show();
        QCoreApplication::processEvents();
        charts->Refresh();
        return charts;
    };
    // 5.2 s, shown to 6 s while it grows to 5.9 s.
    grow(2600);
    const std::unique_ptr<TRideCharts> growing = open();
    for (int k = 0; rows < 2950; ++k) {
        grow(1 + k % 3);
        growing->Refresh();
    }
    const std::unique_ptr<TRideCharts> whole = open();
    ASSERT_EQ(growing->ShownEnd(), whole->ShownEnd());
    const std::vector<QList<QPointF>> grown = AllLines(*growing), fresh = AllLines(*whole);
    ASSERT_EQ(grown.size(), fresh.size());
    ASSERT_GE(grown.size(), 5u);
    for (size_t k = 0; k < grown.size(); ++k)
        EXPECT_TRUE(grown[k] == fresh[k]) << "line " << k;
}

// The train's mass, a cart's mass times the carts, weighs the ride anew at the window's next redraw:
// every energy line and bar grows with it, and the other plots stay as they were.
TEST_F(RideChartsTest, AChangedTrainMassRedrawsTheEnergyPlotAndBars) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    const QList<TRidePlot*> plots = charts.findChildren<TRidePlot*>();
    ASSERT_EQ(plots.size(), 5);
    const struct {
        const char* Name;
        std::function<void()> Change;
        double Factor;
    } cases[] = {
        {"a cart's mass from 1000 to 3000", [this] { Type(ui.MassEdt, "3000"); }, 3},
        {"from 3 carts to 4", [this] { Click(ui.NbrCartsUD->findChild<QToolButton*>("up")); }, 4.0 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::vector<QList<QPointF>>> light;
        for (const TRidePlot* plot : plots)
            light.push_back(LinesOf(*plot));
        const QList<qreal> lightBars = EnergyBars(charts);
        ASSERT_EQ(lightBars.size(), 4);
        EXPECT_GT(*std::max_element(lightBars.begin(), lightBars.end()), 0);
        c.Change();
        // The window's own timer redraws.
        ASSERT_TRUE(QTest::qWaitFor([&] { return LinesOf(*plots.back()) != light.back(); }));
        for (qsizetype p = 0; p < plots.size(); ++p) {
            const double factor = p == plots.size() - 1 ? c.Factor : 1;
            const std::vector<QList<QPointF>> heavy = LinesOf(*plots[p]);
            const std::vector<QList<QPointF>>& before = light[size_t(p)];
            ASSERT_EQ(heavy.size(), before.size());
            // A difference of two energies (the loss) carries their rounding: the plot's largest value
            // sets the tolerance.
            double largest = 0;
            for (const QList<QPointF>& line : before)
                for (const QPointF& point : line)
                    largest = std::max(largest, std::fabs(point.y()));
            for (size_t k = 0; k < heavy.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "plot " << p << " line " << k);
                ASSERT_EQ(heavy[k].size(), before[k].size());
                for (qsizetype i = 0; i < heavy[k].size(); ++i) {
                    EXPECT_EQ(heavy[k][i].x(), before[k][i].x());
                    EXPECT_NEAR(heavy[k][i].y(), factor * before[k][i].y(), 1e-6 * largest) << i;
                    if (HasFailure()) return;
                }
            }
        }
        const QList<qreal> heavyBars = EnergyBars(charts);
        ASSERT_EQ(heavyBars.size(), lightBars.size());
        for (qsizetype k = 0; k < heavyBars.size(); ++k)
            EXPECT_NEAR(heavyBars[k], c.Factor * lightBars[k], 1e-5 * std::fabs(lightBars[k])) << k;
    }
}

// A 100 000-step ride with one short peak: at most two points per pixel column, and the peak is one.
TEST_F(RideChartsTest, DecimationKeepsThePeaksOfALongRide) {
    TRideRecorder ride;
    ride.Clear({32, 0, 0});
    for (int i = 0; i < 100000; ++i) {
        TRunReport row;
        row.RunTime = static_cast<float>(i * 0.07);
        row.GForce = i == 61234 ? 9.5f : 1 + 0.1f * static_cast<float>(i % 7);
        row.Velocity = i == 777 ? -3.0f : 20;
        ride.Append(row, {});
    }
    TRideCharts charts(
        ride, [] { return 1000.0f; }, nullptr, nullptr);
    charts.resize(1200, 800);
    charts.show();
    QCoreApplication::processEvents();
    charts.Refresh();
    const int width = charts.findChildren<TRidePlot*>().front()->PlotWidth();
    for (const auto& [name, peak] : {std::pair{"G-force", 9.5}, std::pair{"Velocity", -3.0}}) {
        SCOPED_TRACE(name);
        const QList<QPointF> points = PointsOf(charts, name);
        EXPECT_LE(points.size(), 2 * width + 4);
        // A point or two in every column the ride reaches.
        EXPECT_GE(points.size(), static_cast<qsizetype>(width * 6999.93 / charts.ShownEnd()) - 1);
        EXPECT_TRUE(
            std::any_of(points.begin(), points.end(), [&](const QPointF& p) { return p.y() == peak; }));
    }
}

TEST_F(RideChartsTest, ExportsTheRideAsCsvAndTheChartsAsPng) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    const QString csv = EmptyDir.filePath("ride.csv"), png = EmptyDir.filePath("ride.png");
    Dialogs.SaveAnswers = {csv, png};
    ChartsMenuItem("&CSV...")->trigger();
    ChartsMenuItem("&PNG...")->trigger();
    QFile written(csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll().toStdString(), RideCsv(Form.Ride.Rows()));
    const QImage picture(png);
    EXPECT_EQ(picture.size(), charts.centralWidget()->size());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// A folder that is not there: a message, and no file.
TEST_F(RideChartsTest, AFailedExportSaysSo) {
    StartUp();
    OpenCharts();
    const QString path = EmptyDir.filePath("missing/ride.csv");
    Dialogs.SaveAnswers = {path};
    ChartsMenuItem("&CSV...")->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains(path));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
