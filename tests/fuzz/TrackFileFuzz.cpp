// Arbitrary bytes read as a track file: the read either succeeds, and the track can then be written and
// read again, or it is refused in words with the coaster exactly as it was. Nothing may crash and no
// sanitizer may report.
//
// With TRACKFILE_SEED_DIR set, the program writes its seed corpus there with the program's own writer
// and ends.
#include "CoasterHost.h"
#include "files/TrackFiles.h"
#include "files/TrackState.h"

#include "platform/Exceptions.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

struct TFuzzFixture {
    QTemporaryDir Dir;
    CoasterHost Host{800, 305};
    QByteArray Base;
};

TFuzzFixture* Fixture = nullptr;

QString Input() {
    return Fixture->Dir.filePath("input.coaster");
}
QString Output() {
    return Fixture->Dir.filePath("output.coaster");
}

// A coaster holding more than a fresh one: a read track with a template picked up for editing.
void PrepareCoaster(TCoaster& c) {
    LoadTrack(c, Fixture->Base, Input());
    auto circle = std::make_unique<TCircle>(&c);
    circle->NewCenter = circle->Center = {200, 100};
    c.Templates.push_back(std::move(circle));
    c.ActiveTemplate = c.Templates.back().get();
    c.TemplateDragMode = 3;
    c.Modified = 1;
}

void AddTemplates(TCoaster& c) {
    auto line = std::make_unique<TLine>(&c);
    line->P1 = {10, 20};
    line->NewP2 = line->P2 = {300, 40};
    c.Templates.push_back(std::move(line));
    auto circle = std::make_unique<TCircle>(&c);
    circle->Center = {100, 50};
    circle->Radius = 20;
    circle->NewCenter = {110, 60};
    circle->NewRadius = 30;
    c.Templates.push_back(std::move(circle));
}

void KeepPoints(TCoaster& c, int32_t count) {
    while (c.Spline.PointCount() > count)
        c.Spline.DeletePoint(c.Spline.PointCount());
}

void AddPointsUpTo(TCoaster& c, int32_t count) {
    for (int32_t i = c.Spline.PointCount(); i < count; ++i)
        c.Spline.AddPoint({static_cast<float>(7 * i % 780), static_cast<float>(61 + 13 * i % 183)});
}

void WriteSeed(const QString& dir, const QString& name, TCoaster& c) {
    SaveTrack(c, QDir(dir).filePath(name + ".coaster"));
}

void WriteSeeds(const QString& dir) {
    QDir().mkpath(dir);
    const struct {
        const char* Name;
        void (*Shape)(TCoaster&);
    } seeds[] = {
        {"default", [](TCoaster&) {}},
        {"templates", AddTemplates},
        {"no-points", [](TCoaster& c) { KeepPoints(c, 0); }},
        {"one-point", [](TCoaster& c) { KeepPoints(c, 1); }},
        {"two-points", [](TCoaster& c) { KeepPoints(c, 2); }},
        {"hundred-points", [](TCoaster& c) { AddPointsUpTo(c, 100); }},
    };
    for (const auto& seed : seeds) {
        CoasterHost host(800, 305);
        seed.Shape(*host);
        WriteSeed(dir, seed.Name, *host);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "TrackFileFuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    Fixture = new TFuzzFixture;
    Fixture->Base = SaveTrack(*Fixture->Host, Output());
    if (qEnvironmentVariableIsSet("TRACKFILE_SEED_DIR")) {
        WriteSeeds(qEnvironmentVariable("TRACKFILE_SEED_DIR"));
        std::exit(0);
    }
    PrepareCoaster(*Fixture->Host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TCoaster& coaster = *Fixture->Host;
    const TTrackState before(coaster);
    try {
        LoadTrack(coaster, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)),
                  Input());
    } catch (const EStreamError&) {
        if (!(TTrackState(coaster) == before)) {
            std::fputs("a refused track file changed the coaster\n", stderr);
            std::abort();
        }
        return 0;
    }
    try {
        LoadTrack(coaster, SaveTrack(coaster, Output()), Output());
    } catch (const EStreamError&) {
        // A track read from a file can still be one that its own file cannot hold again in the same
        // view (percentages that round together); refusing it in words is all that is asked.
    }
    PrepareCoaster(coaster);
    return 0;
}
