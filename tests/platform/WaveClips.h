#pragma once
// Reading the embedded sound clips and finding where they, or recordings of them, make sound.
#include "platform/QtSoundPlayer.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cmath>
#include <cstdint>
#include <vector>

struct TWaveClip {
    uint16_t Format = 0, Channels = 0, Bits = 0;
    uint32_t Rate = 0;
    std::vector<double> Samples; // in [-1, 1]; silence is exactly 0

    double Seconds() const { return Rate ? static_cast<double>(Samples.size()) / Rate : 0; }
};

inline uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The samples of 8-bit (unsigned) or 16-bit (signed) PCM.
inline std::vector<double> PcmSamples(const QByteArray& data, int bits) {
    std::vector<double> samples;
    const int size = bits / 8;
    for (qsizetype at = 0; size > 0 && at + size <= data.size(); at += size) {
        const uint32_t raw = LittleEndian(data, at, size);
        samples.push_back(bits == 8 ? (static_cast<double>(raw) - 128) / 128
                                    : static_cast<int16_t>(raw) / 32768.0);
    }
    return samples;
}

// Reads a RIFF WAVE file chunk by chunk; false when it is none or a chunk runs past its end.
inline bool ParseWave(const QByteArray& file, TWaveClip& clip) {
    if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return false;
    bool hasFormat = false, hasData = false;
    for (qsizetype at = 12; at + 8 <= file.size();) {
        const QByteArray id = file.mid(at, 4);
        const qsizetype size = LittleEndian(file, at + 4, 4), body = at + 8;
        if (body + size > file.size()) return false;
        if (id == "fmt " && size >= 16) {
            clip.Format = static_cast<uint16_t>(LittleEndian(file, body, 2));
            clip.Channels = static_cast<uint16_t>(LittleEndian(file, body + 2, 2));
            clip.Rate = LittleEndian(file, body + 4, 4);
            clip.Bits = static_cast<uint16_t>(LittleEndian(file, body + 14, 2));
            hasFormat = true;
        } else if (id == "data" && hasFormat) {
            clip.Samples = PcmSamples(file.mid(body, size), clip.Bits);
            hasData = true;
        }
        at = body + size + size % 2;
    }
    return hasFormat && hasData;
}

// The clip the program plays under this name; false when it is missing or no WAVE file.
inline bool LoadClip(const QString& name, TWaveClip& clip) {
    TQtSoundPlayer::RegisterClips();
    QFile file(":/sounds/" + name + ".wav");
    return file.open(QIODevice::ReadOnly) && ParseWave(file.readAll(), clip);
}

struct TStretch {
    double Start, End; // seconds

    double Length() const { return End - Start; }
};

// The stretches of sound: 50 ms windows louder than -60 dBFS, across gaps of up to 0.2 s.
inline std::vector<TStretch> SoundStretches(const std::vector<double>& samples, int rate) {
    constexpr double Window = 0.05, Threshold = 0.001, MaxGap = 0.2;
    const size_t window = static_cast<size_t>(rate * Window);
    std::vector<TStretch> stretches;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0;
        for (size_t i = start; i < start + window; ++i)
            energy += samples[i] * samples[i];
        if (std::sqrt(energy / static_cast<double>(window)) <= Threshold) continue;
        const double t = static_cast<double>(start) / rate;
        if (!stretches.empty() && t - stretches.back().End <= MaxGap)
            stretches.back().End = t + Window;
        else
            stretches.push_back({t, t + Window});
    }
    return stretches;
}
