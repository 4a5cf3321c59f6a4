#include "tools/RideAnalysis.h"

#include "analysis/RideReport.h"
#include "sim/RideControl.h"

#include "analysis/RideReportFormat.h"
#include "tools/RideOutput.h"

#include <algorithm>
#include <charconv>
#include <set>

const char AnalysisHelp[] = R"(
  --report[=FORMAT]   prints the ride report instead of the rows: json (the default; the schema is
                      data/ride-report.schema.json), text (the lines of the window's "Ride report"),
                      csv (the figures under their names, as a sweep prints them)
  --envelope TABLE    judges the ride against this acceleration-duration table instead of the
                      built-in one (data/acceleration-envelope.csv shows the form)
  --set NAME=VALUE    gives the ride this parameter value, after the track's own
  --sweep NAME=FROM:TO:STEP
                      rides every combination of the swept parameters' values and prints one CSV
                      row per combination: its number, the values, the report's figures and an
                      error (empty when it rode); repeat for more parameters. Parameters:
                      VZero, Friction, NbrCarts, CartLength, CartHeight, MaxFly, Gravity, TimeStep,
                      TimeScale (the ranges of their controls), and Physics, swept as
                      Physics=specified,precise (set as --set Physics=precise, as --physics)
  --jobs N            rides N combinations at once (default: one per core), on threads
  --isolate           rides each combination in a worker process of its own, so that a crash
                      takes down that combination alone
  --part K/N          rides the Kth of N equal shares of the combinations; the rows keep their
                      numbers, the first share prints the heading, and sort -n merges the shares
  --plot OUT.png      also draws --y FIGURE against the first swept parameter, one line for each
                      value of the others
  --y FIGURE          the figure to plot: one of the report's JSON keys
  --resume PARTIAL.csv
                      continues the same sweep from the rows a stopped run of it printed: rides only
                      the combinations missing there and prints the whole sweep (into another file)

A sweep exits with 0 when every combination rode, 1 when one failed or PARTIAL.csv holds rows of
another sweep, 3 when --max-steps cut one, 128 + the signal's number when Ctrl+C (130), SIGTERM
(143) or SIGHUP (129) stopped it: the rows of the rides done so far are printed, in order. Its
workers end with it, however it ends.
)";

namespace {

int ParseCount(std::string_view option, std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max)
        throw TBadArguments(std::string(option) + " takes a whole number from " + std::to_string(min) +
                            " to " + std::to_string(max) + ", not '" + std::string(text) + "'");
    return value;
}

void ParsePart(std::string_view text, TAnalysisOptions& options) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        throw TBadArguments("--part takes K/N, not '" + std::string(text) + "'");
    options.Parts = ParseCount("--part's N", text.substr(slash + 1), 1, MaxCombinations);
    options.Part = ParseCount("--part's K", text.substr(0, slash), 1, options.Parts);
    options.PartGiven = true;
}

TReportFormat ParseReportFormat(std::string_view format) {
    if (format == "json") return TReportFormat::Json;
    if (format == "text") return TReportFormat::Text;
    if (format == "csv") return TReportFormat::Csv;
    throw TBadArguments("--report takes json, text or csv, not '" + std::string(format) + "'");
}

} // namespace

bool ParseAnalysisOption(std::string_view arg, const std::function<std::string_view()>& value,
                         TAnalysisOptions& options) {
    constexpr std::string_view ReportWith = "--report=";
    if (arg == "--report")
        options.Report = TReportFormat::Json;
    else if (arg.starts_with(ReportWith))
        options.Report = ParseReportFormat(arg.substr(ReportWith.size()));
    else if (arg == "--envelope")
        options.Envelope = QString::fromLocal8Bit(value());
    else if (arg == "--set")
        options.Settings.push_back(ParseSetting(value()));
    else if (arg == "--sweep")
        options.Sweep.push_back(ParseSweepAxis(value()));
    else if (arg == "--jobs")
        options.Jobs = ParseCount(arg, value(), 1, 1024);
    else if (arg == "--isolate")
        options.Isolate = true;
    else if (arg == "--part")
        ParsePart(value(), options);
    else if (arg == "--plot")
        options.PlotTo = QString::fromLocal8Bit(value());
    else if (arg == "--y")
        options.PlotFigure = value();
    else if (arg == "--resume")
        options.ResumeFrom = QString::fromLocal8Bit(value());
    else
        return false;
    return true;
}

void CheckAnalysisOptions(const TAnalysisOptions& options, bool summary, bool save) {
    std::set<std::string> names;
    for (const TSetting& s : options.Settings)
        if (!names.insert(s.Name).second) throw TBadArguments(s.Name + " is set twice");
    for (const TSweepAxis& axis : options.Sweep)
        if (!names.insert(axis.Name).second) throw TBadArguments(axis.Name + " is set or swept twice");
    double combinations = 1;
    for (const TSweepAxis& axis : options.Sweep)
        combinations *= double(axis.Values.size());
    if (combinations > MaxCombinations)
        throw TBadArguments("the sweep has more than " + std::to_string(MaxCombinations) + " combinations");

    const bool sweep = !options.Sweep.empty();
    if (sweep && (options.Report || summary || save))
        throw TBadArguments("--sweep prints its own rows: no --report, --summary or --save with it");
    if (options.Report && (summary || save))
        throw TBadArguments("--report goes with neither --summary nor --save");
    if (!options.Settings.empty() && save)
        throw TBadArguments("--save writes the track as it is read: no --set with it");
    if (!sweep && (options.Jobs != 0 || options.Isolate || options.PartGiven || !options.PlotTo.isEmpty() ||
                   !options.ResumeFrom.isEmpty()))
        throw TBadArguments("--jobs, --isolate, --part, --plot and --resume go with --sweep");
    if (options.PlotTo.isEmpty() != options.PlotFigure.empty())
        throw TBadArguments("--plot and --y go together");
    if (!options.PlotTo.isEmpty() && sweep && !IsNumberParameter(options.Sweep.front().Name))
        throw TBadArguments("--plot draws against the first swept parameter, a number: sweep " +
                            options.Sweep.front().Name + " after it");
    if (!options.PlotFigure.empty()) {
        const std::vector<std::string> figures = RideFigureNames();
        if (std::find(figures.begin(), figures.end(), options.PlotFigure) == figures.end())
            throw TBadArguments("--y takes a figure of the report, not '" + options.PlotFigure + "'");
    }
}

TEnvelope ChosenEnvelope(const TAnalysisOptions& options) {
    return options.Envelope.isEmpty() ? DefaultEnvelope() : ReadEnvelope(options.Envelope);
}

TRideEnd RunnerRideEnd(const TRideControl& ride) {
    return ride.Running() ? TRideEnd::Cut : TRideEnd::Ended;
}

void TRideReportFeed::Add() {
    if (!FBuilder) FBuilder.emplace(RideSettingOf(FRide.Coaster, FRide.Ride.Frame()), FEnvelope);
    FBuilder->Add(FRide.Row());
}

// RideToEnd reports the reset's row before it steps.
TRideReport TRideReportFeed::Finish() const {
    return FBuilder.value().Finish(RunnerRideEnd(FRide));
}

void PrintRideReport(const TRideReport& report, TReportFormat format) {
    switch (format) {
    case TReportFormat::Json:
        PrintOutput(RideReportJson(report));
        break;
    case TReportFormat::Text:
        PrintOutput(RideReportText(report).toStdString());
        break;
    case TReportFormat::Csv:
        PrintOutput(RideFiguresHeading() + '\n' + RideFiguresRow(report) + '\n');
        break;
    }
}
