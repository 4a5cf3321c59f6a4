// The window's choice of the precise model: remembered in the settings and not in the track file, and a
// ride with it gives the rows the runner gives, bit for bit.
#include "FormFixture.h"
#include "ProcessRun.h"
#include "analysis/RideReportFormat.h"
#include "sim/RideCsv.h"
#include "app/RideReportDialog.h"
#include "charts/RideCharts.h"

#include <QAction>
#include <QDir>
#include <QFile>

namespace {
// Fixture of the window's side of the precise model. Each test calls StartUp itself, then chooses
// a model, rides to the end and compares what the window holds with an earlier ride or with the
// runner's output.
class PreciseWindowTest : public FormTest {
  protected:
    void ChoosePrecise() {
        // Entry 1 of the box is the precise model and entry 0 the specified one. Setting the index
        // in code still sends the box's change signal, so the form reacts as it would to a user's
        // choice.
        Show(ui.PhysicsBox);
        ui.PhysicsBox->setCurrentIndex(1);
    }
    QByteArray SavedTrack(const QString& name) {
        const QString path = EmptyDir.filePath(name);
        // The answer is set before the save, which asks for its file name at once. If the file
        // cannot be opened the test fails, and the result is empty.
        Dialogs.SaveAnswers = {path};
        Form.SaveTrackBtnClick();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The reset, then Start to the end of the ride.
    void RideToEnd() {
        Form.ResetBtnClick();
        // Start returns only after the ride's loop is over, so the flag can be checked right away.
        // A failed check leaves this helper, not the test.
        Form.StartBtnClick();
        ASSERT_FALSE(Coaster().Running);
    }
};
} // namespace

TEST_F(PreciseWindowTest, TheChoiceIsTheUsersAndNotTheTracks) {
    StartUp();
    // The first save after start-up can differ from the later ones in a control point's last bit; from
    // the second on, saves repeat byte for byte.
    SavedTrack("first.coaster");
    const QByteArray before = SavedTrack("before.coaster");
    // Shows first that saves repeat with nothing changed; a difference after ChoosePrecise could
    // then only come from the choice.
    EXPECT_EQ(SavedTrack("again.coaster"), before);
    ChoosePrecise();
    EXPECT_EQ(Form.Control->Physics, TPhysics::Precise);
    EXPECT_EQ(SavedTrack("after.coaster"), before);
    // A second form stands for the next start of the program. It has to show the choice in both
    // its model and its box, though no track file carried it over.
    const std::unique_ptr<TForm1> next = NextSession();
    next->CreateCoaster();
    EXPECT_EQ(next->Control->Physics, TPhysics::Precise);
    EXPECT_EQ(next->ui->PhysicsBox->currentText(), "precise");
}

TEST_F(PreciseWindowTest, APreciseRideGivesTheRunnersRowsAndShowsTheTrainWhereTheyPutIt) {
    StartUp();
    ChoosePrecise();
    RideToEnd();
    const std::vector<TRunReport> rows(Form.Ride.Rows().begin(), Form.Ride.Rows().end());
    // Keeps two empty rides from passing as equal.
    ASSERT_GT(rows.size(), 100u);
    const TProcessRun runner =
        RunProcess(ZEPHYRANT_RIDE, {"--physics", "precise"}, QProcessEnvironment::systemEnvironment());
    ASSERT_EQ(runner.ExitCode, 0) << runner.Err.toStdString();
    EXPECT_EQ(QString::fromStdString(RideCsv(rows)), runner.Out);
    // The rows hold world coordinates and the train screen ones. Converting the last row must give
    // the train's position exactly, with no tolerance.
    const RealPoint lead = Coaster().WorldToScreen(rows.back().X, rows.back().Y);
    EXPECT_EQ(Coaster().CartX, lead.x);
    EXPECT_EQ(Coaster().CartY, lead.y);
    EXPECT_EQ(RideReportOf(Form, DefaultEnvelope(), TRideEnd::Ended).Physics, "precise");
}

TEST_F(PreciseWindowTest, AsSpecifiedTheWindowRidesItsOwnModel) {
    StartUp();
    RideToEnd();
    // A copy, because the second ride replaces the rows that the form holds.
    const std::vector<TRunReport> before(Form.Ride.Rows().begin(), Form.Ride.Rows().end());
    // Going to precise and back before the second ride checks that the switch leaves nothing
    // behind in the specified model.
    ChoosePrecise();
    Show(ui.PhysicsBox);
    ui.PhysicsBox->setCurrentIndex(0);
    RideToEnd();
    const std::vector<TRunReport> after(Form.Ride.Rows().begin(), Form.Ride.Rows().end());
    EXPECT_EQ(RideCsv(after), RideCsv(before));
    EXPECT_EQ(RideReportOf(Form, DefaultEnvelope(), TRideEnd::Ended).Physics, "specified");
}

TEST_F(PreciseWindowTest, TheReportAndTheChartsNameTheModelOfTheRide) {
    StartUp();
    const auto openCharts = [&] {
        // The action is found by its key. One that is already checked is left alone, since
        // triggering it again would close the charts.
        for (QAction* action : Form.findChildren<QAction*>())
            if (action->shortcut() == QKeySequence("Ctrl+G") && !action->isChecked()) action->trigger();
    };
    openCharts();
    ASSERT_NE(Form.Charts, nullptr);
    EXPECT_EQ(Form.Charts->windowTitle(), "Ride charts");
    EXPECT_TRUE(RideReportText(RideReportOf(Form, DefaultEnvelope(), TRideEnd::Ended)).endsWith("Motion model: specified\n"));
    ChoosePrecise();
    RideToEnd();
    // The title is read after a refresh, which brings the charts up to date with the ride just
    // finished.
    Form.Charts->Refresh();
    EXPECT_EQ(Form.Charts->windowTitle(), "Ride charts (precise)");
    EXPECT_TRUE(RideReportText(RideReportOf(Form, DefaultEnvelope(), TRideEnd::Ended)).endsWith("Motion model: precise\n"));
}

TEST_F(PreciseWindowTest, APreciseFlightScreamsAndCrashesWithTheWindowsSounds) {
    StartUp();
    // Queued for the question that loading another track can ask; No declines it.
    Dialogs.Answers = {TModalResult::No};
    Form.LoadTrackFile(QDir(ZEPHYRANT_TRACKS_DIR).filePath("flyoff.coaster"));
    Click(ui.RunSoundbox);
    // With either sound off the list below would lack its loops, so the test stops here instead of
    // failing on the order.
    ASSERT_TRUE(Coaster().RunSounds && Coaster().FallSounds);
    ChoosePrecise();
    // Cleared after the loading and the click, so that only the ride's own calls are compared.
    Sound.Calls.clear();
    RideToEnd();
    // The reset and Start's own reset both start the chain.
    QStringList heard;
    // Repeats in a row count once: "loop CHAIN" called by both resets becomes a single entry,
    // while "loop COASTER" after the first scream stays a second one.
    for (const QString& call : Sound.Calls)
        if (heard.isEmpty() || heard.last() != call) heard << call;
    ASSERT_EQ(heard.size(), 6) << heard.join(", ").toStdString();
    EXPECT_EQ(heard.mid(0, 5),
              QStringList({"loop CHAIN", "loop COASTER", "loop SCREAM2", "loop COASTER", "loop SCREAM1"}));
    // Only the start of the last call is compared, so the crash sound's name may go on after OUCH.
    EXPECT_TRUE(heard.last().startsWith("once OUCH"));
    EXPECT_EQ(Form.Ride.Rows().back().Flying, 1);
}
