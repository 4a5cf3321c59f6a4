#include "app/Preferences.h"

#include <QFileInfo>

namespace {
const QString RecentTracksKey = QStringLiteral("tracks/recent");
const QString LastFolderKey = QStringLiteral("tracks/lastFolder");
const QString LastWritableFolderKey = QStringLiteral("files/lastWritableFolder");
const QString GeometryKey = QStringLiteral("window/geometry");
const QString ChartsOpenKey = QStringLiteral("charts/open");
const QString ChartsGeometryKey = QStringLiteral("charts/geometry");
const QString RunSoundsKey = QStringLiteral("sounds/running");
const QString FallSoundsKey = QStringLiteral("sounds/falling");
const QString PhysicsKey = QStringLiteral("simulation/physics");

void Restore(const QSettings& settings, const QString& key, uint8_t& value) {
    if (settings.contains(key)) value = settings.value(key).toBool() ? 1 : 0;
}
} // namespace

TPreferences::TPreferences() = default;

TPreferences::TPreferences(const QString& fileName) : FSettings(fileName, QSettings::IniFormat) {}

QStringList TPreferences::RecentTracks() const {
    return FSettings.value(RecentTracksKey).toStringList();
}

void TPreferences::AddRecentTrack(const QString& path) {
    const QString track = QFileInfo(path).absoluteFilePath();
    QStringList tracks = RecentTracks();
    tracks.removeAll(track);
    tracks.prepend(track);
    FSettings.setValue(RecentTracksKey, tracks.mid(0, MaxRecentTracks));
    FSettings.setValue(LastFolderKey, QFileInfo(track).absolutePath());
}

void TPreferences::RemoveRecentTrack(const QString& path) {
    QStringList tracks = RecentTracks();
    tracks.removeAll(path);
    FSettings.setValue(RecentTracksKey, tracks);
}

QString TPreferences::LastFolder() const {
    return FSettings.value(LastFolderKey).toString();
}

QString TPreferences::LastWritableFolder() const {
    return FSettings.value(LastWritableFolderKey).toString();
}

void TPreferences::SetLastWritableFolder(const QString& folder) {
    FSettings.setValue(LastWritableFolderKey, folder);
}

QByteArray TPreferences::WindowGeometry() const {
    return FSettings.value(GeometryKey).toByteArray();
}

void TPreferences::SetWindowGeometry(const QByteArray& geometry) {
    FSettings.setValue(GeometryKey, geometry);
}

bool TPreferences::RideChartsOpen() const {
    return FSettings.value(ChartsOpenKey).toBool();
}

void TPreferences::SetRideChartsOpen(bool open) {
    FSettings.setValue(ChartsOpenKey, open);
}

QByteArray TPreferences::RideChartsGeometry() const {
    return FSettings.value(ChartsGeometryKey).toByteArray();
}

void TPreferences::SetRideChartsGeometry(const QByteArray& geometry) {
    FSettings.setValue(ChartsGeometryKey, geometry);
}

void TPreferences::RestoreSoundSwitches(uint8_t& runSounds, uint8_t& fallSounds) const {
    Restore(FSettings, RunSoundsKey, runSounds);
    Restore(FSettings, FallSoundsKey, fallSounds);
}

void TPreferences::SetSoundSwitches(bool runSounds, bool fallSounds) {
    FSettings.setValue(RunSoundsKey, runSounds);
    FSettings.setValue(FallSoundsKey, fallSounds);
}

TPhysics TPreferences::Physics() const {
    return PhysicsNamed(FSettings.value(PhysicsKey).toString().toStdString()).value_or(TPhysics::Specified);
}

void TPreferences::SetPhysics(TPhysics physics) {
    FSettings.setValue(PhysicsKey, QString::fromLatin1(PhysicsName(physics)));
}
