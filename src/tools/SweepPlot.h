#pragma once
// A sweep's figure drawn against its first parameter, with Qt Charts, into a PNG file.
#include "tools/RideParameters.h"

#include <QString>
#include <vector>

struct TPlotPoint {
    std::vector<TSetting> Settings; // the combination, first parameter first
    double Y = 0;
};

// One line for each combination of the parameters after the first; false with the reason when the
// picture cannot be written.
bool DrawSweepPlot(const QString& path, const std::string& figure, const std::vector<TPlotPoint>& points,
                   QString& error);
