#pragma once
// The values the last track file read gave, each with what the coaster held for it once the load was
// done. A save writes a value back as the file gave it while the coaster still holds what the load made
// of it, so that a track saved unchanged is the same file in any view; the rules are the track file's
// (files/TrackFile.cpp); the model holds them (TCoasterModel::FileValues).
#include "sim/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

// A value as the file gave it, and the coaster's own at the end of the load.
template <typename TFile, typename THeld = TFile> struct TFileValue {
    TFile File{};
    THeld Held{};
};

struct TTrackFileValues {
    bool Read = false; // no file was read into this coaster yet
    // The fit at the end of the load: converted values keep the file's only as long as it stays.
    float Scale = 0, WorldLeft = 0, WorldBottom = 0;
    // Whole world units, held in pixels.
    TFileValue<int32_t> CartLength, CartHeight;
    TFileValue<float> Mass;
    // World units, held in pixels.
    TFileValue<float> Gravity;
    TFileValue<float> Friction, TimeScale;
    TFileValue<int32_t> StepDelayMs, MaxFly;
    TFileValue<uint8_t> Constrained;
    TFileValue<float> TimeStep;
    TFileValue<float> VZero; // world units, held in pixels
    // Percentages of the view (left, right, top, bottom), held as the view rectangle in pixels.
    TFileValue<std::array<int32_t, 4>, std::array<float, 4>> Placement;
    // The control points, world units held in pixels.
    std::vector<TFileValue<RealPoint>> Points;
};
