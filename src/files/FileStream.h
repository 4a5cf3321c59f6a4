#pragma once
// A file stream: reads and writes raw buffers, raising EStreamError on a short read or write. The error of
// a named file has a second line with the file and the reason: "/home/ann/loop.coaster: No space left on
// device".
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <memory>

class QByteArray;
class QIODevice;
class QSaveFile;

enum class TFileMode { OpenRead, Create };

// Where created files meet the disk, behind a seam: a test installs a disk that fails.
class TDisk {
  public:
    virtual ~TDisk() = default;
    // Appends to a created file; returns how many bytes were written, -1 for none.
    virtual int64_t Write(QSaveFile& file, const char* data, int64_t count);
    // Writes out what is still buffered and puts the file in place of its target; false when either fails.
    virtual bool Commit(QSaveFile& file);
    // Whether the user may create files in Folder: it exists and the user has the right to write in it.
    virtual bool CanWriteIn(const QString& folder);

    static TDisk& Current();
    // Installs a disk (not owned); nullptr restores the real one.
    static void SetCurrent(TDisk* disk);
};

class TFileStream {
  public:
    // OpenRead throws EFOpenError "Cannot open file %s" for anything but a regular file, without waiting
    // on a FIFO or a device; Create throws EFCreateError "Cannot create file %s", also when the name is
    // taken by something that is not a regular file. A created file replaces the target only when Commit
    // succeeds; without it the old file stays.
    TFileStream(const QString& fileName, TFileMode mode);
    // The bytes of a file in memory: read from the start, or written from empty.
    TFileStream(QByteArray& bytes, TFileMode mode);
    ~TFileStream();

    // Exactly Count bytes, or EStreamError "Stream read error".
    void ReadBuffer(void* buffer, int64_t count);
    // All Count bytes, or EStreamError "Stream write error".
    void WriteBuffer(const void* buffer, int64_t count);
    // A plain write: returns how many bytes were written.
    int64_t Write(const void* buffer, int64_t count);
    int64_t Position() const;
    void Seek(int64_t position);
    int64_t Size() const;
    // Completes a created file; throws EStreamError "Stream write error" if any write failed or the file
    // cannot be completed.
    void Commit();

  private:
    // The error's text, with the file and the reason when the stream has a file.
    QString Failure(const QString& text, const QString& reason) const;
    // Why the created file could not be written or completed.
    QString WriteFailureReason() const;

    std::unique_ptr<QIODevice> FFile;
    QString FFileName; // empty for bytes in memory
    // The created file, or null when reading.
    QSaveFile* FSaveFile = nullptr;
    bool FWriteFailed = false;
    int FWriteErrno = 0; // of the first failed write or commit
};

// A write past the file-size limit (RLIMIT_FSIZE) then fails with EFBIG and is reported as any failed
// write, instead of ending the program with SIGXFSZ. Called first thing by each program.
void IgnoreFileSizeSignal();

// Little-endian values of the track file, whatever the host.
template <typename T> void WriteValue(TFileStream& s, T value) {
    const T le = qToLittleEndian(value);
    s.WriteBuffer(&le, sizeof le);
}
template <typename T> T ReadValue(TFileStream& s) {
    T le;
    s.ReadBuffer(&le, sizeof le);
    return qFromLittleEndian(le);
}
