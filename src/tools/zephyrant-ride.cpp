// The headless ride runner: rides a track with the ride controller, which resets, steps and reports as
// the main window does, and prints every report as a CSV row at full precision, or the run values at the
// end. Only a plot needs an application of Qt's.
#include "files/Exceptions.h"
#include "files/FileStream.h"
#include "files/TrackFile.h"
#include "sim/RideControl.h"
#include "sim/RideCsv.h"
#include "tools/RideAnalysis.h"
#include "tools/RideOutput.h"
#include "tools/RideSweep.h"
#include "tools/RunnerRide.h"

#include <QApplication>
#include <QFile>
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char Usage[] = "usage: zephyrant-ride [--view WxH] [--max-fly N] [--time-scale N] [--max-steps N] "
                         "[--realtime] [--summary] [--physics specified|precise] [--save OUT.coaster] [--] "
                         "[TRACK.coaster]\n       "
                         "zephyrant-ride [options] ";

constexpr char Help[] = R"(
Rides TRACK.coaster (or the built-in default track) without a window, reset, stepped and reported as
the main window does it, and prints one CSV row for the reset and one for each step.

  --view WxH          the track view's size in pixels, 20 to 10000 each (default 800x305)
  --max-fly N         the max-fly spinner (default 5)
  --time-scale N      the virtual/real time spinner (default 3)
  --max-steps N       stops a ride that goes on after N steps (default 100000)
  --realtime          paces the steps as the window does; otherwise no step sleeps
  --summary           prints the run values at the end instead of the rows
  --physics MODEL     specified (the default): the window's motion model, in the view's pixels;
                      precise: the track and parameters in world units, ridden in many small steps,
                      the same at every view size; max-fly is then a height in world units
  --save OUT.coaster  saves the track as "Save a track" writes it, and does not ride
  --version           prints the version

Exit status: 0 the ride ended by itself, 1 the track file cannot be read or written, or the
output cannot be written, 2 bad arguments, 3 --max-steps cut the ride.

The ride report and parameter sweeps:
)";

// A whole decimal number, nothing before or after it.
int ParseInteger(std::string_view option, std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        throw TBadArguments(std::string(option) + " takes a whole number, not '" + std::string(text) + "'");
    return value;
}

int ParseInRange(std::string_view option, std::string_view text, int min, int max) {
    const int value = ParseInteger(option, text);
    if (value < min || value > max)
        throw TBadArguments(std::string(option) + " must be from " + std::to_string(min) + " to " +
                            std::to_string(max));
    return value;
}

void ParseView(std::string_view text, TRideOptions& options) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) throw TBadArguments("--view takes WxH, not '" + std::string(text) + "'");
    options.ViewWidth = ParseInRange("--view", text.substr(0, x), MinViewSide, MaxViewSide);
    options.ViewHeight = ParseInRange("--view", text.substr(x + 1), MinViewSide, MaxViewSide);
}

// A file name as the bytes given. An empty one names no file, and one whose bytes do not come back from
// the program's own file names (not UTF-8) would name another file: both are refused.
QString FileName(std::string_view what, std::string_view text) {
    if (text.empty()) throw TBadArguments(std::string(what) + " needs a file name, not an empty one");
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    const QString name = QFile::decodeName(bytes);
    if (QFile::encodeName(name) != bytes)
        throw TBadArguments(std::string(what) + " '" + std::string(text) + "' is not a UTF-8 file name");
    return name;
}

void TakeTrack(std::string_view arg, TRideOptions& options) {
    if (options.Track) throw TBadArguments("more than one track file");
    options.Track = FileName("TRACK", arg);
}

// After "--" every argument is a file name, also one that starts with a dash.
TRideOptions ParseArguments(const std::vector<std::string_view>& args) {
    TRideOptions options;
    bool namesOnly = false, physicsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (namesOnly) {
            TakeTrack(arg, options);
            continue;
        }
        const auto value = [&] {
            if (++i == args.size()) throw TBadArguments(std::string(arg) + " needs a value");
            return args[i];
        };
        if (arg == "--view")
            ParseView(value(), options);
        else if (arg == "--max-fly")
            options.MaxFly = ParseInteger(arg, value());
        else if (arg == "--time-scale")
            options.TimeScale = ParseInteger(arg, value());
        else if (arg == "--max-steps")
            options.MaxSteps = ParseInRange(arg, value(), 0, INT32_MAX);
        else if (arg == "--realtime")
            options.Realtime = true;
        else if (arg == "--summary")
            options.Summary = true;
        else if (arg == "--physics") {
            options.Physics = ParsePhysics(arg, value());
            physicsGiven = true;
        } else if (arg == "--save")
            options.SaveTo = FileName(arg, value());
        else if (arg == "--help")
            options.Help = true;
        else if (arg == "--version")
            options.Version = true;
        else if (arg == "--")
            namesOnly = true;
        else if (ParseAnalysisOption(arg, value, options.Analysis))
            continue;
        else if (arg.size() > 1 && arg.front() == '-')
            throw TBadArguments("unknown option " + std::string(arg));
        else
            TakeTrack(arg, options);
    }
    CheckAnalysisOptions(options.Analysis, options.Summary, options.SaveTo.has_value());
    if (const std::optional<TPhysics> physics = ChosenPhysics(options.Analysis.Settings)) {
        if (physicsGiven) throw TBadArguments("--physics and --set Physics both name the model");
        options.Physics = *physics;
    }
    return options;
}

// The window's own range of the spinner is the range of the option.
void CheckSpinnerRange(const TSpinner& spinner, std::string_view option, int value) {
    if (value < spinner.Min || value > spinner.Max)
        throw TBadArguments(std::string(option) + " must be from " + std::to_string(spinner.Min) + " to " +
                            std::to_string(spinner.Max));
}

void PrintRow(const TRideControl& ride) {
    PrintOutput(RideCsvRow(ride.Row()));
}

// The "Run  values" page: the current values of the last report with the window's extremes.
void PrintSummary(const TRideControl& ride, int steps) {
    const TRunReport r = ride.Row();
    const TRideExtremes& e = ride.Extremes;
    struct Quantity {
        const char* Caption;
        float Current, Min, Max;
    };
    const Quantity quantities[] = {
        {"Angle above horizon", r.Angle, e.ThetaMin, e.ThetaMax},
        {"Acceleration", r.AccelTang, e.AMin, e.AMax},
        {"G-force", r.GForce, e.GMin, e.GMax},
        {"Velocity", r.Velocity, e.VMin, e.VMax},
        {"Car height off track", r.FlyHeight, e.FlyMin, e.FlyMax},
    };
    std::string summary;
    for (const Quantity& q : quantities)
        summary += std::string(q.Caption) + ": current " + FullPrecision(q.Current) + " minimum " +
                   FullPrecision(q.Min) + " maximum " + FullPrecision(q.Max) + '\n';
    summary += "Run time: " + FullPrecision(r.RunTime) + "\nSteps: " + std::to_string(steps) + '\n';
    PrintOutput(summary);
}

// Every report becomes a row, unless the run values or the ride report are printed at the end.
int PrintRide(TRideControl& ride, const TRideOptions& options, const TEnvelope& envelope) {
    const bool rows = !options.Summary && !options.Analysis.Report;
    if (rows) PrintOutput(RideCsvHeading);
    int steps = -1;
    TRideReportFeed report(ride, envelope);
    const int exit = RideToEnd(ride, options.MaxSteps, options.Realtime, [&] {
        ++steps;
        if (rows) PrintRow(ride);
        if (options.Analysis.Report) report.Add();
    });
    if (options.Summary) PrintSummary(ride, steps);
    if (options.Analysis.Report) PrintRideReport(report.Finish(), *options.Analysis.Report);
    return exit;
}

// Errors go to standard error in the words the window's boxes would show.
int Ride(const TRideOptions& options) {
    TRunnerRide ride(options.ViewWidth, options.ViewHeight);
    TRideControls& controls = ride.Control.Controls;
    CheckSpinnerRange(controls.MaxFly, "--max-fly", options.MaxFly);
    CheckSpinnerRange(controls.TimeScale, "--time-scale", options.TimeScale);
    try {
        LoadTrack(ride, options.Track);
        if (options.SaveTo) {
            SaveLoadedTrack(ride, !options.Track, *options.SaveTo);
            return RideEnded;
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message));
        return TrackFailed;
    }

    TEnvelope envelope;
    try {
        if (options.Analysis.Report) envelope = ChosenEnvelope(options.Analysis);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zephyrant-ride: %s\n", e.what());
        return TrackFailed;
    }
    ApplyOptions(ride, options);
    // The rows stream: printed, or fed to the report as they come.
    ride.Control.Recording = false;
    return PrintRide(ride.Control, options, envelope);
}

// Standard error carries the runner's own messages; Qt's notes about a platform without a desktop are
// left out, its errors are not.
void KeepQtErrors(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The application on the offscreen platform, with Qt's messages filtered.
std::unique_ptr<QApplication> OffscreenApplication(char* program) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(KeepQtErrors);
    static int qtArgc = 1;
    static char* qtArgv[] = {program, nullptr};
    return std::make_unique<QApplication>(qtArgc, qtArgv);
}

// The sweep reads the envelope once for all its rides; only its plot needs an application.
int Sweep(const TRideOptions& options, const QStringList& workerArguments, char* program) {
    TEnvelope envelope;
    try {
        envelope = ChosenEnvelope(options.Analysis);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zephyrant-ride: %s\n", e.what());
        return TrackFailed;
    }
    const std::unique_ptr<QApplication> app = OffscreenApplication(program);
    return RunSweep(options, envelope, workerArguments);
}

} // namespace

// Every mode's output is flushed and closed here, so that a failure at the end is reported too.
int RunCommand(const std::vector<std::string_view>& args, char* program) {
    const TRideOptions options = ParseArguments(args);
    int status = RideEnded;
    if (options.Help)
        PrintOutput(std::string(Usage) + AnalysisUsage + '\n' + Help + AnalysisHelp);
    else if (options.Version)
        PrintOutput(std::string("zephyrant-ride ") + ZEPHYRANT_VERSION + '\n');
    else if (!options.Analysis.Sweep.empty())
        status = Sweep(options, WorkerArguments(args), program);
    else
        status = Ride(options);
    CloseOutput();
    return status;
}

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    try {
        return RunCommand(std::vector<std::string_view>(argv + 1, argv + argc), argv[0]);
    } catch (const TOutputError& e) {
        EndForOutputError(e);
    } catch (const TBadArguments& e) {
        std::fprintf(stderr, "zephyrant-ride: %s\n%s%s\n", e.what(), Usage, AnalysisUsage);
        return BadArguments;
    }
}
