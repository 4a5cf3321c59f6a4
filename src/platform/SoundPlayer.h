#pragma once
// One sound at a time, asynchronous: starting a sound ends the one before.
#include <QString>

class TSoundPlayer {
  public:
    virtual ~TSoundPlayer() = default;
    // Repeats the named clip until another sound starts or Stop.
    virtual void PlayLooped(const QString& name) = 0;
    // Plays the named clip through once.
    virtual void PlayOnce(const QString& name) = 0;
    virtual void Stop() = 0;

    static TSoundPlayer& Current();
    // Installs a player (not owned); nullptr restores the silent default.
    static void SetCurrent(TSoundPlayer* player);
};

// Plays nothing: the default until the program installs its real player.
class TSilentSoundPlayer : public TSoundPlayer {
  public:
    void PlayLooped(const QString&) override {}
    void PlayOnce(const QString&) override {}
    void Stop() override {}
};
