#pragma once
// A file stream: reads and writes raw buffers, raising EStreamError on a short read or write.
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <memory>

class QFileDevice;

enum class TFileMode { OpenRead, Create };

class TFileStream {
  public:
    // OpenRead throws EFOpenError "Cannot open file %s"; Create throws EFCreateError "Cannot create file %s".
    // A created file replaces the target only when Commit succeeds; without it the old file stays.
    TFileStream(const QString& fileName, TFileMode mode);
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
    // Completes a created file; throws EStreamError "Stream write error" if it cannot be completed.
    void Commit();

  private:
    std::unique_ptr<QFileDevice> FFile;
    bool FWriteFailed = false;
};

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
