#pragma once
// Track files for tests: writing a coaster's track to bytes, reading bytes into a coaster, and small
// hand-built files whose fields are all at hand.
#include "view/U_CoasterB.h"
#include "files/FileStream.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <array>
#include <vector>

inline QByteArray ReadWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the whole of the bytes went into the file.
inline bool WriteWholeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The coaster's track as the program writes it into Path.
inline QByteArray SaveTrack(TCoaster& coaster, const QString& path) {
    {
        TFileStream stream(path, TFileMode::Create);
        coaster.SaveToStream(stream);
        stream.Commit();
    }
    return ReadWholeFile(path);
}

inline void LoadTrack(TCoaster& coaster, const QByteArray& bytes, const QString& path) {
    WriteWholeFile(path, bytes);
    TFileStream stream(path, TFileMode::OpenRead);
    coaster.LoadFromStream(stream);
}

// Little-endian fields appended one after the other.
class TBytes {
  public:
    TBytes& Byte(uint8_t v) {
        Data.append(static_cast<char>(v));
        return *this;
    }
    TBytes& Int(int32_t v) { return Raw(qToLittleEndian(v)); }
    TBytes& Single(float v) { return Raw(qToLittleEndian(v)); }
    TBytes& Append(const QByteArray& bytes) {
        Data.append(bytes);
        return *this;
    }
    QByteArray Data;

  private:
    template <typename T> TBytes& Raw(T v) {
        Data.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
};

inline QByteArray TemplateRecord(char kind, const std::array<int32_t, 6>& fields) {
    TBytes b;
    b.Byte(static_cast<uint8_t>(kind));
    for (int32_t v : fields)
        b.Int(v);
    return b.Data;
}

// A three-point track, world (0, 0), (100, 50), (200, 0), with every field of the newest version present.
// Into an 800 x 305 view its stored placement 10, 90, 10, 90 % gives the view rectangle 80, 720, 30, 274
// and Scale min(640 / 200, 244 / 50) = 3.2; the default placement 5, 95, 20, 80 % gives 40, 760, 61, 244
// and Scale min(720 / 200, 183 / 50) = 3.6.
struct THandBuiltTrack {
    QByteArray Tag = QByteArray("\x04V6.0", 5); // empty: untagged
    uint8_t SplineFlag = 1;
    int32_t Count = 3;
    std::vector<RealPoint> Entries{{-100, -50}, {0, 0}, {100, 50}, {200, 0}, {300, -50}};
    int32_t CartLength = 10, CartHeight = 4;
    float Mass = 500, Gravity = 10, Friction = 0.1f, TimeScale = 2;
    int32_t StepDelayMs = 35, MaxFly = 5;
    uint8_t Constrained = 1;
    float TimeStep = 0.05f, VZero = 20;
    int32_t NbrCarts = 1;
    std::array<int32_t, 4> Placement{10, 90, 10, 90};
    int32_t TemplateCount = 1;
    QByteArray Templates = TemplateRecord('L', {1, 2, 3, 4, 5, 6});

    QByteArray Bytes() const {
        TBytes b;
        b.Append(Tag).Byte(SplineFlag).Int(Count);
        for (const RealPoint& p : Entries)
            b.Single(p.x).Single(p.y);
        b.Int(CartLength).Int(CartHeight).Single(Mass).Single(Gravity).Single(Friction).Single(TimeScale);
        b.Int(0).Int(StepDelayMs).Int(MaxFly).Byte(Constrained).Single(TimeStep).Single(VZero);
        b.Int(NbrCarts);
        for (int32_t p : Placement)
            b.Int(p);
        b.Int(TemplateCount).Append(Templates);
        return b.Data;
    }
};
