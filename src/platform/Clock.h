#pragma once
// Time of day, sleeping and the high-resolution counter, behind a seam that tests replace.
#include <cstdint>

class TClock {
  public:
    virtual ~TClock() = default;
    // Milliseconds since midnight.
    virtual uint32_t TimeOfDayMs() = 0;
    virtual void Sleep(int32_t ms) = 0;
    virtual int64_t PerformanceCounter() = 0;
    // Counts per second; 0 when there is no high-resolution counter.
    virtual int64_t PerformanceFrequency() = 0;

    static TClock& Current();
    // Installs a clock (not owned); nullptr restores the real one.
    static void SetCurrent(TClock* clock);
};

class TRealClock : public TClock {
  public:
    uint32_t TimeOfDayMs() override;
    void Sleep(int32_t ms) override;
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override;
};

// Time that moves only when slept or advanced: a whole ride runs in milliseconds.
class TManualClock : public TClock {
  public:
    uint32_t TimeOfDayMs() override { return Now; }
    void Sleep(int32_t ms) override {
        Slept += ms;
        Now += static_cast<uint32_t>(ms);
    }
    int64_t PerformanceCounter() override { return Now; }
    int64_t PerformanceFrequency() override { return 1000; }
    // Time that passes inside every Sleep's caller, as if the step had worked that long.
    uint32_t Now = 0;
    int64_t Slept = 0;
};
