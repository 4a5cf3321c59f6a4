// The window's own rides against the golden files beside the runner's: the start-up ride's rows and the
// order of the sound cues of every sample. ZEPHYRANT_RECORD_GOLDEN=1 writes the files anew.
#include "FormFixture.h"
#include "sim/RideCsv.h"

#include <QFile>
#include <QRegularExpression>

namespace {
class GoldenWindowTest : public FormTest {
  protected:
    // Compares with the golden file, or writes it when recording.
    static void ExpectGolden(const QString& name, const QByteArray& now) {
        const QString path = QStringLiteral(ZEPHYRANT_GOLDEN_DIR "/") + name;
        QFile file(path);
        if (qEnvironmentVariableIntValue("ZEPHYRANT_RECORD_GOLDEN")) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(now) == now.size()) << path.toStdString();
            return;
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(file.readAll() == now) << name.toStdString() << " differs from its golden file";
    }

    // The step at which each cue came; which crash sound plays is left to chance, so it is not kept.
    QByteArray CuesOfRide() {
        QByteArray cues;
        int step = 0;
        qsizetype heard = Sound.Calls.size();
        const auto listen = [&] {
            for (; heard < Sound.Calls.size(); ++heard) {
                QString call = Sound.Calls[heard];
                call.replace(QRegularExpression(QStringLiteral("^once OUCH[0-5]$")), QStringLiteral("once OUCH?"));
                cues += QByteArray::number(step) + ' ' + call.toUtf8() + '\n';
            }
        };
        Form.ResetBtnClick();
        listen();
        while (Coaster().Running) {
            Form.StepBtnClick();
            ++step;
            listen();
        }
        return cues;
    }
};
} // namespace

TEST_F(GoldenWindowTest, TheStartUpRideGivesTheRecordedRows) {
    StartUp();
    const std::vector<TRunReport>& rows = Form.Ride.Rows();
    ExpectGolden(QStringLiteral("window-startup.csv"), QByteArray::fromStdString(RideCsv(rows)));
}

TEST_F(GoldenWindowTest, EverySampleRaisesTheRecordedSoundCues) {
    StartUp();
    ui.RunSoundbox->setChecked(true);
    ui.FallSoundBox->setChecked(true);
    Form.SoundboxClick();
    ExpectGolden(QStringLiteral("cues-builtin.txt"), CuesOfRide());
    for (const char* sample : {"loop", "camelback", "flyoff"}) {
        SCOPED_TRACE(sample);
        // The switches are kept in the track: the changed track is not saved.
        Dialogs.Answers.push_back(TModalResult::No);
        const QString name = QStringLiteral("%1.coaster").arg(QLatin1String(sample));
        Form.LoadTrackFile(QStringLiteral(ZEPHYRANT_TRACKS_DIR "/") + name);
        ASSERT_EQ(Form.TrackFileName, name);
        ui.RunSoundbox->setChecked(true);
        ui.FallSoundBox->setChecked(true);
        Form.SoundboxClick();
        ExpectGolden(QStringLiteral("cues-%1.txt").arg(QLatin1String(sample)), CuesOfRide());
    }
}
