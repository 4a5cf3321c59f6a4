#include "platform/QtSoundPlayer.h"

#include <QAudioDevice>
#include <QHash>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

// The clips live in the player's own thread: their audio is fed from its event loop, so that a sound plays on
// smoothly while the program's run loop keeps the GUI thread from processing events.
class TQtSoundPlayer::TClips : public QObject {
  public:
    void Play(const QString& name, int loops) {
        Stop();
        FPlaying = &Clip(name);
        FPlaying->setLoopCount(loops);
        FPlaying->play();
    }
    void Stop() {
        if (FPlaying) FPlaying->stop();
        FPlaying = nullptr;
    }

  private:
    // Loaded once, on first use.
    QSoundEffect& Clip(const QString& name) {
        QSoundEffect*& clip = FEffects[name];
        if (!clip) {
            clip = new QSoundEffect(this);
            clip->setSource(QUrl("qrc:/sounds/" + name + ".wav"));
        }
        return *clip;
    }

    QHash<QString, QSoundEffect*> FEffects;
    QSoundEffect* FPlaying = nullptr;
};

namespace {
void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt's audio layer complains in words of its own when there is no sound server; the player says it in one
// line.
bool HasAudioOutput() {
    const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
    const bool found = !QMediaDevices::audioOutputs().isEmpty();
    qInstallMessageHandler(previous);
    return found;
}
} // namespace

// Q_INIT_RESOURCE must be used outside any namespace.
void TQtSoundPlayer::RegisterClips() {
    Q_INIT_RESOURCE(sounds);
}

TQtSoundPlayer::TQtSoundPlayer() {
    RegisterClips();
    if (!HasAudioOutput()) {
        qWarning("No audio output device: the program plays no sounds.");
        return;
    }
    FClips = new TClips;
    FClips->moveToThread(&FThread);
    QObject::connect(&FThread, &QThread::finished, FClips, &QObject::deleteLater);
    FThread.start();
}

TQtSoundPlayer::~TQtSoundPlayer() {
    FThread.quit();
    FThread.wait();
}

void TQtSoundPlayer::PlayLooped(const QString& name) {
    Post([name](TClips& clips) { clips.Play(name, QSoundEffect::Infinite); });
}

void TQtSoundPlayer::PlayOnce(const QString& name) {
    Post([name](TClips& clips) { clips.Play(name, 1); });
}

void TQtSoundPlayer::Stop() {
    Post([](TClips& clips) { clips.Stop(); });
}

template <typename Action> void TQtSoundPlayer::Post(Action action) {
    if (!FClips) return;
    QMetaObject::invokeMethod(
        FClips, [clips = FClips, action] { action(*clips); }, Qt::QueuedConnection);
}
