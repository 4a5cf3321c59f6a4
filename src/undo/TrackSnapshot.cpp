#include "undo/TrackSnapshot.h"

#include <QAction>
#include <algorithm>
#include <cstring>

namespace {
// The world rectangle, the view rectangle and the scale between them.
constexpr std::array<float TCoaster::*, 9> MappingFields{
    &TCoaster::WorldLeft, &TCoaster::WorldRight,   &TCoaster::WorldBottom,
    &TCoaster::WorldTop,  &TCoaster::ScreenLeft,   &TCoaster::ScreenRight,
    &TCoaster::ScreenTop, &TCoaster::ScreenBottom, &TCoaster::Scale};

bool SameBits(const RealPoint& a, const RealPoint& b) {
    return std::memcmp(&a, &b, sizeof(RealPoint)) == 0;
}
} // namespace

TTrackSnapshot::TTrackSnapshot(const TCoaster& coaster)
    : Spline(coaster.Spline), HorizonHeight(coaster.HorizonHeight),
      TemplatesLocked(coaster.LockTemplatesItem->isChecked()), Path(coaster.Path),
      PathCount(coaster.PathCount) {
    for (size_t i = 0; i < MappingFields.size(); ++i)
        Mapping[i] = coaster.*MappingFields[i];
    for (const std::unique_ptr<TTemplate>& t : coaster.Templates)
        Templates.push_back(t->Clone());
}

void TTrackSnapshot::RestoreInto(TCoaster& coaster) const {
    coaster.DropActiveTemplate();
    coaster.DragIndex = -1;
    coaster.Spline = Spline;
    for (size_t i = 0; i < MappingFields.size(); ++i)
        coaster.*MappingFields[i] = Mapping[i];
    coaster.HorizonHeight = HorizonHeight;
    coaster.Path = Path;
    coaster.PathCount = PathCount;
    coaster.Templates.clear();
    for (const std::shared_ptr<const TTemplate>& t : Templates)
        coaster.Templates.push_back(t->Clone());
    if (coaster.LockTemplatesItem->isChecked() != TemplatesLocked) coaster.LockTemplatesClick();
}

bool TTrackSnapshot::SameTrack(const TTrackSnapshot& other) const {
    const int32_t n = Spline.NbrPoints;
    // Entries 0 and n + 1 are the phantoms; entries past them are left-overs of deleted points.
    return n == other.Spline.NbrPoints && Spline.SplineFlag == other.Spline.SplineFlag &&
           std::equal(Spline.Points.begin(), Spline.Points.begin() + n + 2, other.Spline.Points.begin(),
                      SameBits) &&
           std::memcmp(Mapping.data(), other.Mapping.data(), sizeof(Mapping)) == 0 &&
           HorizonHeight == other.HorizonHeight && TemplatesLocked == other.TemplatesLocked;
}

bool TTrackSnapshot::SameTemplates(const TTrackSnapshot& other) const {
    return std::equal(Templates.begin(), Templates.end(), other.Templates.begin(), other.Templates.end(),
                      [](const auto& a, const auto& b) { return a->SameAs(*b); });
}

TTrackSnapshot TTrackSnapshot::WithTemplatesOf(const TTrackSnapshot& other) const {
    TTrackSnapshot s = *this;
    s.Templates = other.Templates;
    return s;
}

int32_t TTrackSnapshot::FirstChangedPoint(const TTrackSnapshot& other) const {
    const int32_t n = std::max(Spline.NbrPoints, other.Spline.NbrPoints);
    for (int32_t i = 1; i <= n; ++i)
        if (i > Spline.NbrPoints || i > other.Spline.NbrPoints ||
            !SameBits(Spline.Points[i], other.Spline.Points[i]))
            return i;
    return 0;
}
