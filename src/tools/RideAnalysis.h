#pragma once
// The runner's ride report and parameter sweeps: their options, and the report of a ride that ended
// or that the step limit cut.
#include "analysis/Envelope.h"
#include "analysis/RideReport.h"
#include "tools/RideParameters.h"

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class TRideControl;

enum class TReportFormat { Json, Text, Csv };

struct TAnalysisOptions {
    std::optional<TReportFormat> Report;
    QString Envelope; // a table of the user's instead of the built-in one
    std::vector<TSetting> Settings;
    std::vector<TSweepAxis> Sweep;
    int Jobs = 0; // 0: one per core
    bool Isolate = false; // each combination in a worker process of its own
    int Part = 1, Parts = 1;
    bool PartGiven = false; // even 1/1, which only a sweep takes
    QString PlotTo;
    std::string PlotFigure;
    QString ResumeFrom; // the rows of a stopped run of the same sweep
};

constexpr char AnalysisUsage[] =
    "[--report[=json|text|csv]] [--envelope TABLE.csv] [--set NAME=VALUE] "
    "[--sweep NAME=FROM:TO:STEP] [--jobs N] [--isolate] [--part K/N] [--plot OUT.png --y FIGURE] "
    "[--resume PARTIAL.csv]";
extern const char AnalysisHelp[];

// Takes the option if it is one of these, with its value from Value; false for any other option.
bool ParseAnalysisOption(std::string_view arg, const std::function<std::string_view()>& value,
                         TAnalysisOptions& options);
// Throws TBadArguments when the options do not go together, also with --summary or --save.
void CheckAnalysisOptions(const TAnalysisOptions& options, bool summary, bool save);

// The --envelope table or the built-in one; throws std::runtime_error when it cannot be read.
TEnvelope ChosenEnvelope(const TAnalysisOptions& options);
// The runner steps until the ride ends or the step limit is reached: a ride still running was cut.
TRideEnd RunnerRideEnd(const TRideControl& ride);

// The report of a ride fed its rows as the runner rides it (the reset's row, then each step's), so
// that the rows need not be recorded.
class TRideReportFeed {
  public:
    TRideReportFeed(const TRideControl& ride, const TEnvelope& envelope) : FRide(ride), FEnvelope(envelope) {}
    // The ride's present row; the reset's starts the report.
    void Add();
    TRideReport Finish() const;

  private:
    const TRideControl& FRide;
    const TEnvelope& FEnvelope;
    std::optional<TRideReportBuilder> FBuilder;
};

// The report on standard output.
void PrintRideReport(const TRideReport& report, TReportFormat format);
