#pragma once
// The main window: the track view over the placeholder Image1, the pages of parameters, reports and
// information below it, the four run buttons and the status bar. It owns the one coaster and drives
// its runs in a cooperative loop on the user-interface thread, through the ride controller, whose moments
// it shows.
#include "charts/Replay.h"
#include "sim/RideControl.h"

#include <QChar>
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QLocale;
class QMenu;
class QPaintEvent;
class QResizeEvent;
class QUndoStack;
class TCoaster;
class TDebugRows;
class TPreferences;
class TEditHistory;
struct TFileDialogRequest;
class TTrackSnapshot;
class TRideCharts;
class TRideReportDialog;
class TUpDown;
namespace Ui {
class TForm1;
}

// The program maximises the window and starts up at its first showing. A test keeps the designed
// size and runs the start-up (FormActivate) itself.
enum class TStartMode { Program, Manual };

class TForm1 : public QMainWindow, private TRideFrontEnd {
  public:
    explicit TForm1(TStartMode mode = TStartMode::Program, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls of the form, named as in the layout (StartBtn, GravityEdt, NbrCartsUD, ...).
    std::unique_ptr<Ui::TForm1> ui;

    // Run control.
    void FormCreate();
    // Start-up, once: maximise, build the coaster, load the default track, start the first ride.
    void FormActivate();
    // Coaster := a new coaster over Image1, shown; the one before is destroyed.
    void CreateCoaster();
    void StartBtnClick();
    void StopBtnClick();
    void StepBtnClick();
    // Puts the train back at the start of the track and restarts the reports and the placement controls.
    void ResetBtnClick();

    // Run reports.
    // The "Run  values" labels show a report row.
    void ShowRunValues(const QLocale& locale, const TRunReport& report);
    void WriteDebugHeadings();

    // The ride charts window (View > Ride charts): opens it, or closes it when open.
    void RideChartsClick();
    // After a ride or while paused: the train drawn and its values shown as they were at the recorded
    // step nearest RunTime, and the charts' cursor there. Start, Step and Reset go on from the live train.
    void ShowReplayAt(float runTime);
    // A run loop is going: nothing but its own steps moves the train.
    bool Riding() const;

    // Parameter controls.
    void ShowProperties();
    void CartXEdtChange();
    void CartYEdtChange();
    void NbrCartsUDClick();
    void VZeroEdtChange();
    void MassEdtChange();
    void FrictionBarChange();
    void StepSecEdtChange();
    void TimeScaleEdtChange();
    void MaxFlyEdtChange();
    void GravityEdtExit();
    void ShowGravity();
    // Key set to 0: swallowed.
    void GravityEdtKeyPress(QChar& key);
    void ConstrainedboxClick();
    void SoundboxClick();
    // The model of the next reset, remembered in the settings.
    void PhysicsBoxChange();
    void DesignBoxClick();
    void PosLblBoxClick();

    // Track file commands.
    void NewTrackBtnClick();
    void SaveTrackBtnClick();
    void LoadTrackBtnClick();
    // Load a track with its dialog opening in Folder.
    void LoadTrackFrom(const QString& folder);
    // Offers to save unsaved changes; false when the command that asked is to stop.
    bool AskToSave();
    void LoadTrackFile(const QString& fileName);
    void FormCloseQuery(bool& canClose);

    // World size, placement and scaling.
    void VredtExit(QLineEdit* sender);
    void VredtKeyPress(QChar& key);
    void Button2Click();
    // False refuses the change of XFirstUD or YFirstUD to NewValue.
    bool XYFirstUDChangingEx(TUpDown* sender, int newValue);
    void XYFirstEdtChange();
    void SkylineUDClick();
    void trackScaleBtnClick();
    void FormResize();

    // Edit > Undo and Redo. An edit in progress is recorded as it stands and undone at once.
    void UndoClick();
    void RedoClick();

    // The menu bar's menus; each item runs the same handler as its control.
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* ViewMenu = nullptr;
    QMenu* RideMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QMenu* RecentMenu = nullptr;

    // Menu commands without a control of their own.
    // The rows of the ride since the last reset into a CSV file, as the ride runner prints them.
    void ExportRideDataClick();
    // Loads a track of the recent list; one that no longer exists is dropped from it with a message.
    void OpenRecentTrack(const QString& path);
    void StartPauseClick();
    void AboutClick();
    // The load command with its dialog in the sample tracks' folder.
    void SampleTracksClick();

    // The caption with Qt's modified mark, which follows the coaster's Modified flag.
    void ShowCaption(const QString& caption);
    void ShowModifiedMark();
    // The remembered normal geometry, which un-maximising returns to; start-up still maximises.
    void RestoreWindowGeometry();
    // The folder the load dialog opens in: the current track file's, else the one last used, else the
    // sample tracks'.
    QString OpenDialogFolder() const;
    // The folder a save or an export proposes: the one last used for a file, else the track's, else
    // the user's documents; never one the user cannot write in (an installed program's, the sample
    // tracks').
    QString WritableFolder() const;
    // The save dialog in that folder; the folder chosen is remembered. False when cancelled.
    bool AskSavePath(TFileDialogRequest request, QString& path);
    // A file's folder as the one last used, unless the user cannot write in it.
    void RememberFolderOf(const QString& path);
    // The track read at start-up without one named: default.coaster beside the program when it is
    // there, else the user's own in the user's data folder.
    QString StartUpTrack() const;
    // Makes the track the newest of the recent ones.
    void RememberTrack(const QString& path);

    // The remembered choices; the ride runner has none and remembers nothing.
    std::unique_ptr<TPreferences> Preferences;
    // The track file named on the command line, opened at start-up in place of the default track file.
    QString StartTrack;
    // Start's loops now running (Start during a run nests one).
    int32_t RunLoops = 0;

    // The track edits since the last load, New track or start-up; Edit > Undo and Redo walk them.
    // Declared before Coaster, which they follow, so that they outlive it.
    std::unique_ptr<QUndoStack> UndoStack;
    std::unique_ptr<TEditHistory> History;
    QAction* UndoAction = nullptr;
    QAction* RedoAction = nullptr;

    // The positions of the parameter and placement controls, which their widgets show; New track keeps
    // them.
    TRideControls Controls;
    // Every row reported since the last reset, and the extremes among them.
    TRideRecorder Ride;
    TRideExtremes Extremes;
    float &VMin = Extremes.VMin, &VMax = Extremes.VMax, &AMin = Extremes.AMin, &AMax = Extremes.AMax;
    float &GMin = Extremes.GMin, &GMax = Extremes.GMax, &ThetaMin = Extremes.ThetaMin,
          &ThetaMax = Extremes.ThetaMax, &FlyMin = Extremes.FlyMin, &FlyMax = Extremes.FlyMax;
    std::unique_ptr<TCoaster> Coaster;
    // The ride of Coaster, made with it (and gone before it); its Physics follows the physics box.
    std::unique_ptr<TRideControl> Control;
    TReplay Replay;
    // The ride charts window, made at its first opening.
    TRideCharts* Charts = nullptr;
    // The ride report window, made at its first opening.
    TRideReportDialog* ReportDialog = nullptr;
    // The stop flag: nonzero asks a running loop to end at its next check.
    int Tag = 0;
    uint8_t Paused = 0;
    // The latest step ended the ride by itself, since the last reset. The coaster's Running flag does
    // not tell: a repaint sets it again, a click on the track or an undo clears it.
    bool RideEnded = false;
    // Debug grid rows written since the last Start.
    int32_t StepCount = 0;
    // The folder of the track files, with its trailing separator, and the current file's name.
    QString TrackDir;
    QString TrackFileName;
    // The user's data folder, with its trailing separator, where a start-up track of the user's own is.
    QString UserDataDir;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // False, with the error shown, when the file cannot be read.
    bool LoadStartUpTrack(const QString& path);
    void BindSpinners();
    void WireControls();
    void CreateMenus();
    void SetMinimumSize();
    void CreateFileMenu();
    void CreateRideMenu();
    void FillRecentMenu();
    void LinkLabelsAndNames();
    // The icon, the version, the caption's modified mark, the accessible names.
    void SetUpDesktopWindow();
    // The new coaster and the sound boxes take the remembered switches.
    void RestoreSoundSwitches();
    // The physics box and the next reset take the remembered model.
    void RestorePhysics();
    // The folder of the current track file, else the one last used; empty when neither exists.
    QString WorkingFolder() const;
    void CreateUndoActions();
    void ShowUndoActions();
    void RestoreTrack(const TTrackSnapshot& s);
    void CreateChartsItem();
    // Opens the charts window at start-up when it was open at the last exit.
    void RestoreRideCharts();
    void ShowRideCharts();
    void KeepCartInSight();
    // At the exit: an open charts window stays open for the next start-up, where it is now.
    void KeepRideChartsPlace();
    TRideCharts& RideCharts();
    void LeaveReplay();
    void ShowMakersNotice();
    void ShowLoopTime(int64_t counts, int64_t frequency, int64_t steps);
    static QString LoopTimeText(double ms);
    void SizeReadouts();
    void PlacePosLabel();
    void ReportExtremes(const QLocale& locale, const TRideExtremes& before);
    // The widgets show the positions of Controls; their handlers do not run.
    void ShowParameterControls();
    void ShowFriction();
    void RememberSoundSwitches();
    TPhysics PhysicsOfBox() const;

    // The ride's moments, shown in the window.
    void ResetBegins() override;
    void PathSampled() override;
    void RideStarted(const TCues& cues) override;
    void StepBegins() override;
    void StepEnded(const TCues& cues, bool goesOn) override;
    void RowReported(const TRunReport& row, const TRideExtremes* before) override;
    void ControlsShown() override;
    void PlacementShown() override;
    void StartRefused(TStartRefusal refusal) override;
    // The clock's count when the present step began, which paces it.
    int64_t StepStart = 0;

    // The debug grid's rows, owned by the window.
    TDebugRows* DebugRows = nullptr;
    TStartMode FStartMode;
    bool FStartUpPosted = false;
    QAction* FRideChartsItem = nullptr;
};
