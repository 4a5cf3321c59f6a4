#include "charts/RidePlot.h"

#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QRubberBand>
#include <QValueAxis>
#include <cmath>

namespace {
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
    const int bottom = BottomMargin + (FShowsTimeAxis ? AxisHeight : 0);
    chart()->setPlotArea(QRectF(LeftMargin, LegendHeight, std::max(1, size.width() - LeftMargin - RightMargin),
                                std::max(1, size.height() - LegendHeight - bottom)));
    QChartView::resizeEvent(event);
    chart()->layout()->invalidate();
    chart()->layout()->activate();
    MarkChartChanged();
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

// Each line's name after a square of its colour, in a row above the plot area.
void TRidePlot::DrawLegend(QPainter& painter) const {
    const QFontMetrics metrics(font());
    const int square = metrics.ascent() - 2;
    const int baseline = (LegendHeight + metrics.ascent()) / 2;
    int x = static_cast<int>(chart()->plotArea().left());
    for (const TLine& line : FLines) {
        painter.fillRect(x, baseline - square, square, square, line.Legend->pen().color());
        x += square + 4;
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(x, baseline, line.Legend->name());
        x += metrics.horizontalAdvance(line.Legend->name()) + 16;
    }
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
    DrawLegend(painter);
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
