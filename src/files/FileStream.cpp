#include "files/FileStream.h"

#include "files/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const char* const ReadError = "Stream read error";
const char* const WriteError = "Stream write error";
const QString NotAFile = QStringLiteral("not a regular file");
const QString EndsEarly = QStringLiteral("the file ends too early");

QString CreatingFailed(const QString& fileName) {
    return QStringLiteral("Cannot create file %1").arg(fileName);
}

QString Detailed(const QString& text, const QString& fileName, const QString& reason) {
    return text + '\n' + fileName + QStringLiteral(": ") + reason;
}

TDisk*& InstalledDisk() {
    static TDisk* disk = nullptr;
    return disk;
}

// Opened without blocking, so that a FIFO or a device never holds the program up, and kept only when it
// is a regular file; then read as usual. -1 when it cannot be opened or is not a regular file, with the
// reason.
int OpenRegularFile(const QString& fileName, QString& reason) {
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = qt_error_string(errno);
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = NotAFile;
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

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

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

TFileStream::TFileStream(const QString& fileName, TFileMode mode) : FFileName(fileName) {
    if (mode == TFileMode::OpenRead) {
        auto file = std::make_unique<QFile>();
        QString reason;
        const int fd = OpenRegularFile(fileName, reason);
        if (fd >= 0 && !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            reason = file->errorString();
            ::close(fd);
        }
        if (!file->isOpen())
            throw EFOpenError(Failure(QStringLiteral("Cannot open file %1").arg(fileName), reason));
        FFile = std::move(file);
    } else {
        auto file = std::make_unique<QSaveFile>(fileName);
        if (IsTakenByOtherThanFile(fileName))
            throw EFCreateError(Failure(CreatingFailed(fileName), NotAFile));
        if (!file->open(QIODevice::WriteOnly))
            throw EFCreateError(Failure(CreatingFailed(fileName), file->errorString()));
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
    if (FFile->read(static_cast<char*>(buffer), count) != count)
        throw EStreamError(
            Failure(QString::fromLatin1(ReadError), FFile->atEnd() ? EndsEarly : FFile->errorString()));
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const char* data = static_cast<const char*>(buffer);
    errno = 0;
    const int64_t written =
        FSaveFile ? TDisk::Current().Write(*FSaveFile, data, count) : FFile->write(data, count);
    if (written != count && !FWriteFailed) {
        FWriteFailed = true;
        FWriteErrno = errno;
    }
    return written < 0 ? 0 : written;
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
    if (Write(buffer, count) != std::max<int64_t>(count, 0))
        throw EStreamError(Failure(QString::fromLatin1(WriteError), WriteFailureReason()));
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
    errno = 0;
    if (!FWriteFailed && !TDisk::Current().Commit(*FSaveFile)) {
        FWriteFailed = true;
        FWriteErrno = errno;
    }
    if (FWriteFailed) throw EStreamError(Failure(QString::fromLatin1(WriteError), WriteFailureReason()));
}

QString TFileStream::Failure(const QString& text, const QString& reason) const {
    return FFileName.isEmpty() ? text : Detailed(text, FFileName, reason);
}

// The system's reason for the first failure; a disk that took fewer bytes than it was given without one
// is full.
QString TFileStream::WriteFailureReason() const {
    if (!FSaveFile) return FFile->errorString();
    return qt_error_string(FWriteErrno != 0 ? FWriteErrno : ENOSPC);
}
