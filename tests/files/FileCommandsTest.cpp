// The track commands of the main window: New, Save and Load with the save prompt, the load routine, the
// default track file at start-up, closing the window, and their errors.
#include "CoasterHost.h"
#include "TrackFiles.h"
#include "app/FormFixture.h"
#include "platform/Commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

const QString OpenFilter = "Coaster files (*.coaster)|*.coaster|All files (*.*)|*.*";
const QString SaveFilter = "Coaster files (*.coaster)| *.coaster|All files (*.*)|*.*";
const QString Prompt = "Save current coaster?";
const QString Title = "Zephyrant V5.0";

// Where the default track's second control point, the first peak, lies in the 800 x 305 view.
constexpr RealPoint BuiltInPeak{85, 136};

class FileCommandsTest : public FormTest {
  protected:
    FileCommandsTest() {
        StartUp();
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
        Coaster().Spline.SetPoint(2, 90, 150);
        Coaster().Modified = 1;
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
    TModalResult Answer;
    bool Saved;
};

TEST_F(FileCommandsTest, NewTrackOffersToSaveAndThenReplacesTheTrack) {
    const NewTrackCase cases[] = {
        {"yes", TModalResult::Yes, true},
        {"no", TModalResult::No, false},
        {"cancel", TModalResult::Cancel, false},
    };
    for (const NewTrackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ChangeTrack();
        const QString saved = InDir(QString(c.Name) + ".coaster");
        const QString titleBefore = Caption();
        Dialogs.Questions.clear();
        Dialogs.Answers = {c.Answer};
        Dialogs.SaveAnswers = {saved};

        ui.NewTrackBtn->click();

        EXPECT_EQ(Dialogs.Questions, QStringList{Prompt});
        EXPECT_EQ(QFileInfo::exists(saved), c.Saved);
        EXPECT_EQ(Caption(), c.Saved ? "Curent Coaster: " + QFileInfo(saved).fileName() : titleBefore);
        EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(2).x, BuiltInPeak.x);
        EXPECT_FLOAT_EQ(Coaster().Spline.GetPoint(2).y, BuiltInPeak.y);
        EXPECT_EQ(Form.TrackFileName, "New.Coaster");
        EXPECT_EQ(Form.TrackDir, Folder());
        EXPECT_TRUE(ui.DesignBox->isChecked());
        EXPECT_EQ(Coaster().DesignMode, 1);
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
    std::deque<TModalResult> Answers;
    int Questions;
    size_t SaveDialogs;
};

// Only No clears the changes: after Cancel, or Yes with the save dialog cancelled, the load routine
// asks once more.
TEST_F(FileCommandsTest, LoadAsksASecondTimeUnlessTheChangesWereDropped) {
    const QString other = WriteOtherTrack("other.coaster");
    const LoadPromptCase cases[] = {
        {"cancel", {TModalResult::Cancel, TModalResult::Cancel}, 2, 0},
        {"yes, save dialog cancelled", {TModalResult::Yes, TModalResult::Cancel}, 2, 1},
        {"no", {TModalResult::No}, 1, 0},
    };
    for (const LoadPromptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ChangeTrack();
        Dialogs.Questions.clear();
        Dialogs.SaveRequests.clear();
        Dialogs.Answers = c.Answers;
        Dialogs.OpenAnswers = {other};

        ui.LoadTrackBtn->click();

        EXPECT_EQ(Dialogs.Questions, QStringList(c.Questions, Prompt));
        EXPECT_EQ(Dialogs.SaveRequests.size(), c.SaveDialogs);
        EXPECT_EQ(Coaster().NbrCarts, 1);
        EXPECT_EQ(Coaster().Modified, 0);
        EXPECT_EQ(Form.TrackFileName, "other.coaster");
        EXPECT_EQ(Caption(), "Curent Coaster: other.coaster");
        EXPECT_EQ(Form.Paused, 1);
    }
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
};

TEST_F(FileCommandsTest, FailedLoadIsShownAndChangesNothing) {
    THandBuiltTrack tooMany;
    tooMany.Count = 101;
    const LoadErrorCase cases[] = {
        {"missing file", QByteArray(), "Cannot open file %1"},
        {"file ending early", THandBuiltTrack().Bytes().left(60), "Stream read error"},
        {"101 control points", tooMany.Bytes(), "Invalid number of control points in track file: 101"},
    };
    Dialogs.OpenAnswers = {WriteOtherTrack("first.coaster")};
    ui.LoadTrackBtn->click();
    ChangeTrack();
    for (const LoadErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = InDir(QString(c.Name) + ".coaster");
        if (!c.Contents.isEmpty()) WriteWholeFile(path, c.Contents);
        Dialogs.Errors.clear();
        Dialogs.Answers = {TModalResult::Cancel, TModalResult::Cancel};
        Dialogs.OpenAnswers = {path};
        const TFileState before = State();

        ui.LoadTrackBtn->click();

        EXPECT_EQ(Dialogs.Errors, QStringList{QString(c.Message).replace("%1", path)});
        EXPECT_TRUE(State() == before);
    }
}

TEST_F(FileCommandsTest, FileThatCannotBeCreatedIsShownAndChangesNothing) {
    const QString path = InDir("no such folder/new.coaster");
    ChangeTrack();
    Dialogs.SaveAnswers = {path};
    const TFileState before = State();

    ui.SaveTrackBtn->click();

    EXPECT_EQ(Dialogs.Errors, QStringList{"Cannot create file " + path});
    EXPECT_TRUE(State() == before);
}

TEST_F(FileCommandsTest, FailedWriteKeepsTheOldFileAndTheTrack) {
    const QString path = InDir("old.coaster");
    WriteWholeFile(path, "old contents");
    ChangeTrack();
    Coaster().CartLength = 2000000000; // more world units than a file's int32 holds
    Dialogs.SaveAnswers = {path};
    const TFileState before = State();

    ui.SaveTrackBtn->click();

    ASSERT_EQ(Dialogs.Errors.size(), 1);
    EXPECT_TRUE(Dialogs.Errors[0].startsWith("Cannot store ")) << Dialogs.Errors[0].toStdString();
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(ReadWholeFile(path), "old contents");
}

struct CloseCase {
    const char* Name;
    uint8_t Modified;
    TModalResult Answer;
    int Questions;
};

TEST_F(FileCommandsTest, ClosingStopsTheRunOffersToSaveAndAlwaysCloses) {
    const CloseCase cases[] = {
        {"unchanged", 0, TModalResult::Cancel, 0},
        {"changed, cancel", 1, TModalResult::Cancel, 1},
        {"changed, no", 1, TModalResult::No, 1},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form.show();
        Form.Tag = 0;
        Coaster().Modified = c.Modified;
        Dialogs.Questions.clear();
        Dialogs.Answers = {c.Answer};
        Sound.Calls.clear();

        EXPECT_TRUE(Form.close());

        EXPECT_FALSE(Form.isVisible());
        EXPECT_EQ(Form.Tag, 1);
        EXPECT_EQ(Dialogs.Questions.size(), c.Questions);
        EXPECT_EQ(Sound.Calls, QStringList{"stop"});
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

TEST_F(DefaultTrackFileTest, UnreadableFileIsShownAndTheBuiltInTrackStays) {
    WriteWholeFile(EmptyDir.filePath("default.coaster"), QByteArray("\x04V6.0\x01", 6));

    RunCommand([this] { StartUp(); });

    EXPECT_EQ(Dialogs.Errors, QStringList{"Stream read error"});
    EXPECT_EQ(Caption(), Title);
    ASSERT_NE(Form.Coaster, nullptr);
    EXPECT_FLOAT_EQ(Coaster().Scale, 0.72f);
    EXPECT_EQ(HeadingText(ShownGrid(ui.DebugGrid), 0), "") << "start-up stopped at the load";
}

} // namespace
