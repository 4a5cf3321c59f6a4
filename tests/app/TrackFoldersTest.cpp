// The folders an installed program proposes: saves and exports in the folder last used for a file, never
// in one the user cannot write in (the program's own, the sample tracks'), and the start-up track from
// beside the program or else from the user's data folder.
#include "FormFixture.h"
#include "charts/RideCharts.h"
#include "files/FileStream.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

namespace {

// A disk on which the named folders cannot be written in, as an installed program's under /usr: the
// tests may run as a user whom no permission stops.
class TReadOnlyFolders : public TDisk {
  public:
    explicit TReadOnlyFolders(QStringList folders) : FFolders(std::move(folders)) { TDisk::SetCurrent(this); }
    ~TReadOnlyFolders() override { TDisk::SetCurrent(nullptr); }
    TReadOnlyFolders(const TReadOnlyFolders&) = delete;
    TReadOnlyFolders& operator=(const TReadOnlyFolders&) = delete;
    bool CanWriteIn(const QString& folder) override {
        return !FFolders.contains(QDir(folder).absolutePath()) && TDisk::CanWriteIn(folder);
    }

  private:
    QStringList FFolders;
};

QString Documents() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + '/';
}

class TrackFoldersTest : public FormTest {
  protected:
    // The program installed in a prefix: its folder and the sample tracks', neither writable.
    TrackFoldersTest()
        : ProgramDir(EmptyDir.path()), SamplesDir(Prefix.filePath("share/zephyrant/tracks")),
          Disk({ProgramDir, SamplesDir}) {
        QDir().mkpath(SamplesDir);
        QFile::copy(QStringLiteral(ZEPHYRANT_TRACKS_DIR "/loop.coaster"), SamplesDir + "/loop.coaster");
        StartUp();
        Coaster().Modified = 0;
    }

    // The folder each command's dialog proposes, in the order of the commands.
    QStringList ProposedFolders() {
        Dialogs.SaveRequests.clear();
        Form.SaveTrackBtnClick();
        ItemNamed(Form.menuBar()->actions(), "&Export ride data…")->trigger();
        Form.RideChartsClick();
        ItemNamed(Form.Charts->menuBar()->actions(), "&CSV...")->trigger();
        ItemNamed(Form.Charts->menuBar()->actions(), "&PNG...")->trigger();
        Form.Charts->close();
        QStringList folders;
        for (const TFileDialogRequest& request : Dialogs.SaveRequests)
            folders << request.InitialDir;
        return folders;
    }

    QTemporaryDir Prefix;
    QString ProgramDir, SamplesDir;
    TReadOnlyFolders Disk;
};

TEST_F(TrackFoldersTest, SavesAndExportsNeverProposeAFolderTheUserCannotWriteIn) {
    const QStringList documents(4, Documents());
    {
        SCOPED_TRACE("the start-up track, beside the program");
        EXPECT_EQ(ProposedFolders(), documents);
    }
    {
        SCOPED_TRACE("a sample track");
        Dialogs.OpenAnswers = {SamplesDir + "/loop.coaster"};
        Form.LoadTrackBtnClick();
        ASSERT_EQ(Form.TrackFileName, "loop.coaster");
        EXPECT_EQ(ProposedFolders(), documents);
    }
    {
        SCOPED_TRACE("a new track after a sample");
        Form.NewTrackBtnClick();
        Coaster().Modified = 0;
        EXPECT_EQ(ProposedFolders(), documents);
    }
    QTemporaryDir mine;
    const QString folder = QDir(mine.path()).absolutePath() + '/';
    {
        SCOPED_TRACE("after a save in a folder of the user's");
        Dialogs.SaveAnswers = {folder + "mine.coaster"};
        Form.SaveTrackBtnClick();
        ASSERT_TRUE(QFile::exists(folder + "mine.coaster"));
        EXPECT_EQ(ProposedFolders(), QStringList(4, folder));
    }
    {
        SCOPED_TRACE("a sample again: the last folder used stays proposed");
        Dialogs.OpenAnswers = {SamplesDir + "/loop.coaster"};
        Form.LoadTrackBtnClick();
        EXPECT_EQ(ProposedFolders(), QStringList(4, folder));
    }
    QTemporaryDir other;
    const QString otherFolder = QDir(other.path()).absolutePath() + '/';
    {
        SCOPED_TRACE("a track loaded from another folder of the user's");
        ASSERT_TRUE(QFile::copy(SamplesDir + "/loop.coaster", otherFolder + "loop.coaster"));
        Dialogs.OpenAnswers = {otherFolder + "loop.coaster"};
        Form.LoadTrackBtnClick();
        EXPECT_EQ(ProposedFolders(), QStringList(4, otherFolder));
    }
    {
        SCOPED_TRACE("after an export to the first folder");
        Dialogs.SaveAnswers = {folder + "ride.csv"};
        ItemNamed(Form.menuBar()->actions(), "&Export ride data…")->trigger();
        ASSERT_TRUE(QFile::exists(folder + "ride.csv"));
        EXPECT_EQ(ProposedFolders(), QStringList(4, folder));
    }
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Messages.join('\n').toStdString();
}

// Without one beside the program, start-up reads the user's own default.coaster from the user's data
// folder; one beside the program comes first.
TEST_F(TrackFoldersTest, StartUpReadsTheUsersOwnDefaultTrackWhenNoneIsBesideTheProgram) {
    const QString own = DataDir.filePath("default.coaster");
    ASSERT_TRUE(QFile::copy(SamplesDir + "/loop.coaster", own));
    auto next = NextSession();
    next->FormActivate();
    EXPECT_EQ(QDir(next->TrackDir).absolutePath(), QDir(DataDir.path()).absolutePath());
    EXPECT_EQ(next->TrackFileName, "default.coaster");
    EXPECT_EQ(next->Coaster->PathCount, [&] {
        auto loop = NextSession();
        loop->StartTrack = SamplesDir + "/loop.coaster";
        loop->FormActivate();
        return loop->Coaster->PathCount;
    }());
    next.reset();

    ASSERT_TRUE(QFile::copy(QStringLiteral(ZEPHYRANT_TRACKS_DIR "/camelback.coaster"),
                            ProgramDir + "/default.coaster"));
    next = NextSession();
    next->FormActivate();
    EXPECT_EQ(QDir(next->TrackDir).absolutePath(), QDir(ProgramDir).absolutePath());
}

} // namespace
