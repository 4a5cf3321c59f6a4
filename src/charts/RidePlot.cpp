#include "charts/RidePlot.h"

#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <cmath>

namespace {
// Between a label and its axis, and between legend entries.
constexpr int LabelGap = 4, EntryGap = 16;
// The widest time label that the time axis makes room for.
const QString WidestTime = QStringLiteral("000.00");
const char* const TimeTitle = QT_TRANSLATE_NOOP("TRidePlot", "Run time, s");

// Where a value's labelled ticks are: every Step from the first multiple of it at or above Low.
std::vector<double> TicksOf(const QValueAxis* axis) {
    std::vector<double> ticks;
    const double step = axis->tickInterval();
    if (!(step > 0) || !(axis->max() > axis->min())) return ticks;
    for (double k = std::ceil(axis->min() / step - 1e-9); k * step <= axis->max() + step * 1e-9; ++k)
        ticks.push_back(k * step);
    return ticks;
}

// As many decimals as the step between the ticks has.
QString TickLabel(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    return QString::number(std::fabs(value) < step * 1e-9 ? 0.0 : value, 'f', decimals);
}
// A press that moves less than this is a click: it places the cursor.
constexpr int ClickSlack = 4;
// One notch of the wheel zooms by this factor.
constexpr double WheelZoom = 1.25;
} // namespace

TRidePlot::TRidePlot(QChart* chart, bool showsTimeAxis, QWidget* parent)
    : QChartView(chart, parent), FShowsTimeAxis(showsTimeAxis) {
    setRenderHint(QPainter::Antialiasing, false);
    viewport()->setMouseTracking(true);
    setDragMode(QGraphicsView::NoDrag);
    setRubberBand(QChartView::NoRubberBand);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FBand = new QRubberBand(QRubberBand::Rectangle, this);
    // Qt Charts changes its items in the scene: axes, grid, bands.
    connect(scene(), &QGraphicsScene::changed, this, &TRidePlot::MarkChartChanged);
}

// Qt Charts would fit each plot area to its own labels: fixed, the plots share their time axis. The
// chart places its axes and grid only when it lays itself out, so the area is fixed before the view
// resizes the chart, and the layout is run again for a chart already laid out at this size.
void TRidePlot::resizeEvent(QResizeEvent* event) {
    const QSize size = event->size();
    const int bottom = BottomHeight();
    chart()->setPlotArea(QRectF(LeftMargin, LegendHeight,
                                std::max(1, size.width() - LeftMargin - RightMargin),
                                std::max(1, size.height() - LegendHeight - bottom)));
    QChartView::resizeEvent(event);
    chart()->layout()->invalidate();
    chart()->layout()->activate();
    // The view has fixed the chart's own minimum size as its own: the plot's is its hint.
    setMinimumSize(minimumSizeHint());
    MarkChartChanged();
}

void TRidePlot::SetCaption(const QString& caption) {
    if (caption == FCaption) return;
    FCaption = caption;
    setMinimumSize(minimumSizeHint());
    MarkChartChanged();
}

void TRidePlot::AddLegendEntry(const QString& name, const QColor& colour) {
    FAreas.emplace_back(name, colour);
    setMinimumSize(minimumSizeHint());
}

void TRidePlot::SetValueDivisor(double divisor) {
    if (divisor == FValueDivisor) return;
    FValueDivisor = divisor;
    MarkChartChanged();
}

QStringList TRidePlot::Words() const {
    QStringList words{FCaption};
    for (const TLine& line : NamedLines())
        words << line.Legend->name();
    for (const auto& area : FAreas)
        words << area.first;
    if (FShowsTimeAxis) words << tr(TimeTitle);
    return words;
}

// A label needs its own height and as much again between it and the next.
int TRidePlot::ValueTicksRoom() const {
    const int spacing = 2 * QFontMetrics(font()).height();
    return std::max(2, static_cast<int>(chart()->plotArea().height()) / spacing + 1);
}

int TRidePlot::TimeTicksRoom() const {
    const int spacing = QFontMetrics(font()).horizontalAdvance(WidestTime) + 2 * EntryGap;
    return std::max(2, PlotWidth() / spacing + 1);
}

// Room for the legend beside the value labels, and for a plot area of three labelled times and two
// labelled values.
QSize TRidePlot::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const int bottom = BottomHeight();
    const int area = 3 * (metrics.horizontalAdvance(WidestTime) + 2 * EntryGap);
    return {LeftMargin + std::max(LegendWidth(), area + RightMargin),
            LegendHeight + bottom + 3 * metrics.height()};
}

int TRidePlot::BottomHeight() const {
    return BottomMargin + (FShowsTimeAxis ? 2 * (QFontMetrics(font()).height() + LabelGap) : 0);
}

int TRidePlot::PlotWidth() const {
    return std::max(1, static_cast<int>(chart()->plotArea().width()));
}

double TRidePlot::TimeAt(double x) const {
    return chart()->mapToValue(mapToScene(QPoint(static_cast<int>(x), 0))).x();
}

double TRidePlot::XOf(double time) const {
    const auto* axis = static_cast<const QValueAxis*>(chart()->axes(Qt::Horizontal).first());
    const QRectF area = chart()->plotArea();
    const double span = axis->max() - axis->min();
    return span > 0 ? area.left() + (time - axis->min()) / span * area.width() : area.left();
}

bool TRidePlot::OnTimeAxis(QPoint p) const {
    return FShowsTimeAxis && p.y() > chart()->plotArea().bottom();
}

void TRidePlot::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    FPressX = event->position().toPoint().x();
    FDrag = OnTimeAxis(event->position().toPoint()) ? TDrag::Cursor : TDrag::Zoom;
    if (FDrag == TDrag::Cursor && OnCursor) OnCursor(TimeAt(FPressX));
}

void TRidePlot::mouseMoveEvent(QMouseEvent* event) {
    const int x = event->position().toPoint().x();
    if (OnHover) OnHover(TimeAt(x), event->globalPosition().toPoint());
    if (FDrag == TDrag::Cursor && OnCursor) OnCursor(TimeAt(x));
    if (FDrag == TDrag::Zoom && std::abs(x - FPressX) > ClickSlack) {
        const QRectF area = chart()->plotArea();
        FBand->setGeometry(QRect(QPoint(std::min(x, FPressX), static_cast<int>(area.top())),
                                 QPoint(std::max(x, FPressX), static_cast<int>(area.bottom())))
                               .normalized());
        FBand->show();
    }
}

void TRidePlot::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int x = event->position().toPoint().x();
    const TDrag drag = std::exchange(FDrag, TDrag::None);
    FBand->hide();
    if (drag != TDrag::Zoom) return;
    if (std::abs(x - FPressX) <= ClickSlack) {
        if (OnCursor) OnCursor(TimeAt(x));
    } else if (OnZoom) {
        OnZoom(TimeAt(std::min(x, FPressX)), TimeAt(std::max(x, FPressX)));
    }
}

void TRidePlot::wheelEvent(QWheelEvent* event) {
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0 || !OnWheelZoom) return;
    OnWheelZoom(TimeAt(event->position().x()), std::pow(WheelZoom, -notches));
    event->accept();
}

void TRidePlot::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    if (OnLeave) OnLeave();
}

void TRidePlot::AddLine(QLineSeries* legend, QValueAxis* time, QValueAxis* values) {
    FLines.push_back({legend, time, values, {}});
}

void TRidePlot::SetPoints(size_t k, QList<QPointF> points) {
    FLines[k].Points = std::move(points);
    viewport()->update();
}

const QList<QPointF>* TRidePlot::PointsOf(const QString& name) const {
    for (const TLine& line : FLines)
        if (line.Legend->name() == name) return &line.Points;
    return nullptr;
}

void TRidePlot::DrawLine(QPainter& painter, const TLine& line) const {
    const QRectF area = chart()->plotArea();
    const double t0 = line.Time->min(), tSpan = line.Time->max() - t0;
    const double v0 = line.Values->min(), vSpan = line.Values->max() - v0;
    if (!(tSpan > 0) || !(vSpan > 0)) return;
    const double sx = area.width() / tSpan, sy = area.height() / vSpan;
    QPolygonF polyline;
    polyline.reserve(line.Points.size());
    for (const QPointF& p : line.Points)
        polyline.append({area.left() + (p.x() - t0) * sx, area.bottom() - (p.y() - v0) * sy});
    painter.setPen(line.Legend->pen());
    painter.drawPolyline(polyline);
}

// The caption, then each line's and area's name after a square of its colour, in a row above the plot
// area.
void TRidePlot::DrawLegend(QPainter& painter) const {
    const QFontMetrics metrics(font());
    const int square = metrics.ascent() - 2;
    const int baseline = (LegendHeight + metrics.ascent()) / 2;
    int x = static_cast<int>(chart()->plotArea().left());
    painter.setPen(palette().color(QPalette::WindowText));
    if (!FCaption.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(x, baseline, FCaption);
        x += QFontMetrics(bold).horizontalAdvance(FCaption) + EntryGap;
        painter.setFont(font());
    }
    const auto entry = [&](const QString& name, const QColor& colour) {
        painter.fillRect(x, baseline - square, square, square, colour);
        x += square + LabelGap;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(x, baseline, name);
        x += metrics.horizontalAdvance(name) + EntryGap;
    };
    for (const TLine& line : NamedLines())
        entry(line.Legend->name(), line.Legend->pen().color());
    for (const auto& [name, colour] : FAreas)
        entry(name, colour);
}

// The caption names the line of a plot of one line.
std::span<const TRidePlot::TLine> TRidePlot::NamedLines() const {
    return FLines.size() == 1 ? std::span<const TLine>() : std::span<const TLine>(FLines);
}

int TRidePlot::LegendWidth() const {
    const QFontMetrics metrics(font());
    QFont bold = font();
    bold.setBold(true);
    int width = FCaption.isEmpty() ? 0 : QFontMetrics(bold).horizontalAdvance(FCaption) + EntryGap;
    const int square = metrics.ascent() - 2 + LabelGap;
    for (const TLine& line : NamedLines())
        width += square + metrics.horizontalAdvance(line.Legend->name()) + EntryGap;
    for (const auto& area : FAreas)
        width += square + metrics.horizontalAdvance(area.first) + EntryGap;
    return width;
}

// The value labels left and right of the plot area, the time labels below it; each kept inside the
// plot's widget, never shortened.
void TRidePlot::DrawTickLabels(QPainter& painter) const {
    const QRectF area = chart()->plotArea();
    const QFontMetrics metrics(font());
    const int half = metrics.height() / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    const auto valueLabels = [&](const QValueAxis* axis, double divisor, bool left) {
        const double step = axis->tickInterval();
        const double span = axis->max() - axis->min();
        for (const double v : TicksOf(axis)) {
            const double y = area.bottom() - (v - axis->min()) / span * area.height();
            const int top =
                std::clamp(static_cast<int>(std::lround(y)) - half, 0, height() - metrics.height());
            const QRect box =
                left ? QRect(0, top, static_cast<int>(area.left()) - LabelGap, metrics.height())
                     : QRect(static_cast<int>(area.right()) + LabelGap, top,
                             width() - static_cast<int>(area.right()) - LabelGap, metrics.height());
            painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                             TickLabel(v / divisor, step / divisor));
        }
    };
    const QList<QAbstractAxis*> vertical = chart()->axes(Qt::Vertical);
    for (const QAbstractAxis* axis : vertical) {
        const bool left = axis->alignment() == Qt::AlignLeft;
        valueLabels(static_cast<const QValueAxis*>(axis), left ? FValueDivisor : 1, left);
    }
    if (!FShowsTimeAxis) return;
    const auto* time = static_cast<const QValueAxis*>(chart()->axes(Qt::Horizontal).first());
    for (const double t : TicksOf(time)) {
        const QString text = TickLabel(t, time->tickInterval());
        const int w = metrics.horizontalAdvance(text);
        const int left = std::clamp(static_cast<int>(std::lround(XOf(t))) - w / 2, 0, width() - w);
        painter.drawText(QRect(left, static_cast<int>(area.bottom()) + LabelGap, w, metrics.height()),
                         Qt::AlignCenter, text);
    }
    painter.drawText(
        QRectF(area.left(), area.bottom() + 2 * LabelGap + metrics.height(), area.width(), metrics.height()),
        Qt::AlignCenter, tr(TimeTitle));
}

void TRidePlot::MarkChartChanged() {
    FChartChanged = true;
    viewport()->update();
}

void TRidePlot::SetMarks(std::optional<double> cursor, std::optional<double> hover) {
    if (cursor == FCursor && hover == FHover) return;
    FCursor = cursor;
    FHover = hover;
    viewport()->update();
}

void TRidePlot::paintEvent(QPaintEvent*) {
    if (FChartChanged || FChartPicture.size() != viewport()->size() * devicePixelRatio()) {
        FChartPicture = QPixmap(viewport()->size() * devicePixelRatio());
        FChartPicture.setDevicePixelRatio(devicePixelRatio());
        FChartPicture.fill(backgroundBrush().color());
        QPainter picture(&FChartPicture);
        // The target in the widget's pixels: an empty one would be the picture's device pixels.
        render(&picture, QRectF(viewport()->rect()), viewport()->rect());
        DrawTickLabels(picture);
        DrawLegend(picture);
        FChartChanged = false;
    }
    QPainter painter(viewport());
    painter.drawPixmap(0, 0, FChartPicture);
    DrawOver(painter);
}

void TRidePlot::DrawOver(QPainter& painter) const {
    const QRectF area = chart()->plotArea();
    painter.save();
    painter.setClipRect(area);
    for (const TLine& line : FLines)
        DrawLine(painter, line);
    painter.restore();
    const auto line = [&](std::optional<double> time, const QPen& pen) {
        if (!time) return;
        const double x = XOf(*time);
        if (x < area.left() || x > area.right()) return;
        painter.setPen(pen);
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    };
    line(FHover, QPen(Qt::gray, 1, Qt::DashLine));
    line(FCursor, QPen(Qt::black, 2));
}
