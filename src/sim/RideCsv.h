#pragma once
// A ride as CSV: one row per report at full precision ("%.9g" in the C locale, whatever the user's
// locale, so every float comes back exactly), under one heading. The ride runner prints it and the
// window exports it.
#include "sim/RunReport.h"

#include <span>
#include <string>

extern const char RideCsvHeading[];

// "%.9g" in the C locale.
std::string FullPrecision(double value);

std::string RideCsvRow(const TRunReport& row);
// The heading and every row.
std::string RideCsv(std::span<const TRunReport> rows);
