#pragma once
// Recording and scripted stand-ins for the platform's seams, installed for the life of a test.
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "files/FileStream.h"
#include "platform/SoundPlayer.h"
#include "platform/System.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/resource.h>

// QStrings as text in the messages of failed checks.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A file's error as the file stream words it: the text, then the file and the reason.
inline QString FileErrorText(const QString& text, const QString& path, const QString& reason) {
    return text + '\n' + path + ": " + reason;
}

// Records every message and question; answers questions and file dialogs from scripts.
class TScriptedDialogs : public TDialogs {
  public:
    void ErrorMessage(const QString& text) override { Messages << text; }
    TModalResult Confirm(const QString& text) override;
    bool OpenFile(const TFileDialogRequest& request, QString& path) override;
    bool SaveFile(const TFileDialogRequest& request, QString& path) override;
    void ShowException(const QString& message) override { Errors << message; }

    QStringList Messages;             // modal error messages
    QStringList Questions;            // confirmations asked
    QStringList Errors;               // the application's error box
    std::deque<TModalResult> Answers; // Cancel when empty
    std::deque<QString> OpenAnswers;  // an empty string cancels; cancelled when empty
    std::deque<QString> SaveAnswers;
    std::vector<TFileDialogRequest> OpenRequests, SaveRequests;
};

// Records "loop NAME", "once NAME" and "stop".
class TRecordingSoundPlayer : public TSoundPlayer {
  public:
    void PlayLooped(const QString& name) override { Calls << "loop " + name; }
    void PlayOnce(const QString& name) override { Calls << "once " + name; }
    void Stop() override { Calls << "stop"; }
    QStringList Calls;
};

// Records beeps; the cursor stands where the test puts it.
class TRecordingSystem : public TSystem {
  public:
    void Beep(TBeepKind kind) override { Beeps.push_back(kind); }
    QPoint CursorPos() override { return Cursor; }
    std::vector<TBeepKind> Beeps;
    QPoint Cursor;
};

// A manual clock on which every reading of the counter moves the time on by Tick ms, as if that much
// work ran between two readings.
class TTickingClock : public TManualClock {
  public:
    int64_t PerformanceCounter() override {
        const int64_t now = Now;
        Now += Tick;
        return now;
    }
    int64_t Tick = 0;
};

// A disk that fails, installed for its lifetime: a created file takes WritableBytes and no more (a short
// write, as on a full disk), and its commit fails when CommitFails is set.
class TFailingDisk : public TDisk {
  public:
    TFailingDisk() { TDisk::SetCurrent(this); }
    ~TFailingDisk() override { TDisk::SetCurrent(nullptr); }
    TFailingDisk(const TFailingDisk&) = delete;
    TFailingDisk& operator=(const TFailingDisk&) = delete;
    int64_t Write(QSaveFile& file, const char* data, int64_t count) override;
    bool Commit(QSaveFile& file) override;

    int64_t WritableBytes = INT64_MAX;
    bool CommitFails = false;
};

// A real full disk without root, for its lifetime: files of this process cannot grow past Bytes, and a
// write that would is refused (SIGXFSZ ignored) instead of ending the process.
class TFileSizeLimit {
  public:
    explicit TFileSizeLimit(rlim_t bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  private:
    rlimit FBefore{};
    void (*FHandlerBefore)(int) = nullptr;
};

// A test fixture with every seam replaced: scripted dialogs, a recording player, a manual clock.
class SeamsTest : public ::testing::Test {
  protected:
    SeamsTest();
    ~SeamsTest() override;
    TScriptedDialogs Dialogs;
    TRecordingSoundPlayer Sound;
    TManualClock Clock;
    TRecordingSystem System;
};
