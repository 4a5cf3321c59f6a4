#pragma once
// One ride of the runner: a track in a view of the asked size with the controls of a fresh window,
// loaded, set and ridden by the ride controller. The runner's own ride and each combination of a sweep
// are such a ride; nothing in it is shared with another, so rides run on threads side by side.
#include "files/TrackFile.h"
#include "sim/Physics.h"
#include "sim/RideControl.h"
#include "tools/RideAnalysis.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>
#include <span>
#include <string>

enum TExitCode { RideEnded = 0, TrackFailed = 1, BadArguments = 2, StepsCut = 3 };

// Smaller views leave no room between the screen margins; larger ones would not fit in memory.
constexpr int MinViewSide = 20, MaxViewSide = 10000;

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

struct TRunnerRide {
    TRunnerRide(int viewWidth, int viewHeight) : Coaster(viewWidth, viewHeight) {}
    TCoasterModel Coaster;
    TRideControl Control{Coaster};
    // The track's templates, which only a save writes back.
    TTemplateRecords Templates;
};

// The track file as the window loads it into its first coaster: its parameters shown in the controls and
// the run reset. The built-in track's parameters are shown as at start-up. Throws Exception for a file
// that cannot be read.
void LoadTrack(TRunnerRide& ride, const std::optional<QString>& track);
// The same load of a track read before (null: the built-in track), for rides of one file read once.
void TakeLoadedTrack(TRunnerRide& ride, const TReadTrack* read);
// As the window's Save writes the loaded track right after start-up: the built-in track once the first
// reset has set the step delay and max-fly from their spinners and written the placement back. Throws
// what SaveTrackFile throws.
void SaveLoadedTrack(TRunnerRide& ride, bool builtIn, const QString& path);
// After the load, whose properties would overwrite them: the options' max-fly and time scale, the
// options' settings and then these.
void ApplyOptions(TRunnerRide& ride, const TRideOptions& options, std::span<const TSetting> more = {});
// Reset, then Step until the run ends or MaxSteps steps are done, as Start runs it, pacing each step when
// asked; After sees the reset's report and each step's. Returns RideEnded or StepsCut; a ride that Cancel
// stops in between is cut.
int RideToEnd(TRideControl& ride, int maxSteps, bool realtime, const std::function<void()>& after,
              const std::atomic<bool>* cancel = nullptr);

// A ride's figures as --report=csv gives them, or the words of what stopped it.
struct TRideFigures {
    std::string Figures; // empty when it did not ride
    QString Error;       // the first line of the message
    int Exit = RideEnded;
    bool Cancelled = false; // Cancel stopped it before its end: it has no figures
};
TRideFigures RideFigures(const TRideOptions& options, std::span<const TSetting> settings,
                         const TEnvelope& envelope, const std::atomic<bool>* cancel = nullptr);
// The figures of a ride of a track read before (null: the built-in one); the options' Track is not read.
TRideFigures RideFigures(const TRideOptions& options, const TReadTrack* read, std::span<const TSetting> settings,
                         const TEnvelope& envelope);
