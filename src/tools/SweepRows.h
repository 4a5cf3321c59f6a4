#pragma once
// The rows of a sweep, whatever rides its combinations: the combinations of its share in index order,
// which of them are done, and their rows printed in that order. The rows that a stopped run of the same
// sweep printed are taken as done, so that a sweep resumed from them rides only the missing ones.
#include "tools/RunnerRide.h"
#include "tools/SweepPlot.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A sweep's exit status short of a stop: the worst of its rows.
enum TSweepStatus { AllRode = 0, SomeFailed = 1, SomeCut = 3 };

// How one combination's ride ended: its figures (empty when it failed) and its error (empty when it
// rode to its end).
struct TSweepOutcome {
    std::string Figures;
    QString Error;
    TSweepStatus Status = AllRode;
};

// What a ride on a thread gives, as a worker would have given it.
TSweepOutcome OutcomeOf(const TRideFigures& ride);

// A file of rows that are not this sweep's.
class TPartialSweepError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TSweepRows {
  public:
    // Share Part of Parts: the combinations from (Part - 1) * total / Parts to Part * total / Parts,
    // counted from 0.
    TSweepRows(const std::vector<TSweepAxis>& axes, int part, int parts);

    // The heading line, with its end.
    std::string Heading() const;
    int64_t First() const { return FFirst; }
    int64_t End() const { return FFirst + int64_t(FOutcomes.size()); }
    // The settings of combination I (from 0); the last axis varies fastest.
    std::vector<TSetting> Combination(int64_t i) const;
    bool IsDone(int64_t i) const;
    void Record(int64_t i, TSweepOutcome outcome);
    int64_t Count() const { return int64_t(FOutcomes.size()); }
    int64_t DoneCount() const;

    // Takes the rows of an earlier run's output of this sweep, its heading first or not: each row must be
    // exactly as this sweep prints it. A last line without its end was cut off as it was written: its
    // combination is ridden again. Throws TPartialSweepError naming the first line that is no row of this
    // share.
    void Resume(const QByteArray& partial);

    // The lines to print next, each with its end: the done rows from the first not printed up to the
    // first not done, or, when All (a stopped sweep's last lines), every done row not yet printed.
    std::string TakeReady(bool all);
    TSweepStatus Status() const;
    // Each done ride's combination and figure.
    std::vector<TPlotPoint> PlotPoints(const std::string& figure) const;

  private:
    std::string Row(int64_t i, const TSweepOutcome& outcome) const;
    // The outcome that Line, the row of combination I, stands for; none when it is not that row.
    std::optional<TSweepOutcome> ParseRow(int64_t i, const std::string& line) const;

    std::vector<TSweepAxis> FAxes;
    int64_t FFirst = 0;
    std::vector<std::optional<TSweepOutcome>> FOutcomes;
    size_t FPrinted = 0;
};
