// The window as a desktop program: the caption's modified mark, the remembered choices, the load
// dialog's first folder, the track named on the command line, and its icon.
#include "FormFixture.h"
#include "app/TrackFolders.h"
#include "files/TrackFiles.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QWindow>

namespace {

class DesktopWindowTest : public FormTest {
  protected:
    // The title bar's text, where Qt shows or drops the modified mark, once the handlers are done.
    QString ShownTitle() {
        QCoreApplication::processEvents();
        return Form.windowHandle()->title();
    }

    // A copy of a sample track in a folder of the test's own.
    QString SampleCopy(const QString& name, const QString& as = QString()) {
        const QString copy = TracksDir.filePath(as.isEmpty() ? name : as);
        QFile::copy(SampleTracksDir(QCoreApplication::applicationDirPath()) + name, copy);
        return copy;
    }

    // Unsaved changes are dropped.
    void Load(const QString& path) {
        if (Coaster().Modified) Dialogs.Answers = {TModalResult::No};
        Dialogs.OpenAnswers = {path};
        Click(ui.LoadTrackBtn);
    }

    QTemporaryDir TracksDir;
};

TEST_F(DesktopWindowTest, CaptionShowsTheMarkWhileTheTrackHasUnsavedChanges) {
    StartUp();
    EXPECT_EQ(ShownTitle(), "Zephyrant V5.0*") << "start-up's write-backs changed the built-in track";
    const QString loop = SampleCopy("loop.coaster");
    Load(loop);
    EXPECT_EQ(ShownTitle(), "Curent Coaster: loop.coaster");
    EXPECT_FALSE(Form.isWindowModified());
    Type(ui.MassEdt, "5");
    EXPECT_EQ(ShownTitle(), "Curent Coaster: loop.coaster*");

    const QString saved = TracksDir.filePath("saved.coaster");
    Dialogs.SaveAnswers = {saved};
    Click(ui.SaveTrackBtn);
    EXPECT_EQ(ShownTitle(), "Curent Coaster: saved.coaster");

    Click(ui.NewTrackBtn);
    EXPECT_EQ(ShownTitle(), "Curent Coaster: saved.coaster*") << "New track is a change to save";
    Load(saved);
    EXPECT_EQ(ShownTitle(), "Curent Coaster: saved.coaster");
}

TEST_F(DesktopWindowTest, MarkFollowsAChangeDuringARide) {
    StartUp();
    Form.ResetBtnClick();
    bool markedDuringRide = false, ridingThen = false;
    DuringNextLoop([&] {
        ui.MassEdt->setText("5");
        DuringNextLoop([&] {
            markedDuringRide = Form.isWindowModified();
            ridingThen = Coaster().Running;
        });
    });
    Form.StartBtnClick();
    EXPECT_TRUE(ridingThen);
    EXPECT_TRUE(markedDuringRide) << "the mark came within ten steps";
}

TEST_F(DesktopWindowTest, ABracketedStarInATrackNameIsShownAsWritten) {
    StartUp();
    Load(SampleCopy("loop.coaster", "odd[*]name.coaster"));
    EXPECT_EQ(ShownTitle(), "Curent Coaster: odd[*]name.coaster");
    Type(ui.MassEdt, "5");
    EXPECT_EQ(ShownTitle(), "Curent Coaster: odd[*]name.coaster*");
}

TEST_F(DesktopWindowTest, WindowIconIsTheProgramsOwnDrawing) {
    const QPixmap icon = Form.windowIcon().pixmap(64, 64);
    ASSERT_FALSE(icon.isNull()) << "the SVG icon renders";
    const QImage image = icon.toImage();
    EXPECT_EQ(image.pixelColor(32, 10), QColor(0x60, 0x80, 0xff)) << "sky at the top";
    EXPECT_EQ(image.pixelColor(32, 56), QColor(0x00, 0x80, 0x00)) << "ground at the bottom";
}

// Loaded or saved tracks come first, once each, at most ten; their folder is the one last used.
TEST(PreferencesTest, RecentTracksNewestFirstOnceEachAtMostTen) {
    const QTemporaryDir dir;
    const QString file = dir.filePath("zephyrant.conf");
    {
        TPreferences preferences(file);
        EXPECT_TRUE(preferences.RecentTracks().isEmpty());
        EXPECT_TRUE(preferences.LastFolder().isEmpty());
        for (int i = 0; i < 12; ++i)
            preferences.AddRecentTrack(QStringLiteral("/a/t%1.coaster").arg(i));
        preferences.AddRecentTrack("/a/t5.coaster");
        preferences.AddRecentTrack("/b/../c/x.coaster");
    }
    TPreferences preferences(file);
    const QStringList tracks = preferences.RecentTracks();
    ASSERT_EQ(tracks.size(), TPreferences::MaxRecentTracks);
    EXPECT_EQ(tracks.mid(0, 4),
              QStringList({"/c/x.coaster", "/a/t5.coaster", "/a/t11.coaster", "/a/t10.coaster"}));
    EXPECT_EQ(tracks.count("/a/t5.coaster"), 1);
    EXPECT_FALSE(tracks.contains("/a/t1.coaster")) << "the oldest went";
    EXPECT_EQ(preferences.LastFolder(), "/c");
    preferences.RemoveRecentTrack("/a/t5.coaster");
    EXPECT_FALSE(preferences.RecentTracks().contains("/a/t5.coaster"));
}

TEST_F(DesktopWindowTest, LoadAndSaveAreRememberedAndOpenRecentLoadsAgain) {
    StartUp();
    const QString loop = SampleCopy("loop.coaster");
    Load(loop);
    const QString saved = TracksDir.filePath("saved.coaster");
    Dialogs.SaveAnswers = {saved};
    Click(ui.SaveTrackBtn);
    EXPECT_EQ(Form.Preferences->RecentTracks(), QStringList({saved, loop}));

    emit Form.RecentMenu->aboutToShow();
    const QList<QAction*> items = Form.RecentMenu->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "&1 " + QDir::toNativeSeparators(saved));
    items[1]->trigger();
    EXPECT_EQ(Caption(), "Curent Coaster: loop.coaster");
    EXPECT_EQ(Form.Preferences->RecentTracks().first(), loop);
    EXPECT_TRUE(Dialogs.Errors.isEmpty());
}

TEST_F(DesktopWindowTest, ARecentTrackThatIsGoneIsDroppedWithAMessage) {
    StartUp();
    const QString gone = SampleCopy("loop.coaster", "gone.coaster");
    Load(gone);
    Load(SampleCopy("camelback.coaster"));
    QFile::remove(gone);
    emit Form.RecentMenu->aboutToShow();
    Form.RecentMenu->actions().at(1)->trigger();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].contains("gone.coaster")) << Dialogs.Messages[0].toStdString();
    EXPECT_EQ(Caption(), "Curent Coaster: camelback.coaster") << "the current track stays";
    emit Form.RecentMenu->aboutToShow();
    EXPECT_EQ(Form.RecentMenu->actions().size(), 1);
}

TEST_F(DesktopWindowTest, WithoutRecentTracksTheSubmenuSaysSo) {
    StartUp();
    emit Form.RecentMenu->aboutToShow();
    const QList<QAction*> items = Form.RecentMenu->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_FALSE(items[0]->isEnabled());
}

// The load dialog opens where the user works: the current track file's folder, else the one last used,
// else the sample tracks.
TEST_F(DesktopWindowTest, LoadDialogOpensInTheCurrentThenTheLastThenTheSamplesFolder) {
    StartUp();
    const QString samples = SampleTracksDir(QCoreApplication::applicationDirPath());
    const QString tracks = TracksDir.path() + '/';
    Dialogs.Answers = {TModalResult::No};
    Click(ui.LoadTrackBtn);
    EXPECT_EQ(Dialogs.OpenRequests.back().InitialDir, samples) << "a fresh user";

    Load(SampleCopy("loop.coaster"));
    Click(ui.LoadTrackBtn);
    EXPECT_EQ(Dialogs.OpenRequests.back().InitialDir, tracks) << "the current track's";

    // The next session starts with the built-in track.
    const std::unique_ptr<TForm1> next = NextSession();
    next->FormActivate();
    // Asked each time: nothing is loaded, so the start-up ride's changes stay offered.
    Dialogs.Answers = {TModalResult::No, TModalResult::No};
    next->LoadTrackBtnClick();
    EXPECT_EQ(Dialogs.OpenRequests.back().InitialDir, tracks) << "the last one used";

    QDir(TracksDir.path()).removeRecursively();
    next->LoadTrackBtnClick();
    EXPECT_EQ(Dialogs.OpenRequests.back().InitialDir, samples) << "the last one is gone";
}

TEST(SampleTracksDirTest, InstalledBesideTheProgramOrInTheBuildTree) {
    const QTemporaryDir root;
    QDir dir(root.path());
    dir.mkpath("prefix/bin");
    dir.mkpath("prefix/share/zephyrant/tracks");
    dir.mkpath("build/tracks");
    dir.mkpath("bare");
    EXPECT_EQ(SampleTracksDir(dir.filePath("prefix/bin")),
              dir.filePath("prefix/share/zephyrant/tracks") + '/');
    EXPECT_EQ(SampleTracksDir(dir.filePath("build")), dir.filePath("build/tracks") + '/');
    EXPECT_EQ(SampleTracksDir(dir.filePath("bare")), QString());
}

TEST_F(DesktopWindowTest, SoundSwitchesAreRememberedForTheNextTrackAndSession) {
    StartUp();
    EXPECT_FALSE(ui.RunSoundbox->isChecked()) << "a fresh user has the built-in switches";
    EXPECT_TRUE(ui.FallSoundBox->isChecked());
    Click(ui.RunSoundbox);
    Click(ui.FallSoundBox);
    Dialogs.Answers = {TModalResult::No};
    Click(ui.NewTrackBtn);
    EXPECT_TRUE(ui.RunSoundbox->isChecked());
    EXPECT_FALSE(ui.FallSoundBox->isChecked());
    EXPECT_EQ(Coaster().RunSounds, 1);
    EXPECT_EQ(Coaster().FallSounds, 0);

    const std::unique_ptr<TForm1> next = NextSession();
    next->FormActivate();
    EXPECT_TRUE(next->ui->RunSoundbox->isChecked());
    EXPECT_EQ(next->Coaster->FallSounds, 0);
}

TEST_F(DesktopWindowTest, GeometryIsKeptAtClosingAndComesBackAsTheNormalOne) {
    StartUp();
    Form.setGeometry(QRect(QPoint(40, 30), QSize(700, 520)));
    const QRect normal = Form.normalGeometry();
    Dialogs.Answers = {TModalResult::No};
    Form.close();
    ASSERT_FALSE(Form.Preferences->WindowGeometry().isEmpty());

    const std::unique_ptr<TForm1> next = NextSession();
    next->RestoreWindowGeometry();
    EXPECT_EQ(next->normalGeometry(), normal);
}

TEST_F(DesktopWindowTest, TrackOnTheCommandLineOpensAtStartUp) {
    Form.StartTrack = SampleCopy("loop.coaster");
    StartUp();
    EXPECT_EQ(Caption(), "Curent Coaster: loop.coaster");
    EXPECT_EQ(Form.TrackDir, TracksDir.path() + '/');
    EXPECT_EQ(Form.Preferences->RecentTracks(), QStringList{Form.StartTrack});
    EXPECT_FALSE(Coaster().Running) << "and rides it";
    EXPECT_GT(Coaster().RunTime, 0);
}

// The load's own message; then the built-in track rides as without a file.
TEST_F(DesktopWindowTest, UnreadableTrackOnTheCommandLineLeavesTheBuiltInTrack) {
    const QString missing = TracksDir.filePath("missing.coaster");
    const QString broken = TracksDir.filePath("broken.coaster");
    ASSERT_TRUE(WriteWholeFile(broken, QByteArray("\x04V6.0", 5)));
    for (const QString& track : {missing, broken}) {
        SCOPED_TRACE(track.toStdString());
        TScriptedDialogs dialogs;
        TDialogs::SetCurrent(&dialogs);
        const std::unique_ptr<TForm1> form = NextSession();
        form->StartTrack = track;
        form->FormActivate();
        ASSERT_EQ(dialogs.Errors.size(), 1);
        EXPECT_EQ(dialogs.Errors[0],
                  track == missing
                      ? FileErrorText("Cannot open file " + track, track, "No such file or directory")
                      : FileErrorText("Stream read error", track, "the file ends too early"))
            << dialogs.Errors[0].toStdString();
        EXPECT_EQ(form->windowTitle().remove("[*]"), "Zephyrant V5.0");
        EXPECT_EQ(form->ui->GravityEdt->text(), " 32.0") << "the built-in track's properties";
        EXPECT_NEAR(form->Coaster->RunTime, DefaultRide::RunTime, 1e-3) << "the built-in ride";
        EXPECT_TRUE(form->Preferences->RecentTracks().isEmpty());
        TDialogs::SetCurrent(&Dialogs);
    }
}

} // namespace
