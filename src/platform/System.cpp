#include "platform/System.h"

#include <QApplication>
#include <QCursor>
#include <QTime>

uint32_t RandSeed = 0;

void TQtSystem::Beep(TBeepKind) {
    QApplication::beep();
}

QPoint TQtSystem::CursorPos() {
    return QCursor::pos();
}

void Randomize() {
    RandSeed = static_cast<uint32_t>(QTime::currentTime().msecsSinceStartOfDay());
}

int32_t Random(int32_t range) {
    RandSeed = RandSeed * 134775813u + 1u;
    return static_cast<int32_t>((static_cast<uint64_t>(RandSeed) * static_cast<uint32_t>(range)) >> 32);
}
