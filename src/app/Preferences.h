#pragma once
// The choices the window remembers between sessions: the tracks last loaded or saved (newest first), the
// folder last used for a track, the window's geometry, the sound switches, the motion model, and whether
// the ride charts were open and where. A fresh user has none of
// them, and the window then behaves as without settings.
#include "sim/Physics.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <cstdint>

class TPreferences {
  public:
    // The user's settings, under the application's organization and name.
    TPreferences();
    // Settings in a file of their own (the tests' temporary ones).
    explicit TPreferences(const QString& fileName);

    static constexpr int MaxRecentTracks = 10;
    QStringList RecentTracks() const;
    // Puts the track first among the recent ones and makes its folder the last one used.
    void AddRecentTrack(const QString& path);
    void RemoveRecentTrack(const QString& path);
    // Empty when none was used yet.
    QString LastFolder() const;
    // The folder of the last file loaded, saved or exported where the user can write; empty when none
    // was yet.
    QString LastWritableFolder() const;
    void SetLastWritableFolder(const QString& folder);

    // Empty when none was kept yet.
    QByteArray WindowGeometry() const;
    void SetWindowGeometry(const QByteArray& geometry);

    bool RideChartsOpen() const;
    void SetRideChartsOpen(bool open);
    // Empty when none was kept yet.
    QByteArray RideChartsGeometry() const;
    void SetRideChartsGeometry(const QByteArray& geometry);

    // Switches that were never set keep the values they are given.
    void RestoreSoundSwitches(uint8_t& runSounds, uint8_t& fallSounds) const;
    void SetSoundSwitches(bool runSounds, bool fallSounds);

    // The motion model; the window's own when none was chosen yet.
    TPhysics Physics() const;
    void SetPhysics(TPhysics physics);

  private:
    QSettings FSettings;
};
