#pragma once
// One of the stacked plots of the ride charts: a chart over run time that reports what the mouse does
// to the window, which keeps the plots on one time axis. The chart draws the grid and the bands; the
// plot draws the lines, the legend and the tick labels itself. The lines are plain polylines over the
// plot area: a line series of Qt Charts lays out a stroked outline of its whole path at every change,
// four times the cost of the rest of a redraw; the lines' series stay empty and name the lines. The
// chart's own labels would be cut to "..." wherever they have less room than their share of the axis.
#include <QChartView>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QLineSeries;
class QRubberBand;
class QValueAxis;

class TRidePlot : public QChartView {
    Q_OBJECT
  public:
    // The plot areas of all plots line up: fixed margins around them, in pixels, the top one for the
    // legend.
    static constexpr int LeftMargin = 48, RightMargin = 40, LegendHeight = 20, BottomMargin = 6;

    TRidePlot(QChart* chart, bool showsTimeAxis, QWidget* parent);

    // What the plot shows, with its unit, ahead of the legend.
    void SetCaption(const QString& caption);
    // A legend entry for a filled area of the chart.
    void AddLegendEntry(const QString& name, const QColor& colour);
    // The left axis's labels show its values divided by Divisor (an energy in kJ or MJ).
    void SetValueDivisor(double divisor);
    // The words the plot draws: its caption, its legend's names and the time axis's title.
    QStringList Words() const;
    // How many labelled ticks the value axes and the time axis have room for, at least two.
    int ValueTicksRoom() const;
    int TimeTicksRoom() const;

    // The window's answers to the mouse, in run time; the hover also gets where the mouse is, on the
    // screen.
    std::function<void(double, QPoint)> OnHover;
    std::function<void()> OnLeave;
    std::function<void(double, double)> OnZoom;
    std::function<void(double, double)> OnWheelZoom; // about a time, by a factor
    std::function<void(double)> OnCursor;

    // A line in the colour of its legend's series, against the left or the right value axis.
    void AddLine(QLineSeries* legend, QValueAxis* time, QValueAxis* values);
    // The points of line K, in run time and value.
    void SetPoints(size_t k, QList<QPointF> points);
    // What line K draws, or none for a series of another name.
    const QList<QPointF>* PointsOf(const QString& name) const;

    // The chart is drawn anew at the next painting: the window has just changed it, and the scene tells
    // of its changes only at the next event processing.
    void MarkChartChanged();

    // The vertical lines drawn over the plot: the replay cursor and the mouse's time.
    void SetMarks(std::optional<double> cursor, std::optional<double> hover);
    int PlotWidth() const;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    double TimeAt(double x) const;
    double XOf(double time) const;
    bool OnTimeAxis(QPoint p) const;

    struct TLine {
        QLineSeries* Legend;
        QValueAxis* Time;
        QValueAxis* Values;
        QList<QPointF> Points;
    };
    std::span<const TLine> NamedLines() const;
    void DrawLine(QPainter& painter, const TLine& line) const;
    void DrawLegend(QPainter& painter) const;
    int LegendWidth() const;
    // Below the plot area of the plot with the time axis: a row of labels and the axis's title.
    int BottomHeight() const;
    void DrawTickLabels(QPainter& painter) const;

    void DrawOver(QPainter& painter) const;

    bool FShowsTimeAxis;
    // The chart as last drawn, with its tick labels and legend: the lines and the marks change far more
    // often than it.
    QPixmap FChartPicture;
    bool FChartChanged = true;
    std::vector<TLine> FLines;
    QString FCaption;
    std::vector<std::pair<QString, QColor>> FAreas;
    double FValueDivisor = 1;
    // A press on the time axis drags the cursor; one on the plot draws the zoom band.
    enum class TDrag { None, Cursor, Zoom } FDrag = TDrag::None;
    int FPressX = 0;
    QRubberBand* FBand = nullptr;
    std::optional<double> FCursor, FHover;
};
