#pragma once
// The track file on the coaster's model: the reader fits a file into a view of a given size in a scratch
// track, which the model then takes over; the writer writes a model and its templates.
#include "files/TrackLimits.h"
#include "sim/Coaster.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class TFileStream;

// A template as the file holds it: its kind ('L' or 'C') and six int32 fields in file order.
using TTemplateFields = std::array<int32_t, 6>;
struct TTemplateRecord {
    char Kind = 0;
    TTemplateFields Fields{};
    bool operator==(const TTemplateRecord&) const = default;
};
using TTemplateRecords = std::vector<TTemplateRecord>;

// The view rectangle as whole percentages of the view: left and right of its width, top and bottom of its
// height. Files before version 3 do not hold it.
using TPlacement = std::array<int32_t, 4>;
constexpr TPlacement DefaultPlacement{5, 95, 20, 80};

// A whole track as read from a file and then fitted into a view, before a model takes it over.
struct TReadTrack {
    QString FileVersion;
    TBSpline Spline; // world units as read, pixels once fitted
    // Whole world units as read, pixels once fitted.
    int32_t CartLength = 0, CartHeight = 0;
    float Mass = 0;
    float Gravity = 0; // world units as read, pixels once fitted
    float Friction = 0;
    float TimeScale = 0;
    int32_t StepDelayMs = 0;
    int32_t MaxFly = 0;
    uint8_t Constrained = 0;
    float TimeStep = 0;
    float VZero = 0; // world units as read, pixels once fitted
    std::optional<int32_t> NbrCarts;
    TPlacement Placement = DefaultPlacement;
    TTemplateRecords Templates;
    float WorldLeft = 0, WorldRight = 0, WorldBottom = 0, WorldTop = 0;
    float ScreenLeft = 0, ScreenRight = 0, ScreenTop = 0, ScreenBottom = 0;
    float Scale = 1;
    TTrackFileValues FileValues; // the file's own, before the fit
};

// The whole file fitted into a view of this size; throws EStreamError (ETrackValue for a value beyond the
// limits) for a file that cannot be read.
TReadTrack ReadIntoView(TFileStream& stream, int32_t viewWidth, int32_t viewHeight);
// The model takes the track over (all but its templates and version), unmodified, and remembers the file's
// own values.
void TakeTrack(TCoasterModel& coaster, const TReadTrack& track);
// What the model holds now counts as what the load made of the file: a save writes the file's own value
// for each value that is still so. A load calls it once its reset has run.
void HoldLoadedValues(TCoasterModel& coaster);
// Writes the track in version 6, the control points in world units.
void WriteTrack(TFileStream& stream, const TCoasterModel& coaster, const TTemplateRecords& templates);
// The file of the track as the writer makes it, once the reader has taken it back into the model's view;
// throws ETrackValue when the reader would refuse it.
QByteArray StorableTrackBytes(const TCoasterModel& coaster, const TTemplateRecords& templates);
// Saves the track to the file only when the reader takes it back, and replaces a file of the same name
// only once it is complete, so a failed save leaves the old file. Throws ETrackValue ("Cannot save the
// track: ... is out of range.") or the stream's errors.
void SaveTrackFile(const QString& path, const TCoasterModel& coaster, const TTemplateRecords& templates);
