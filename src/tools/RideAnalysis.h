#pragma once
// The runner's ride report and parameter sweeps: their options, and the report of a ride that ended.
#include "analysis/Envelope.h"
#include "tools/RideParameters.h"

#include <QString>
#include <functional>
#include <optional>
#include <string_view>

class TForm1;

enum class TReportFormat { Json, Text, Csv };

struct TAnalysisOptions {
    std::optional<TReportFormat> Report;
    QString Envelope; // a table of the user's instead of the built-in one
    std::vector<TSetting> Settings;
    std::vector<TSweepAxis> Sweep;
    int Jobs = 0; // 0: one per core
    int Part = 1, Parts = 1;
    QString PlotTo;
    std::string PlotFigure;
};

constexpr char AnalysisUsage[] =
    "[--report[=json|text|csv]] [--envelope TABLE.csv] [--set NAME=VALUE] "
    "[--sweep NAME=FROM:TO:STEP] [--jobs N] [--part K/N] [--plot OUT.png --y FIGURE]";
extern const char AnalysisHelp[];

// Takes the option if it is one of these, with its value from Value; false for any other option.
bool ParseAnalysisOption(std::string_view arg, const std::function<std::string_view()>& value,
                         TAnalysisOptions& options);
// Throws TBadArguments when the options do not go together, also with --summary or --save.
void CheckAnalysisOptions(const TAnalysisOptions& options, bool summary, bool save);

// The --envelope table or the built-in one; throws std::runtime_error when it cannot be read.
TEnvelope ChosenEnvelope(const TAnalysisOptions& options);
// The report of the window's ride, from its recorded rows, on standard output.
void PrintRideReport(const TForm1& form, TReportFormat format, const TEnvelope& envelope);
