#include "tools/SweepPlot.h"

#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <charconv>
#include <map>

namespace {

constexpr QSize PlotSize(900, 560);

// "Friction=0.1, NbrCarts=2": the combination less its first parameter.
QString LineName(const std::vector<TSetting>& settings) {
    QStringList parts;
    for (size_t i = 1; i < settings.size(); ++i)
        parts << QString::fromStdString(settings[i].Name + '=' + settings[i].Value);
    return parts.join(QStringLiteral(", "));
}

double ParseValue(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

bool DrawSweepPlot(const QString& path, const std::string& figure, const std::vector<TPlotPoint>& points,
                   QString& error) {
    auto* chart = new QChart;
    std::map<QString, QLineSeries*> lines;
    std::vector<QLineSeries*> order;
    for (const TPlotPoint& p : points) {
        QLineSeries*& line = lines[LineName(p.Settings)];
        if (!line) {
            line = new QLineSeries;
            line->setName(LineName(p.Settings));
            line->setPointsVisible(true);
            order.push_back(line);
        }
        line->append(ParseValue(p.Settings.front().Value), p.Y);
    }
    for (QLineSeries* line : order)
        chart->addSeries(line);
    chart->createDefaultAxes();
    const QString xName =
        points.empty() ? QString() : QString::fromStdString(points.front().Settings.front().Name);
    if (!chart->axes(Qt::Horizontal).isEmpty()) chart->axes(Qt::Horizontal).front()->setTitleText(xName);
    if (!chart->axes(Qt::Vertical).isEmpty())
        chart->axes(Qt::Vertical).front()->setTitleText(QString::fromStdString(figure));
    chart->setTitle(QStringLiteral("%1 against %2").arg(QString::fromStdString(figure), xName));
    chart->legend()->setVisible(order.size() > 1);

    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(PlotSize);
    if (view.grab().save(path, "PNG")) return true;
    error = QStringLiteral("cannot write the plot %1").arg(path);
    return false;
}
