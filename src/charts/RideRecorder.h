#pragma once
// The ride as it went: one report row for the reset and one per step since, for the charts, the replay
// and the ride report. The model never knows about it: the window appends what it reports.
#include "app/RunReports.h"

#include <vector>

class TRideRecorder {
  public:
    void Clear() { FRows.clear(); }
    void Append(const TRunReport& row) { FRows.push_back(row); }
    const std::vector<TRunReport>& Rows() const { return FRows; }

  private:
    std::vector<TRunReport> FRows;
};
