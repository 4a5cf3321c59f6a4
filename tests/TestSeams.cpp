#include "TestSeams.h"

#include <QSaveFile>
#include <algorithm>
#include <csignal>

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

int64_t TFailingDisk::Write(QSaveFile& file, const char* data, int64_t count) {
    const int64_t room = std::max<int64_t>(WritableBytes - file.pos(), 0);
    if (room == 0) return -1;
    return TDisk::Write(file, data, std::min(count, room));
}

bool TFailingDisk::Commit(QSaveFile& file) {
    return !CommitFails && TDisk::Commit(file);
}

TFileSizeLimit::TFileSizeLimit(rlim_t bytes) {
    FHandlerBefore = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &FBefore);
    rlimit lowered = FBefore;
    lowered.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
}

TFileSizeLimit::~TFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &FBefore);
    std::signal(SIGXFSZ, FHandlerBefore);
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
