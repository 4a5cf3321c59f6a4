#include "WaveClips.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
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

std::vector<TExpectedClip> ClipsPlayed(bool looped) {
    std::vector<TExpectedClip> clips;
    std::copy_if(std::begin(Clips), std::end(Clips), std::back_inserter(clips),
                 [looped](const TExpectedClip& clip) { return clip.Looped == looped; });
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

INSTANTIATE_TEST_SUITE_P(Clips, ClipTest, ::testing::ValuesIn(Clips), NameOf);
INSTANTIATE_TEST_SUITE_P(Clips, OnceClipTest, ::testing::ValuesIn(ClipsPlayed(false)), NameOf);
INSTANTIATE_TEST_SUITE_P(Clips, LoopedClipTest, ::testing::ValuesIn(ClipsPlayed(true)), NameOf);

} // namespace
