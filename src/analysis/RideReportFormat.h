#pragma once
// The ride report as the window's lines, as text, as JSON and as figures for a CSV row. The JSON's keys
// and the CSV's columns are the figures' names (data/ride-report.schema.json describes the JSON).
#include "analysis/RideReport.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

// One line of the report; a line about a moment or an interval carries the ride time it starts at.
struct TReportLine {
    QString Text;
    std::optional<float> Time;
};

std::vector<TReportLine> RideReportLines(const TRideReport& report);
// The lines, each ended by a newline.
QString RideReportText(const std::vector<TReportLine>& lines);
QString RideReportText(const TRideReport& report);
std::string RideReportJson(const TRideReport& report);

// A figure of the report; no value where the ride has none (the envelope's exit of a ride within it).
struct TFigure {
    const char* Name;
    std::optional<double> Value;
    bool Flag = false; // 1 or 0: true or false in JSON
};

std::vector<TFigure> RideFigures(const TRideReport& report);
// The figures' names, in the order of the figures.
std::vector<std::string> RideFigureNames();
// The names and the values as CSV fields, comma-separated, without a line end; a missing value is empty.
std::string RideFiguresHeading();
std::string RideFiguresRow(const TRideReport& report);
