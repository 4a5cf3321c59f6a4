// The file stream: little-endian values, exact reads and writes, and a created file that replaces its
// target only when it is committed.
#include "platform/FileStream.h"
#include "platform/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    EXPECT_EQ(ErrorOf([&] { ReadValue<int32_t>(s); }), "Stream read error");
}

TEST_F(FileStreamTest, WritingToAStreamOpenedForReadingIsAWriteError) {
    Put(Path(), "abc");
    TFileStream s(Path(), TFileMode::OpenRead);
    EXPECT_EQ(ErrorOf([&] { WriteValue<int32_t>(s, 1); }), "Stream write error");
    EXPECT_EQ(s.Write("x", 1), 0);
}

TEST_F(FileStreamTest, OpeningOrCreatingWhatCannotBeIsReportedWithTheName) {
    const QString missing = Path("missing.coaster");
    EXPECT_EQ(ErrorOf([&] { TFileStream s(missing, TFileMode::OpenRead); }), "Cannot open file " + missing);
    EXPECT_EQ(ErrorOf([&] { TFileStream s(Dir.path(), TFileMode::OpenRead); }),
              "Cannot open file " + Dir.path());
    const QString nowhere = Path("no such folder/new.coaster");
    EXPECT_EQ(ErrorOf([&] { TFileStream s(nowhere, TFileMode::Create); }), "Cannot create file " + nowhere);
    EXPECT_EQ(ErrorOf([&] { TFileStream s(Dir.path(), TFileMode::Create); }),
              "Cannot create file " + Dir.path());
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

} // namespace
