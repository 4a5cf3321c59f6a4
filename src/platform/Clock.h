#pragma once
// Sleeping and the monotonic high-resolution counter, behind a seam that tests replace.
#include <cstdint>

class TClock {
  public:
    virtual ~TClock() = default;
    virtual void Sleep(int32_t ms) = 0;
    // Returns once the counter has reached the given count (at once when it has).
    virtual void SleepUntil(int64_t count) = 0;
    // A count that only grows, never jumps with the time of day.
    virtual int64_t PerformanceCounter() = 0;
    // Counts per second; 0 when there is no high-resolution counter.
    virtual int64_t PerformanceFrequency() = 0;

    static TClock& Current();
    // Installs a clock (not owned); nullptr restores the real one.
    static void SetCurrent(TClock* clock);
};

// Nanoseconds of the steady clock.
class TRealClock : public TClock {
  public:
    void Sleep(int32_t ms) override;
    void SleepUntil(int64_t count) override;
    int64_t PerformanceCounter() override;
    int64_t PerformanceFrequency() override;
};

// Time in milliseconds that moves only when slept or advanced: a whole ride runs in milliseconds.
class TManualClock : public TClock {
  public:
    void Sleep(int32_t ms) override {
        Slept += ms;
        Now += ms;
    }
    void SleepUntil(int64_t count) override {
        if (count > Now) Sleep(static_cast<int32_t>(count - Now));
    }
    int64_t PerformanceCounter() override { return Now; }
    int64_t PerformanceFrequency() override { return 1000; }
    int64_t Now = 0;
    int64_t Slept = 0;
};

// Paces a run of steps to deadlines a fixed interval apart, counted from the first step, so that the
// steps' average length is the interval however long each one works and however late a sleep returns.
// A step later than a whole interval, one that does not follow the last (a new run, another clock) and
// a change of the interval start the count again instead of hurrying to catch up.
class TStepPacer {
  public:
    // Sleeps until the step that began at the count start should end.
    void Pace(TClock& clock, int64_t start, double intervalSeconds);
    // A ride's step, TimeStep / TimeScale apart; a step meant to last longer than a second is implausible
    // and sleeps 1 ms.
    void PaceRideStep(TClock& clock, int64_t start, float timeStep, float timeScale);
    // The next step starts the count: a run begins, and nothing before it is made up for.
    void Restart() { FInterval = 0; }

    // How late a step may begin and still keep to the deadlines counted from the first step.
    static constexpr double CatchUpSeconds = 0.25;

  private:
    double FInterval = 0;
    int64_t FFirstStart = 0, FSteps = 0;
};
