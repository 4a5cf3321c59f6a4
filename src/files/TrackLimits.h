#pragma once
// What a storable track is: what a track file holds and the reader takes back into a view. The reader
// refuses a file beyond these limits, the writer refuses a track beyond them before it opens a file, and
// the commands that change a track refuse an entry that would take it beyond them, so that what loads
// saves and what is saved loads.
#include "files/Exceptions.h"

namespace TrackLimits {
// Pixels of the control points, the cart, the initial velocity and the templates: the view and its
// drawing work in int32 pixels, and the largest view is 10^4 pixels across.
constexpr double MaxPixels = 1e6;
// Gravity in pixels per s²: over 4000 times the default track's 23, enough to drop a train across the
// largest view within half a second; beyond it there is no ride to watch.
constexpr double MaxGravityPixels = 1e5;
// World coordinates of the control points, in place of a least fit: within ±10^9 units every pixel value
// comes back in world units within single precision, and the coordinates come back unchanged from each
// save, whereas a fit shrinks a little with each save as the view's percentages are rounded, so that a
// least fit would refuse the read-back of a track that loaded. A billion units is no real coaster.
constexpr double MaxWorld = 1e9;
// Pixels per world unit: at the most the largest view spans one world unit; a world smaller than that is no
// track anyone draws, and the file holds the cart's size in whole world units.
constexpr double MaxScale = 1e4;
// The least extent in pixels, across or down, of a track whose world has width or height: points closer
// than this in a view of up to 10^4 pixels would become one under a move of the track, which float
// pixels resolve to about a thousandth there.
constexpr double MinExtentPixels = 1e-3;
} // namespace TrackLimits

// A value of a track beyond the limits, or one the file cannot hold. What names it for a message:
// "its gravity", "control point 3".
class ETrackValue : public EStreamError {
  public:
    ETrackValue(const QString& message, const QString& what) : EStreamError(message), What(what) {}
    QString What;
};

