// The precise model's golden ride: the camelback sample's rows, recorded by scripts/record-goldens,
// must come out bit for bit.
#include "PreciseRows.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

TEST(PreciseGolden, TheCamelbackRideGivesItsRecordedRows) {
    std::ifstream file(ZEPHYRANT_PRECISE_GOLDEN);
    ASSERT_TRUE(file) << "missing golden rows";
    std::stringstream recorded;
    recorded << file.rdbuf();
    const precise::TPreciseTrack track(CamelbackPoints());
    std::istringstream expected(recorded.str()), actual(RowsText(RideRows(track, GoldenParams())));
    std::string want, got;
    int line = 0;
    while (std::getline(expected, want)) {
        ++line;
        ASSERT_TRUE(std::getline(actual, got)) << "the ride ended early, at row " << line;
        ASSERT_EQ(got, want) << "row " << line;
    }
    EXPECT_FALSE(std::getline(actual, got)) << "the ride goes on past row " << line;
    EXPECT_GT(line, 300);
}
