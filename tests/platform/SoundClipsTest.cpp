#include "WaveClips.h"
#include "tools/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct TExpectedClip {
    const char* Name;
    uint32_t Rate;
    uint16_t Bits;
    double Seconds; // of sound
    bool Looped;
};

const TExpectedClip Clips[] = {
    {"CHAIN", 22050, 16, 1.83, true},   {"COASTER", 11025, 8, 6.66, true}, {"SCREAM1", 22050, 16, 3.37, true},
    {"SCREAM2", 22050, 16, 3.96, true}, {"OUCH0", 15873, 8, 0.36, false},  {"OUCH1", 22050, 8, 1.00, false},
    {"OUCH2", 11025, 8, 0.67, false},   {"OUCH3", 22050, 8, 2.00, false},  {"OUCH4", 22050, 8, 1.37, false},
    {"OUCH5", 22050, 8, 1.53, false},
};

// The player's sound effect cuts off the last ~130 ms of a clip: a clip played once must end in silence.
constexpr double TailSilence = 0.3;

template <typename TKeep> std::vector<TExpectedClip> ClipsWhere(TKeep keep) {
    std::vector<TExpectedClip> clips;
    std::copy_if(std::begin(Clips), std::end(Clips), std::back_inserter(clips), keep);
    return clips;
}

void PrintTo(const TExpectedClip& clip, std::ostream* out) {
    *out << clip.Name;
}

std::string NameOf(const ::testing::TestParamInfo<TExpectedClip>& info) {
    return info.param.Name;
}

class ClipTest : public ::testing::TestWithParam<TExpectedClip> {
  protected:
    void SetUp() override { ASSERT_TRUE(LoadClip(GetParam().Name, Clip)) << GetParam().Name; }

    double Time(size_t i) const { return static_cast<double>(i) / Clip.Rate; }
    double StartOfSound() const {
        const auto first =
            std::find_if(Clip.Samples.begin(), Clip.Samples.end(), [](double v) { return v != 0; });
        return Time(static_cast<size_t>(first - Clip.Samples.begin()));
    }
    double EndOfSound() const {
        const auto last =
            std::find_if(Clip.Samples.rbegin(), Clip.Samples.rend(), [](double v) { return v != 0; });
        return Time(static_cast<size_t>(last.base() - Clip.Samples.begin()));
    }

    TWaveClip Clip;
};
using OnceClipTest = ClipTest;
using LoopedClipTest = ClipTest;
using EightBitClipTest = ClipTest;

TEST_P(ClipTest, IsMonoPcmAtItsRateAndSampleSize) {
    EXPECT_EQ(Clip.Format, 1);
    EXPECT_EQ(Clip.Channels, 1);
    EXPECT_EQ(Clip.Rate, GetParam().Rate);
    EXPECT_EQ(Clip.Bits, GetParam().Bits);
}

// Sounds fade out, so the last audible sample may come somewhat before the clip's length.
TEST_P(ClipTest, SoundsFromItsStartForMostOfItsLength) {
    EXPECT_LT(StartOfSound(), 0.05);
    EXPECT_GE(EndOfSound(), 0.75 * GetParam().Seconds);
    EXPECT_LE(EndOfSound(), GetParam().Seconds + 0.01);
}

TEST_P(OnceClipTest, EndsInSilenceAfterItsLength) {
    EXPECT_NEAR(Clip.Seconds(), GetParam().Seconds + TailSilence, 0.01);
    EXPECT_GE(Clip.Seconds() - EndOfSound(), TailSilence);
}

// A looped clip is sound throughout but for a breath, and its end runs into its start without a click: the
// step across the seam is no bigger than the clip's usual steps.
TEST_P(LoopedClipTest, SoundsThroughoutItsLengthAndJoinsWithoutClick) {
    EXPECT_NEAR(Clip.Seconds(), GetParam().Seconds, 0.01);
    double sounding = 0;
    for (const TStretch& stretch : SoundStretches(Clip.Samples, static_cast<int>(Clip.Rate)))
        sounding += stretch.Length();
    EXPECT_GT(sounding / Clip.Seconds(), 0.9);

    double steps = 0;
    for (size_t i = 1; i < Clip.Samples.size(); ++i)
        steps += std::pow(Clip.Samples[i] - Clip.Samples[i - 1], 2);
    const double usualStep = std::sqrt(steps / static_cast<double>(Clip.Samples.size() - 1));
    EXPECT_LE(std::abs(Clip.Samples.front() - Clip.Samples.back()), 3 * usualStep);
}

// ---- Levels and spectra ----

double Decibels(double meanSquare) {
    return 10 * std::log10(meanSquare);
}

struct TClipFigures {
    double Level;         // A-weighted, dB against full scale, over the frames that sound
    double Peak;          // dBFS
    double ShareAbove300; // of the energy
};

// Hann-windowed frames of 1024 samples, half overlapping, so that every sample weighs alike; a looped clip's
// frames run round its seam, a clip played once has silence before and after it. The level is the mean
// A-weighted power of the frames while the clip sounds: all of a looped clip's, and those of a clip played
// once within 20 dB of its loudest.
TClipFigures FiguresOf(const TWaveClip& clip, bool looped) {
    constexpr size_t Size = 1024;
    const size_t count = clip.Samples.size();
    std::vector<double> window(Size);
    double windowPower = 0;
    for (size_t i = 0; i < Size; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / Size);
        windowPower += window[i] * window[i];
    }
    std::vector<double> weighted;
    double above300 = 0, below300 = 0;
    const size_t before = looped ? 0 : Size / 2; // frames start this far before the first sample
    for (size_t start = 0; start < count + before; start += Size / 2) {
        std::vector<std::complex<double>> frame(Size);
        for (size_t i = 0; i < Size; ++i) {
            const size_t at = start + i;
            const bool inside = looped || (at >= before && at - before < count);
            frame[i] = inside ? window[i] * clip.Samples[(at - before) % count] : 0;
        }
        Fft(frame);
        double a = 0;
        for (size_t k = 0; k <= Size / 2; ++k) {
            const double hz = static_cast<double>(k) * clip.Rate / Size;
            const double power =
                (k == 0 || k == Size / 2 ? 1 : 2) * std::norm(frame[k]) / (Size * windowPower);
            a += power * std::pow(AWeighting(hz), 2);
            (hz > 300 ? above300 : below300) += power;
        }
        weighted.push_back(a);
    }
    const double loudest = *std::max_element(weighted.begin(), weighted.end());
    double sum = 0;
    int frames = 0;
    for (double a : weighted)
        if (looped || a >= loudest / 100) {
            sum += a;
            ++frames;
        }
    double peak = 0;
    for (double v : clip.Samples)
        peak = std::max(peak, std::abs(v));
    return {Decibels(sum / frames), 20 * std::log10(peak), above300 / (above300 + below300)};
}

std::map<std::string, TClipFigures> AllFigures() {
    std::map<std::string, TClipFigures> figures;
    for (const TExpectedClip& expected : Clips) {
        TWaveClip clip;
        if (LoadClip(expected.Name, clip)) figures[expected.Name] = FiguresOf(clip, expected.Looped);
    }
    return figures;
}

std::string Listed(const std::map<std::string, TClipFigures>& figures) {
    std::string list;
    for (const auto& [name, clip] : figures)
        list += "\n  " + name + ": " + std::to_string(clip.Level) + " dB(A)";
    return list;
}

double Spread(const std::map<std::string, TClipFigures>& figures, const std::vector<std::string>& names) {
    double low = INFINITY, high = -INFINITY;
    for (const std::string& name : names) {
        low = std::min(low, figures.at(name).Level);
        high = std::max(high, figures.at(name).Level);
    }
    return high - low;
}

// A crash follows a flying scream at once, and every clip takes over from another: none may sound much louder
// than the one before it.
TEST(ClipLoudness, EveryClipSoundsAboutAsLoudAsTheOthers) {
    const std::map<std::string, TClipFigures> figures = AllFigures();
    ASSERT_EQ(figures.size(), std::size(Clips));
    std::vector<std::string> all, screamsAndCrashes;
    for (const TExpectedClip& clip : Clips) {
        all.push_back(clip.Name);
        if (std::string(clip.Name).starts_with("SCREAM") || std::string(clip.Name).starts_with("OUCH"))
            screamsAndCrashes.push_back(clip.Name);
    }
    EXPECT_LE(Spread(figures, all), 3) << Listed(figures);
    EXPECT_LE(Spread(figures, screamsAndCrashes), 2) << Listed(figures);
}

TEST_P(ClipTest, PeaksAtLeastOneDecibelUnderFullScale) {
    EXPECT_LE(FiguresOf(Clip, GetParam().Looped).Peak, -1);
}

// Small speakers give little below 200 Hz: the rolling sound must carry above it, with at least two fifths of
// its energy above 300 Hz.
TEST(ClipSpectra, RollingSoundCarriesAbove300Hz) {
    TWaveClip clip;
    ASSERT_TRUE(LoadClip("COASTER", clip));
    EXPECT_GE(FiguresOf(clip, true).ShareAbove300, 0.4);
}

// Rounded without dither, a quiet passage of an 8-bit clip falls to digital silence and back in steps.
TEST_P(EightBitClipTest, QuietPassagesAreDitheredNotSilenced) {
    const auto first =
        std::find_if(Clip.Samples.begin(), Clip.Samples.end(), [](double v) { return v != 0; });
    const auto last =
        std::find_if(Clip.Samples.rbegin(), Clip.Samples.rend(), [](double v) { return v != 0; });
    size_t run = 0, longest = 0;
    for (auto i = first; i != last.base(); ++i) {
        run = *i == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LT(Time(longest), 0.005);
}

// Every 50 ms from half a second before the seam to half a second after it sounds above -30 dBFS.
TEST_P(LoopedClipTest, SoundsOnAcrossItsSeam) {
    const size_t count = Clip.Samples.size(), window = Clip.Rate / 20;
    for (size_t start = count - Clip.Rate / 2; start < count + Clip.Rate / 2; start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i)
            sum += std::pow(Clip.Samples[i % count], 2);
        EXPECT_GT(Decibels(sum / static_cast<double>(window)), -30)
            << "at " << Time(start) - Clip.Seconds() << " s from the seam";
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(Clips), NameOf);
INSTANTIATE_TEST_SUITE_P(Clips, OnceClipTest,
                         ::testing::ValuesIn(ClipsWhere([](auto& c) { return !c.Looped; })), NameOf);
INSTANTIATE_TEST_SUITE_P(Clips, LoopedClipTest,
                         ::testing::ValuesIn(ClipsWhere([](auto& c) { return c.Looped; })), NameOf);
INSTANTIATE_TEST_SUITE_P(Clips, EightBitClipTest,
                         ::testing::ValuesIn(ClipsWhere([](auto& c) { return c.Bits == 8; })), NameOf);

} // namespace
