#pragma once
// The program's sound player on Qt Multimedia: one QSoundEffect per clip, the clips embedded as
// ":/sounds/NAME.wav". Without an audio output device it stays silent.
#include "platform/SoundPlayer.h"

#include <QString>
#include <QThread>

class TQtSoundPlayer : public TSoundPlayer {
  public:
    TQtSoundPlayer();
    ~TQtSoundPlayer() override;
    void PlayLooped(const QString& name) override;
    void PlayOnce(const QString& name) override;
    void Stop() override;

    // Makes the embedded clips readable; the library is static, so they are linked in only when asked for.
    static void RegisterClips();

  private:
    class TClips;
    // Hands an action to the player's thread and returns at once.
    template <typename Action> void Post(Action action);

    QThread FThread;
    TClips* FClips = nullptr; // lives in FThread, which deletes it when it finishes; null when silent
};
