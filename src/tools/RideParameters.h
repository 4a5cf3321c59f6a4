#pragma once
// The parameters of the Car and Simulation pages that a ride can be given on the runner's command line
// (--set NAME=VALUE) and swept (--sweep NAME=FROM:TO:STEP), by the names the track file gives them;
// each takes the range its control allows.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TRideControl;

// A usage error: the runner prints it with the usage and exits with status 2.
class TBadArguments : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A parameter and its value as the command line and the rows write it ("%.9g").
struct TSetting {
    std::string Name;
    std::string Value;
};

// One swept parameter with its values in order.
struct TSweepAxis {
    std::string Name;
    std::vector<std::string> Values;
};

// At most this many combinations in one sweep.
constexpr int MaxCombinations = 100000;

// "NAME=VALUE"; throws TBadArguments naming the fault.
TSetting ParseSetting(std::string_view text);
// "NAME=FROM:TO:STEP": FROM, FROM + STEP, ... up to TO; throws TBadArguments naming the fault.
TSweepAxis ParseSweepAxis(std::string_view text);
// The names a parameter may have, for the usage.
std::string ParameterNames();

// Gives the window's coaster the value, after the track is loaded and before the reset; the max-fly
// and time-scale spinners, which the reset reads, are set.
void ApplySetting(TRideControl& ride, const TSetting& setting);
