// Arbitrary bytes read as a track file by the track file's reader, into a view of the designed size: the
// read either is refused in words (an exception of the file's), or the model takes the track over, rides
// it as the window's Start rides it, and the track then saves and reads back (what loads, saves, and what
// is saved, loads). Nothing may crash and no sanitizer may report.
//
// With TRACKFILE_SEED_DIR set, the program writes its seed corpus there with the program's own writer
// and ends.
#include "files/Exceptions.h"
#include "files/FileStream.h"
#include "files/TrackFile.h"
#include "sim/RideControl.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ViewWidth = 800, ViewHeight = 305;
// A ride that goes on longer is cut.
constexpr int MaxSteps = 300;

[[noreturn]] void Fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
    std::abort();
}

void RideAWhile(TRideControl& ride) {
    ride.Reset();
    for (int step = 0; step < MaxSteps && ride.Step(); ++step) {
    }
}

void KeepPoints(TCoasterModel& c, int32_t count) {
    while (c.Spline.PointCount() > count)
        c.Spline.DeletePoint(c.Spline.PointCount());
}

void AddPointsUpTo(TCoasterModel& c, int32_t count) {
    for (int32_t i = c.Spline.PointCount(); i < count; ++i)
        c.Spline.AddPoint({static_cast<float>(7 * i % 780), static_cast<float>(61 + 13 * i % 183)});
}

void WriteSeeds(const QString& dir) {
    QDir().mkpath(dir);
    const TTemplateRecords templates{{'L', {10, 20, 300, 40, 300, 40}}, {'C', {100, 50, 20, 110, 60, 30}}};
    const struct {
        const char* Name;
        void (*Shape)(TCoasterModel&);
        TTemplateRecords Templates;
    } seeds[] = {
        {"default", [](TCoasterModel&) {}, {}},
        {"templates", [](TCoasterModel&) {}, templates},
        {"no-points", [](TCoasterModel& c) { KeepPoints(c, 0); }, {}},
        {"one-point", [](TCoasterModel& c) { KeepPoints(c, 1); }, {}},
        {"two-points", [](TCoasterModel& c) { KeepPoints(c, 2); }, {}},
        {"hundred-points", [](TCoasterModel& c) { AddPointsUpTo(c, 100); }, {}},
    };
    for (const auto& seed : seeds) {
        TCoasterModel coaster(ViewWidth, ViewHeight);
        seed.Shape(coaster);
        const QByteArray bytes = StorableTrackBytes(coaster, seed.Templates);
        QFile file(QDir(dir).filePath(QString::fromLatin1(seed.Name) + ".coaster"));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) Fail("cannot write a seed");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (qEnvironmentVariableIsSet("TRACKFILE_SEED_DIR")) {
        WriteSeeds(qEnvironmentVariable("TRACKFILE_SEED_DIR"));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TReadTrack track;
    try {
        TFileStream stream(input, TFileMode::OpenRead);
        track = ReadIntoView(stream, ViewWidth, ViewHeight);
    } catch (const EStreamError&) {
        return 0;
    }
    TCoasterModel coaster(ViewWidth, ViewHeight);
    TakeTrack(coaster, track);
    TRideControl ride(coaster);
    ride.Recording = false;
    ride.ShowProperties();
    RideAWhile(ride);
    try {
        QByteArray saved = StorableTrackBytes(coaster, track.Templates);
        TFileStream again(saved, TFileMode::OpenRead);
        ReadIntoView(again, ViewWidth, ViewHeight);
    } catch (const Exception& e) {
        Fail("a track that loaded was not saved and read back:", e.Message);
    }
    return 0;
}
