#pragma once
// The ride report: what a designer asks of a ride once it has ended, worked out from its report rows
// (the reset's row, then one per step). Times are seconds of ride time, lengths world units, G-forces
// multiples of gravity. A step's row stands for the step that ends at its time: the time above a
// G-force adds up the steps whose rows are above it.
#include "analysis/Envelope.h"
#include "sim/RunReport.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

// How the ride stands at its last row.
enum class TRideEnd {
    Ended,   // the motion step ended it: the train came to rest, left the view or crashed
    Paused,  // it goes on at the next Start or Step
    Cut,     // a limit on the steps stopped it before it ended (the runner's --max-steps)
    Stopped, // a click on the track or an undo stopped it for design
};

// What the rows do not say about the ride.
struct TRideSetting {
    float Scale = 1;          // pixels per world unit: the rows' FlyHeight is in pixels
    bool Constrained = false; // a constrained train never leaves the track
    TRideEnd End = TRideEnd::Ended;
    bool Precise = false; // the precise model rode it
};

struct TInterval {
    float Start = 0, End = 0; // seconds of ride time
    float Height = 0;         // a hop's greatest height off the track, world units
    double Length() const { return static_cast<double>(End) - Start; }
};

// The train leaving the track for good: when its last lift-off began, and its height off the track
// at the last row (world units), which the rows keep from the step it flew off.
struct TFlyOff {
    float Time = 0;
    float Height = 0;
};

// A figure with the moment it was reached.
struct TMoment {
    float Value = 0;
    float Time = 0;
};

// The first moment that leaves the envelope: the G-force held over the row's duration up to it, and
// the limit it passed.
struct TEnvelopeExit {
    float Time = 0;
    float Value = 0;
    float Limit = 0;
    float Duration = 0;
};

struct TRideReport {
    int32_t Steps = 0;
    float RideTime = 0;
    TRideEnd End = TRideEnd::Ended;
    float Distance = 0;
    TMoment TopSpeed;
    TMoment Highest, Lowest; // the lead cart's height
    TMoment GMax, GMin;
    // Time above 2, 3, 4 and 5 g, and below 0 g.
    float TimeAbove[4] = {};
    float TimeBelowZero = 0;
    // The riders lifted from their seats (G below 0), and the train off the track and landing again.
    std::vector<TInterval> Airtime, Hops;
    std::optional<TFlyOff> FlyOff;
    // The greatest rate of change of the filtered G-force, g per second, and the filter's corner.
    TMoment OnsetPeak;
    float OnsetCutoff = 0;
    std::optional<TEnvelopeExit> EnvelopeExit;
    // The table the verdict judges by.
    TEnvelope Envelope;
    // The motion model that rode it: "specified" (the window's) or "precise".
    QString Physics = QStringLiteral("specified");
};

constexpr int GThresholds[4] = {2, 3, 4, 5};

// The first moment that leaves the envelope, watched as the rows come: each row of the table keeps the
// steps within its duration.
class TEnvelopeWatch {
  public:
    explicit TEnvelopeWatch(const TEnvelope& envelope);
    void Add(const TRunReport& row);
    std::optional<TEnvelopeExit> FirstExit() const;

  private:
    // A step's G-force in the order of a window's least or greatest.
    struct TRanked {
        size_t Step;
        float G;
    };
    // The window of one row of the table, ending at the latest step, until the G-force held over the
    // row's duration leaves the row's bounds.
    struct TRowWatch {
        explicit TRowWatch(const TEnvelopeRow& row) : Row(row) {}
        TEnvelopeRow Row;
        // The run times of the rows from the one before the window's first step on.
        std::deque<double> Times;
        size_t Start = 1; // the window's first step
        std::deque<TRanked> Lows, Highs;
        std::optional<TEnvelopeExit> Exit;
        void Add(size_t k, const TRunReport& row);
    };
    std::vector<TRowWatch> FRows;
    size_t FCount = 0;
};

// The report worked out as the rows come (the reset's row, then one per step), keeping only what is
// still open: the extremes and sums so far, the run of airtime or off the track the latest step is in,
// the envelope's windows, and the steps' times and G-forces for the onset filter, whose corner follows
// the step rate of the whole ride. The setting's End is not read: Finish is told how the ride stands.
class TRideReportBuilder {
  public:
    TRideReportBuilder(const TRideSetting& setting, const TEnvelope& envelope);
    void Add(const TRunReport& row);
    TRideReport Finish(TRideEnd end) const;

  private:
    // A row of the open run off the track, which the hop's height takes once the train lands.
    struct THopRow {
        float Time, Height;
    };
    struct TStepG {
        float Time, G;
    };
    void AddStep(const TRunReport& row);
    void FollowHops(const TRunReport& row);
    void MeasureHop(float time, float height);
    TMoment PeakOnset(float& cutoff) const;

    TRideSetting FSetting;
    TRideReport FReport;
    TRunReport FFirst, FLast;
    size_t FCount = 0;
    bool FInAirtime = false;
    // The run of steps off the track the latest step ends, from the run time of the row before it.
    bool FOffTrack = false;
    float FOffStart = 0, FOffEnd = 0;
    std::vector<THopRow> FOffRows;
    // The hop whose height the rows now measure; none yet when it is the size of the hops.
    size_t FMeasured = 0;
    TEnvelopeWatch FEnvelope;
    std::deque<TStepG> FSteps;
};

// The builder fed with the rows.
TRideReport MakeRideReport(std::span<const TRunReport> rows, const TRideSetting& setting,
                           const TEnvelope& envelope);

// The first moment of the rows (steps from the first on) that leaves the envelope, if any.
std::optional<TEnvelopeExit> FindEnvelopeExit(std::span<const TRunReport> rows, const TEnvelope& envelope);

double TotalLength(const std::vector<TInterval>& intervals);
double LongestLength(const std::vector<TInterval>& intervals);
float GreatestHeight(const std::vector<TInterval>& intervals);

class TCoasterModel;
class TRideRecorder;
struct TRideFrame;
// What the rows of a ride of the coaster, reset as the frame says, do not say.
TRideSetting RideSettingOf(const TCoasterModel& coaster, const TRideFrame& frame, TRideEnd end = TRideEnd::Ended);
// The report of the ride recorded since the model's last reset, which stands as End says.
TRideReport RideReportOf(const TCoasterModel& coaster, const TRideRecorder& ride, const TEnvelope& envelope,
                         TRideEnd end);
