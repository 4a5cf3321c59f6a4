// The track commands of the main window: New, Save and Load with the save prompt, the load routine, the
// default track file at start-up, closing the window, and their errors.
#include "CoasterHost.h"
#include "TrackFiles.h"
#include "app/FormFixture.h"
#include "platform/Commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>
#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

const QString OpenFilter = "Coaster files (*.coaster)|*.coaster|All files (*.*)|*.*";
const QString SaveFilter = "Coaster files (*.coaster)| *.coaster|All files (*.*)|*.*";
const QString Prompt = "Save current coaster?";
const QString Title = "Zephyrant V5.0";

// Where the default track's second control point, the first peak, lies in the 800 x 305 view.
constexpr RealPoint BuiltInPeak{85, 136};
constexpr RealPoint ChangedPeak{90, 150};

class FileCommandsTest : public FormTest {
  protected:
    FileCommandsTest() {
        StartUp();
        // The start-up ride's placement write-back is no change to offer for saving.
        Coaster().Modified = 0;
        Dialogs.Questions.clear();
    }

    QString InDir(const QString& name) const { return EmptyDir.filePath(name); }
    QString Folder() const { return EmptyDir.path() + '/'; }

    // A track of its own in a file: the built-in one with a single cart, read once.
    QString WriteOtherTrack(const QString& name) {
        CoasterHost host(800, 305);
        host->NbrCarts = 1;
        SaveTrack(*host, InDir(name));
        return InDir(name);
    }

    void ChangeTrack() {
        Coaster().Spline.SetPoint(2, ChangedPeak.x, ChangedPeak.y);
        Coaster().Modified = 1;
    }

    // The built-in track under its start-up name, as after start-up.
    void CreateFreshTrack() {
        ui.DesignBox->setChecked(false);
        Form.CreateCoaster();
        Form.ResetBtnClick();
        Form.TrackFileName = "default.coaster";
        Form.ShowCaption(Title);
    }

    // What a failed command must leave as it was.
    struct TFileState {
        QString TrackDir, TrackFileName, Title;
        uint8_t Paused;
        RealPoint Peak;
        uint8_t Modified;
        bool operator==(const TFileState& o) const {
            return TrackDir == o.TrackDir && TrackFileName == o.TrackFileName && Title == o.Title &&
                   Paused == o.Paused && Peak.x == o.Peak.x && Peak.y == o.Peak.y && Modified == o.Modified;
        }
    };
    TFileState State() {
        return {Form.TrackDir, Form.TrackFileName,           Caption(),
                Form.Paused,   Coaster().Spline.GetPoint(2), Coaster().Modified};
    }
};

struct NewTrackCase {
    const char* Name;
    std::deque<TModalResult> Answers;
    QString SaveAnswer; // empty: the save dialog is cancelled
    bool Replaced;
};

// No replaces the track unsaved, Yes once it is saved; Cancel, or a save dialog cancelled after Yes, keeps
// the track, its changes and the window as they were.
TEST_F(FileCommandsTest, NewTrackOffersToSaveAndThenReplacesTheTrack) {
    const NewTrackCase cases[] = {
        {"yes", {TModalResult::Yes}, "yes.coaster", true},
        {"no", {TModalResult::No}, "", true},
        {"cancel", {TModalResult::Cancel}, "", false},
        {"yes, save dialog cancelled", {TModalResult::Yes}, "", false},
    };
    for (const NewTrackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshTrack();
        ChangeTrack();
        const QString saved = c.SaveAnswer.isEmpty() ? QString() : InDir(c.SaveAnswer);
        const QString titleBefore = Caption();
        Dialogs.Questions.clear();
        Dialogs.Answers = c.Answers;
        Dialogs.SaveAnswers = {saved};

        ui.NewTrackBtn->click();

        EXPECT_EQ(Dialogs.Questions, QStringList{Prompt});
        EXPECT_EQ(!saved.isEmpty() && QFileInfo::exists(saved), c.Replaced && !saved.isEmpty());
        EXPECT_EQ(Caption(),
                  saved.isEmpty() ? titleBefore : "Curent Coaster: " + QFileInfo(saved).fileName());
        const RealPoint peak = c.Replaced ? BuiltInPeak : ChangedPeak;
        EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(2).x, peak.x);
        EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(2).y, peak.y);
        EXPECT_EQ(Form.TrackFileName, c.Replaced ? "New.Coaster" : "default.coaster");
        EXPECT_EQ(Form.TrackDir, Folder());
        EXPECT_EQ(ui.DesignBox->isChecked(), c.Replaced);
        EXPECT_EQ(Coaster().DesignMode, c.Replaced ? 1 : 0);
        EXPECT_EQ(Coaster().Modified, 1);
        EXPECT_TRUE(Dialogs.Errors.isEmpty());
    }
}

TEST_F(FileCommandsTest, NewTrackWithoutChangesAsksNothing) {
    Coaster().Modified = 0;
    ui.NewTrackBtn->click();
    EXPECT_TRUE(Dialogs.Questions.isEmpty());
    EXPECT_EQ(Coaster().Modified, 1);
    EXPECT_EQ(Caption(), Title);
}

struct LoadPromptCase {
    const char* Name;
    TModalResult Answer;
    QString SaveAnswer; // empty: the save dialog is cancelled
    bool Loaded;
};

// One question: Cancel, or Yes with the save dialog cancelled, stops the load before the open dialog and
// keeps the changes; No loads without saving, Yes once the changes are saved.
TEST_F(FileCommandsTest, LoadAsksOnceAndStopsWhenTheChangesAreNotDealtWith) {
    const QString other = WriteOtherTrack("other.coaster");
    const LoadPromptCase cases[] = {
        {"cancel", TModalResult::Cancel, "", false},
        {"yes, save dialog cancelled", TModalResult::Yes, "", false},
        {"no", TModalResult::No, "", true},
        {"yes", TModalResult::Yes, "kept.coaster", true},
    };
    for (const LoadPromptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshTrack();
        ChangeTrack();
        Dialogs.Questions.clear();
        Dialogs.OpenRequests.clear();
        Dialogs.Answers = {c.Answer};
        Dialogs.SaveAnswers = {c.SaveAnswer.isEmpty() ? QString() : InDir(c.SaveAnswer)};
        Dialogs.OpenAnswers = {other};

        ui.LoadTrackBtn->click();

        EXPECT_EQ(Dialogs.Questions, QStringList{Prompt});
        EXPECT_EQ(Dialogs.OpenRequests.size(), c.Loaded ? 1u : 0u);
        EXPECT_EQ(Coaster().NbrCarts, c.Loaded ? 1 : 3);
        EXPECT_EQ(Coaster().Modified, c.Loaded ? 0 : 1);
        EXPECT_EQ(Form.TrackFileName, c.Loaded ? "other.coaster" : "default.coaster");
        EXPECT_EQ(Caption(), c.Loaded ? "Curent Coaster: other.coaster" : Title);
        if (!c.SaveAnswer.isEmpty()) {
            EXPECT_EQ(ReadWholeFile(InDir(c.SaveAnswer)).size(), 223);
        }
        EXPECT_TRUE(Dialogs.Errors.isEmpty());
    }
}

// After No the track is still unsaved when no file is chosen after all: its changes stay offered.
TEST_F(FileCommandsTest, NoFollowedByACancelledOpenDialogKeepsTheChangesOffered) {
    ChangeTrack();
    Dialogs.Answers = {TModalResult::No};

    ui.LoadTrackBtn->click();

    EXPECT_EQ(Dialogs.OpenRequests.size(), 1u);
    EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(2).y, ChangedPeak.y);
    EXPECT_EQ(Coaster().Modified, 1);
}

// The track folder holds the current track file; without one the dialog opens elsewhere.
TEST_F(FileCommandsTest, LoadOpensTheDialogInTheTrackFolderWithTheCoasterFilter) {
    const QTemporaryDir elsewhere;
    Form.TrackDir = elsewhere.path() + '/';
    WriteWholeFile(Form.TrackDir + Form.TrackFileName, QByteArray());
    ui.LoadTrackBtn->click();

    ASSERT_EQ(Dialogs.OpenRequests.size(), 1u);
    const TFileDialogRequest& r = Dialogs.OpenRequests[0];
    EXPECT_EQ(r.Filter, OpenFilter);
    EXPECT_EQ(r.DefaultExt, "coaster");
    EXPECT_EQ(r.InitialDir, elsewhere.path() + '/');
    EXPECT_FALSE(r.ConfirmCreate);
    EXPECT_EQ(Caption(), Title) << "a cancelled dialog loads nothing";
}

TEST_F(FileCommandsTest, SaveWritesReadsBackAndNamesTheFile) {
    const QString path = InDir("saved.coaster");
    Coaster().Modified = 1;
    Dialogs.SaveAnswers = {path};

    ui.SaveTrackBtn->click();

    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    const TFileDialogRequest& r = Dialogs.SaveRequests[0];
    EXPECT_EQ(r.Filter, SaveFilter);
    EXPECT_EQ(r.InitialDir, Folder());
    EXPECT_EQ(r.FileName, "default.coaster");
    EXPECT_TRUE(r.DefaultExt.isEmpty());
    EXPECT_TRUE(r.ConfirmCreate);
    EXPECT_EQ(ReadWholeFile(path).size(), 223);
    EXPECT_EQ(Caption(), "Curent Coaster: saved.coaster");
    EXPECT_EQ(Form.TrackFileName, "saved.coaster");
    EXPECT_EQ(Coaster().Modified, 0);
    EXPECT_EQ(Form.Paused, 1);
    // Read back: fitted to the track's bounding box, in pixels again.
    EXPECT_FLOAT_EQ(Coaster().Scale, 0.768f);
    EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(1).x, 40);
    EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(1).y, 244);
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

TEST_F(FileCommandsTest, FileInAnotherFolderBecomesTheFolderOfBothDialogs) {
    ASSERT_TRUE(QDir(EmptyDir.path()).mkdir("sub"));
    const QString other = WriteOtherTrack("sub/other.coaster");
    Dialogs.OpenAnswers = {other};
    ui.LoadTrackBtn->click();
    EXPECT_EQ(Form.TrackDir, Folder() + "sub/");

    ui.SaveTrackBtn->click();
    ui.LoadTrackBtn->click();
    ASSERT_EQ(Dialogs.SaveRequests.size(), 1u);
    EXPECT_EQ(Dialogs.SaveRequests[0].InitialDir, Folder() + "sub/");
    EXPECT_EQ(Dialogs.SaveRequests[0].FileName, "other.coaster");
    ASSERT_EQ(Dialogs.OpenRequests.size(), 2u);
    EXPECT_EQ(Dialogs.OpenRequests[1].InitialDir, Folder() + "sub/");
}

struct LoadErrorCase {
    const char* Name;
    QByteArray Contents; // empty: no file at all
    QString Message;     // %1: the path
    QString Reason;      // the second line's, after the path; none when empty
};

TEST_F(FileCommandsTest, FailedLoadIsShownAndChangesNothing) {
    THandBuiltTrack tooMany;
    tooMany.Count = 101;
    const LoadErrorCase cases[] = {
        {"missing file", QByteArray(), "Cannot open file %1", "No such file or directory"},
        {"file ending early", THandBuiltTrack().Bytes().left(60), "Stream read error",
         "the file ends too early"},
        {"101 control points", tooMany.Bytes(), "Invalid number of control points in track file: 101", ""},
    };
    Dialogs.OpenAnswers = {WriteOtherTrack("first.coaster")};
    ui.LoadTrackBtn->click();
    ChangeTrack();
    for (const LoadErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = InDir(QString(c.Name) + ".coaster");
        if (!c.Contents.isEmpty()) WriteWholeFile(path, c.Contents);
        Dialogs.Errors.clear();
        Dialogs.Answers = {TModalResult::No};
        Dialogs.OpenAnswers = {path};
        const TFileState before = State();

        ui.LoadTrackBtn->click();

        const QString message = QString(c.Message).replace("%1", path);
        EXPECT_EQ(Dialogs.Errors,
                  QStringList{c.Reason.isEmpty() ? message : FileErrorText(message, path, c.Reason)});
        EXPECT_TRUE(State() == before);
    }
}

TEST_F(FileCommandsTest, FileThatCannotBeCreatedIsShownAndChangesNothing) {
    const QString path = InDir("no such folder/new.coaster");
    ChangeTrack();
    Dialogs.SaveAnswers = {path};
    const TFileState before = State();

    ui.SaveTrackBtn->click();

    EXPECT_EQ(Dialogs.Errors,
              QStringList{FileErrorText("Cannot create file " + path, path, "No such file or directory")});
    EXPECT_TRUE(State() == before);
}

struct FailedSaveCase {
    const char* Name;
    std::function<void(TCoaster&)> Spoil;
    rlim_t FileSizeLimit; // RLIM_INFINITY: none
    bool CommitFails;
    QString Message;
};

// A save that cannot be completed, on a full disk or for a track its file cannot hold, is shown, keeps
// the old file byte for byte and is not read back: the track, its name, the caption, the run and Modified
// stay as they were.
TEST_F(FileCommandsTest, FailedSaveKeepsTheOldFileAndTheTrack) {
    const auto asIs = [](TCoaster&) {};
    const FailedSaveCase cases[] = {
        {"a file-size limit below the track's 223 bytes", asIs, 100, false,
         FileErrorText("Stream write error", InDir("old.coaster"), "File too large")},
        {"a commit that fails", asIs, RLIM_INFINITY, true,
         FileErrorText("Stream write error", InDir("old.coaster"), "No space left on device")},
        {"more world units than a file's int32 holds", [](TCoaster& c) { c.CartLength = 2000000000; },
         RLIM_INFINITY, false, "Cannot save the track: its cart length is out of range."},
        {"a gravity that is no number", [](TCoaster& c) { c.Gravity = HUGE_VALF; }, RLIM_INFINITY, false,
         "Cannot save the track: its gravity is out of range."},
        // A cart of no world unit would come back as no cart at all.
        {"a cart that rounds to no world unit", [](TCoaster& c) { c.CartHeight = 0; }, RLIM_INFINITY, false,
         "Cannot save the track: its cart height is out of range."},
    };
    const QString path = InDir("old.coaster");
    const QByteArray old = THandBuiltTrack().Bytes();
    for (const FailedSaveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CreateFreshTrack();
        WriteWholeFile(path, old);
        ChangeTrack();
        c.Spoil(Coaster());
        Dialogs.Errors.clear();
        Dialogs.SaveAnswers = {path};
        const TFileState before = State();
        {
            TFailingDisk disk;
            disk.CommitFails = c.CommitFails;
            std::optional<TFileSizeLimit> limit;
            if (c.FileSizeLimit != RLIM_INFINITY) limit.emplace(c.FileSizeLimit);

            ui.SaveTrackBtn->click();
        }
        EXPECT_EQ(Dialogs.Errors, QStringList{c.Message});
        EXPECT_TRUE(State() == before);
        EXPECT_EQ(ReadWholeFile(path), old);
        EXPECT_EQ(QDir(EmptyDir.path()).entryList(QDir::Files), QStringList{"old.coaster"});
    }
}

// The writer refuses before it opens the file: nothing is created.
TEST_F(FileCommandsTest, TrackItsFileCannotHoldCreatesNoFile) {
    Coaster().Gravity = HUGE_VALF;
    Dialogs.SaveAnswers = {InDir("new.coaster")};
    ui.SaveTrackBtn->click();
    EXPECT_EQ(Dialogs.Errors, QStringList{"Cannot save the track: its gravity is out of range."});
    EXPECT_FALSE(QFileInfo::exists(InDir("new.coaster")));
}

// A FIFO is neither waited on at Load nor replaced by a save.
TEST_F(FileCommandsTest, FifoIsNeitherLoadedNorReplaced) {
    const QString fifo = InDir("x.coaster");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ChangeTrack();
    const TFileState before = State();

    Dialogs.Answers = {TModalResult::No};
    Dialogs.OpenAnswers = {fifo};
    ui.LoadTrackBtn->click();
    Dialogs.SaveAnswers = {fifo};
    ui.SaveTrackBtn->click();

    EXPECT_EQ(Dialogs.Errors,
              (QStringList{FileErrorText("Cannot open file " + fifo, fifo, "not a regular file"),
                           FileErrorText("Cannot create file " + fifo, fifo, "not a regular file")}));
    EXPECT_TRUE(State() == before);
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

struct CloseCase {
    const char* Name;
    uint8_t Modified;
    TModalResult Answer;
    int Questions;
    bool Closes;
};

// Cancel, or Yes with the save dialog cancelled, keeps the window open with the track and its changes.
TEST_F(FileCommandsTest, ClosingStopsTheRunOffersToSaveAndClosesUnlessCancelled) {
    const CloseCase cases[] = {
        {"unchanged", 0, TModalResult::Cancel, 0, true},
        {"changed, cancel", 1, TModalResult::Cancel, 1, false},
        {"changed, yes, save dialog cancelled", 1, TModalResult::Yes, 1, false},
        {"changed, no", 1, TModalResult::No, 1, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.show();
        Form.Tag = 0;
        Coaster().Modified = c.Modified;
        Dialogs.Questions.clear();
        Dialogs.Answers = {c.Answer};
        Sound.Calls.clear();

        EXPECT_EQ(Form.close(), c.Closes);

        EXPECT_EQ(Form.isVisible(), !c.Closes);
        EXPECT_EQ(Form.Tag, 1);
        EXPECT_EQ(Dialogs.Questions.size(), c.Questions);
        EXPECT_EQ(Sound.Calls, c.Closes ? QStringList{"stop"} : QStringList());
        EXPECT_EQ(Coaster().Modified, c.Modified);
    }
}

TEST_F(FileCommandsTest, ClosingWithASaveThatFailsKeepsTheWindowAndTheTrack) {
    ChangeTrack();
    Dialogs.Answers = {TModalResult::Yes};
    Dialogs.SaveAnswers = {InDir("no such folder/x.coaster")};

    EXPECT_FALSE(Form.close());

    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_EQ(Coaster().Modified, 1);
}

TEST_F(FileCommandsTest, ClosingWithYesSavesFirst) {
    ChangeTrack();
    Dialogs.Answers = {TModalResult::Yes};
    Dialogs.SaveAnswers = {InDir("closing.coaster")};

    EXPECT_TRUE(Form.close());
    EXPECT_EQ(ReadWholeFile(InDir("closing.coaster")).size(), 223);
}

QStringList GridRows(const QAbstractItemModel& grid) {
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << CellText(grid, r, c);
        rows << cells.join('|');
    }
    return rows;
}

// A ride in a window of its own after the built-in first ride, so that every ride begins from the same
// leftovers of the one before (the reset keeps the accelerations and the G-force).
QStringList RideInNewWindow(const QString& folder, QSize size, const std::function<void(TForm1&)>& prepare) {
    TForm1 form(TStartMode::Manual);
    form.TrackDir = folder;
    form.show();
    form.resize(size);
    form.FormActivate();
    form.ui->DebugBox->setChecked(true);
    prepare(form);
    form.ui->StartBtn->click();
    return GridRows(ShownGrid(form.ui->DebugGrid));
}

// The ride after a save's read-back is the ride of the file loaded afresh; saving the track once read
// and loading that file gives the same ride again.
TEST_F(FileCommandsTest, SavedTrackRidesTheSameWhenLoadedAgain) {
    const auto save = [this](const QString& name) {
        return [this, name](TForm1& form) {
            Dialogs.SaveAnswers = {InDir(name)};
            form.ui->SaveTrackBtn->click();
        };
    };
    const auto load = [this](const QString& name) {
        return [this, name](TForm1& form) {
            Dialogs.Answers = {TModalResult::No};
            Dialogs.OpenAnswers = {InDir(name)};
            form.ui->LoadTrackBtn->click();
        };
    };
    const QSize size = Form.size();
    const QStringList ride = RideInNewWindow(Folder(), size, save("ride.coaster"));
    ASSERT_GT(ride.size(), 100);

    EXPECT_EQ(RideInNewWindow(Folder(), size, load("ride.coaster")), ride);
    EXPECT_EQ(RideInNewWindow(Folder(), size,
                              [&](TForm1& form) {
                                  load("ride.coaster")(form);
                                  save("again.coaster")(form);
                              }),
              ride);
    EXPECT_EQ(RideInNewWindow(Folder(), size, load("again.coaster")), ride);
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

// Start-up without FileCommandsTest's own start-up.
class DefaultTrackFileTest : public FormTest {};

TEST_F(DefaultTrackFileTest, WithoutTheFileTheBuiltInTrackIsUsed) {
    StartUp();
    EXPECT_EQ(Caption(), Title);
    EXPECT_FLOAT_EQ(Coaster().Scale, 0.72f);
    EXPECT_EQ(Coaster().NbrCarts, 3);
}

TEST_F(DefaultTrackFileTest, FileBesideTheProgramIsLoadedAtStartUp) {
    CoasterHost host(800, 305);
    host->NbrCarts = 1;
    SaveTrack(*host, EmptyDir.filePath("default.coaster"));

    StartUp();

    EXPECT_EQ(Caption(), "Curent Coaster: default.coaster");
    EXPECT_EQ(Form.TrackFileName, "default.coaster");
    EXPECT_EQ(Coaster().NbrCarts, 1);
    EXPECT_FLOAT_EQ(Coaster().Scale, 0.768f);
    EXPECT_EQ(Coaster().Modified, 0);
}

// Start-up goes on as without the file: the built-in track, its properties in the controls, the grid's
// headings and the first ride.
TEST_F(DefaultTrackFileTest, UnreadableFileIsShownAndStartUpGoesOnWithTheBuiltInTrack) {
    WriteWholeFile(EmptyDir.filePath("default.coaster"), QByteArray("\x04V6.0\x01", 6));

    RunCommand([this] { StartUp(); });

    EXPECT_EQ(Dialogs.Errors,
              QStringList{FileErrorText("Stream read error", EmptyDir.filePath("default.coaster"),
                                        "the file ends too early")});
    EXPECT_EQ(Caption(), Title);
    ASSERT_NE(Form.Coaster, nullptr);
    EXPECT_FLOAT_EQ(Coaster().Scale, 0.72f);
    EXPECT_EQ(ui.GravityEdt->text(), " 32.0");
    EXPECT_EQ(ui.NbrCartsUD->Position(), 3);
    EXPECT_NE(HeadingText(ShownGrid(ui.DebugGrid), 0), "");
    EXPECT_EQ(Coaster().Running, 0) << "the first ride has run to its end";
    EXPECT_GT(Coaster().RunTime, 0);

    // Leaving the gravity edit keeps the coaster's gravity.
    Form.GravityEdtExit();
    EXPECT_FLOAT_EQ(Coaster().GetGravity(), 32);
}

} // namespace
