#pragma once
// The tracks the precise ride is tested on, in world units as their files hold them (the sample tracks)
// or as the program builds it (the built-in track), with their ride parameters.
#include "sim/precise/PreciseRide.h"

#include <ostream>
#include <string>
#include <vector>

struct TTrackFixture {
    std::string Name;
    std::vector<precise::TVec> Points;
    precise::TPreciseParams Params;
};

inline void PrintTo(const TTrackFixture& track, std::ostream* out) {
    *out << track.Name;
}

// Gravity 32, friction 0.05, start speed 10, step 0.07 s, unconstrained, max-fly 5: the program's
// defaults, which the sample files hold too.
inline precise::TPreciseParams DefaultParams() {
    return {};
}

// The golden ride's: a little less friction, so that the camelback's train hops off both crests.
inline precise::TPreciseParams GoldenParams() {
    precise::TPreciseParams p;
    p.Friction = 0.02;
    return p;
}

// Sixteen points alternating between the ground and falling peaks across a world 1000 wide.
inline std::vector<precise::TVec> BuiltInPoints() {
    std::vector<precise::TVec> points;
    for (int i = 0; i <= 15; ++i)
        points.push_back({1000.0 * i / 16, i % 2 == 1 ? 160.0 - 10 * i : 0.0});
    return points;
}

// tracks/loop.coaster
inline std::vector<precise::TVec> LoopPoints() {
    return {{0.0, 5.00000811},       {60.0000038, 70.0000076}, {120.0, 140.0},
            {170.0, 180.0},          {199.999985, 180.0},      {240.0, 99.9999924},
            {270.0, 19.9999905},     {300.0, 5.00000811},      {350.0, 5.00000811},
            {440.0, 5.00000811},     {499.999969, 5.00000811}, {545.0, 15.0000038},
            {560.0, 44.9999886},     {540.0, 71.9999924},      {510.0, 75.0},
            {490.0, 55.0000076},     {495.0, 24.9999981},      {525.0, 7.99999189},
            {580.0, 5.00000811},     {700.0, 5.00000811},      {799.999939, 5.00000811},
            {949.999939, 5.00000811}};
}

// tracks/camelback.coaster
inline std::vector<precise::TVec> CamelbackPoints() {
    return {{0.0, 5.00000811},        {60.0000038, 70.0000076}, {120.0, 140.0},
            {170.0, 180.0},           {199.999985, 180.0},      {240.0, 99.9999924},
            {270.0, 19.9999905},      {300.0, 5.00000811},      {330.0, 24.9999981},
            {350.0, 44.9999886},      {370.000031, 65.0},       {390.0, 84.9999924},
            {410.0, 105.000008},      {430.0, 123.775223},      {449.999969, 134.713745},
            {470.0, 139.508408},      {490.0, 139.254166},      {510.0, 133.900314},
            {530.0, 122.183182},      {550.0, 102.931015},      {570.0, 82.9310303},
            {590.0, 62.931015},       {610.0, 42.9310265},      {630.0, 22.9310341},
            {677.93103, 24.9999981},  {697.93103, 44.4130974},  {717.930969, 59.622509},
            {737.93103, 71.0615997},  {757.931091, 79.4756775}, {777.93103, 85.2899704},
            {797.93103, 88.7521057},  {817.930969, 89.9945145}, {837.93103, 89.0623245},
            {857.93103, 85.9217911},  {877.93103, 80.4540405},  {897.93103, 72.4305649},
            {917.930969, 61.4573975}, {937.93103, 46.8492279},  {957.93103, 27.8448086},
            {977.93103, 7.84479761},  {1050.77588, 5.00000811}, {1190.77588, 5.00000811}};
}

// tracks/flyoff.coaster
inline std::vector<precise::TVec> FlyoffPoints() {
    return {{0.0, 5.00000811},   {60.0000038, 70.0000076}, {120.0, 140.0},      {170.0, 180.0},
            {199.999985, 180.0}, {240.0, 99.9999924},      {270.0, 19.9999905}, {300.0, 5.00000811},
            {350.0, 40.0000038}, {390.0, 84.9999924},      {410.0, 95.0000076}, {420.000031, 30.0000076},
            {430.0, 5.00000811}, {490.0, 5.00000811},      {670.0, 5.00000811}, {949.999939, 5.00000811}};
}

inline std::vector<TTrackFixture> AllTracks() {
    return {{"builtin", BuiltInPoints(), DefaultParams()},
            {"loop", LoopPoints(), DefaultParams()},
            {"camelback", CamelbackPoints(), DefaultParams()},
            {"flyoff", FlyoffPoints(), DefaultParams()}};
}
