// The process-wide current instances of the platform's seams.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SoundPlayer.h"
#include "platform/System.h"

namespace {
template <typename Interface, typename Default> struct Seam {
    Interface& Get() { return Installed ? *Installed : Fallback; }
    Interface* Installed = nullptr;
    Default Fallback;
};

Seam<TDialogs, TQtDialogs>& DialogsSeam() {
    static Seam<TDialogs, TQtDialogs> s;
    return s;
}
Seam<TSoundPlayer, TSilentSoundPlayer>& SoundSeam() {
    static Seam<TSoundPlayer, TSilentSoundPlayer> s;
    return s;
}
Seam<TClock, TRealClock>& ClockSeam() {
    static Seam<TClock, TRealClock> s;
    return s;
}
Seam<TSystem, TQtSystem>& SystemSeam() {
    static Seam<TSystem, TQtSystem> s;
    return s;
}
} // namespace

TDialogs& TDialogs::Current() {
    return DialogsSeam().Get();
}
void TDialogs::SetCurrent(TDialogs* d) {
    DialogsSeam().Installed = d;
}
TSoundPlayer& TSoundPlayer::Current() {
    return SoundSeam().Get();
}
void TSoundPlayer::SetCurrent(TSoundPlayer* p) {
    SoundSeam().Installed = p;
}
TClock& TClock::Current() {
    return ClockSeam().Get();
}
void TClock::SetCurrent(TClock* c) {
    ClockSeam().Installed = c;
}
TSystem& TSystem::Current() {
    return SystemSeam().Get();
}
void TSystem::SetCurrent(TSystem* s) {
    SystemSeam().Installed = s;
}
