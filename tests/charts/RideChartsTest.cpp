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
#include <QScreen>
#include <QValueAxis>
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

// The charts of a ride of the test's own, shown at that size and drawn.
std::unique_ptr<TRideCharts> ShownCharts(const TRideRecorder& ride, QSize size) {
    auto charts = std::make_unique<TRideCharts>(
        ride, [] { return 1000.0f; }, nullptr, nullptr);
    charts->resize(size);
    charts->show();
    QCoreApplication::processEvents();
    charts->Refresh();
    return charts;
}

class RideChartsTest : public ChartsTest {
  protected:
    QAction* ChartsItem() { return ItemNamed(Form.ViewMenu->actions(), "&Ride charts"); }
    QAction* ChartsMenuItem(const QString& text) {
        return ItemNamed(Form.Charts->menuBar()->actions(), text);
    }
    TRidePlot* Plot(int k) { return Form.Charts->findChildren<TRidePlot*>()[k]; }
    // Activation reaches the window at the event processing.
    static bool BecomesActive(QWidget* window) {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
    }
    int XAt(TRidePlot* plot, double fraction) {
        const QRectF area = plot->chart()->plotArea();
        return static_cast<int>(area.left() + fraction * area.width());
    }
    int YIn(TRidePlot* plot) { return static_cast<int>(plot->chart()->plotArea().center().y()); }
    // The mouse moved over the plot, at a fraction of its width.
    void HoverAt(TRidePlot* plot, double fraction) {
        const QPointF at(XAt(plot, fraction), YIn(plot));
        QMouseEvent move(QEvent::MouseMove, at, plot->viewport()->mapToGlobal(at), Qt::NoButton, {}, {});
        QApplication::sendEvent(plot->viewport(), &move);
    }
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
    // Opened, the charts are the active window, which the key closes.
    ASSERT_TRUE(BecomesActive(Form.Charts));
    QTest::keyClick(&Form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(Form.Charts->isVisible());
    EXPECT_FALSE(item->isChecked());
    ASSERT_TRUE(BecomesActive(&Form)) << "the main window has the keys again";
    QTest::keyClick(&Form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(Form.Charts->isVisible());
    // From the charts window too.
    ASSERT_TRUE(BecomesActive(Form.Charts));
    QTest::keyClick(Form.Charts, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(Form.Charts->isVisible());
}

// Ctrl+G brings charts that lie behind the main window to the front, and closes them only when they
// are the active window, as a show/hide toggle does.
TEST_F(RideChartsTest, CtrlGRaisesChartsBehindAndClosesActiveOnes) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    ASSERT_TRUE(BecomesActive(&charts));
    Form.activateWindow();
    ASSERT_TRUE(BecomesActive(&Form));
    QTest::keyClick(&Form, Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(charts.isVisible());
    EXPECT_TRUE(BecomesActive(&charts)) << "brought to the front";
    EXPECT_TRUE(ChartsItem()->isChecked());
    QTest::keyClick(&charts, Qt::Key_G, Qt::ControlModifier);
    EXPECT_FALSE(charts.isVisible());
    EXPECT_FALSE(ChartsItem()->isChecked());
}

// Open at the exit: open again at the next start-up, at the same size; closed: stays closed.
TEST_F(RideChartsTest, RemembersWhetherItWasOpenAndItsSize) {
    StartUp();
    OpenCharts().resize(790, 560);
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
    EXPECT_EQ(next->Charts->size(), QSize(790, 560));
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
    HoverAt(Plot(0), 0.4);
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
        {"Off the track \\(right\\)", row.FlyHeight / Coaster().Scale},
    };
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        const QRegularExpressionMatch m = QRegularExpression(QString(name) + " (\\S+)").match(readout);
        ASSERT_TRUE(m.hasMatch()) << readout.toStdString();
        EXPECT_NEAR(m.captured(1).toDouble(), value, 0.005);
    }
}

// Every plot names its quantity with its unit, the G-force bands are named, the time axis has a title,
// and the readout gives each value with its unit; heights are all in world units.
TEST_F(RideChartsTest, PlotsAndReadoutNameTheirUnits) {
    StartUp();
    TRideCharts& charts = OpenCharts();
    charts.Refresh();
    const QList<TRidePlot*> plots = charts.findChildren<TRidePlot*>();
    ASSERT_EQ(plots.size(), 5);
    const std::vector<QStringList> words = {
        {"Velocity, world units/s"},
        {"Acceleration, world units/s²", "Tangential", "Normal"},
        {"G-force, g", "over 4.5 g or under -2 g", "over 6 g or under -3 g"},
        {"Height, world units", "Above the ground", "Off the track (right)"},
        {"Energy, MJ", "Kinetic", "Potential", "Total", "Chain work", "Lost", "Run time, s"},
    };
    for (qsizetype p = 0; p < plots.size(); ++p)
        EXPECT_EQ(plots[p]->Words(), words[static_cast<size_t>(p)]);
    HoverAt(plots[0], 0.3);
    const QString readout = charts.findChild<QLabel*>("Readout")->text();
    const char* const units[] = {"Time \\S+ s",
                                 "Velocity \\S+ world units/s",
                                 "Tangential \\S+ world units/s²",
                                 "G-force \\S+ g",
                                 "Above the ground \\S+ world units",
                                 "Off the track \\(right\\) \\S+ world units",
                                 "Kinetic \\S+ [kMG]?J",
                                 "Lost \\S+ [kMG]?J"};
    for (const char* unit : units)
        EXPECT_TRUE(readout.contains(
            QRegularExpression(QString("^") + unit + "$", QRegularExpression::MultilineOption)))
            << unit << " in " << readout.toStdString();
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
    const auto shown = ShownCharts(ride, {1200, 800});
    TRideCharts& charts = *shown;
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

// A ride that starts at rest and then moves grows the energy plot's range from a point's to the ride's
// at once: the grid follows with a few lines, not one for every step of the range at rest.
TEST_F(RideChartsTest, ARangeGrownAtOnceKeepsAFewGridLines) {
    TRideRecorder ride;
    ride.Clear({32, 0, 0});
    const auto append = [&ride](float velocity) {
        TRunReport row;
        row.RunTime = static_cast<float>(ride.Rows().size()) * 0.07f;
        row.Velocity = velocity;
        ride.Append(row, {});
    };
    append(0);
    const auto shown = ShownCharts(ride, {1000, 760});
    for (int i = 0; i < 100; ++i)
        append(1);
    shown->Refresh();
    for (TRidePlot* plot : shown->findChildren<TRidePlot*>()) {
        EXPECT_LT(plot->scene()->items().size(), 500);
        const auto* energy = static_cast<QValueAxis*>(plot->chart()->axes(Qt::Vertical).first());
        EXPECT_LE((energy->max() - energy->min()) / energy->tickInterval(), 10);
    }
}

// The energy panel at a glance: values in J with a prefix, shares of the energy put in that never pass
// 100 %, and a gain that the steps' integration made up named as such instead of a negative loss.
TEST_F(RideChartsTest, EnergyPanelReadsAtAGlance) {
    // The chain lifts the train, then it speeds up on the flat: energy from nowhere.
    TRideRecorder ride;
    ride.Clear({32, 0, 0});
    for (int i = 0; i < 200; ++i) {
        TRunReport row;
        row.RunTime = static_cast<float>(i * 0.07);
        row.OnChain = i < 100;
        row.Y = static_cast<float>(std::min(i, 99));
        row.Velocity = i < 100 ? 5 : 5 + static_cast<float>(i - 100) * 0.2f;
        ride.Append(row, {});
    }
    const auto shown = ShownCharts(ride, {1000, 760});
    TRideCharts& charts = *shown;
    const auto totals = [&] { return charts.findChild<QLabel*>("EnergyTotals")->text(); };
    const struct {
        const char* Name;
        size_t Row;
        bool Gained;
    } moments[] = {{"on the chain", 50, false}, {"at its top", 100, false}, {"speeding up", 199, true}};
    for (const auto& [name, row, gained] : moments) {
        SCOPED_TRACE(name);
        charts.ShowCursor(row);
        const QString text = totals();
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(charts.Energy().Entries()[row].Lost < 0, gained);
        EXPECT_FALSE(text.contains("e+")) << "no exponents";
        EXPECT_FALSE(text.contains(": -")) << "no bare negative energy";
        EXPECT_EQ(text.contains("gained by the steps'\n   integration drift"), gained);
        const QRegularExpression energy("(-?[0-9.]+) [kMG]?J");
        EXPECT_GE(text.count(energy), 6);
        for (const QRegularExpressionMatch& share :
             QRegularExpression("\\((-?[0-9.]+) %\\)").globalMatch(text)) {
            EXPECT_GE(share.captured(1).toDouble(), 0);
            EXPECT_LE(share.captured(1).toDouble(), 100);
        }
    }
    EXPECT_TRUE(charts.findChild<QLabel*>("EnergyUnits")->text().contains("kg"));
    // The bars and the energy plot name their unit, and their labels count in it.
    for (QChartView* view : charts.findChildren<QChartView*>()) {
        if (qobject_cast<TRidePlot*>(view)) continue;
        EXPECT_EQ(view->chart()->title(), "Energy, MJ");
        const auto* axis = static_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).first());
        EXPECT_LT(std::max(std::fabs(axis->min()), std::fabs(axis->max())), 1000);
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

// The window resized after a finished ride, to sizes that change its width, its height and both, down
// to the smallest it allows: the grid stands at the axis's ticks, a line's point at the pixel its axes
// give it, the warning band inside its plot, and a click on the time axis replays the time under it.
class RideChartsResizeTest : public RideChartsTest {
  protected:
    void SetUp() override {
        StartUp();
        OpenCharts().resize(1000, 760);
        QTest::qWait(50);
    }
    // The plot as it is on the screen, in device pixels; Ratio of them to a widget's pixel.
    struct TShot {
        QImage Image;
        double Ratio;
        bool White(double x, double y) const {
            return Image.pixel(static_cast<int>(x * Ratio), static_cast<int>(y * Ratio)) ==
                   qRgb(255, 255, 255);
        }
    };
    static TShot Shot(TRidePlot* plot) {
        const QPixmap shot = plot->viewport()->grab();
        return {shot.toImage().convertToFormat(QImage::Format_RGB32), shot.devicePixelRatio()};
    }
    static QValueAxis* TimeAxis(TRidePlot* plot) {
        return static_cast<QValueAxis*>(plot->chart()->axes(Qt::Horizontal).first());
    }
    static QValueAxis* LeftAxis(TRidePlot* plot) {
        return static_cast<QValueAxis*>(plot->chart()->axes(Qt::Vertical).first());
    }
    // The pixel column of a time, from the time axis's range over the plot area.
    static double XOf(TRidePlot* plot, double time) {
        const QRectF area = plot->chart()->plotArea();
        const QValueAxis* axis = TimeAxis(plot);
        return area.left() + (time - axis->min()) / (axis->max() - axis->min()) * area.width();
    }
    static double YOf(TRidePlot* plot, double value) {
        const QRectF area = plot->chart()->plotArea();
        const QValueAxis* axis = LeftAxis(plot);
        return area.bottom() - (value - axis->min()) / (axis->max() - axis->min()) * area.height();
    }
    // The columns of the plot area, in widget pixels, where a grey runs through nearly all of the
    // plain background: the vertical grid lines and the area's edges (the lines have colours, the
    // cursor is black; a band's rows are not plain).
    static bool IsGrey(QRgb c) {
        return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0 && qRed(c) < 255;
    }
    static std::vector<double> GridColumns(const TShot& shot, const QRectF& area) {
        std::vector<double> columns;
        const QImage& image = shot.Image;
        const QRect device(
            static_cast<int>(area.left() * shot.Ratio), static_cast<int>(area.top() * shot.Ratio),
            static_cast<int>(area.width() * shot.Ratio), static_cast<int>(area.height() * shot.Ratio));
        const int reach = static_cast<int>(3 * shot.Ratio);
        const auto white = [&](int x, int y) {
            return x < 0 || x >= image.width() || image.pixel(x, y) == qRgb(255, 255, 255);
        };
        for (int x = device.left(); x <= std::min(device.right() + 2, image.width() - 1); ++x) {
            int plain = 0, marked = 0;
            for (int y = device.top() + 2; y <= device.bottom() - 2; ++y) {
                if (!white(x - reach, y) || !white(x + reach, y)) continue;
                ++plain;
                marked += IsGrey(image.pixel(x, y));
            }
            if (plain >= 5 && marked >= plain * 9 / 10) columns.push_back(x / shot.Ratio);
        }
        return columns;
    }
    static bool Near(const std::vector<double>& columns, double x) {
        return std::any_of(columns.begin(), columns.end(), [x](double c) { return std::abs(c - x) <= 1.5; });
    }
    // Whether a pixel of that colour lies within two widget pixels of a point.
    static bool ColourNear(const TShot& shot, QPointF p, QColor colour) {
        const int reach = static_cast<int>(std::ceil(2 * shot.Ratio));
        const QPoint at = (p * shot.Ratio).toPoint();
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q = at + QPoint(dx, dy);
                if (shot.Image.rect().contains(q) && shot.Image.pixel(q) == colour.rgb()) return true;
            }
        return false;
    }
    double ShownRunTime() { return ui.Runrptlbl->text().trimmed().toDouble(); }

    // The times of the time axis's ticks: multiples of its tick interval.
    static std::vector<double> TimeTicks(TRidePlot* plot) {
        const QValueAxis* axis = TimeAxis(plot);
        std::vector<double> ticks;
        for (double k = std::ceil(axis->min() / axis->tickInterval() - 1e-9);
             k * axis->tickInterval() <= axis->max() + 1e-9; ++k)
            ticks.push_back(k * axis->tickInterval());
        return ticks;
    }

    void ExpectChartsFollowTheirSize() {
        const QList<TRidePlot*> plots = Form.Charts->findChildren<TRidePlot*>();
        for (qsizetype p = 0; p < plots.size(); ++p) {
            SCOPED_TRACE("plot " + std::to_string(p));
            TRidePlot* plot = plots[p];
            const TShot shot = Shot(plot);
            const QRectF area = plot->chart()->plotArea();
            EXPECT_LE(area.right(), plot->viewport()->width());
            const std::vector<double> grid = GridColumns(shot, area);
            std::vector<double> marks{area.left(), area.right()};
            // Within the area: the chart may leave out a line that rounds past its edge.
            for (const double t : TimeTicks(plot)) {
                marks.push_back(XOf(plot, t));
                if (std::abs(marks.back() - area.left()) > 1 && std::abs(marks.back() - area.right()) > 1) {
                    EXPECT_TRUE(Near(grid, marks.back())) << "no grid line at " << t << " s";
                }
            }
            // No grid line where the axis has no tick.
            for (const double x : grid)
                EXPECT_TRUE(
                    std::any_of(marks.begin(), marks.end(), [x](double m) { return std::abs(m - x) <= 2; }))
                    << "a line at " << x;
        }
        // A peak of the velocity line, drawn where its axes put it.
        TRidePlot* velocity = Plot(0);
        const QList<QPointF> points = PointsOf(*Form.Charts, "Velocity");
        ASSERT_FALSE(points.isEmpty());
        const QPointF peak = *std::max_element(points.begin(), points.end(),
                                               [](QPointF a, QPointF b) { return a.y() < b.y(); });
        EXPECT_TRUE(ColourNear(Shot(velocity), {XOf(velocity, peak.x()), YOf(velocity, peak.y())}, Qt::blue))
            << "peak at " << peak.x() << " s";
        // The warning band fills its plot's width and no more.
        TRidePlot* g = Plot(2);
        const TShot shot = Shot(g);
        const QRectF area = g->chart()->plotArea();
        const double bandY = YOf(g, (GHighWarning + GHighAlarm) / 2);
        if (area.contains(area.center().x(), bandY)) {
            EXPECT_FALSE(shot.White(area.center().x(), bandY));
            for (int x = static_cast<int>(area.right()) + 3; x < g->viewport()->width(); ++x)
                EXPECT_TRUE(shot.White(x, bandY)) << "band at " << x;
        }
        // A click on the time axis replays the time under it.
        TRidePlot* timed = Plot(4);
        const double at = 0.37 * Form.Charts->ShownEnd();
        const QPoint click(static_cast<int>(std::lround(XOf(timed, at))),
                           static_cast<int>(timed->chart()->plotArea().bottom()) + 8);
        QTest::mouseClick(timed->viewport(), Qt::LeftButton, {}, click);
        const double step = Form.Ride.Rows()[1].RunTime - Form.Ride.Rows()[0].RunTime;
        const double pixel = Form.Charts->ShownEnd() / timed->chart()->plotArea().width();
        EXPECT_NEAR(ShownRunTime(), at, step + pixel);
    }
};

TEST_F(RideChartsResizeTest, PlotsFollowEveryChangeOfTheWindowsSize) {
    TRideCharts& charts = *Form.Charts;
    const struct {
        const char* Name;
        QSize Size;
    } sizes[] = {
        {"as opened", charts.size()}, {"wider", {1500, 760}}, {"taller", {1500, 1000}},
        {"narrower", {760, 1000}},    {"lower", {760, 560}},  {"smallest", {1, 1}},
        {"wide again", {1400, 800}},
    };
    for (const auto& [name, size] : sizes) {
        SCOPED_TRACE(name);
        charts.resize(size);
        QTest::qWait(50);
        ExpectChartsFollowTheirSize();
    }
}

// Down to the smallest size, at any pixel ratio, every plot has room for its legend and its labelled
// ticks lie at least a label's height (values) or width (times) apart: fewer ticks, never a cut label.
TEST_F(RideChartsResizeTest, LabelsHaveRoomDownToTheSmallestSize) {
    TRideCharts& charts = *Form.Charts;
    for (const QSize size : {QSize(1000, 760), QSize(900, 600), QSize(1, 1)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        charts.resize(size);
        QTest::qWait(50);
        const QList<TRidePlot*> plots = charts.findChildren<TRidePlot*>();
        for (qsizetype p = 0; p < plots.size(); ++p) {
            SCOPED_TRACE("plot " + std::to_string(p));
            TRidePlot* plot = plots[p];
            EXPECT_GE(plot->width(), plot->minimumSizeHint().width());
            EXPECT_GE(plot->height(), plot->minimumSizeHint().height());
            const QFontMetrics metrics(plot->font());
            const QRectF area = plot->chart()->plotArea();
            for (QAbstractAxis* axis : plot->chart()->axes()) {
                const auto* values = static_cast<QValueAxis*>(axis);
                const bool time = axis->orientation() == Qt::Horizontal;
                const double pixels = (time ? area.width() : area.height()) / (values->max() - values->min());
                const double apart = values->tickInterval() * pixels;
                const double label = time ? metrics.horizontalAdvance(QString::number(values->max(), 'f', 0))
                                          : metrics.height();
                EXPECT_GE(apart, label) << (time ? "times" : "values");
            }
            EXPECT_GE(TimeTicks(plot).size(), 2u);
        }
        EXPECT_LE(charts.minimumSizeHint().height(), 540) << "taller than a 1080-pixel screen at ratio 2";
    }
}

// Opened again after it was left larger than the screen, the window lies within the screen's
// available area.
TEST_F(RideChartsResizeTest, OpensWithinTheScreensAvailableArea) {
    Form.Charts->resize(Form.Charts->screen()->availableGeometry().size() * 2);
    Form.RideChartsClick();
    ASSERT_FALSE(Form.Charts->isVisible());
    Form.RideChartsClick();
    QTest::qWait(50);
    EXPECT_TRUE(Form.Charts->screen()->availableGeometry().contains(Form.Charts->frameGeometry()))
        << Form.Charts->frameGeometry().width() << " x " << Form.Charts->frameGeometry().height();
}

// Moving over the plots shows the values but never changes the window's size.
TEST_F(RideChartsResizeTest, TheReadoutLeavesTheWindowsSizeAlone) {
    TRideCharts& charts = *Form.Charts;
    for (const QSize size : {QSize(1000, 760), QSize(1, 1)}) {
        charts.resize(size);
        QTest::qWait(50);
        const QSize before = charts.size();
        for (TRidePlot* plot : charts.findChildren<TRidePlot*>())
            for (double fraction : {0.1, 0.5, 0.9}) {
                HoverAt(plot, fraction);
                EXPECT_EQ(charts.size(), before);
            }
        EXPECT_FALSE(charts.findChild<QLabel*>("Readout")->text().isEmpty());
        EXPECT_EQ(charts.size(), before);
        ExpectChartsFollowTheirSize();
    }
}

} // namespace
