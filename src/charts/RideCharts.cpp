// The ride charts window: its plots are redrawn from the ride by min/max decimation over the pixel
// columns of the shown time range, so that the cost of a redraw follows the window's width, not the
// ride's length.
#include "charts/RideCharts.h"

#include "app/Preferences.h"
#include "sim/RideCsv.h"
#include "charts/Decimation.h"
#include "charts/RidePlot.h"
#include "platform/Dialogs.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCloseEvent>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QMenuBar>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// At most 30 redraws a second.
constexpr int RedrawIntervalMs = 34;
// The shortest range a zoom shows, in seconds.
constexpr double ShortestRange = 0.01;

using TValueOf = float (*)(const TRunReport&, const TEnergy&, const TRideFrame&);

// The G-force bands, in the reports' warning colours, and their G ranges.
struct TBandSpec {
    QColor Colour;
    double From, To;
    // The legend's name of the band's colour, which marks a low and a high band alike.
    QString Name;
};
constexpr double Unbounded = std::numeric_limits<double>::infinity();
const QString AlarmBands = QStringLiteral("over %1 g or under %2 g").arg(GHighAlarm).arg(GLowAlarm);
const QString WarningBands = QStringLiteral("over %1 g or under %2 g").arg(GHighWarning).arg(GLowWarning);
const TBandSpec Bands[] = {
    {QColor(0xFF, 0x00, 0x00, 0x50), -Unbounded, GLowAlarm, AlarmBands},
    {QColor(0xFF, 0xFF, 0x00, 0x70), GLowAlarm, GLowWarning, WarningBands},
    {QColor(0xFF, 0xFF, 0x00, 0x70), GHighWarning, GHighAlarm, WarningBands},
    {QColor(0xFF, 0x00, 0x00, 0x50), GHighAlarm, Unbounded, AlarmBands},
};

// The round step at or above Rough: 1, 2 or 5 times a power of ten.
double RoundStep(double rough) {
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    return power * (rough <= power ? 1 : rough <= 2 * power ? 2 : rough <= 5 * power ? 5 : 10);
}

// A range around Low to High to multiples of a round step, about Intervals of them; never empty.
struct TRoundRange {
    double From, To, Step;
};
TRoundRange RoundRange(double low, double high, int intervals) {
    if (!(low <= high)) low = -1, high = 1;
    if (high - low < 1e-9) low -= 1, high += 1;
    const double step = RoundStep((high - low) / intervals);
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

// The labelled ticks of a range Span long: at multiples of Step, or of a coarser round step where
// fewer labels than that have room.
double TickStep(double span, double step, int room) {
    while (std::floor(span / step + 1e-9) + 1 > room)
        step = RoundStep(step * 1.5);
    return step;
}

// Left alone when it is already so: every change lays the axis out again. True when changed. A coarser
// step is set before the range, a finer one after it: the chart lays out a grid line for every tick at
// each change, and a range grown from a point's to a ride's at the old fine step would ask for millions.
bool SetRange(QValueAxis* axis, double from, double to, double step) {
    const bool range = axis->min() != from || axis->max() != to, ticks = axis->tickInterval() != step;
    const bool coarser = step > axis->tickInterval();
    if (ticks && coarser) axis->setTickInterval(step);
    if (range) axis->setRange(from, to);
    if (ticks && !coarser) axis->setTickInterval(step);
    return range || ticks;
}

bool FitAxis(QValueAxis* axis, double low, double high, int room, int intervals = 4) {
    const TRoundRange range = RoundRange(low, high, intervals);
    return SetRange(axis, range.From, range.To, TickStep(range.To - range.From, range.Step, room));
}

// A growing ride is shown to the next round time: the columns stay, and only the last are redrawn.
constexpr int TimeIntervals = 6;
// A zoomed range is shown as it was chosen, with about this many ticks.
constexpr int ZoomedIntervals = 4;

// Ticks at multiples of their step from 0, wherever the range begins; the plot labels them.
void UseRoundTicks(QValueAxis* axis) {
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setLabelsVisible(false);
    axis->setTitleVisible(false);
}

QString Number(double value) {
    return QString::number(value, 'f', std::fabs(value) >= 1000 ? 0 : 2);
}

// An energy is shown in J, kJ, MJ or GJ, the largest that leaves a magnitude of at least 1.
struct TEnergyUnit {
    double Joules;
    QString Name;
};
TEnergyUnit EnergyUnitFor(double magnitude) {
    static const TEnergyUnit Units[] = {{1e9, QStringLiteral("GJ")},
                                        {1e6, QStringLiteral("MJ")},
                                        {1e3, QStringLiteral("kJ")},
                                        {1, QStringLiteral("J")}};
    for (const TEnergyUnit& unit : Units)
        if (std::fabs(magnitude) >= unit.Joules) return unit;
    return Units[std::size(Units) - 1];
}

// Three significant digits in the unit that suits the value.
QString EnergyText(double joules) {
    const TEnergyUnit unit = EnergyUnitFor(joules);
    const double value = joules / unit.Joules, magnitude = std::fabs(value);
    const int decimals = magnitude < 10 ? 2 : magnitude < 100 ? 1 : 0;
    return QString::number(value, 'f', decimals) + ' ' + unit.Name;
}

QString Percent(double part, double whole) {
    return whole > 0 ? QString::number(part / whole * 100, 'f', 1) + " %" : QStringLiteral("-");
}

void WriteFile(const QString& path, const std::function<bool(QSaveFile&)>& write) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && write(file) && file.commit()) return;
    TDialogs::Current().ErrorMessage("Could not write " + path + ": " + file.errorString());
}

} // namespace

struct TRideCharts::TSeries {
    QString Name;
    QColor Colour;
    TValueOf Value;
    bool RightAxis = false;
    QLineSeries* Line = nullptr;
    // The value of every row so far, computed once.
    std::vector<float> Values{};
    TDecimated Decimated{};
};

struct TRideCharts::TPlot {
    QString Title;
    // The plot's unit, a prefix of it chosen for the values shown where it is an energy's.
    QString Unit;
    bool Energies = false;
    TRidePlot* View = nullptr;
    QValueAxis* Time = nullptr;
    QValueAxis* Left = nullptr;
    QValueAxis* Right = nullptr;
    std::vector<TSeries> Series;
};

TRideCharts::TRideCharts(const TRideRecorder& ride, std::function<float()> trainMass,
                         TPreferences* preferences, QWidget* parent)
    : QMainWindow(parent, Qt::Window), FRide(ride), FTrainMass(std::move(trainMass)),
      FPreferences(preferences) {
    setWindowTitle(tr("Ride charts"));
    BuildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->addWidget(BuildPlots());
    splitter->addWidget(BuildEnergyPanel());
    splitter->setSizes({3000, 1000});
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);
    BuildReadout();
    setCentralWidget(central);
    resize(1000, 760);
    if (FPreferences) restoreGeometry(FPreferences->RideChartsGeometry());
    FTimer.setInterval(RedrawIntervalMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { RefreshWhenChanged(); });
}

TRideCharts::~TRideCharts() = default;

void TRideCharts::BuildMenus() {
    QMenu* exportMenu = menuBar()->addMenu(tr("&Export"));
    exportMenu->addAction(tr("&CSV..."), this, [this] { ExportCsv(); });
    exportMenu->addAction(tr("&PNG..."), this, [this] { ExportPng(); });
    QMenu* zoomMenu = menuBar()->addMenu(tr("&Zoom"));
    zoomMenu->addAction(tr("&Reset zoom"), QKeySequence(Qt::CTRL | Qt::Key_0), this, [this] { ResetZoom(); });
}

// A tooltip over the plots: the values change with every move of the mouse, and a label in the layout
// would widen the window to its longest line.
void TRideCharts::BuildReadout() {
    FReadout = new QLabel(FPlotsWidget);
    FReadout->setObjectName(QStringLiteral("Readout"));
    FReadout->setAttribute(Qt::WA_TransparentForMouseEvents);
    FReadout->setForegroundRole(QPalette::ToolTipText);
    FReadout->setBackgroundRole(QPalette::ToolTipBase);
    FReadout->setAutoFillBackground(true);
    FReadout->setFrameShape(QFrame::Box);
    FReadout->setMargin(4);
    FReadout->hide();
}

QWidget* TRideCharts::BuildPlots() {
    FPlotsWidget = new QWidget(this);
    auto* layout = new QVBoxLayout(FPlotsWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    using R = const TRunReport&;
    using E = const TEnergy&;
    using F = const TRideFrame&;
    const QString length = tr("world units");
    AddPlot(layout, tr("Velocity"), tr("world units/s"),
            {{tr("Velocity"), Qt::blue, [](R r, E, F) { return r.Velocity; }}}, false);
    AddPlot(layout, tr("Acceleration"), tr("world units/s²"),
            {{tr("Tangential"), Qt::darkGreen, [](R r, E, F) { return r.AccelTang; }},
             {tr("Normal"), Qt::magenta, [](R r, E, F) { return r.AccelNorm; }}},
            false);
    AddPlot(layout, tr("G-force"), QStringLiteral("g"),
            {{tr("G-force"), Qt::black, [](R r, E, F) { return r.GForce; }}}, false);
    // The run values show the height off the track in pixels, the unit of its setting; here it is in
    // the world's units, as the other heights.
    AddPlot(layout, tr("Height"), length,
            {{tr("Above the ground"), Qt::darkCyan, [](R r, E, F f) { return r.Y - f.Ground; }},
             {tr("Off the track (right)"), Qt::red,
              [](R r, E, F f) { return f.Precise ? r.FlyHeight : ToWorld(r.FlyHeight, f.Scale); },
              true}},
            false);
    AddPlot(layout, tr("Energy"), QStringLiteral("J"),
            {{tr("Kinetic"), Qt::blue, [](R, E e, F) { return e.Kinetic; }},
             {tr("Potential"), Qt::darkGreen, [](R, E e, F) { return e.Potential; }},
             {tr("Total"), Qt::black, [](R, E e, F) { return e.Total(); }},
             {tr("Chain work"), Qt::darkYellow, [](R, E e, F) { return e.Chain; }},
             {tr("Lost"), Qt::red, [](R, E e, F) { return e.Lost; }}},
            true);
    // The G-force plot carries the warning bands under its line.
    QChart* g = FPlots[2].View->chart();
    FGAxis = FPlots[2].Left;
    for (const TBandSpec& band : {Bands[1], Bands[0]})
        FPlots[2].View->AddLegendEntry(band.Name, band.Colour);
    for (const TBandSpec& band : Bands) {
        auto* lower = new QLineSeries(g);
        auto* upper = new QLineSeries(g);
        auto* area = new QAreaSeries(upper, lower);
        area->setBrush(band.Colour);
        area->setPen(Qt::NoPen);
        g->addSeries(area);
        area->attachAxis(FPlots[2].Time);
        area->attachAxis(FGAxis);
        FBandEdges.push_back(lower);
        FBandEdges.push_back(upper);
    }
    return FPlotsWidget;
}

void TRideCharts::AddPlot(QLayout* layout, const QString& title, const QString& unit,
                          std::vector<TSeries> series, bool timeAxis) {
    auto* chart = new QChart;
    // The view's white shows through: the chart's own background lags behind a fixed plot area.
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->legend()->hide();
    TPlot plot;
    plot.Title = title;
    plot.Unit = unit;
    plot.Energies = timeAxis;
    plot.Time = new QValueAxis(chart);
    UseRoundTicks(plot.Time);
    chart->addAxis(plot.Time, Qt::AlignBottom);
    plot.Left = new QValueAxis(chart);
    UseRoundTicks(plot.Left);
    chart->addAxis(plot.Left, Qt::AlignLeft);
    for (TSeries& s : series) {
        s.Line = new QLineSeries(chart);
        s.Line->setName(s.Name);
        QPen pen(s.Colour, 1);
        pen.setCosmetic(true);
        s.Line->setPen(pen);
        chart->addSeries(s.Line);
        s.Line->attachAxis(plot.Time);
        if (s.RightAxis && !plot.Right) {
            plot.Right = new QValueAxis(chart);
            UseRoundTicks(plot.Right);
            chart->addAxis(plot.Right, Qt::AlignRight);
        }
        s.Line->attachAxis(s.RightAxis ? plot.Right : plot.Left);
    }
    plot.View = new TRidePlot(chart, timeAxis, FPlotsWidget);
    plot.View->SetCaption(Caption(plot, plot.Unit));
    for (TSeries& s : series)
        plot.View->AddLine(s.Line, plot.Time, s.RightAxis ? plot.Right : plot.Left);
    plot.Series = std::move(series);
    plot.View->setBackgroundBrush(Qt::white);
    TRidePlot* view = plot.View;
    view->OnHover = [this](double t, QPoint at) { ShowHover(t, at); };
    view->OnLeave = [this] { ShowHover(std::nullopt); };
    view->OnZoom = [this](double t0, double t1) { ZoomTo(t0, t1); };
    view->OnWheelZoom = [this](double t, double factor) { ZoomAbout(t, factor); };
    view->OnCursor = [this](double t) {
        if (OnReplay) OnReplay(static_cast<float>(t));
    };
    layout->addWidget(view);
    FPlots.push_back(std::move(plot));
}

QWidget* TRideCharts::BuildEnergyPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    auto* chart = new QChart;
    FEnergyChart = chart;
    chart->setBackgroundRoundness(0);
    chart->legend()->hide();
    FEnergyBars = new QBarSet(tr("Energy"), chart);
    FEnergyBars->append(QList<qreal>(4, 0));
    auto* bars = new QHorizontalBarSeries(chart);
    bars->append(FEnergyBars);
    chart->addSeries(bars);
    auto* names = new QBarCategoryAxis(chart);
    names->setCategories({tr("Kinetic"), tr("Potential"), tr("Chain work"), tr("Lost")});
    chart->addAxis(names, Qt::AlignLeft);
    bars->attachAxis(names);
    FEnergyAxis = new QValueAxis(chart);
    FEnergyAxis->setTickType(QValueAxis::TicksDynamic);
    FEnergyAxis->setTickAnchor(0);
    FEnergyAxis->setLabelFormat(QStringLiteral("%.3g"));
    chart->addAxis(FEnergyAxis, Qt::AlignBottom);
    bars->attachAxis(FEnergyAxis);
    auto* view = new QChartView(chart, panel);
    view->setMinimumWidth(240);
    layout->addWidget(view, 1);
    FTotals = new QLabel(panel);
    FTotals->setObjectName(QStringLiteral("EnergyTotals"));
    FTotals->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(FTotals);
    // In lines of their own: a wrapped label in the splitter would get the height of one.
    auto* units = new QLabel(tr("In joules: the mass of cart in kg,\n"
                                "a world unit taken as a metre.\n"
                                "Shares are of the energy put in."),
                             panel);
    units->setObjectName(QStringLiteral("EnergyUnits"));
    layout->addWidget(units);
    return panel;
}

void TRideCharts::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    KeepWithinScreen();
    if (FPreferences) FPreferences->SetRideChartsOpen(true);
    Refresh();
    FTimer.start();
}

// A size kept from a larger screen, or the first size on a small or scaled one, would reach past the
// screen's edges.
void TRideCharts::KeepWithinScreen() {
    const QRect room = screen()->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    resize(size().boundedTo(room.size() - frame).expandedTo(minimumSizeHint()));
    const QRect outer = frameGeometry();
    move(std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())),
         std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
}

// The readout stood beside the mouse in the plots as they were; it shows again at the next move.
void TRideCharts::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FReadout->hide();
}

void TRideCharts::hideEvent(QHideEvent* event) {
    QMainWindow::hideEvent(event);
    FTimer.stop();
}

void TRideCharts::closeEvent(QCloseEvent* event) {
    if (FPreferences) {
        FPreferences->SetRideChartsOpen(false);
        FPreferences->SetRideChartsGeometry(saveGeometry());
    }
    QMainWindow::closeEvent(event);
    if (OnClosed) OnClosed();
}

void TRideCharts::RefreshWhenChanged() {
    const bool same = FRide.Serial() == FShownSerial && FRide.Rows().size() == FShownRows &&
                      FTrainMass() == FShownMass && FPlotsWidget->size() == FShownSize;
    if (!same) Refresh();
}

void TRideCharts::Refresh() {
    const bool newRide = FRide.Serial() != FShownSerial;
    if (newRide) {
        FCursor.reset();
        FZoomed = false;
        // The title names a ride of the precise model; the window's own is the plain one.
        setWindowTitle(FRide.Frame().Precise ? tr("Ride charts (precise)") : tr("Ride charts"));
    }
    const float mass = FTrainMass();
    const bool newValues = newRide || mass != FShownMass;
    if (newValues)
        for (TPlot& plot : FPlots)
            for (TSeries& s : plot.Series)
                s.Values.clear();
    FShownSerial = FRide.Serial();
    FShownRows = FRide.Rows().size();
    FShownMass = mass;
    FShownWidth = FPlots.front().View->PlotWidth();
    FShownSize = FPlotsWidget->size();
    FEnergy.SetMass(FShownMass);
    FEnergy.Update(FRide);
    UpdateValues();
    if (!FZoomed) {
        FStart = 0;
        FEnd = RoundRange(0, RideEnd(), TimeIntervals).To;
    }
    RedrawPlots(newValues);
    RedrawEnergy();
    UpdateMarks();
    if (FHover) {
        FReadout->setText(ReadoutAt(*FHover));
        FReadout->adjustSize();
    }
}

double TRideCharts::RideEnd() const {
    const std::vector<TRunReport>& rows = FRide.Rows();
    return rows.empty() || rows.back().RunTime <= 0 ? 1.0 : rows.back().RunTime;
}

void TRideCharts::UpdateValues() {
    const std::vector<TRunReport>& rows = FRide.Rows();
    const std::vector<TEnergy>& energy = FEnergy.Entries();
    const TRideFrame& frame = FRide.Frame();
    for (TPlot& plot : FPlots)
        for (TSeries& s : plot.Series)
            for (size_t i = s.Values.size(); i < rows.size(); ++i)
                s.Values.push_back(s.Value(rows[i], energy[i], frame));
}

// Only the columns whose rows changed are decimated anew, unless the values did.
void TRideCharts::RedrawPlots(bool newValues) {
    const std::span<const TRunReport> rows = FRide.Rows();
    TColumns columns = SplitIntoColumns(rows, FStart, FEnd, FShownWidth);
    size_t firstChanged = 0;
    if (!newValues && columns.First.size() == FColumns.First.size()) {
        const auto [now, before] =
            std::mismatch(columns.First.begin(), columns.First.end(), FColumns.First.begin());
        firstChanged = static_cast<size_t>(std::max<ptrdiff_t>(now - columns.First.begin() - 1, 0));
    }
    FColumns = std::move(columns);
    const double timeStep = RoundStep((FEnd - FStart) / (FZoomed ? ZoomedIntervals : TimeIntervals));
    for (TPlot& plot : FPlots) {
        double low[2] = {Unbounded, Unbounded}, high[2] = {-Unbounded, -Unbounded};
        for (size_t k = 0; k < plot.Series.size(); ++k) {
            TSeries& s = plot.Series[k];
            Decimate(rows, FColumns, s.Values, firstChanged, s.Decimated);
            const int side = s.RightAxis ? 1 : 0;
            for (const QPointF& p : s.Decimated.Points) {
                low[side] = std::min(low[side], p.y());
                high[side] = std::max(high[side], p.y());
            }
            plot.View->SetPoints(k, s.Decimated.Points);
        }
        const int room = plot.View->ValueTicksRoom();
        bool changed =
            SetRange(plot.Time, FStart, FEnd, TickStep(FEnd - FStart, timeStep, plot.View->TimeTicksRoom()));
        changed = FitAxis(plot.Left, low[0], high[0], room) || changed;
        if (plot.Right) changed = FitAxis(plot.Right, low[1], high[1], room) || changed;
        if (plot.Energies) {
            const TEnergyUnit unit =
                EnergyUnitFor(std::max(std::fabs(plot.Left->min()), std::fabs(plot.Left->max())));
            plot.View->SetValueDivisor(unit.Joules);
            plot.View->SetCaption(Caption(plot, unit.Name));
        }
        if (!changed) continue;
        if (plot.Left == FGAxis) RedrawBands(FStart, FEnd, plot.Left->min(), plot.Left->max());
        plot.View->MarkChartChanged();
    }
}

void TRideCharts::RedrawBands(double t0, double t1, double low, double high) {
    for (size_t b = 0; b < std::size(Bands); ++b) {
        const double from = std::clamp(Bands[b].From, low, high), to = std::clamp(Bands[b].To, low, high);
        FBandEdges[2 * b]->replace({QPointF(t0, from), QPointF(t1, from)});
        FBandEdges[2 * b + 1]->replace({QPointF(t0, to), QPointF(t1, to)});
    }
}

void TRideCharts::RedrawEnergy() {
    const std::vector<TEnergy>& entries = FEnergy.Entries();
    if (entries.empty()) return;
    const TEnergy& e = FCursor && *FCursor < entries.size() ? entries[*FCursor] : entries.back();
    const double values[] = {e.Kinetic, e.Potential, e.Chain, e.Lost};
    double low = 0, high = 0;
    for (const double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const TEnergyUnit unit = EnergyUnitFor(std::max(-low, high));
    for (int k = 0; k < 4; ++k)
        FEnergyBars->replace(k, values[k] / unit.Joules);
    FEnergyChart->setTitle(tr("Energy, %1").arg(unit.Name));
    FitAxis(FEnergyAxis, low / unit.Joules, high / unit.Joules, 3, 2);
    FTotals->setText(EnergyTotals(e));
}

// Every share is of the energy put in, so that none is above 100 %: the chain's work can be many times
// the energy at the start. The steps' integration may gain a little energy, which shows as a negative
// loss; it is named for what it is, and the shares are of what the train then has.
QString TRideCharts::EnergyTotals(const TEnergy& e) const {
    const double start = FEnergy.Entries().front().Total();
    const double putIn = start + e.Chain, whole = std::max<double>(putIn, e.Total());
    const auto line = [whole](const QString& name, double value) {
        return name + ": " + EnergyText(value) + " (" + Percent(value, whole) + ")";
    };
    QStringList lines{tr("Put in: %1").arg(EnergyText(putIn)),
                      "   " + tr("at the start: %1").arg(EnergyText(start)),
                      "   " + line(tr("by the chain lift"), e.Chain),
                      line(tr("Kinetic"), e.Kinetic),
                      line(tr("Potential"), e.Potential),
                      line(tr("Total"), e.Total())};
    if (e.Lost >= 0)
        lines << line(tr("Lost"), e.Lost) << "   " + tr("to friction and the brakes");
    else
        lines << tr("Lost: none")
              << "   " + tr("%1 (%2) gained by the steps'").arg(EnergyText(-e.Lost), Percent(-e.Lost, whole))
              << "   " + tr("integration drift, not by the ride");
    return lines.join('\n');
}

QString TRideCharts::Caption(const TPlot& plot, const QString& unit) {
    return unit.isEmpty() ? plot.Title : plot.Title + ", " + unit;
}

QString TRideCharts::ValueText(const TPlot& plot, double value) {
    if (plot.Energies) return EnergyText(value);
    return plot.Unit.isEmpty() ? Number(value) : Number(value) + ' ' + plot.Unit;
}

QString TRideCharts::ReadoutAt(double time) const {
    const std::vector<TRunReport>& rows = FRide.Rows();
    if (rows.empty()) return {};
    const size_t i = FRide.RowNear(time);
    QStringList parts{tr("Time") + " " + QString::number(rows[i].RunTime, 'f', 2) + " s"};
    for (const TPlot& plot : FPlots)
        for (const TSeries& s : plot.Series)
            if (i < s.Values.size()) parts << s.Name + " " + ValueText(plot, s.Values[i]);
    return parts.join('\n');
}

void TRideCharts::ShowHover(std::optional<double> time, QPoint at) {
    FHover = time;
    FReadout->setText(time ? ReadoutAt(*time) : QString());
    FReadout->setVisible(time.has_value() && !FReadout->text().isEmpty());
    if (time) PlaceReadout(at);
    UpdateMarks();
}

// Below and right of the mouse, or left of it where the plots end; never outside them.
void TRideCharts::PlaceReadout(QPoint at) {
    constexpr int Offset = 16;
    FReadout->adjustSize();
    const QPoint mouse = FPlotsWidget->mapFromGlobal(at);
    const QSize size = FReadout->size(), room = FPlotsWidget->size();
    int x = mouse.x() + Offset;
    if (x + size.width() > room.width()) x = mouse.x() - Offset - size.width();
    const int y = std::min(mouse.y() + Offset, room.height() - size.height());
    FReadout->move(std::max(x, 0), std::max(y, 0));
    FReadout->raise();
}

void TRideCharts::ShowCursor(std::optional<size_t> index) {
    FCursor = index;
    UpdateMarks();
    RedrawEnergy();
}

void TRideCharts::UpdateMarks() {
    const std::vector<TRunReport>& rows = FRide.Rows();
    std::optional<double> cursor;
    if (FCursor && *FCursor < rows.size()) cursor = rows[*FCursor].RunTime;
    for (TPlot& plot : FPlots)
        plot.View->SetMarks(cursor, FHover);
}

void TRideCharts::ZoomTo(double t0, double t1) {
    if (!(t1 - t0 >= ShortestRange)) return;
    FZoomed = true;
    FStart = t0;
    FEnd = t1;
    Refresh();
}

void TRideCharts::ZoomAbout(double time, double factor) {
    const double start = time - (time - FStart) * factor, end = time + (FEnd - time) * factor;
    const double rideEnd = RideEnd();
    if (start <= 0 && end >= rideEnd)
        ResetZoom();
    else
        ZoomTo(std::max(start, 0.0), std::min(end, rideEnd));
}

void TRideCharts::ResetZoom() {
    FZoomed = false;
    Refresh();
}

bool TRideCharts::AskPath(const TFileDialogRequest& request, QString& path) const {
    return AskSavePath ? AskSavePath(request, path) : TDialogs::Current().SaveFile(request, path);
}

void TRideCharts::ExportCsv() {
    const TFileDialogRequest request{tr("CSV files (*.csv)|*.csv"), QString(), QStringLiteral("ride.csv"),
                                     "csv"};
    QString path;
    if (!AskPath(request, path)) return;
    const std::string csv = RideCsv(FRide.Rows());
    WriteFile(path, [&csv](QSaveFile& file) {
        return file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size());
    });
}

void TRideCharts::ExportPng() {
    const TFileDialogRequest request{tr("PNG images (*.png)|*.png"), QString(), QStringLiteral("ride.png"),
                                     "png"};
    QString path;
    if (!AskPath(request, path)) return;
    const QImage picture = Picture();
    WriteFile(path, [&picture](QSaveFile& file) { return picture.save(&file, "PNG"); });
}

QImage TRideCharts::Picture() {
    QWidget* content = centralWidget();
    QImage image(content->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    content->render(&image);
    return image;
}
