// zephyrant-soundgen OUTDIR: synthesises the program's ten sound clips as mono PCM WAV files.
// Every clip comes from fixed seeds, so each build writes the same sounds.
#include "tools/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;
// QSoundEffect cuts off the last ~130 ms of a clip: a clip played once ends in silence so that all its sound
// is heard.
constexpr double TailSilence = 0.3;
constexpr double FadeOutSeconds = 0.04;
// Every clip sounds equally loud: its A-weighted level while it sounds is brought to Loudness (dB against
// full scale), and the peaks that would pass Peak (below -1 dBFS with a step to spare) are held under it.
constexpr double Loudness = -20;
constexpr double Peak = 0.88;
constexpr double LimiterSeconds = 0.005;
// A resonance or burst is rendered until it has died away to e^-9 of its start.
constexpr double DecaysToSilence = 9;

// Deterministic on every platform, unlike the standard library's distributions (splitmix64).
class TRandom {
  public:
    explicit TRandom(uint64_t seed) : FState(seed) {}
    // In [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    double Between(double low, double high) { return low + (high - low) * Uniform(); }
    double Signed() { return Between(-1, 1); }

  private:
    uint64_t Next() {
        uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    uint64_t FState;
};

// A clip being built, samples in [-1, 1]. Sound that runs past the end of a looped clip wraps round to its
// start, so the loop joins without a seam; on a clip played once it is dropped.
struct TSound {
    TSound(int rate, double seconds, bool looped)
        : Rate(rate), Looped(looped), Samples(static_cast<size_t>(std::lround(rate * seconds))) {}
    long Count() const { return static_cast<long>(Samples.size()); }
    double Seconds() const { return static_cast<double>(Count()) / Rate; }
    long At(double seconds) const { return std::lround(seconds * Rate); }
    double Time(long i) const { return static_cast<double>(i) / Rate; }
    void Add(long i, double v) {
        if (Looped)
            i = (i % Count() + Count()) % Count();
        else if (i < 0 || i >= Count())
            return;
        Samples[static_cast<size_t>(i)] += v;
    }

    int Rate;
    bool Looped;
    std::vector<double> Samples;
};

enum class TFilterKind { LowPass, HighPass, BandPass };

// A second-order filter (the usual biquad forms); the band pass has a peak gain of one.
class TBiquad {
  public:
    TBiquad(TFilterKind kind, int rate, double hz, double q) {
        const double w = TwoPi * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
        switch (kind) {
        case TFilterKind::LowPass:
            Set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
            break;
        case TFilterKind::HighPass:
            Set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
            break;
        case TFilterKind::BandPass:
            Set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
            break;
        }
    }
    double Process(double x) {
        const double y = B0 * x + B1 * X1 + B2 * X2 - A1 * Y1 - A2 * Y2;
        X2 = X1;
        X1 = x;
        Y2 = Y1;
        Y1 = y;
        return y;
    }

  private:
    void Set(double b0, double b1, double b2, double a0, double a1, double a2) {
        B0 = b0 / a0;
        B1 = b1 / a0;
        B2 = b2 / a0;
        A1 = a1 / a0;
        A2 = a2 / a0;
    }
    double B0 = 0, B1 = 0, B2 = 0, A1 = 0, A2 = 0;
    double X1 = 0, X2 = 0, Y1 = 0, Y2 = 0;
};

// ---- Building blocks ----

// A struck resonance: a sine dying away with the time constant decay.
void AddMode(TSound& s, double at, double hz, double decay, double amp) {
    if (hz >= 0.45 * s.Rate) return;
    const long start = s.At(at);
    for (long n = 0, count = s.At(DecaysToSilence * decay); n < count; ++n) {
        const double t = s.Time(n);
        s.Add(start + n, amp * std::exp(-t / decay) * std::sin(TwoPi * hz * t));
    }
}

// A burst of filtered noise dying away with the time constant decay.
void AddBurst(TSound& s, TRandom& rng, double at, double decay, double amp, TBiquad filter) {
    const long start = s.At(at);
    for (long n = 0, count = s.At(DecaysToSilence * decay); n < count; ++n)
        s.Add(start + n, amp * std::exp(-s.Time(n) / decay) * filter.Process(rng.Signed()));
}

// A struck object: its modes at base × ratio, the higher ones softer and shorter, each detuned a little per
// strike so that no two hits sound alike, and a click of noise where it is hit.
void AddStrike(TSound& s, TRandom& rng, double at, double base, const std::vector<double>& ratios,
               double decay, double amp) {
    for (double ratio : ratios) {
        const double hz = base * ratio * (1 + 0.01 * rng.Signed());
        AddMode(s, at, hz, decay / std::sqrt(ratio), amp * rng.Between(0.5, 1) / std::sqrt(ratio));
    }
    AddBurst(s, rng, at, 0.002, amp, TBiquad(TFilterKind::HighPass, s.Rate, 2000, 0.7));
}

// A heavy blow: a sine that falls from fromHz to toHz within its first 40 ms, with a dull burst of noise.
void AddThud(TSound& s, TRandom& rng, double at, double fromHz, double toHz, double decay, double amp) {
    const long start = s.At(at);
    double phase = 0;
    for (long n = 0, count = s.At(DecaysToSilence * decay); n < count; ++n) {
        const double t = s.Time(n);
        phase += TwoPi * (toHz + (fromHz - toHz) * std::exp(-t / 0.04)) / s.Rate;
        s.Add(start + n, amp * std::exp(-t / decay) * std::sin(phase));
    }
    AddBurst(s, rng, at, decay / 4, 2 * amp, TBiquad(TFilterKind::LowPass, s.Rate, 900, 0.7));
}

// Many tiny bursts at random moments, thinning out and fading with time: crunching, crackling, rattling.
struct TGrains {
    double From, To;
    double PerSecond, PerSecondDecay;
    double Amp, AmpDecay;
    double LowHz, HighHz;
};

void AddGrains(TSound& s, TRandom& rng, const TGrains& g) {
    for (double t = g.From;;) {
        t += -std::log(1 - rng.Uniform()) / (g.PerSecond * std::exp(-(t - g.From) / g.PerSecondDecay));
        if (t >= g.To) return;
        const double amp = g.Amp * std::exp(-(t - g.From) / g.AmpDecay) * rng.Between(0.3, 1);
        const TBiquad band(TFilterKind::BandPass, s.Rate, rng.Between(g.LowHz, g.HighHz), 1.5);
        AddBurst(s, rng, t, rng.Between(0.0005, 0.003), amp, band);
    }
}

// An object that falls and bounces: each hit comes sooner and softer than the one before.
struct TBouncer {
    double At, Base, Decay, Amp, Gap;
    int Hits;
};

void AddBounces(TSound& s, TRandom& rng, const TBouncer& b, const std::vector<double>& ratios) {
    double at = b.At, gap = b.Gap, amp = b.Amp;
    for (int hit = 0; hit < b.Hits; ++hit) {
        AddStrike(s, rng, at, b.Base, ratios, b.Decay, amp);
        at += gap * (1 + 0.1 * rng.Signed());
        gap *= 0.72;
        amp *= 0.68;
    }
}

// A waveform of harmonics at the given levels, at one phase of its fundamental.
double Harmonics(const std::vector<double>& levels, double phase) {
    double v = 0;
    for (size_t k = 0; k < levels.size(); ++k)
        v += levels[k] * std::sin(static_cast<double>(k + 1) * phase);
    return v;
}

// A spring let go: a bright tone whose pitch wobbles and settles while it dies away.
void AddBoing(TSound& s, double at, double hz, double length, double amp) {
    const long start = s.At(at);
    double phase = 0;
    for (long n = 0, count = s.At(length); n < count; ++n) {
        const double t = s.Time(n);
        phase += TwoPi * hz * (1 + 0.45 * std::exp(-t / 0.3) * std::sin(TwoPi * 11 * t)) / s.Rate;
        const double v = Harmonics({1, 0.6, 0.4, 0.25, 0.15}, phase);
        s.Add(start + n, amp * std::min(1.0, t / 0.003) * std::exp(-t / 0.3) * v);
    }
}

// A tone of a few harmonics through the whole clip, tuned to whole cycles per loop so that the loop is
// seamless.
void AddDrone(TSound& s, double hz, const std::vector<double>& harmonics, double amp) {
    const double tuned = std::round(hz * s.Seconds()) / s.Seconds();
    for (long i = 0; i < s.Count(); ++i)
        s.Add(i, amp * Harmonics(harmonics, TwoPi * tuned * s.Time(i)));
}

// White noise through filters, scaled to the given RMS level; on a looped clip each filter runs round the
// loop twice so that the end of the noise flows into its start.
std::vector<double> FilteredNoise(const TSound& s, TRandom& rng, std::vector<TBiquad> filters, double rms) {
    std::vector<double> noise(s.Samples.size());
    for (double& v : noise)
        v = rng.Signed();
    for (TBiquad& filter : filters) {
        if (s.Looped)
            for (double v : noise)
                filter.Process(v);
        for (double& v : noise)
            v = filter.Process(v);
    }
    double sum = 0;
    for (double v : noise)
        sum += v * v;
    const double gain = rms / std::sqrt(sum / static_cast<double>(noise.size()));
    for (double& v : noise)
        v *= gain;
    return noise;
}

// ---- Voices ----

struct TPitchPoint {
    double Time, Hz;
};

struct TFormant {
    double Hz, Width, Gain;
};

// A voice sounds through its whole looped clip and on for VoiceCrossfade past its start, where it fades out
// as it faded in: there is no gap at the seam.
struct TVoice {
    double At;
    // Times from the voice's start, followed smoothly in between and from the last back to the first at the
    // loop's length: the glide's end flows into its start.
    std::vector<TPitchPoint> Pitch;
    double VibratoHz, VibratoDepth; // depth as a fraction of the pitch
    std::vector<TFormant> Formants;
    double Rasp;   // roughness: depth of the flutter and level of the subharmonic
    double Breath; // level of the noise of the breath
    double Amp;
};

const std::vector<TFormant> VowelAh = {{1000, 250, 1}, {1500, 250, 0.7}, {2900, 350, 0.45}, {3900, 450, 0.2}};
const std::vector<TFormant> VowelAe = {{850, 250, 1}, {1900, 300, 0.6}, {2800, 350, 0.4}};
const std::vector<TFormant> VowelOh = {{650, 200, 1}, {1050, 200, 0.6}, {2600, 300, 0.3}};

constexpr double VoiceCrossfade = 0.4;

double PitchAt(const std::vector<TPitchPoint>& pitch, double loop, double t) {
    t = std::fmod(t, loop);
    for (size_t i = 1; i <= pitch.size(); ++i) {
        const TPitchPoint a = pitch[i - 1],
                          b = i < pitch.size() ? pitch[i] : TPitchPoint{loop, pitch.front().Hz};
        if (t < b.Time) {
            const double u = (t - a.Time) / (b.Time - a.Time), smooth = u * u * (3 - 2 * u);
            return a.Hz * std::pow(b.Hz / a.Hz, smooth);
        }
    }
    return pitch.front().Hz;
}

// How strongly the vocal tract passes a frequency: the sum of its formants' resonance curves.
double VocalTract(const std::vector<TFormant>& formants, double hz) {
    double gain = 0.03;
    for (const TFormant& f : formants) {
        const double off = 2 * (hz - f.Hz) / f.Width;
        gain += f.Gain / std::sqrt(1 + off * off);
    }
    return gain;
}

// Rise and fall of a voice's loudness: raised-cosine ramps at both ends, which add up to one where its end
// overlaps its start.
double VoiceEnvelope(double t, double length) {
    const auto ramp = [](double u) { return u >= 1 ? 1.0 : 0.5 - 0.5 * std::cos(Pi * u); };
    return ramp(t / VoiceCrossfade) * ramp((length - t) / VoiceCrossfade);
}

// A voice's harmonics at one instant, summed harmonic by harmonic so that nothing folds back above the
// Nyquist frequency: a bright source shaped by the formants. phase is that of f0/2, whose odd multiples (the
// subharmonics of a voice breaking) sound at the level rasp.
double VoicedSound(const TVoice& voice, int rate, double f0, double phase, double rasp) {
    double v = 0;
    for (int m = 1; m * f0 / 2 < 0.45 * rate; ++m) {
        const double hz = m * f0 / 2;
        v += (m % 2 == 0 ? 1 : rasp) * (f0 / hz) * VocalTract(voice.Formants, hz) * std::sin(m * phase);
    }
    return v;
}

// A scream: a voice with an unsteady vibrato, a rough flutter of its loudness at about 70 Hz and a
// subharmonic (what makes a scream harsh rather than sung), and the noise of the breath.
void AddVoice(TSound& s, TRandom& rng, const TVoice& voice) {
    const double drift1 = rng.Between(0, TwoPi), drift2 = rng.Between(0, TwoPi),
                 raspPhase = rng.Between(0, TwoPi);
    const TFormant &f2 = voice.Formants[1], &f3 = voice.Formants[2];
    TBiquad breath2(TFilterKind::BandPass, s.Rate, f2.Hz, f2.Hz / f2.Width);
    TBiquad breath3(TFilterKind::BandPass, s.Rate, f3.Hz, f3.Hz / f3.Width);
    const double breathGain = std::sqrt(s.Rate / (2 * f2.Width));
    const long start = s.At(voice.At);
    const double length = s.Seconds() + VoiceCrossfade;
    double phase = 0, vibrato = 0, flutter = 0;
    for (long n = 0, count = s.At(length); n < count; ++n) {
        const double t = s.Time(n);
        const double wander = std::sin(TwoPi * 2.3 * t + drift1), wobble = std::sin(TwoPi * 3.7 * t + drift2);
        vibrato += TwoPi * voice.VibratoHz * (1 + 0.25 * wander) / s.Rate;
        const double depth = voice.VibratoDepth * std::min(1.0, t / 0.4) * (1 + 0.3 * wobble);
        const double f0 =
            PitchAt(voice.Pitch, s.Seconds(), t) * (1 + depth * std::sin(vibrato) + 0.006 * wander);
        phase += Pi * f0 / s.Rate;
        flutter += TwoPi * 70 * (1 + 0.2 * wobble) / s.Rate;
        const double rasp = voice.Rasp * (0.6 + 0.4 * std::sin(TwoPi * 1.3 * t + raspPhase));
        const double noise = rng.Signed();
        const double v = VoicedSound(voice, s.Rate, f0, phase, rasp) +
                         voice.Breath * breathGain * (breath2.Process(noise) + breath3.Process(noise));
        s.Add(start + n, voice.Amp * VoiceEnvelope(t, length) * (1 + rasp * std::sin(flutter)) * v);
    }
}

// ---- The clips ----

const std::vector<double> PawlModes = {1, 1.47, 2.09, 2.56, 3.39};
const std::vector<double> SheetMetalModes = {1, 2.32, 2.98, 4.16, 5.43, 6.79, 8.21, 9.6, 11.3};
const std::vector<double> CanModes = {1, 1.62, 2.31, 2.93, 3.78};
const std::vector<double> WoodModes = {1, 2.3, 3.9, 5.9};
const std::vector<double> RailModes = {1, 2.76, 5.4};

// The chain lift: the anti-rollback pawl clacking over the ratchet, a link knocking on the sprocket between
// clacks, the rattle of the links and the motor's drone.
void MakeChain(TSound& s, TRandom& rng) {
    constexpr int Clacks = 11;
    const double period = s.Seconds() / Clacks;
    AddDrone(s, 58, {0.5, 0.3, 0.2, 0.1}, 0.08);
    const std::vector<double> rumble = FilteredNoise(
        s, rng,
        {TBiquad(TFilterKind::LowPass, s.Rate, 200, 0.7), TBiquad(TFilterKind::LowPass, s.Rate, 200, 0.7)},
        0.08);
    for (long i = 0; i < s.Count(); ++i)
        s.Add(i, rumble[static_cast<size_t>(i)]);
    for (int k = 0; k < Clacks; ++k) {
        const double at = k * period + 0.003 * rng.Signed();
        AddStrike(s, rng, at, 1450 * (1 + 0.02 * rng.Signed()), PawlModes, 0.035,
                  0.8 * (1 + 0.1 * rng.Signed()));
        AddMode(s, at, 330, 0.018, 0.4);
        AddStrike(s, rng, at + period / 2, 2600, PawlModes, 0.012, 0.2);
    }
    AddGrains(s, rng, {0, s.Seconds(), 150, 1e9, 0.08, 1e9, 2500, 6000});
}

// Rolling: steel wheels on the rails. A low roar swelling and easing, the bright hiss of the wheels rolling,
// fluttering as they turn, the hum of the flanges, and at each rail joint the double click and knock of the
// axles with the ring of the rail.
void MakeCoaster(TSound& s, TRandom& rng) {
    constexpr int Joints = 12;
    constexpr double TurnsPerSecond = 7;
    const double length = s.Seconds(), turns = std::round(TurnsPerSecond * length);
    const std::vector<double> roar = FilteredNoise(
        s, rng,
        {TBiquad(TFilterKind::LowPass, s.Rate, 250, 0.7), TBiquad(TFilterKind::LowPass, s.Rate, 250, 0.7)},
        0.1);
    const std::vector<double> hiss = FilteredNoise(
        s, rng,
        {TBiquad(TFilterKind::BandPass, s.Rate, 1800, 0.7), TBiquad(TFilterKind::HighPass, s.Rate, 600, 0.7)},
        0.11);
    for (long i = 0; i < s.Count(); ++i) {
        const double u = s.Time(i) / length;
        const double swell = 1 + 0.25 * std::sin(TwoPi * u) + 0.12 * std::sin(TwoPi * 3 * u + 1.3);
        const double flutter = 1 + 0.3 * std::sin(TwoPi * turns * u);
        s.Add(i, swell * (roar[static_cast<size_t>(i)] + flutter * hiss[static_cast<size_t>(i)]));
    }
    AddDrone(s, 310, {1, 0.5, 0.3}, 0.02);
    for (int k = 0; k < Joints; ++k) {
        const double at = k * length / Joints + 0.005 * rng.Signed();
        for (const double axle : {0.0, 0.11}) {
            AddStrike(s, rng, at + axle, 1900, RailModes, 0.02, 0.25);
            AddThud(s, rng, at + axle, 160, 80, 0.04, 0.25);
        }
    }
}

// The train flying off: a long scream that falls away, twice and never quite alike, and a second rider below
// it who draws breath half a loop later.
void MakeScream1(TSound& s, TRandom& rng) {
    AddVoice(s, rng,
             {0,
              {{0, 1150}, {0.25, 1300}, {1.1, 1050}, {1.5, 1150}, {2.5, 700}, {3.0, 850}},
              6,
              0.035,
              VowelAh,
              0.35,
              0.08,
              1});
    AddVoice(s, rng,
             {1.7,
              {{0, 650}, {0.3, 760}, {1.2, 620}, {2.0, 700}, {2.8, 480}},
              5.4,
              0.04,
              VowelOh,
              0.5,
              0.06,
              0.5});
}

// The steep drop: three riders who have shot up and hold their screams, each wavering in its own time.
void MakeScream2(TSound& s, TRandom& rng) {
    AddVoice(s, rng,
             {0,
              {{0, 1300}, {1.2, 1350}, {1.5, 1480}, {2.8, 1250}, {3.4, 1200}},
              6.5,
              0.04,
              VowelAh,
              0.3,
              0.08,
              1});
    AddVoice(s, rng,
             {1.3, {{0, 1100}, {1.5, 1180}, {2.4, 1000}, {3.2, 1050}}, 5.2, 0.05, VowelAe, 0.4, 0.08, 0.7});
    AddVoice(s, rng, {2.6, {{0, 520}, {2.0, 570}, {3.0, 470}}, 5.8, 0.04, VowelOh, 0.5, 0.06, 0.6});
}

// A dull thud with the slap of a body hitting the ground, and a small bounce.
void MakeOuch0(TSound& s, TRandom& rng) {
    AddThud(s, rng, 0.005, 180, 70, 0.08, 0.25);
    AddBurst(s, rng, 0.005, 0.03, 2, TBiquad(TFilterKind::BandPass, s.Rate, 500, 0.8));
    AddBurst(s, rng, 0.005, 0.012, 1, TBiquad(TFilterKind::BandPass, s.Rate, 1400, 1));
    AddThud(s, rng, 0.16, 150, 70, 0.05, 0.1);
    AddBurst(s, rng, 0.16, 0.02, 0.7, TBiquad(TFilterKind::BandPass, s.Rate, 600, 0.8));
}

// A metal clang: a sheet struck, a second piece against it, and a bounce.
void MakeOuch1(TSound& s, TRandom& rng) {
    AddStrike(s, rng, 0.003, 310, SheetMetalModes, 0.55, 1);
    AddStrike(s, rng, 0.012, 455, SheetMetalModes, 0.35, 0.5);
    AddStrike(s, rng, 0.38, 312, SheetMetalModes, 0.3, 0.3);
}

// A crunch: a blow, then a dense crackle that thins out.
void MakeOuch2(TSound& s, TRandom& rng) {
    AddThud(s, rng, 0.003, 90, 50, 0.06, 0.4);
    AddBurst(s, rng, 0.003, 0.1, 0.5, TBiquad(TFilterKind::LowPass, s.Rate, 700, 0.7));
    AddGrains(s, rng, {0.003, 0.6, 500, 0.2, 1.2, 0.3, 400, 3500});
}

// Splintering wood: a loud crack, the snaps and crackle of the splitting, and pieces knocking as they fall.
void MakeOuch3(TSound& s, TRandom& rng) {
    constexpr int Snaps = 30;
    AddBurst(s, rng, 0.01, 0.003, 2, TBiquad(TFilterKind::HighPass, s.Rate, 1500, 0.7));
    AddStrike(s, rng, 0.01, 210, WoodModes, 0.05, 0.8);
    for (int k = 0; k < Snaps; ++k) {
        const double at = 0.05 + 1.15 * std::pow(static_cast<double>(k) / Snaps, 1.6) + 0.01 * rng.Signed();
        const double amp = 0.7 - 0.45 * at / 1.2;
        const TBiquad band(TFilterKind::BandPass, s.Rate, rng.Between(1500, 5000), 1.5);
        AddBurst(s, rng, at, 0.0015, 2 * amp, band);
        AddStrike(s, rng, at, rng.Between(500, 1400), WoodModes, rng.Between(0.012, 0.03), amp);
    }
    AddGrains(s, rng, {0.05, 1.1, 300, 1, 0.15, 0.5, 2000, 5000});
    AddBounces(s, rng, {1.25, 640, 0.025, 0.5, 0.18, 4}, WoodModes);
    AddBounces(s, rng, {1.4, 420, 0.03, 0.4, 0.15, 3}, WoodModes);
    AddBounces(s, rng, {1.62, 520, 0.03, 0.3, 0.12, 3}, WoodModes);
}

// A spring's boing, then the thump of a landing.
void MakeOuch4(TSound& s, TRandom& rng) {
    AddBoing(s, 0.005, 260, 0.8, 0.5);
    AddThud(s, rng, 0.82, 110, 40, 0.1, 1);
    AddThud(s, rng, 1.02, 100, 45, 0.06, 0.35);
}

// A clatter: three pieces of metal falling and bouncing.
void MakeOuch5(TSound& s, TRandom& rng) {
    AddBounces(s, rng, {0.01, 1150, 0.12, 1, 0.22, 7}, CanModes);
    AddBounces(s, rng, {0.09, 1780, 0.08, 0.7, 0.16, 8}, CanModes);
    AddBounces(s, rng, {0.3, 760, 0.15, 0.6, 0.25, 6}, CanModes);
}

struct TClip {
    const char* Name;
    int Rate, Bits;
    double Seconds; // of sound; a clip played once has its silence after that
    bool Looped;
    void (*Make)(TSound&, TRandom&);
};

const TClip Clips[] = {
    {"CHAIN", 22050, 16, 1.83, true, MakeChain},     {"COASTER", 11025, 8, 6.66, true, MakeCoaster},
    {"SCREAM1", 22050, 16, 3.37, true, MakeScream1}, {"SCREAM2", 22050, 16, 3.96, true, MakeScream2},
    {"OUCH0", 15873, 8, 0.36, false, MakeOuch0},     {"OUCH1", 22050, 8, 1.00, false, MakeOuch1},
    {"OUCH2", 11025, 8, 0.67, false, MakeOuch2},     {"OUCH3", 22050, 8, 2.00, false, MakeOuch3},
    {"OUCH4", 22050, 8, 1.37, false, MakeOuch4},     {"OUCH5", 22050, 8, 1.53, false, MakeOuch5},
};

// FNV-1a of the name: each clip has its own fixed seed, whatever the order of the table.
uint64_t SeedOf(const char* name) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (; *name; ++name)
        hash = (hash ^ static_cast<uint8_t>(*name)) * 0x100000001B3ull;
    return hash;
}

// ---- Loudness ----

// The clip's A-weighted level while it sounds, in dB against full scale: weighted through the spectrum of the
// whole clip, the mean power of its blocks of 1024 samples; of a clip played once, of the blocks within 20 dB
// of its loudest, so that its dying away does not count.
double LevelOf(const TSound& s) {
    constexpr size_t Block = 1024;
    size_t size = 1;
    while (size < 2 * s.Samples.size())
        size <<= 1;
    std::vector<std::complex<double>> spectrum(s.Samples.begin(), s.Samples.end());
    spectrum.resize(size);
    Fft(spectrum, false);
    for (size_t k = 0; k < size; ++k)
        spectrum[k] *=
            AWeighting(static_cast<double>(std::min(k, size - k)) * s.Rate / static_cast<double>(size));
    Fft(spectrum, true);
    std::vector<double> blocks;
    for (size_t start = 0; start < s.Samples.size(); start += Block) {
        double sum = 0;
        const size_t end = std::min(start + Block, s.Samples.size());
        for (size_t i = start; i < end; ++i)
            sum += std::norm(spectrum[i] / static_cast<double>(size));
        blocks.push_back(sum / static_cast<double>(end - start));
    }
    const double loudest = *std::max_element(blocks.begin(), blocks.end());
    double sum = 0;
    int loud = 0;
    for (double power : blocks)
        if (s.Looped || power >= loudest / 100) {
            sum += power;
            ++loud;
        }
    return 10 * std::log10(sum / loud);
}

// Holds every sample under Peak. The gain each sample needs is lowered to the least needed within
// LimiterSeconds either side, then averaged over the same span: it changes smoothly and still stays at or
// under what each sample needs, since every value averaged at a sample has seen that sample.
void Limit(TSound& s) {
    const long count = s.Count(), reach = s.At(LimiterSeconds);
    // Beyond the ends of a clip played once nothing sounds; a looped clip runs round.
    const auto need = [&](long i) {
        if (s.Looped)
            i = (i % count + count) % count;
        else if (i < 0 || i >= count)
            return 1.0;
        return std::min(1.0, Peak / std::max(std::abs(s.Samples[static_cast<size_t>(i)]), 1e-9));
    };
    bool over = false;
    for (long i = 0; i < count && !over; ++i)
        over = need(i) < 1;
    if (!over) return;
    std::vector<double> least(static_cast<size_t>(count + 2 * reach)); // from reach before the first sample
    for (long k = 0; k < count + 2 * reach; ++k) {
        double low = 1;
        for (long j = k - 2 * reach; j <= k; ++j)
            low = std::min(low, need(j));
        least[static_cast<size_t>(k)] = low;
    }
    for (long i = 0; i < count; ++i) {
        double sum = 0;
        for (long k = i; k <= i + 2 * reach; ++k)
            sum += least[static_cast<size_t>(k)];
        s.Samples[static_cast<size_t>(i)] *= sum / static_cast<double>(2 * reach + 1);
    }
}

// Brings the clip to Loudness, its peaks limited; the limiter takes some loudness away, so the gain is found
// in a few rounds.
void Normalize(TSound& s) {
    const std::vector<double> made = s.Samples;
    double gain = 1;
    for (int round = 0; round < 20; ++round) {
        for (size_t i = 0; i < made.size(); ++i)
            s.Samples[i] = gain * made[i];
        Limit(s);
        const double shortfall = Loudness - LevelOf(s);
        if (std::abs(shortfall) < 0.01) return;
        gain *= std::pow(10, shortfall / 20);
    }
}

// A clip played once fades out at the end of its sound, then stays silent for the tail.
void EndInSilence(TSound& s) {
    const long fade = s.At(FadeOutSeconds);
    for (long n = 0; n < fade; ++n)
        s.Samples[static_cast<size_t>(s.Count() - fade + n)] *= static_cast<double>(fade - n) / fade;
    s.Samples.resize(s.Samples.size() + static_cast<size_t>(s.At(TailSilence)), 0.0);
}

TSound Synthesise(const TClip& clip, TRandom& rng) {
    TSound s(clip.Rate, clip.Seconds, clip.Looped);
    clip.Make(s, rng);
    Normalize(s);
    if (!clip.Looped) EndInSilence(s);
    return s;
}

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// RIFF WAVE, mono PCM: 8-bit samples are unsigned around 128, 16-bit ones signed little-endian. 8-bit sound
// is rounded with triangular dither of one step either way, so that the rounding error is a steady faint hiss
// rather than a grit that follows the sound; the silence after the sound stays silent.
std::string WaveFile(const TSound& s, int bits, TRandom& rng) {
    const auto last = std::find_if(s.Samples.rbegin(), s.Samples.rend(), [](double v) { return v != 0; });
    const size_t sounding = static_cast<size_t>(s.Samples.rend() - last);
    std::string data;
    for (size_t i = 0; i < s.Samples.size(); ++i) {
        const double clamped = std::clamp(s.Samples[i], -1.0, 1.0);
        if (bits == 8) {
            const double dither = i < sounding ? rng.Uniform() - rng.Uniform() : 0;
            Put(data,
                static_cast<uint32_t>(std::clamp(128 + std::nearbyint(127 * clamped + dither), 0.0, 255.0)),
                1);
        } else {
            Put(data, static_cast<uint16_t>(static_cast<int16_t>(std::nearbyint(32767 * clamped))), 2);
        }
    }
    const uint32_t blockAlign = static_cast<uint32_t>(bits / 8),
                   dataSize = static_cast<uint32_t>(data.size());
    std::string file = "RIFF";
    Put(file, 36 + dataSize + dataSize % 2, 4);
    file += "WAVEfmt ";
    Put(file, 16, 4);
    Put(file, 1, 2); // PCM
    Put(file, 1, 2); // mono
    Put(file, static_cast<uint32_t>(s.Rate), 4);
    Put(file, static_cast<uint32_t>(s.Rate) * blockAlign, 4);
    Put(file, blockAlign, 2);
    Put(file, static_cast<uint32_t>(bits), 2);
    file += "data";
    Put(file, dataSize, 4);
    file += data;
    if (dataSize % 2) file.push_back('\0');
    return file;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zephyrant-soundgen OUTDIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    for (const TClip& clip : Clips) {
        const std::filesystem::path path = dir / (std::string(clip.Name) + ".wav");
        TRandom rng(SeedOf(clip.Name));
        const TSound sound = Synthesise(clip, rng);
        const std::string file = WaveFile(sound, clip.Bits, rng);
        std::ofstream out(path, std::ios::binary);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out.flush()) {
            std::fprintf(stderr, "zephyrant-soundgen: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
