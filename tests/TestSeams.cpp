#include "TestSeams.h"

namespace {
template <typename T> T TakeFront(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

TModalResult TScriptedDialogs::Confirm(const QString& text) {
    Questions << text;
    return TakeFront(Answers, TModalResult::Cancel);
}

bool TScriptedDialogs::OpenFile(const TFileDialogRequest& request, QString& path) {
    OpenRequests.push_back(request);
    path = TakeFront(OpenAnswers, QString());
    return !path.isEmpty();
}

bool TScriptedDialogs::SaveFile(const TFileDialogRequest& request, QString& path) {
    SaveRequests.push_back(request);
    path = TakeFront(SaveAnswers, QString());
    return !path.isEmpty();
}

SeamsTest::SeamsTest() {
    TDialogs::SetCurrent(&Dialogs);
    TSoundPlayer::SetCurrent(&Sound);
    TClock::SetCurrent(&Clock);
    TSystem::SetCurrent(&System);
}

SeamsTest::~SeamsTest() {
    TDialogs::SetCurrent(nullptr);
    TSoundPlayer::SetCurrent(nullptr);
    TClock::SetCurrent(nullptr);
    TSystem::SetCurrent(nullptr);
}
