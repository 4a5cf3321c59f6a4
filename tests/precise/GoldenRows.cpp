// Prints the rows of the precise model's golden ride: the camelback sample, whose train hops off two
// crests and lands, with the golden parameters.
#include "PreciseRows.h"

int main() {
    const precise::TPreciseTrack track(CamelbackPoints());
    std::fputs(RowsText(RideRows(track, GoldenParams())).c_str(), stdout);
    return 0;
}
