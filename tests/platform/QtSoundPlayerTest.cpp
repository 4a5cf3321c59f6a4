#include "platform/QtSoundPlayer.h"
#include "WaveClips.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Messages;

void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    Messages << message;
}

// Where the sound server has no output, or there is no server at all, the player says so once and otherwise
// goes on without sound; with an output it says nothing.
TEST(QtSoundPlayer, SaysInOneLineWhenThereIsNoAudioOutput) {
    Messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
    {
        TQtSoundPlayer player;
        player.PlayLooped("CHAIN");
        player.PlayOnce("OUCH0");
        player.Stop();
        QTest::qWait(100);
    }
    qInstallMessageHandler(previous);
    if (QMediaDevices::audioOutputs().isEmpty()) {
        ASSERT_EQ(Messages.size(), 1) << Messages.join('\n').toStdString();
        EXPECT_TRUE(Messages[0].contains("No audio output device")) << Messages[0].toStdString();
    } else {
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    }
}

constexpr int RecordRate = 22050;

// Records what reaches the sound server's default sink, through its monitor, as 16-bit mono.
class TRecorder {
  public:
    // True once the recording runs: a new recording starts only after a second or so.
    bool Start() {
        Parec.setStandardOutputFile(Path());
        Parec.start("parec", {"--device=@DEFAULT_MONITOR@", "--latency-msec=20", "--format=s16le",
                              "--rate=" + QString::number(RecordRate), "--channels=1", "--raw"});
        if (!Parec.waitForStarted()) return false;
        for (int waited = 0; Recorded() == 0 && waited < 5000; waited += 50)
            QTest::qWait(50);
        return Recorded() > 0;
    }
    std::vector<double> Stop() {
        Parec.terminate();
        Parec.waitForFinished();
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? PcmSamples(file.readAll(), 16) : std::vector<double>{};
    }

  private:
    QString Path() const { return Folder.filePath("recording.raw"); }
    qint64 Recorded() const { return QFileInfo(Path()).size(); }

    QTemporaryDir Folder;
    QProcess Parec;
};

// Plays clips through a real sound server and measures the stretches of sound that reach its sink. A looped
// clip must sound on past its own length until the next clip replaces it, a clip played once must end after
// its length, and Stop must end a looped clip. Runs only where PULSE_SERVER names a server
// (scripts/test-extra.d/sound.sh starts one of its own with a null sink); the lengths are checked to within
// 0.3 s, which allows for the server's latency and the timers.
TEST(QtSoundPlayerAudio, LoopsPlaysOnceReplacesAndStops) {
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) GTEST_SKIP() << "no sound server named in PULSE_SERVER";
    TWaveClip crash;
    ASSERT_TRUE(LoadClip("OUCH3", crash));
    const std::vector<TStretch> crashSound = SoundStretches(crash.Samples, static_cast<int>(crash.Rate));
    ASSERT_FALSE(crashSound.empty());
    const double crashLength = crashSound.back().End - crashSound.front().Start;

    TRecorder recorder;
    ASSERT_TRUE(recorder.Start()) << "parec did not start recording";
    TQtSoundPlayer player;
    QTest::qWait(500);
    player.PlayLooped("CHAIN"); // 1.83 s long
    QTest::qWait(3000);
    player.PlayOnce("OUCH3");
    QTest::qWait(3000);
    player.PlayLooped("COASTER");
    QTest::qWait(1500);
    player.Stop();
    QTest::qWait(1000);
    const std::vector<TStretch> heard = SoundStretches(recorder.Stop(), RecordRate);

    QStringList lengths;
    for (const TStretch& stretch : heard)
        lengths << QString::number(stretch.Length(), 'f', 2);
    ASSERT_EQ(heard.size(), 2u) << "stretches of sound, in seconds: " << lengths.join(' ').toStdString();
    EXPECT_NEAR(heard[0].Length(), 3.0 + crashLength, 0.3); // the chain, then the crash in its place
    EXPECT_NEAR(heard[1].Length(), 1.5, 0.3);               // rolling until stopped
}

} // namespace
