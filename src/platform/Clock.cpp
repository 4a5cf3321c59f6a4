#include "platform/Clock.h"

#include <QTime>
#include <chrono>
#include <thread>

uint32_t TRealClock::TimeOfDayMs() {
    return static_cast<uint32_t>(QTime::currentTime().msecsSinceStartOfDay());
}

void TRealClock::Sleep(int32_t ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

int64_t TRealClock::PerformanceCounter() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t TRealClock::PerformanceFrequency() {
    return 1'000'000'000;
}
