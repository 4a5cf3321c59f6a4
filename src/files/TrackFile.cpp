// The track file: a packed little-endian run of fields, grown by appending, whose version tag says how
// many of them are present. The writer always writes version 6.
//
// A file is read whole into a scratch track and fitted to the view there; the coaster takes it over only
// when nothing in it was refused, so a bad file leaves the coaster exactly as it was.
#include "files/TrackFile.h"

#include "files/TrackLimits.h"
#include "files/Exceptions.h"
#include "files/FileStream.h"
#include "sim/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {
constexpr uint8_t TagLength = 4;
constexpr char WrittenTag[TagLength + 1] = "V6.0";
constexpr char UntaggedVersion[] = "V1.0";
constexpr char TagMark = 'V';
constexpr int64_t TagBytes = 1 + TagLength;

// Versions at which fields were appended.
constexpr int32_t CartCountVersion = 2;
constexpr int32_t PlacementVersion = 3;
constexpr int32_t TemplatesVersion = 6;

constexpr int32_t MaxCarts = 4;
constexpr char LineKind = 'L';
constexpr char CircleKind = 'C';

// The product in 64 bits: a stored percentage may be as large as an int32 allows.
float PercentOf(int32_t percent, int32_t size) {
    return static_cast<float>(static_cast<int64_t>(percent) * size / 100);
}

// A value the file holds as an int32, rounded; refused rather than wrapped when it does not fit.
int32_t RoundForFile(double value, const QString& what) {
    if (!(std::fabs(value) < 2147483647.0))
        throw ETrackValue(QStringLiteral("Cannot store %1 in a track file").arg(value), what);
    return RoundHalfEven(value);
}

float ReadFiniteSingle(TFileStream& stream, const QString& what) {
    const float value = ReadValue<float>(stream);
    if (!std::isfinite(value)) throw ETrackValue(QStringLiteral("Invalid number in track file"), what);
    return value;
}

double CheckedValue(double value, double limit, const QString& what) {
    if (!(std::fabs(value) <= limit))
        throw ETrackValue(QStringLiteral("Track file value out of range"), what);
    return value;
}

double CheckedPixels(double pixels, const QString& what) {
    return CheckedValue(pixels, TrackLimits::MaxPixels, what);
}

float PixelsFromWorld(float world, float scale, double limit, const QString& what) {
    return static_cast<float>(CheckedValue(static_cast<double>(world) * scale, limit, what));
}

QString ControlPoint(int32_t i) {
    return QStringLiteral("control point %1").arg(i);
}

void WriteTemplateFields(TFileStream& stream, const TTemplateFields& fields) {
    for (int32_t v : fields)
        WriteValue<int32_t>(stream, v);
}

TTemplateFields ReadTemplateFields(TFileStream& stream) {
    TTemplateFields fields{};
    for (int32_t& v : fields)
        v = ReadValue<int32_t>(stream);
    for (int32_t v : fields)
        CheckedPixels(v, QStringLiteral("a template"));
    return fields;
}

// The number after the "V" of a tag: a digit 1 to 9, anything else is version 1.
int32_t VersionNumber(const QString& tag) {
    if (tag.size() < 2 || tag[1] < u'1' || tag[1] > u'9') return 1;
    return tag[1].digitValue();
}

// The tag of a tagged file, or "V1.0" for an untagged one, whose first bytes then are read again as the
// start of the curve.
QString ReadVersionTag(TFileStream& stream) {
    const int64_t start = stream.Position();
    std::array<char, TagBytes> head{};
    stream.ReadBuffer(head.data(), TagBytes);
    if (head[1] != TagMark) {
        stream.Seek(start);
        return QString::fromLatin1(UntaggedVersion);
    }
    const int32_t length = std::min<int32_t>(static_cast<uint8_t>(head[0]), TagLength);
    return QString::fromLatin1(head.data() + 1, length);
}

// The curve block: SplineFlag, NbrPoints and entries 0 to NbrPoints + 1.
void WriteSpline(TFileStream& stream, const TBSpline& spline) {
    WriteValue<uint8_t>(stream, spline.SplineFlag);
    WriteValue<int32_t>(stream, spline.NbrPoints);
    for (int32_t i = 0; i <= spline.NbrPoints + 1; ++i) {
        WriteValue<float>(stream, spline.Points[i].x);
        WriteValue<float>(stream, spline.Points[i].y);
    }
}

// Throws EStreamError for a count outside 0 to 100 or a short file; the curve is then unchanged.
void ReadSpline(TFileStream& stream, TBSpline& spline) {
    const uint8_t flag = ReadValue<uint8_t>(stream);
    const int32_t count = ReadValue<int32_t>(stream);
    if (count < 0 || count > MaxSplinePoints)
        throw EStreamError(QStringLiteral("Invalid number of control points in track file: %1").arg(count));
    std::array<RealPoint, MaxSplinePoints + 2> points = spline.Points;
    for (int32_t i = 0; i <= count + 1; ++i) {
        const QString what = i >= 1 && i <= count ? ControlPoint(i) : QStringLiteral("an end of its curve");
        points[i].x = ReadFiniteSingle(stream, what);
        points[i].y = ReadFiniteSingle(stream, what);
    }
    spline.SplineFlag = flag;
    spline.NbrPoints = count;
    spline.Points = points;
}

// The values as the file gave them, before the fit converts them.
void KeepFileValues(TReadTrack& track) {
    TTrackFileValues& v = track.FileValues;
    v.CartLength.File = track.CartLength;
    v.CartHeight.File = track.CartHeight;
    v.Mass.File = track.Mass;
    v.Gravity.File = track.Gravity;
    v.Friction.File = track.Friction;
    v.TimeScale.File = track.TimeScale;
    v.StepDelayMs.File = track.StepDelayMs;
    v.MaxFly.File = track.MaxFly;
    v.Constrained.File = track.Constrained;
    v.TimeStep.File = track.TimeStep;
    v.VZero.File = track.VZero;
    v.Placement.File = track.Placement;
    v.Points.clear();
    for (int32_t i = 1; i <= track.Spline.NbrPoints; ++i)
        v.Points.push_back({track.Spline.Points[i], {}});
    v.Read = true;
}

bool Same(RealPoint a, RealPoint b) {
    return a.x == b.x && a.y == b.y;
}

// The file holds the cart in whole world units: a cart that rounds to none would come back as no cart at
// all, and is refused rather than written as 0.
int32_t CartSizeForFile(float worldUnits, const QString& what) {
    const int32_t size = RoundForFile(worldUnits, what);
    if (size < 1)
        throw ETrackValue(QStringLiteral("A cart of less than one world unit cannot be stored"), what);
    return size;
}

// The file's own value while the coaster holds what the load made of it, else Fresh.
template <typename T> T Kept(bool read, const TFileValue<T>& value, T held, T fresh) {
    return read && value.Held == held ? value.File : fresh;
}

void ReadParameters(TFileStream& stream, TReadTrack& track) {
    track.CartLength = ReadValue<int32_t>(stream);
    track.CartHeight = ReadValue<int32_t>(stream);
    track.Mass = ReadFiniteSingle(stream, QStringLiteral("its mass"));
    track.Gravity = ReadFiniteSingle(stream, QStringLiteral("its gravity"));
    track.Friction = ReadFiniteSingle(stream, QStringLiteral("its friction"));
    track.TimeScale = ReadFiniteSingle(stream, QStringLiteral("its time scale"));
    ReadValue<int32_t>(stream); // reserved
    track.StepDelayMs = ReadValue<int32_t>(stream);
    track.MaxFly = ReadValue<int32_t>(stream);
    track.Constrained = ReadValue<uint8_t>(stream);
    track.TimeStep = ReadFiniteSingle(stream, QStringLiteral("its time step"));
    track.VZero = ReadFiniteSingle(stream, QStringLiteral("its initial velocity"));
}

// A record of an unknown kind is its kind byte alone, so every record takes at least one byte.
void ReadTemplates(TFileStream& stream, TReadTrack& track) {
    const int32_t count = ReadValue<int32_t>(stream);
    if (count > stream.Size() - stream.Position())
        throw EStreamError(QStringLiteral("Invalid number of templates in track file: %1").arg(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t kind = ReadValue<uint8_t>(stream);
        if (kind != LineKind && kind != CircleKind) continue;
        track.Templates.push_back({static_cast<char>(kind), ReadTemplateFields(stream)});
    }
}

TReadTrack ReadTrack(TFileStream& stream) {
    TReadTrack track;
    track.FileVersion = ReadVersionTag(stream);
    const int32_t version = VersionNumber(track.FileVersion);
    ReadSpline(stream, track.Spline);
    ReadParameters(stream, track);
    if (version >= CartCountVersion) track.NbrCarts = std::clamp(ReadValue<int32_t>(stream), 1, MaxCarts);
    if (version >= PlacementVersion)
        for (int32_t& percent : track.Placement)
            percent = std::max(ReadValue<int32_t>(stream), 0);
    if (version >= TemplatesVersion) ReadTemplates(stream, track);
    return track;
}

// Widens the box from Least to Greatest so that it holds P.
void TakeIn(RealPoint& least, RealPoint& greatest, RealPoint p) {
    least = {std::min(least.x, p.x), std::min(least.y, p.y)};
    greatest = {std::max(greatest.x, p.x), std::max(greatest.y, p.y)};
}

// The world is the bounding box of the control points; the search starts from the last one, which with no
// points is the phantom entry 0.
void FindWorld(TReadTrack& track) {
    const TBSpline& spline = track.Spline;
    RealPoint least = spline.Points[spline.NbrPoints], greatest = least;
    for (int32_t i = 1; i <= spline.NbrPoints; ++i) {
        TakeIn(least, greatest, spline.Points[i]);
    }
    track.WorldLeft = least.x;
    track.WorldRight = greatest.x;
    track.WorldBottom = least.y;
    track.WorldTop = greatest.y;
}

// The view rectangle before fitting: the stored percentages of the view, or their defaults.
void PlaceView(TReadTrack& track, int32_t width, int32_t height) {
    track.ScreenLeft = PercentOf(track.Placement[0], width);
    track.ScreenRight = PercentOf(track.Placement[1], width);
    track.ScreenTop = PercentOf(track.Placement[2], height);
    track.ScreenBottom = PercentOf(track.Placement[3], height);
}

// With the track's Scale fitted to the stored view rectangle, takes the pixel quantities and the control
// points into pixels and lets the view rectangle hug the track. Refuses what is beyond the limits of a
// storable track.
void MapIntoView(TReadTrack& track, int32_t width, int32_t height) {
    if (!(track.Scale > 0 && track.Scale <= TrackLimits::MaxScale))
        throw ETrackValue(QStringLiteral("The track does not fit the view"), QStringLiteral("its scale"));
    track.CartLength = RoundHalfEven(CheckedPixels(static_cast<double>(track.CartLength) * track.Scale,
                                                   QStringLiteral("its cart length")));
    track.CartHeight = RoundHalfEven(CheckedPixels(static_cast<double>(track.CartHeight) * track.Scale,
                                                   QStringLiteral("its cart height")));
    track.Gravity = PixelsFromWorld(track.Gravity, track.Scale, TrackLimits::MaxGravityPixels,
                                    QStringLiteral("its gravity"));
    track.VZero = PixelsFromWorld(track.VZero, track.Scale, TrackLimits::MaxPixels,
                                  QStringLiteral("its initial velocity"));

    const TWorldMapping mapping{track.WorldLeft, track.WorldBottom, track.ScreenLeft, track.ScreenBottom,
                                track.Scale};
    // The rectangle hugs the mapped points themselves. Started from the view's corners instead, it would
    // stop at the view's right edge for a track placed beyond it, away from where the mapping put the
    // track's left end, and the next save would move the track.
    RealPoint least{static_cast<float>(width), static_cast<float>(height)}, greatest{0, 0};
    for (int32_t i = 1; i <= track.Spline.NbrPoints; ++i) {
        const RealPoint world = track.Spline.Points[i];
        CheckedValue(world.x, TrackLimits::MaxWorld, ControlPoint(i));
        CheckedValue(world.y, TrackLimits::MaxWorld, ControlPoint(i));
        const RealPoint p = mapping.WorldToScreen(world.x, world.y);
        CheckedPixels(p.x, ControlPoint(i));
        CheckedPixels(p.y, ControlPoint(i));
        track.Spline.SetPoint(static_cast<uint16_t>(i), p.x, p.y);
        if (i == 1) least = greatest = p;
        TakeIn(least, greatest, p);
    }
    // Points apart in the world that the pixels hardly tell apart would come back from a save (or from a
    // move of the track) as a world without width or height, which is fitted otherwise: such a track
    // cannot be stored.
    const auto tooClose = [](float least, float greatest) {
        return static_cast<double>(greatest) - least < TrackLimits::MinExtentPixels;
    };
    if ((track.WorldRight != track.WorldLeft && tooClose(least.x, greatest.x)) ||
        (track.WorldTop != track.WorldBottom && tooClose(least.y, greatest.y)))
        throw ETrackValue(QStringLiteral("The track does not fit the view"), QStringLiteral("its scale"));
    track.ScreenLeft = least.x;
    track.ScreenRight = greatest.x;
    track.ScreenTop = least.y;
    track.ScreenBottom = greatest.y;
}

// The view rectangle as whole percentages of the view.
std::array<int32_t, 4> PlacementOf(const TCoasterModel& c) {
    const double w = c.ViewWidth, h = c.ViewHeight;
    std::array<int32_t, 4> placement{};
    const double percents[] = {100.0 * c.ScreenLeft / w, 100.0 * c.ScreenRight / w, 100.0 * c.ScreenTop / h,
                               100.0 * c.ScreenBottom / h};
    for (size_t i = 0; i < placement.size(); ++i)
        placement[i] = RoundForFile(percents[i], QStringLiteral("its place in the view"));
    return placement;
}

// Each value as the file gave it while the coaster holds what the load made of it; the values kept in
// pixels also only at the scale of the load.
void WriteParameters(TFileStream& stream, const TCoasterModel& c) {
    const TTrackFileValues& f = c.FileValues;
    const bool scaled = f.Read && f.Scale == c.Scale;
    const auto cartSize = [&](const TFileValue<int32_t>& kept, int32_t pixels, float world,
                              const char* what) {
        return scaled && kept.Held == pixels ? kept.File : CartSizeForFile(world, QString::fromLatin1(what));
    };
    WriteValue<int32_t>(stream, cartSize(f.CartLength, c.CartLength, c.GetCartLength(), "its cart length"));
    WriteValue<int32_t>(stream, cartSize(f.CartHeight, c.CartHeight, c.GetCartHeight(), "its cart height"));
    WriteValue<float>(stream, Kept(f.Read, f.Mass, c.Mass, c.Mass));
    WriteValue<float>(stream, Kept(scaled, f.Gravity, c.Gravity, c.GetGravity()));
    WriteValue<float>(stream, Kept(f.Read, f.Friction, c.Friction, c.Friction));
    WriteValue<float>(stream, Kept(f.Read, f.TimeScale, c.TimeScale, c.TimeScale));
    WriteValue<int32_t>(stream, 0); // reserved
    WriteValue<int32_t>(stream, Kept(f.Read, f.StepDelayMs, c.StepDelayMs, c.StepDelayMs));
    WriteValue<int32_t>(stream, Kept(f.Read, f.MaxFly, c.MaxFly, c.MaxFly));
    WriteValue<uint8_t>(stream, Kept(f.Read, f.Constrained, c.Constrained, c.Constrained));
    WriteValue<float>(stream, Kept(f.Read, f.TimeStep, c.TimeStep, c.TimeStep));
    WriteValue<float>(stream, Kept(scaled, f.VZero, c.VZero, c.GetVZero()));
    WriteValue<int32_t>(stream, c.NbrCarts);
    // Each edge of the view rectangle on its own: a track moved across keeps its top and bottom.
    const std::array<int32_t, 4> placement = PlacementOf(c);
    const std::array<float, 4> view{c.ScreenLeft, c.ScreenRight, c.ScreenTop, c.ScreenBottom};
    for (size_t edge = 0; edge < placement.size(); ++edge)
        WriteValue<int32_t>(stream, f.Read && f.Placement.Held[edge] == view[edge] ? f.Placement.File[edge]
                                                                                   : placement[edge]);
}

// A control point's world coordinates as the file gave them while it and the world mapping are as the
// load left them.
RealPoint WorldPoint(const TCoasterModel& c, int32_t i) {
    const TTrackFileValues& f = c.FileValues;
    const RealPoint p = c.Spline.Points[i];
    const bool mapped = f.Read && f.Scale == c.Scale && f.WorldLeft == c.WorldLeft &&
                        f.WorldBottom == c.WorldBottom && f.Placement.Held[0] == c.ScreenLeft &&
                        f.Placement.Held[3] == c.ScreenBottom &&
                        f.Points.size() == size_t(c.Spline.NbrPoints);
    if (mapped && Same(f.Points[size_t(i - 1)].Held, p)) return f.Points[size_t(i - 1)].File;
    return c.ScreenToWorld(p.x, p.y);
}

void WriteTemplates(TFileStream& stream, const TTemplateRecords& templates) {
    WriteValue<int32_t>(stream, static_cast<int32_t>(templates.size()));
    for (const TTemplateRecord& t : templates) {
        WriteValue<uint8_t>(stream, static_cast<uint8_t>(t.Kind));
        WriteTemplateFields(stream, t.Fields);
    }
}
} // namespace

TReadTrack ReadIntoView(TFileStream& stream, int32_t viewWidth, int32_t viewHeight) {
    TReadTrack track = ReadTrack(stream);
    KeepFileValues(track);
    FindWorld(track);
    PlaceView(track, viewWidth, viewHeight);
    track.Scale = TCoasterModel::FitScale(track.ScreenLeft, track.ScreenRight, track.ScreenTop,
                                          track.ScreenBottom, track.WorldLeft, track.WorldRight,
                                          track.WorldBottom, track.WorldTop);
    MapIntoView(track, viewWidth, viewHeight);
    return track;
}

// The control points go out in world units, converted on a copy: the coaster keeps its pixels whether or
// not the write succeeds.
void WriteTrack(TFileStream& stream, const TCoasterModel& coaster, const TTemplateRecords& templates) {
    TBSpline world = coaster.Spline;
    for (int32_t i = 1; i <= world.NbrPoints; ++i) {
        const RealPoint p = WorldPoint(coaster, i);
        world.SetPoint(static_cast<uint16_t>(i), p.x, p.y);
    }
    WriteValue<uint8_t>(stream, TagLength);
    stream.WriteBuffer(WrittenTag, TagLength);
    WriteSpline(stream, world);
    WriteParameters(stream, coaster);
    WriteTemplates(stream, templates);
}

void TakeTrack(TCoasterModel& c, const TReadTrack& track) {
    c.Spline = track.Spline;
    c.WorldLeft = track.WorldLeft;
    c.WorldRight = track.WorldRight;
    c.WorldBottom = track.WorldBottom;
    c.WorldTop = track.WorldTop;
    c.ScreenLeft = track.ScreenLeft;
    c.ScreenRight = track.ScreenRight;
    c.ScreenTop = track.ScreenTop;
    c.ScreenBottom = track.ScreenBottom;
    c.Scale = track.Scale;
    c.CartLength = track.CartLength;
    c.CartHeight = track.CartHeight;
    c.Mass = track.Mass;
    c.Gravity = track.Gravity;
    c.Friction = track.Friction;
    c.TimeScale = track.TimeScale;
    c.StepDelayMs = track.StepDelayMs;
    c.MaxFly = track.MaxFly;
    c.Constrained = track.Constrained;
    c.TimeStep = track.TimeStep;
    c.VZero = track.VZero;
    if (track.NbrCarts) c.NbrCarts = *track.NbrCarts;
    c.FileValues = track.FileValues;
    HoldLoadedValues(c);
    c.Modified = 0;
}

void HoldLoadedValues(TCoasterModel& c) {
    TTrackFileValues& f = c.FileValues;
    f.Scale = c.Scale;
    f.WorldLeft = c.WorldLeft;
    f.WorldBottom = c.WorldBottom;
    f.CartLength.Held = c.CartLength;
    f.CartHeight.Held = c.CartHeight;
    f.Mass.Held = c.Mass;
    f.Gravity.Held = c.Gravity;
    f.Friction.Held = c.Friction;
    f.TimeScale.Held = c.TimeScale;
    f.StepDelayMs.Held = c.StepDelayMs;
    f.MaxFly.Held = c.MaxFly;
    f.Constrained.Held = c.Constrained;
    f.TimeStep.Held = c.TimeStep;
    f.VZero.Held = c.VZero;
    f.Placement.Held = {c.ScreenLeft, c.ScreenRight, c.ScreenTop, c.ScreenBottom};
    f.Points.resize(size_t(c.Spline.NbrPoints));
    for (size_t i = 0; i < f.Points.size(); ++i)
        f.Points[i].Held = c.Spline.Points[i + 1];
}

// Written into memory and read back with the reader's own steps: the reader is the statement of what a
// file may hold.
QByteArray StorableTrackBytes(const TCoasterModel& coaster, const TTemplateRecords& templates) {
    QByteArray bytes;
    {
        TFileStream out(bytes, TFileMode::Create);
        WriteTrack(out, coaster, templates);
    }
    TFileStream in(bytes, TFileMode::OpenRead);
    ReadIntoView(in, coaster.ViewWidth, coaster.ViewHeight);
    return bytes;
}

void SaveTrackFile(const QString& path, const TCoasterModel& coaster, const TTemplateRecords& templates) {
    QByteArray bytes;
    try {
        bytes = StorableTrackBytes(coaster, templates);
    } catch (const ETrackValue& e) {
        throw ETrackValue(QStringLiteral("Cannot save the track: %1 is out of range.").arg(e.What), e.What);
    }
    TFileStream stream(path, TFileMode::Create);
    stream.WriteBuffer(bytes.constData(), bytes.size());
    stream.Commit();
}
