// Run control: creation and start-up, and the cooperative run loop with Start, Pause, Step and Reset.
#include "app/U_Zephyrant6.h"

#include "app/DebugRows.h"
#include "app/RideReportDialog.h"
#include "view/U_CoasterB.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "files/Exceptions.h"
#include "platform/Numbers.h"
#include "platform/System.h"
#include "platform/UpDown.h"
#include "sim/RideControl.h"
#include "ui_U_Zephyrant6.h"
#include "undo/EditHistory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {
// The longest the window goes without answering the user during a run.
constexpr int64_t MaxEventGapMs = 50;
} // namespace

void TForm1::FormCreate() {
    TrackDir = QCoreApplication::applicationDirPath() + '/';
    TrackFileName = QStringLiteral("default.coaster");
    UserDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + '/';
    // The file dialogs are given TrackDir as their folder whenever they open.
    Randomize();
}

void TForm1::FormActivate() {
    if (FStartMode == TStartMode::Program) setWindowState(windowState() | Qt::WindowMaximized);
    ShowMakersNotice();
    CreateCoaster();
    // The track named on the command line, else the default track file, else the built-in track. A
    // missing default file is no error.
    const bool named = !StartTrack.isEmpty();
    const QString track = named ? StartTrack : StartUpTrack();
    if ((named || QFileInfo::exists(track)) && LoadStartUpTrack(track)) {
        if (named) RememberTrack(track);
    } else {
        ShowProperties();
    }
    WriteDebugHeadings();
    StepCount = 0;
    Paused = 0;
    RestoreRideCharts();
    StartBtnClick();
}

// A track file that cannot be read at start-up is shown, and start-up goes on with the built-in track.
bool TForm1::LoadStartUpTrack(const QString& path) {
    try {
        LoadTrackFile(path);
        return true;
    } catch (const Exception& e) {
        TDialogs::Current().ShowException(e.Message);
        return false;
    }
}

void TForm1::StartBtnClick() {
    LeaveReplay();
    if (!Paused) ResetBtnClick();
    const QWidget* page = ui->PageControl->currentWidget();
    if (page != ui->DebugPage && page != ui->Runpage) ui->PageControl->setCurrentWidget(ui->Runpage);
    Tag = 0;
    StepCount = 0;
    Paused = 0;
    ui->DesignBox->setChecked(false);
    if (Coaster) {
        Coaster->LeaveDesignMode();
        Coaster->Pacer.Restart();
    }
    DebugRows->Cut();

    ++RunLoops;
    const auto loopEnded = qScopeGuard([this] { --RunLoops; });
    TClock& clock = TClock::Current();
    const int64_t frequency = clock.PerformanceFrequency();
    const int64_t start = clock.PerformanceCounter();
    const int64_t eventGap = frequency * MaxEventGapMs / 1000;
    int64_t n = 0, eventsDone = start;
    // Pause, Reset, closing the window, New track or a click on the track end the loop from within
    // the message processing; Coaster is read afresh for every test. Slow steps would leave the
    // window unanswered for seconds between tenth steps: events are processed after 50 ms as well.
    do {
        StepBtnClick();
        if (n % 10 == 9 || clock.PerformanceCounter() - eventsDone >= eventGap) {
            QCoreApplication::processEvents();
            eventsDone = clock.PerformanceCounter();
        }
        ++n;
    } while (Riding());
    // A pause ends the loop without a step to report.
    FollowRideReport(*this);
    if (ui->TimeloopBox->isChecked()) ShowLoopTime(clock.PerformanceCounter() - start, frequency, n);
}

// Without a high-resolution counter there is no time to show, and the label keeps its text.
void TForm1::ShowLoopTime(int64_t counts, int64_t frequency, int64_t steps) {
    if (frequency == 0) return;
    const long double ms = static_cast<long double>(counts) / frequency / steps * 1000;
    ui->LoopTimeLbl->setText(LoopTimeText(static_cast<double>(ms)));
}

QString TForm1::LoopTimeText(double ms) {
    return " Avg loop time: " + FormatN(ms, 6, 2) + " milliseconds";
}

void TForm1::StopBtnClick() {
    Paused = 1;
    Tag = 1;
}

// Outside a loop a repaint sets the coaster running again, also after its ride has ended.
bool TForm1::Riding() const {
    return RunLoops > 0 && Tag == 0 && Coaster && Coaster->Running;
}

void TForm1::StepBtnClick() {
    LeaveReplay();
    if (!Coaster || !Coaster->Running) {
        Beep(TBeepKind::Default);
        return;
    }
    Control->Step();
}

void TForm1::ResetBtnClick() {
    Tag = 1;
    if (!Coaster) return;
    // Writing the placement back may move the track onto whole percentages: that is no edit of the user's.
    const TEditScope placing(*History);
    Control->Reset();
}

// The stop flag is set again by each reset nested in the placement's write-back, and by one after the
// user moved the start.
void TForm1::ResetBegins() {
    Tag = 1;
    Replay.Forget();
    // Lets a loop that is stopping finish its step.
    TClock::Current().Sleep(100);
    ui->DesignBox->setChecked(false);
}

void TForm1::PathSampled() {
    Coaster->ShowSampledPath();
}

void TForm1::RideStarted(const TCues& cues) {
    Coaster->ShowRideStart(cues);
    Coaster->DrawCarts();
    Paused = 0;
    RideEnded = false;
}

void TForm1::StepBegins() {
    StepStart = TClock::Current().PerformanceCounter();
}

void TForm1::StepEnded(const TCues& cues, bool goesOn) {
    Coaster->ShowStep(cues, StepStart);
    RideEnded = !goesOn;
}

// The placement spinners and the world-size edits show where the track now lies.
void TForm1::PlacementShown() {
    const TCoaster& c = *Coaster;
    ui->XFirstUD->ShowQuietly(Controls.XFirst.Position);
    ui->YFirstUD->ShowQuietly(Controls.YFirst.Position);
    ui->SkylineUD->ShowQuietly(Controls.Skyline.Position);
    ui->VrXEdt->setText(FormatF(static_cast<double>(c.WorldRight) - c.WorldLeft, 5, 1));
    ui->VRYEdt->setText(FormatF(static_cast<double>(c.WorldTop) - c.WorldBottom, 5, 1));
}

// A spinner's arrow refused as the spinner refuses it, a move as the edit's change refuses it.
void TForm1::StartRefused(TStartRefusal refusal) {
    Beep(refusal == TStartRefusal::Position ? TBeepKind::Default : TBeepKind::Warning);
}
