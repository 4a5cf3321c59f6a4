#include "platform/FileStream.h"

#include "platform/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const ReadError = "Stream read error";
const char* const WriteError = "Stream write error";

TDisk*& InstalledDisk() {
    static TDisk* disk = nullptr;
    return disk;
}

// Opened without blocking, so that a FIFO or a device never holds the program up, and kept only when it
// is a regular file; then read as usual. -1 when it cannot be opened or is not a regular file.
int OpenRegularFile(const QString& fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A name that is taken by a device, a FIFO or a folder is not a file to replace.
bool IsTakenByOtherThanFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile();
}
} // namespace

bool TDisk::CanWriteIn(const QString& folder) {
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

int64_t TDisk::Write(QSaveFile& file, const char* data, int64_t count) {
    return file.write(data, count);
}

// The flush is checked on its own: a commit does not report that its own flush failed.
bool TDisk::Commit(QSaveFile& file) {
    return file.flush() && file.commit();
}

TDisk& TDisk::Current() {
    static TDisk real;
    return InstalledDisk() ? *InstalledDisk() : real;
}

void TDisk::SetCurrent(TDisk* disk) {
    InstalledDisk() = disk;
}

TFileStream::TFileStream(const QString& fileName, TFileMode mode) {
    if (mode == TFileMode::OpenRead) {
        auto file = std::make_unique<QFile>();
        const int fd = OpenRegularFile(fileName);
        if (fd < 0 || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            if (fd >= 0) ::close(fd);
            throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
        }
        FFile = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(fileName);
        if (IsTakenByOtherThanFile(fileName) || !file->open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName));
        FSaveFile = file.get();
        FFile = std::move(file);
    }
}

TFileStream::TFileStream(QByteArray& bytes, TFileMode mode) : FFile(std::make_unique<QBuffer>(&bytes)) {
    if (mode == TFileMode::Create) bytes.clear();
    FFile->open(mode == TFileMode::OpenRead ? QIODevice::ReadOnly : QIODevice::WriteOnly);
}

TFileStream::~TFileStream() {
    if (FSaveFile) FSaveFile->cancelWriting();
}

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
    if (count <= 0) return;
    if (FFile->read(static_cast<char*>(buffer), count) != count) throw EStreamError(ReadError);
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const char* data = static_cast<const char*>(buffer);
    const int64_t written =
        FSaveFile ? TDisk::Current().Write(*FSaveFile, data, count) : FFile->write(data, count);
    if (written != count) FWriteFailed = true;
    return written < 0 ? 0 : written;
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
    if (Write(buffer, count) != std::max<int64_t>(count, 0)) throw EStreamError(WriteError);
}

int64_t TFileStream::Position() const {
    return FFile->pos();
}

void TFileStream::Seek(int64_t position) {
    FFile->seek(position);
}

int64_t TFileStream::Size() const {
    return FFile->size();
}

void TFileStream::Commit() {
    if (!FSaveFile) return;
    if (FWriteFailed || !TDisk::Current().Commit(*FSaveFile)) throw EStreamError(WriteError);
}
