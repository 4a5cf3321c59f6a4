#include "tools/SweepRows.h"

#include "analysis/RideReportFormat.h"

#include <QList>
#include <algorithm>
#include <charconv>

namespace {

std::string CsvField(const QString& text) {
    const std::string s = text.simplified().toStdString();
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string quoted = "\"";
    for (const char c : s)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

// The text of a field as CsvField writes it.
QString CsvText(std::string_view field) {
    if (field.size() < 2 || field.front() != '"' || field.back() != '"')
        return QString::fromStdString(std::string(field));
    std::string text;
    for (size_t i = 1; i + 1 < field.size(); ++i) {
        text += field[i];
        if (field[i] == '"') ++i; // the second of a doubled quote
    }
    return QString::fromStdString(text);
}

// How a row's fields tell its ride's end: no figures, a failure; figures with an error, a cut ride.
TSweepStatus StatusOf(const std::string& figures, const QString& error) {
    if (figures.empty()) return SomeFailed;
    return error.isEmpty() ? AllRode : SomeCut;
}

// Where the field after Count more fields from From starts; npos when the line has fewer.
size_t AfterFields(const std::string& line, size_t from, size_t count) {
    for (size_t field = 0; field < count && from != std::string::npos; ++field) {
        const size_t comma = line.find(',', from);
        from = comma == std::string::npos ? comma : comma + 1;
    }
    return from;
}

} // namespace

TSweepRows::TSweepRows(const std::vector<TSweepAxis>& axes, int part, int parts) : FAxes(axes) {
    int64_t total = 1;
    for (const TSweepAxis& axis : axes)
        total *= int64_t(axis.Values.size());
    FFirst = (part - 1) * total / parts;
    FOutcomes.resize(size_t(part * total / parts - FFirst));
}

std::string TSweepRows::Heading() const {
    std::string heading = "index";
    for (const TSweepAxis& axis : FAxes)
        heading += ',' + axis.Name;
    return heading + ',' + RideFiguresHeading() + ",error\n";
}

std::vector<TSetting> TSweepRows::Combination(int64_t i) const {
    std::vector<TSetting> settings(FAxes.size());
    for (size_t a = FAxes.size(); a-- > 0;) {
        const TSweepAxis& axis = FAxes[a];
        settings[a] = {axis.Name, axis.Values[size_t(i % int64_t(axis.Values.size()))]};
        i /= int64_t(axis.Values.size());
    }
    return settings;
}

bool TSweepRows::IsDone(int64_t i) const {
    return FOutcomes[size_t(i - FFirst)].has_value();
}

void TSweepRows::Record(int64_t i, TSweepOutcome outcome) {
    FOutcomes[size_t(i - FFirst)] = std::move(outcome);
}

int64_t TSweepRows::DoneCount() const {
    return std::count_if(FOutcomes.begin(), FOutcomes.end(), [](const auto& o) { return o.has_value(); });
}

std::string TSweepRows::Row(int64_t i, const TSweepOutcome& outcome) const {
    std::string row = std::to_string(i + 1);
    for (const TSetting& s : Combination(i))
        row += ',' + s.Value;
    row += ',' + (outcome.Figures.empty() ? std::string(RideFigureNames().size() - 1, ',') : outcome.Figures);
    return row + ',' + CsvField(outcome.Error) + '\n';
}

// The fields before the error hold no commas; the error is the rest of the line. The row is taken only
// when this sweep would print it so.
std::optional<TSweepOutcome> TSweepRows::ParseRow(int64_t i, const std::string& line) const {
    const size_t figuresStart = AfterFields(line, 0, 1 + FAxes.size());
    const size_t errorStart = AfterFields(line, figuresStart, RideFigureNames().size());
    if (errorStart == std::string::npos) return std::nullopt;
    std::string figures = line.substr(figuresStart, errorStart - 1 - figuresStart);
    if (figures.find_first_not_of(',') == std::string::npos) figures.clear();
    const QString error = CsvText(std::string_view(line).substr(errorStart, line.size() - 1 - errorStart));
    const TSweepOutcome outcome{figures, error, StatusOf(figures, error)};
    if (Row(i, outcome) != line) return std::nullopt;
    return outcome;
}

void TSweepRows::Resume(const QByteArray& partial) {
    const QList<QByteArray> lines = partial.split('\n');
    // The piece after the last end of a line: empty, or a row cut off.
    for (qsizetype n = 0; n + 1 < lines.size(); ++n) {
        const std::string line = lines[n].toStdString() + '\n';
        const auto refuse = [&](const std::string& why) {
            throw TPartialSweepError("line " + std::to_string(n + 1) + " " + why);
        };
        if (n == 0 && line == Heading()) continue;
        int64_t index = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), index);
        if (error != std::errc() || *end != ',') refuse("is not a row of a sweep");
        if (index <= FFirst || index > End()) refuse("is not a row of this sweep's combinations");
        if (IsDone(index - 1)) refuse("repeats row " + std::to_string(index));
        std::optional<TSweepOutcome> outcome = ParseRow(index - 1, line);
        if (!outcome) refuse("is not row " + std::to_string(index) + " of this sweep");
        Record(index - 1, std::move(*outcome));
    }
}

std::string TSweepRows::TakeReady(bool all) {
    std::string ready;
    for (; FPrinted < FOutcomes.size(); ++FPrinted) {
        const std::optional<TSweepOutcome>& o = FOutcomes[FPrinted];
        if (!o && !all) break;
        if (o) ready += Row(FFirst + int64_t(FPrinted), *o);
    }
    return ready;
}

TSweepStatus TSweepRows::Status() const {
    TSweepStatus status = AllRode;
    for (const std::optional<TSweepOutcome>& o : FOutcomes)
        if (o && (o->Status == SomeFailed || (o->Status == SomeCut && status == AllRode))) status = o->Status;
    return status;
}

std::vector<TPlotPoint> TSweepRows::PlotPoints(const std::string& figure) const {
    const std::vector<std::string> names = RideFigureNames();
    const auto column = int(std::find(names.begin(), names.end(), figure) - names.begin());
    std::vector<TPlotPoint> points;
    for (size_t i = 0; i < FOutcomes.size(); ++i) {
        if (!FOutcomes[i]) continue;
        const QStringList fields = QString::fromStdString(FOutcomes[i]->Figures).split(',');
        bool ok = false;
        const double y = fields.value(column).toDouble(&ok);
        if (ok) points.push_back({Combination(FFirst + int64_t(i)), y});
    }
    return points;
}

TSweepOutcome OutcomeOf(const TRideFigures& ride) {
    if (ride.Exit == TrackFailed) return {{}, ride.Error, SomeFailed};
    if (ride.Exit == StepsCut) return {ride.Figures, QStringLiteral("--max-steps cut the ride"), SomeCut};
    return {ride.Figures, {}, AllRode};
}
