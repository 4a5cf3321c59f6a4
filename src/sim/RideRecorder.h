#pragma once
// The ride as it went: one report row for the reset and one per step since, for the charts, the replay
// and the ride report. The model never knows about it: whoever rides it appends what it reports.
#include "sim/RunReport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// What a recorded step adds to its report row for the replay to draw the train where it was: the lead
// cart's centre in view pixels and its place on its path segment (the row has the segment and the angle).
struct TReplayStep {
    float CartX = 0, CartY = 0;
    float Remaining = 0;
};

// The measures of a ride fixed at its reset: gravity (world units per second squared), the ground (the
// world's bottom) and the lowest point of the track path, in world units, and the view's pixels per
// world unit (the rows' height off the track is in pixels).
struct TRideFrame {
    float Gravity = 0;
    float Ground = 0;
    float Lowest = 0;
    // Rows of the precise model, whose height off the track is in world units already.
    bool Precise = false;
    // Pixels per world unit of the view: the window's rows give the height off the track in pixels.
    float Scale = 1;
};

class TCoasterModel;
// The measures of the ride just reset (by the precise model or not), and the replay's part of the model's
// state.
TRideFrame RideFrameOf(const TCoasterModel& coaster, bool precise);
TReplayStep ReplayStepOf(const TCoasterModel& coaster);

class TRideRecorder {
  public:
    void Clear(const TRideFrame& frame) {
        FRows.clear();
        FSteps.clear();
        FFrame = frame;
        ++FSerial;
    }
    void Append(const TRunReport& row, const TReplayStep& step) {
        FRows.push_back(row);
        FSteps.push_back(step);
    }
    const std::vector<TRunReport>& Rows() const { return FRows; }
    const TReplayStep& Step(size_t row) const { return FSteps[row]; }
    const TRideFrame& Frame() const { return FFrame; }
    // The row whose run time is nearest Time (the earlier of two as near); none without rows.
    size_t RowNear(double time) const {
        const auto after = std::lower_bound(FRows.begin(), FRows.end(), time,
                                            [](const TRunReport& r, double t) { return r.RunTime < t; });
        size_t i = std::min(static_cast<size_t>(after - FRows.begin()), FRows.size() - 1);
        if (i > 0 && time - FRows[i - 1].RunTime <= FRows[i].RunTime - time) --i;
        return i;
    }
    // Counts the resets: a reader that saw another serial reads a new ride.
    int32_t Serial() const { return FSerial; }

  private:
    std::vector<TRunReport> FRows;
    std::vector<TReplayStep> FSteps;
    TRideFrame FFrame;
    int32_t FSerial = 0;
};
