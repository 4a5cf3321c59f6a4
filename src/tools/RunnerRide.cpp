#include "tools/RunnerRide.h"

#include "analysis/RideReport.h"
#include "analysis/RideReportFormat.h"
#include "files/Exceptions.h"
#include "files/FileStream.h"
#include "platform/Clock.h"

#include <QFileInfo>

void LoadTrack(TRunnerRide& ride, const std::optional<QString>& track) {
    if (!track) {
        TakeLoadedTrack(ride, nullptr);
        return;
    }
    TFileStream stream(QFileInfo(*track).absoluteFilePath(), TFileMode::OpenRead);
    const TReadTrack read = ReadIntoView(stream, ride.Coaster.ViewWidth, ride.Coaster.ViewHeight);
    TakeLoadedTrack(ride, &read);
}

void TakeLoadedTrack(TRunnerRide& ride, const TReadTrack* read) {
    if (!read) {
        ride.Control.ShowProperties();
        return;
    }
    TakeTrack(ride.Coaster, *read);
    ride.Templates = read->Templates;
    ride.Control.ShowProperties();
    ride.Control.Reset();
    ride.Coaster.Modified = 0;
    HoldLoadedValues(ride.Coaster);
}

void SaveLoadedTrack(TRunnerRide& ride, bool builtIn, const QString& path) {
    if (builtIn) ride.Control.Reset();
    SaveTrackFile(QFileInfo(path).absoluteFilePath(), ride.Coaster, ride.Templates);
}

void ApplyOptions(TRunnerRide& ride, const TRideOptions& options, std::span<const TSetting> more) {
    ride.Control.Physics = options.Physics;
    ride.Control.Controls.MaxFly.Set(options.MaxFly);
    ride.Control.SetTimeScale(options.TimeScale);
    for (const TSetting& setting : options.Analysis.Settings)
        ApplySetting(ride.Control, setting);
    for (const TSetting& setting : more)
        ApplySetting(ride.Control, setting);
}

int RideToEnd(TRideControl& ride, int maxSteps, bool realtime, const std::function<void()>& after,
              const std::atomic<bool>* cancel) {
    TRealClock clock;
    TStepPacer pacer;
    ride.Reset();
    if (after) after();
    int steps = 0;
    while (ride.Running() && steps < maxSteps && !(cancel && *cancel)) {
        const int64_t start = realtime ? clock.PerformanceCounter() : 0;
        ride.Step();
        if (realtime) pacer.PaceRideStep(clock, start, ride.Coaster.TimeStep, ride.Coaster.TimeScale);
        ++steps;
        if (after) after();
    }
    return ride.Running() ? StepsCut : RideEnded;
}

namespace {

TRideFigures FiguresOfLoaded(TRunnerRide& ride, const TRideOptions& options, std::span<const TSetting> settings,
                             const TEnvelope& envelope, const std::atomic<bool>* cancel) {
    ApplyOptions(ride, options, settings);
    // The report is fed the rows as they come.
    ride.Control.Recording = false;
    TRideReportFeed report(ride.Control, envelope);
    const int exit = RideToEnd(ride.Control, options.MaxSteps, options.Realtime, [&] { report.Add(); }, cancel);
    if (cancel && *cancel) return {{}, {}, exit, true};
    return {RideFiguresRow(report.Finish()), {}, exit};
}

} // namespace

TRideFigures RideFigures(const TRideOptions& options, std::span<const TSetting> settings,
                         const TEnvelope& envelope, const std::atomic<bool>* cancel) {
    TRunnerRide ride(options.ViewWidth, options.ViewHeight);
    try {
        LoadTrack(ride, options.Track);
    } catch (const Exception& e) {
        return {{}, e.Message.section('\n', 0, 0), TrackFailed};
    }
    return FiguresOfLoaded(ride, options, settings, envelope, cancel);
}

TRideFigures RideFigures(const TRideOptions& options, const TReadTrack* read, std::span<const TSetting> settings,
                         const TEnvelope& envelope) {
    TRunnerRide ride(options.ViewWidth, options.ViewHeight);
    TakeLoadedTrack(ride, read);
    return FiguresOfLoaded(ride, options, settings, envelope, nullptr);
}
