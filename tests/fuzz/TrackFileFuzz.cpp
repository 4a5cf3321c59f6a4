// Arbitrary bytes read as a track file by the main window's load routine: the read either succeeds, and
// the track is then ridden as Start rides it, saved and read back, which must succeed too (what loads,
// saves, and what is saved, loads), or it is refused in words with the coaster, the file name, the
// caption and the run exactly as they were. Nothing may crash and no sanitizer may report.
//
// With TRACKFILE_SEED_DIR set, the program writes its seed corpus there with the program's own writer
// and ends.
#include "CoasterHost.h"
#include "files/TrackFiles.h"
#include "files/TrackState.h"

#include "app/U_Zephyrant6.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "files/Exceptions.h"
#include "ui_U_Zephyrant6.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace {

// Unsaved changes are dropped, every save goes to one file, and no box is shown.
class TQuietDialogs : public TDialogs {
  public:
    void ErrorMessage(const QString&) override {}
    TModalResult Confirm(const QString&) override { return TModalResult::No; }
    bool OpenFile(const TFileDialogRequest&, QString&) override { return false; }
    bool SaveFile(const TFileDialogRequest&, QString& path) override {
        path = SavePath;
        return true;
    }
    void ShowException(const QString&) override {}
    QString SavePath;
};

struct TFuzzFixture {
    TFuzzFixture() {
        Dialogs.SavePath = Dir.filePath("saved.coaster");
        TDialogs::SetCurrent(&Dialogs);
        TClock::SetCurrent(&Clock);
        Form.TrackDir = Dir.path() + '/';
        Form.ui->Image1->resize(800, 305);
        Form.FormActivate();
        Base = SaveTrack(*Form.Coaster, Dir.filePath("base.coaster"));
    }
    // Steps and the reset's wait sleep on this clock without waiting.
    TManualClock Clock;
    TQuietDialogs Dialogs;
    QTemporaryDir Dir;
    TForm1 Form{TStartMode::Manual};
    QByteArray Base;
};

TFuzzFixture* Fixture = nullptr;

QString Input() {
    return Fixture->Dir.filePath("input.coaster");
}

// A window holding more than a fresh one: a track read from a file, ridden, with a template picked up
// for editing and changes not saved.
void PrepareWindow(TForm1& form) {
    WriteWholeFile(Input(), Fixture->Base);
    form.LoadTrackFile(Input());
    form.StepBtnClick();
    TCoaster& c = *form.Coaster;
    auto circle = std::make_unique<TCircle>(&c);
    circle->NewCenter = circle->Center = {200, 100};
    c.Templates.push_back(std::move(circle));
    c.ActiveTemplate = c.Templates.back().get();
    c.TemplateDragMode = tdMoveCircle;
    c.Modified = 1;
}

// What a refused file must leave as it was besides the coaster's track.
auto WindowState(const TForm1& form) {
    const TCoaster& c = *form.Coaster;
    return std::make_tuple(form.TrackDir, form.TrackFileName, form.windowTitle(), form.Paused, c.Running,
                           c.RunTime, c.CartX, c.CartY, c.PathCount);
}

// As Start rides it, with a ride that goes on longer cut.
void RideAWhile(TForm1& form) {
    constexpr int MaxSteps = 300;
    for (int step = 0; step < MaxSteps && form.Coaster->Running; ++step)
        form.StepBtnClick();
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
    if (qEnvironmentVariableIsSet("TRACKFILE_SEED_DIR")) {
        WriteSeeds(qEnvironmentVariable("TRACKFILE_SEED_DIR"));
        std::exit(0);
    }
    Fixture = new TFuzzFixture;
    PrepareWindow(Fixture->Form);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TForm1& form = Fixture->Form;
    const TTrackState before(*form.Coaster);
    const auto windowBefore = WindowState(form);
    WriteWholeFile(Input(), QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    try {
        form.LoadTrackFile(Input());
    } catch (const Exception&) {
        if (!(TTrackState(*form.Coaster) == before) || WindowState(form) != windowBefore) {
            std::fputs("a refused track file changed the window\n", stderr);
            std::abort();
        }
        return 0;
    }
    RideAWhile(form);
    try {
        form.SaveTrackBtnClick();
    } catch (const Exception& e) {
        std::fprintf(stderr, "a track that loaded was not saved and read back: %s\n", qPrintable(e.Message));
        std::abort();
    }
    RideAWhile(form);
    PrepareWindow(form);
    return 0;
}
