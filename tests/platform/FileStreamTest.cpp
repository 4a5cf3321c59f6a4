// The file stream: little-endian values, exact reads and writes, and a created file that replaces its
// target only when it is committed.
#include "files/FileStream.h"
#include "TestSeams.h"
#include "files/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <thread>

namespace {

QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

template <typename Action> QString ErrorOf(Action action) {
    try {
        action();
    } catch (const EStreamError& e) {
        return e.Message;
    }
    return "no error";
}

class FileStreamTest : public ::testing::Test {
  protected:
    QString Path(const QString& name = "file.bin") const { return Dir.filePath(name); }
    QTemporaryDir Dir;
};

TEST_F(FileStreamTest, ValuesAreWrittenLittleEndianAndReadBack) {
    {
        TFileStream s(Path(), TFileMode::Create);
        WriteValue<uint8_t>(s, 0xAB);
        WriteValue<int32_t>(s, 0x01020304);
        WriteValue<int32_t>(s, -2);
        WriteValue<float>(s, 1.0f);
        s.Commit();
    }
    EXPECT_EQ(Contents(Path()), QByteArray("\xAB\x04\x03\x02\x01\xFE\xFF\xFF\xFF\x00\x00\x80\x3F", 13));

    TFileStream s(Path(), TFileMode::OpenRead);
    EXPECT_EQ(ReadValue<uint8_t>(s), 0xAB);
    EXPECT_EQ(ReadValue<int32_t>(s), 0x01020304);
    EXPECT_EQ(ReadValue<int32_t>(s), -2);
    EXPECT_EQ(ReadValue<float>(s), 1.0f);
    EXPECT_EQ(s.Position(), 13);
    EXPECT_EQ(s.Size(), 13);
    s.Seek(1);
    EXPECT_EQ(ReadValue<int32_t>(s), 0x01020304);
}

TEST_F(FileStreamTest, ReadingPastTheEndIsAReadError) {
    Put(Path(), "abc");
    TFileStream s(Path(), TFileMode::OpenRead);
    EXPECT_EQ(ErrorOf([&] { ReadValue<int32_t>(s); }),
              FileErrorText("Stream read error", Path(), "the file ends too early"));
}

TEST_F(FileStreamTest, WritingToAStreamOpenedForReadingIsAWriteError) {
    Put(Path(), "abc");
    TFileStream s(Path(), TFileMode::OpenRead);
    EXPECT_TRUE(
        ErrorOf([&] { WriteValue<int32_t>(s, 1); }).startsWith("Stream write error\n" + Path() + ": "));
    EXPECT_EQ(s.Write("x", 1), 0);
}

TEST_F(FileStreamTest, OpeningOrCreatingWhatCannotBeIsReportedWithTheName) {
    const QString missing = Path("missing.coaster");
    EXPECT_EQ(ErrorOf([&] { TFileStream s(missing, TFileMode::OpenRead); }),
              FileErrorText("Cannot open file " + missing, missing, "No such file or directory"));
    EXPECT_EQ(ErrorOf([&] { TFileStream s(Dir.path(), TFileMode::OpenRead); }),
              FileErrorText("Cannot open file " + Dir.path(), Dir.path(), "not a regular file"));
    const QString nowhere = Path("no such folder/new.coaster");
    EXPECT_EQ(ErrorOf([&] { TFileStream s(nowhere, TFileMode::Create); }),
              FileErrorText("Cannot create file " + nowhere, nowhere, "No such file or directory"));
    EXPECT_EQ(ErrorOf([&] { TFileStream s(Dir.path(), TFileMode::Create); }),
              FileErrorText("Cannot create file " + Dir.path(), Dir.path(), "not a regular file"));
    // A folder's place taken by a file.
    Put(Path(), "a file");
    const QString underFile = Path("file.bin/new.coaster");
    EXPECT_EQ(ErrorOf([&] { TFileStream s(underFile, TFileMode::Create); }),
              FileErrorText("Cannot create file " + underFile, underFile, "Not a directory"));
}

TEST_F(FileStreamTest, CreatedFileReplacesTheOldOneOnlyWhenCommitted) {
    Put(Path(), "old");
    {
        TFileStream s(Path(), TFileMode::Create);
        s.WriteBuffer("new contents", 12);
    }
    EXPECT_EQ(Contents(Path()), "old");
    {
        TFileStream s(Path(), TFileMode::Create);
        s.WriteBuffer("new contents", 12);
        s.Commit();
    }
    EXPECT_EQ(Contents(Path()), "new contents");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"file.bin"});
}

// The integers 0 to pieces - 1, each written as four little-endian bytes of its own, as the track writer
// writes its fields.
void WriteInPieces(TFileStream& s, int pieces) {
    for (int i = 0; i < pieces; ++i)
        WriteValue<int32_t>(s, i);
}

struct FailedWriteCase {
    const char* Name;
    int64_t WritableBytes;
    bool CommitFails;
};

// A write that does not go through, at once or when the buffer goes out at the commit, or a commit that
// fails: the commit reports it and the old file stays as it was.
TEST_F(FileStreamTest, FailedWriteOrCommitIsAWriteErrorAndKeepsTheOldFile) {
    const FailedWriteCase cases[] = {
        {"disk full from the start", 0, false},
        {"disk full part-way", 10, false},
        {"commit fails", INT64_MAX, true},
    };
    for (const FailedWriteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Put(Path(), "old");
        TFailingDisk disk;
        disk.WritableBytes = c.WritableBytes;
        disk.CommitFails = c.CommitFails;
        {
            TFileStream s(Path(), TFileMode::Create);
            for (int i = 0; i < 20; ++i)
                s.Write(&i, sizeof i);
            EXPECT_EQ(ErrorOf([&] { s.Commit(); }),
                      FileErrorText("Stream write error", Path(), "No space left on device"));
        }
        EXPECT_EQ(Contents(Path()), "old");
        EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"file.bin"});
    }
}

TEST_F(FileStreamTest, ShortWriteOfABufferIsAWriteError) {
    TFailingDisk disk;
    disk.WritableBytes = 6;
    TFileStream s(Path(), TFileMode::Create);
    WriteInPieces(s, 1);
    EXPECT_EQ(ErrorOf([&] { WriteInPieces(s, 1); }),
              FileErrorText("Stream write error", Path(), "No space left on device"));
}

// The file-size limit stands for a full disk: the buffered bytes cannot all go out.
TEST_F(FileStreamTest, FileBeyondTheSizeLimitIsAWriteErrorAndKeepsTheOldFile) {
    Put(Path(), "old");
    {
        const TFileSizeLimit limit(100);
        TFileStream s(Path(), TFileMode::Create);
        WriteInPieces(s, 60);
        const QString error = ErrorOf([&] { s.Commit(); });
        EXPECT_EQ(error, FileErrorText("Stream write error", Path(), "File too large"))
            << error.toStdString();
    }
    EXPECT_EQ(Contents(Path()), "old");
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList{"file.bin"});
}

// A FIFO would hold the reader until something writes into it; it and every other non-file is refused at
// once, and a name that such a thing holds is not replaced by a save.
TEST_F(FileStreamTest, WhatIsNotARegularFileIsNeitherReadNorReplaced) {
    const QString fifo = Path("x.coaster");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // On a thread of its own, left behind if it blocks; the thread holds the promise, which then outlives
    // the test.
    const auto result = std::make_shared<std::promise<QString>>();
    auto opening = result->get_future();
    std::thread([result, fifo] {
        result->set_value(ErrorOf([&] { TFileStream s(fifo, TFileMode::OpenRead); }));
    }).detach();
    ASSERT_EQ(opening.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "blocked on a FIFO";
    EXPECT_EQ(opening.get(), FileErrorText("Cannot open file " + fifo, fifo, "not a regular file"));

    EXPECT_EQ(ErrorOf([&] { TFileStream s(fifo, TFileMode::Create); }),
              FileErrorText("Cannot create file " + fifo, fifo, "not a regular file"));
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_FALSE(QFileInfo(fifo).isFile());
}

// A name longer than the system takes fails when the file is put in place.
TEST_F(FileStreamTest, ANameTooLongIsAWriteErrorThatSaysSo) {
    const QString path = Path(QString(250, 'a') + ".coaster");
    const QString error = ErrorOf([&] {
        TFileStream s(path, TFileMode::Create);
        WriteInPieces(s, 4);
        s.Commit();
    });
    EXPECT_TRUE(error.endsWith(path + ": File name too long")) << error.toStdString();
    EXPECT_TRUE(QDir(Dir.path()).entryList(QDir::Files).isEmpty());
}

// Bytes in memory have no file to name.
TEST_F(FileStreamTest, AStreamInMemoryGivesTheTextAlone) {
    QByteArray bytes("abc");
    TFileStream s(bytes, TFileMode::OpenRead);
    EXPECT_EQ(ErrorOf([&] { ReadValue<int32_t>(s); }), "Stream read error");
}

} // namespace
