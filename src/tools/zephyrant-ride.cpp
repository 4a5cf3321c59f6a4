// The headless ride runner: rides a track on a hidden main window with the window's own reset, step and
// reports, and prints every report as a CSV row at full precision, or the run values at the end.
#include "app/RideCsv.h"
#include "app/RunReports.h"
#include "app/U_Zephyrant6.h"
#include "core/U_CoasterB.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"
#include "platform/UpDown.h"
#include "tools/RideAnalysis.h"
#include "tools/RideParameters.h"
#include "tools/RideSweep.h"
#include "ui_U_Zephyrant6.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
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
                         "[--realtime] [--summary] [--physics specified|precise] [--save OUT.coaster] "
                         "[TRACK.coaster]\n       "
                         "zephyrant-ride [options] ";

constexpr char Help[] = R"(
Rides TRACK.coaster (or the built-in default track) without a window, with the main window's own
reset, step and reports, and prints one CSV row for the reset and one for each step.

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

Exit status: 0 the ride ended by itself, 1 the track file cannot be read or written,
2 bad arguments, 3 --max-steps cut the ride.

The ride report and parameter sweeps:
)";

enum TExitCode { RideEnded = 0, TrackFailed = 1, BadArguments = 2, StepsCut = 3 };

struct TRideOptions {
    int ViewWidth = 800, ViewHeight = 305;
    int MaxFly = 5;
    int TimeScale = 3;
    int MaxSteps = 100000;
    bool Realtime = false;
    bool Summary = false;
    bool Help = false;
    bool Version = false;
    TPhysics Physics = TPhysics::Specified;
    std::optional<QString> SaveTo;
    std::optional<QString> Track;
    TAnalysisOptions Analysis;
};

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

// Smaller views leave no room between the screen margins; larger ones would not fit in memory.
constexpr int MinViewSide = 20, MaxViewSide = 10000;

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

TRideOptions ParseArguments(const std::vector<std::string_view>& args) {
    TRideOptions options;
    bool physicsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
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
        else if (ParseAnalysisOption(arg, value, options.Analysis))
            continue;
        else if (arg.size() > 1 && arg.front() == '-')
            throw TBadArguments("unknown option " + std::string(arg));
        else if (options.Track)
            throw TBadArguments("more than one track file");
        else
            options.Track = FileName("TRACK", arg);
    }
    CheckAnalysisOptions(options.Analysis, options.Summary, options.SaveTo.has_value());
    if (const std::optional<TPhysics> physics = ChosenPhysics(options.Analysis.Settings)) {
        if (physicsGiven) throw TBadArguments("--physics and --set Physics both name the model");
        options.Physics = *physics;
    }
    return options;
}

// The window's own range of the spinner is the range of the option.
void CheckSpinnerRange(const TUpDown& spinner, std::string_view option, int value) {
    if (value < spinner.Min() || value > spinner.Max())
        throw TBadArguments(std::string(option) + " must be from " + std::to_string(spinner.Min()) + " to " +
                            std::to_string(spinner.Max()));
}

// Real time, but a step never sleeps: the ride goes as fast as it can.
class TUnpacedClock : public TRealClock {
  public:
    void Sleep(int32_t) override {}
    void SleepUntil(int64_t) override {}
};

// Errors go to standard error in the words the window's boxes would show; the save dialog picks the
// file named on the command line; nothing else is ever asked of a fresh coaster.
class TConsoleDialogs : public TDialogs {
  public:
    void ErrorMessage(const QString& text) override { Report(text); }
    TModalResult Confirm(const QString&) override { return TModalResult::No; }
    bool OpenFile(const TFileDialogRequest&, QString&) override { return false; }
    bool SaveFile(const TFileDialogRequest&, QString& path) override {
        path = SavePath;
        return !path.isEmpty();
    }
    void ShowException(const QString& message) override { Report(message); }

    QString SavePath;
    int Errors = 0;

  private:
    void Report(const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        ++Errors;
    }
};

// The window's last report, of either model.
void PrintRow(const TForm1& form) {
    std::fputs(RideCsvRow(form.Ride.Rows().back()).c_str(), stdout);
}

// The "Run  values" page: the current values of the last report with the window's extremes.
void PrintSummary(const TForm1& form, int steps) {
    const TRunReport r = form.Ride.Rows().back();
    struct Quantity {
        const char* Caption;
        float Current, Min, Max;
    };
    const Quantity quantities[] = {
        {"Angle above horizon", r.Angle, form.ThetaMin, form.ThetaMax},
        {"Acceleration", r.AccelTang, form.AMin, form.AMax},
        {"G-force", r.GForce, form.GMin, form.GMax},
        {"Velocity", r.Velocity, form.VMin, form.VMax},
        {"Car height off track", r.FlyHeight, form.FlyMin, form.FlyMax},
    };
    for (const Quantity& q : quantities)
        std::printf("%s: current %s minimum %s maximum %s\n", q.Caption, FullPrecision(q.Current).c_str(),
                    FullPrecision(q.Min).c_str(), FullPrecision(q.Max).c_str());
    std::printf("Run time: %s\nSteps: %d\n", FullPrecision(r.RunTime).c_str(), steps);
}

// The track file as the window loads it into its first coaster; the built-in track shown as at start-up.
void LoadTrack(TForm1& form, const std::optional<QString>& track) {
    if (track)
        form.LoadTrackFile(QFileInfo(*track).absoluteFilePath());
    else
        form.ShowProperties();
}

// As the window's Save writes it right after start-up: the built-in track once the first reset has set
// the step delay and max-fly from their spinners and written the placement back.
void SaveTrack(TForm1& form, const TRideOptions& options, TConsoleDialogs& dialogs) {
    if (!options.Track) form.ResetBtnClick();
    dialogs.SavePath = QFileInfo(*options.SaveTo).absoluteFilePath();
    form.SaveTrackBtnClick();
}

// Reset, then Step until the run ends, as Start runs it; every report becomes a row, unless the run
// values or the ride report are printed at the end.
int RideToEnd(TForm1& form, const TRideOptions& options, const TEnvelope& envelope) {
    const bool rows = !options.Summary && !options.Analysis.Report;
    if (rows) std::fputs(RideCsvHeading, stdout);
    form.ResetBtnClick();
    if (rows) PrintRow(form);
    int steps = 0;
    while (form.Coaster->Running && steps < options.MaxSteps) {
        form.StepBtnClick();
        ++steps;
        if (rows) PrintRow(form);
    }
    if (options.Summary) PrintSummary(form, steps);
    if (options.Analysis.Report) PrintRideReport(form, *options.Analysis.Report, envelope);
    return form.Coaster->Running ? StepsCut : RideEnded;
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

int Ride(const TRideOptions& options, char* program) {
    const std::unique_ptr<QApplication> app = OffscreenApplication(program);

    TConsoleDialogs dialogs;
    TDialogs::SetCurrent(&dialogs);
    TUnpacedClock unpaced;
    if (!options.Realtime) TClock::SetCurrent(&unpaced);

    TForm1 form(TStartMode::Manual);
    Ui::TForm1& ui = *form.ui;
    CheckSpinnerRange(*ui.MaxflyUD, "--max-fly", options.MaxFly);
    CheckSpinnerRange(*ui.TimeScaleUD, "--time-scale", options.TimeScale);
    ui.Image1->resize(options.ViewWidth, options.ViewHeight);
    form.CreateCoaster();
    try {
        LoadTrack(form, options.Track);
        if (options.SaveTo) SaveTrack(form, options, dialogs);
    } catch (const Exception& e) {
        dialogs.ShowException(e.Message);
    }
    if (dialogs.Errors > 0) return TrackFailed;
    if (options.SaveTo) return RideEnded;

    TEnvelope envelope;
    try {
        if (options.Analysis.Report) envelope = ChosenEnvelope(options.Analysis);
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "zephyrant-ride: %s\n", e.what());
        return TrackFailed;
    }
    // After the load, whose properties would overwrite them.
    ui.MaxflyUD->SetPosition(options.MaxFly);
    form.Physics = options.Physics;
    ui.TimeScaleUD->SetPosition(options.TimeScale);
    for (const TSetting& setting : options.Analysis.Settings)
        ApplySetting(form, setting);
    return RideToEnd(form, options, envelope);
}

// The sweep's workers are runners of their own; this one only plots.
int Sweep(const TAnalysisOptions& options, const QStringList& workerArguments, char* program) {
    const std::unique_ptr<QApplication> app = OffscreenApplication(program);
    return RunSweep(options, workerArguments);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> args(argv + 1, argv + argc);
        const TRideOptions options = ParseArguments(args);
        if (options.Help) {
            std::printf("%s%s\n%s%s", Usage, AnalysisUsage, Help, AnalysisHelp);
            return RideEnded;
        }
        if (options.Version) {
            std::printf("zephyrant-ride %s\n", ZEPHYRANT_VERSION);
            return RideEnded;
        }
        if (!options.Analysis.Sweep.empty()) return Sweep(options.Analysis, WorkerArguments(args), argv[0]);
        return Ride(options, argv[0]);
    } catch (const TBadArguments& e) {
        std::fprintf(stderr, "zephyrant-ride: %s\n%s%s\n", e.what(), Usage, AnalysisUsage);
        return BadArguments;
    }
}
