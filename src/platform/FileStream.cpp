#include "platform/FileStream.h"

#include "platform/Exceptions.h"

#include <QFile>
#include <QSaveFile>

namespace {
const char* const ReadError = "Stream read error";
const char* const WriteError = "Stream write error";
} // namespace

TFileStream::TFileStream(const QString& fileName, TFileMode mode) {
    if (mode == TFileMode::OpenRead) {
        FFile = std::make_unique<QFile>(fileName);
        if (!FFile->open(QIODevice::ReadOnly))
            throw EFOpenError(QStringLiteral("Cannot open file %1").arg(fileName));
    } else {
        FFile = std::make_unique<QSaveFile>(fileName);
        if (!FFile->open(QIODevice::WriteOnly))
            throw EFCreateError(QStringLiteral("Cannot create file %1").arg(fileName));
    }
}

TFileStream::~TFileStream() {
    if (auto* save = dynamic_cast<QSaveFile*>(FFile.get())) save->cancelWriting();
}

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
    if (count <= 0) return;
    if (FFile->read(static_cast<char*>(buffer), count) != count) throw EStreamError(ReadError);
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
    if (count <= 0) return 0;
    const int64_t written = FFile->write(static_cast<const char*>(buffer), count);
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
    auto* save = dynamic_cast<QSaveFile*>(FFile.get());
    if (!save) return;
    if (FWriteFailed || !save->commit()) throw EStreamError(WriteError);
}
