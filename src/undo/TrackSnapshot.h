#pragma once
// What a track edit can change, copied exactly: the curve, the world mapping, the horizon, the lock on
// the templates, and the templates in their order; and the track path as the last reset left it, which
// the view draws under the design. A curve holds at most 100 points and the path 101, so a copy per edit
// is cheap.
#include "view/U_CoasterB.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TTrackSnapshot {
  public:
    explicit TTrackSnapshot(const TCoaster& coaster);

    // Puts the copy back into Coaster, dropping a picked-up template and a held control point first.
    // Modified is left to the caller.
    void RestoreInto(TCoaster& coaster) const;

    // The curve, the mapping, the horizon and the lock, the floats bit for bit.
    bool SameTrack(const TTrackSnapshot& other) const;
    // The templates in order, by what they draw.
    bool SameTemplates(const TTrackSnapshot& other) const;
    // This snapshot with the templates of Other.
    TTrackSnapshot WithTemplatesOf(const TTrackSnapshot& other) const;
    // 1-based index of the first control point that differs from Other's; 0 when none does.
    int32_t FirstChangedPoint(const TTrackSnapshot& other) const;

  private:
    TBSpline Spline;
    std::array<float, 9> Mapping{};
    int32_t HorizonHeight = 0;
    bool TemplatesLocked = false;
    // Not compared: only a reset changes it, and the next ride resets first.
    std::vector<PathSegment> Path;
    int32_t PathCount = 0;
    // Shared and never changed: snapshots copy them freely; the coaster gets copies of its own.
    std::vector<std::shared_ptr<const TTemplate>> Templates;
};
