#pragma once
// The system beeps, the seeded random generator and the mouse cursor's screen position.
#include <QPoint>
#include <cstdint>

enum class TBeepKind { Default, Warning };

class TSystem {
  public:
    virtual ~TSystem() = default;
    virtual void Beep(TBeepKind kind) = 0;
    // The mouse cursor's position in screen pixels.
    virtual QPoint CursorPos() = 0;

    static TSystem& Current();
    // Installs an implementation (not owned); nullptr restores the real one.
    static void SetCurrent(TSystem* system);
};

class TQtSystem : public TSystem {
  public:
    void Beep(TBeepKind kind) override;
    QPoint CursorPos() override;
};

inline void Beep(TBeepKind kind = TBeepKind::Default) {
    TSystem::Current().Beep(kind);
}

// The program's random generator: a 32-bit linear congruential sequence from RandSeed.
extern uint32_t RandSeed;
void Randomize();              // seeds from the clock
int32_t Random(int32_t range); // 0 to range - 1
