/*
 * Turns report rows into CSV text: RideCsv writes the heading, then appends one RideCsvRow per
 * row.
 */
#include "sim/RideCsv.h"

#include <charconv>
#include <iterator>

const char RideCsvHeading[] =
    "Time,Xval,Yval,Theta,V,Vx,Vy,a(tang.),a(norm.),g,Dist,Index,Fly,OnChain,Flying\n";

std::string FullPrecision(double value) {
    // Nine digits with sign, point and three-digit exponent take at most 16 characters, so the
    // buffer suffices.
    char buffer[32];
    return {buffer, std::to_chars(buffer, std::end(buffer), value, std::chars_format::general, 9).ptr};
}

std::string RideCsvRow(const TRunReport& r) {
    std::string line;
    for (const float value : RowValues(r))
        line += FullPrecision(value) + ',';
    line += std::to_string(r.Index) + ',' + FullPrecision(r.FlyHeight) + ',';
    // The uint8_t flags promote to int, so they print as digits.
    line += std::to_string(r.OnChain) + ',' + std::to_string(r.Flying) + '\n';
    return line;
}

std::string RideCsv(std::span<const TRunReport> rows) {
    std::string csv = RideCsvHeading;
    for (const TRunReport& row : rows)
        csv += RideCsvRow(row);
    return csv;
}
