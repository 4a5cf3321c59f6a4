#include "analysis/RideReportFormat.h"

#include "analysis/OnsetFilter.h"
#include "sim/RideCsv.h"

#include <QStringList>
#include <charconv>
#include <iterator>

namespace {

constexpr char FilterName[] = "4-pole Butterworth low-pass, single pass";

// Fixed decimals with a point, whatever the locale: the window and the runner show the same lines.
QString Fixed(double value, int decimals) {
    char buffer[64];
    const auto end = std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed, decimals).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

QString Seconds(double t) {
    return Fixed(t, 2) + " s";
}

QString Interval(const TInterval& i) {
    return QStringLiteral("from %1 to %2 (%3)").arg(Seconds(i.Start), Seconds(i.End), Seconds(i.Length()));
}

QString Summary(const std::vector<TInterval>& intervals, const QString& noun) {
    return QStringLiteral("%1 %2, %3 in all, longest %4")
        .arg(intervals.size())
        .arg(noun)
        .arg(Seconds(TotalLength(intervals)), Seconds(LongestLength(intervals)));
}

QString EndOf(TRideEnd end) {
    switch (end) {
    case TRideEnd::Ended:
        return QStringLiteral("End: the ride ended by itself");
    case TRideEnd::Paused:
        return QStringLiteral("End: paused, the ride has not ended: the figures cover the steps so far");
    case TRideEnd::Cut:
        return QStringLiteral("End: cut by the step limit before the ride ended: the figures cover the steps "
                              "ridden");
    case TRideEnd::Stopped:
        return QStringLiteral("End: stopped for design, not ended by itself: the figures cover the steps "
                              "ridden");
    }
    return {};
}

QString FlyOffLine(const std::optional<TFlyOff>& flyOff) {
    if (!flyOff) return QStringLiteral("Fly-off: none");
    return QStringLiteral("Fly-off: left the track for good at %1, %2 world units off it at the last row")
        .arg(Seconds(flyOff->Time), Fixed(flyOff->Height, 2));
}

// The filter, and why its corner lies below OnsetCutoffHz when it shows below it.
QString OnsetFilterText(float cutoff) {
    if (cutoff <= 0 || Fixed(cutoff, 1) == Fixed(OnsetCutoffHz, 1))
        return QStringLiteral("%1 at %2 Hz").arg(FilterName, Fixed(cutoff, 1));
    return QStringLiteral("%1, filtered at %2 Hz: steps too coarse for %3 Hz; use a time step of %4 or less")
        .arg(FilterName, Fixed(cutoff, 1), Fixed(OnsetCutoffHz, 0), Seconds(OnsetLongestStep));
}

QString Duration(const TEnvelopeRow& row) {
    return QString::number(row.Duration) + " s";
}

// What the verdict judges, and the table's bounds that were not checked against its source.
QString Scope(const TEnvelope& envelope) {
    QStringList unchecked;
    for (const TEnvelopeRow& row : envelope.Rows) {
        if (!row.LowestChecked && !row.HighestChecked)
            unchecked << Duration(row);
        else if (!row.LowestChecked)
            unchecked << Duration(row) + " lowest";
        else if (!row.HighestChecked)
            unchecked << Duration(row) + " highest";
    }
    return QStringLiteral(
               "Scope: the vertical G-force (Gz) alone; not judged: the limits across and along the "
               "rider (Gx, Gy), the restraint's and the onset's; %1")
        .arg(unchecked.isEmpty() ? QStringLiteral("every row checked against the source")
                                 : "rows not checked against the source: " + unchecked.join(", "));
}

QString Verdict(const TRideReport& r) {
    if (!r.EnvelopeExit) return QStringLiteral("Verdict: within the envelope");
    const TEnvelopeExit& e = *r.EnvelopeExit;
    const QString side = e.Value > e.Limit ? QStringLiteral("above") : QStringLiteral("below");
    return QStringLiteral("Verdict: leaves the envelope at %1: %2 g held for %3, %4 the limit of %5 g")
        .arg(Seconds(e.Time), Fixed(e.Value, 2), Seconds(e.Duration), side, Fixed(e.Limit, 2));
}

std::string JsonString(const QString& text) {
    std::string out = "\"";
    for (const char c : text.toStdString()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string JsonIntervals(const std::vector<TInterval>& intervals, bool withHeight) {
    std::string out = "[";
    for (const TInterval& i : intervals) {
        if (out.size() > 1) out += ", ";
        out += "{\"start\": " + FullPrecision(i.Start) + ", \"end\": " + FullPrecision(i.End);
        if (withHeight) out += ", \"height\": " + FullPrecision(i.Height);
        out += '}';
    }
    return out + ']';
}

// A figure of a part that a ride may not have: the envelope's exit, the fly-off.
template <typename Part> std::optional<double> IfThere(const std::optional<Part>& part, float Part::*field) {
    if (!part) return std::nullopt;
    return (*part).*field;
}

template <typename Part> std::optional<float> TimeOf(const std::optional<Part>& part) {
    if (!part) return std::nullopt;
    return part->Time;
}

float Rounded(double value) {
    return static_cast<float>(value);
}

} // namespace

std::vector<TFigure> RideFigures(const TRideReport& r) {
    return {
        {"steps", r.Steps},
        {"rideTime", r.RideTime},
        {"distance", r.Distance},
        {"topSpeed", r.TopSpeed.Value},
        {"topSpeedTime", r.TopSpeed.Time},
        {"highestPoint", r.Highest.Value},
        {"highestPointTime", r.Highest.Time},
        {"lowestPoint", r.Lowest.Value},
        {"lowestPointTime", r.Lowest.Time},
        {"gMax", r.GMax.Value},
        {"gMaxTime", r.GMax.Time},
        {"gMin", r.GMin.Value},
        {"gMinTime", r.GMin.Time},
        {"timeAbove2g", r.TimeAbove[0]},
        {"timeAbove3g", r.TimeAbove[1]},
        {"timeAbove4g", r.TimeAbove[2]},
        {"timeAbove5g", r.TimeAbove[3]},
        {"timeBelow0g", r.TimeBelowZero},
        {"airtimeCount", double(r.Airtime.size())},
        {"airtimeTotal", Rounded(TotalLength(r.Airtime))},
        {"airtimeLongest", Rounded(LongestLength(r.Airtime))},
        {"hopCount", double(r.Hops.size())},
        {"hopTotal", Rounded(TotalLength(r.Hops))},
        {"hopLongest", Rounded(LongestLength(r.Hops))},
        {"hopGreatestHeight", GreatestHeight(r.Hops)},
        {"onsetPeak", r.OnsetPeak.Value},
        {"onsetPeakTime", r.OnsetPeak.Time},
        {"onsetCutoff", r.OnsetCutoff},
        {"withinEnvelope", r.EnvelopeExit ? 0 : 1, true},
        {"envelopeExitTime", IfThere(r.EnvelopeExit, &TEnvelopeExit::Time)},
        {"envelopeExitValue", IfThere(r.EnvelopeExit, &TEnvelopeExit::Value)},
        {"envelopeExitLimit", IfThere(r.EnvelopeExit, &TEnvelopeExit::Limit)},
        {"envelopeExitDuration", IfThere(r.EnvelopeExit, &TEnvelopeExit::Duration)},
        {"ended", r.End == TRideEnd::Ended ? 1 : 0, true},
        {"flyOff", r.FlyOff ? 1 : 0, true},
        {"flyOffTime", IfThere(r.FlyOff, &TFlyOff::Time)},
        {"flyOffHeight", IfThere(r.FlyOff, &TFlyOff::Height)},
    };
}

std::vector<std::string> RideFigureNames() {
    std::vector<std::string> names;
    for (const TFigure& f : RideFigures(TRideReport{}))
        names.emplace_back(f.Name);
    return names;
}

std::string RideFiguresHeading() {
    std::string line;
    for (const std::string& name : RideFigureNames())
        line += (line.empty() ? "" : ",") + name;
    return line;
}

std::string RideFiguresRow(const TRideReport& report) {
    std::string line;
    bool first = true;
    for (const TFigure& f : RideFigures(report)) {
        if (!first) line += ',';
        first = false;
        if (f.Value) line += FullPrecision(*f.Value);
    }
    return line;
}

std::vector<TReportLine> RideReportLines(const TRideReport& r) {
    std::vector<TReportLine> lines = {
        {QStringLiteral("Ride time: %1 (%2 steps)").arg(Seconds(r.RideTime)).arg(r.Steps), {}},
        {EndOf(r.End), {}},
        {QStringLiteral("Distance: %1 world units").arg(Fixed(r.Distance, 1)), {}},
        {QStringLiteral("Top speed: %1 world units/s at %2")
             .arg(Fixed(r.TopSpeed.Value, 1), Seconds(r.TopSpeed.Time)),
         r.TopSpeed.Time},
        {QStringLiteral("Highest point: %1 world units at %2")
             .arg(Fixed(r.Highest.Value, 1), Seconds(r.Highest.Time)),
         r.Highest.Time},
        {QStringLiteral("Lowest point: %1 world units at %2")
             .arg(Fixed(r.Lowest.Value, 1), Seconds(r.Lowest.Time)),
         r.Lowest.Time},
        {QStringLiteral("G-force maximum: %1 g at %2").arg(Fixed(r.GMax.Value, 2), Seconds(r.GMax.Time)),
         r.GMax.Time},
        {QStringLiteral("G-force minimum: %1 g at %2").arg(Fixed(r.GMin.Value, 2), Seconds(r.GMin.Time)),
         r.GMin.Time},
    };
    for (int i = 0; i < 4; ++i)
        lines.push_back(
            {QStringLiteral("Time above %1 g: %2").arg(GThresholds[i]).arg(Seconds(r.TimeAbove[i])), {}});
    lines.push_back({QStringLiteral("Time below 0 g: %1").arg(Seconds(r.TimeBelowZero)), {}});
    lines.push_back({QStringLiteral("Airtime (G-force below 0): ") + Summary(r.Airtime, "intervals"), {}});
    for (const TInterval& i : r.Airtime)
        lines.push_back({QStringLiteral("  Airtime ") + Interval(i), i.Start});
    lines.push_back({QStringLiteral("Hops (off the track and landing): %1, greatest height %2 world units")
                         .arg(Summary(r.Hops, "hops"), Fixed(GreatestHeight(r.Hops), 2)),
                     {}});
    for (const TInterval& hop : r.Hops)
        lines.push_back(
            {QStringLiteral("  Hop %1, %2 world units high").arg(Interval(hop), Fixed(hop.Height, 2)),
             hop.Start});
    lines.push_back({FlyOffLine(r.FlyOff), TimeOf(r.FlyOff)});
    lines.push_back(
        {QStringLiteral("Onset: peak %1 g/s at %2 (%3)")
             .arg(Fixed(r.OnsetPeak.Value, 1), Seconds(r.OnsetPeak.Time), OnsetFilterText(r.OnsetCutoff)),
         r.OnsetPeak.Time});
    lines.push_back({Verdict(r), TimeOf(r.EnvelopeExit)});
    lines.push_back({Scope(r.Envelope), {}});
    lines.push_back({QStringLiteral("Envelope: ") + r.Envelope.Source, {}});
    lines.push_back({QStringLiteral("Motion model: ") + r.Physics, {}});
    return lines;
}

QString RideReportText(const std::vector<TReportLine>& lines) {
    QString text;
    for (const TReportLine& line : lines)
        text += line.Text + '\n';
    return text;
}

QString RideReportText(const TRideReport& report) {
    return RideReportText(RideReportLines(report));
}

std::string RideReportJson(const TRideReport& r) {
    std::string json =
        "{\n  \"units\": {\"time\": \"s\", \"length\": \"world units\", \"speed\": \"world units/s\", "
        "\"gForce\": \"g\", \"onset\": \"g/s\", \"frequency\": \"Hz\"},\n";
    json += "  \"physics\": " + JsonString(r.Physics) + ",\n";
    for (const TFigure& f : RideFigures(r)) {
        json += "  \"" + std::string(f.Name) + "\": ";
        if (f.Flag)
            json += *f.Value != 0 ? "true" : "false";
        else
            json += f.Value ? FullPrecision(*f.Value) : "null";
        json += ",\n";
    }
    json += "  \"airtime\": " + JsonIntervals(r.Airtime, false) + ",\n";
    json += "  \"hops\": " + JsonIntervals(r.Hops, true) + ",\n";
    json += "  \"onsetFilter\": " + JsonString(FilterName) + ",\n";
    json += "  \"envelopeSource\": " + JsonString(r.Envelope.Source) + "\n}\n";
    return json;
}
