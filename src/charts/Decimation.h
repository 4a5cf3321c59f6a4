#pragma once
// Min/max decimation: a long ride drawn with at most two points per pixel column, the lowest and the
// highest of the column in the order they came, so that no peak is lost.
#include "app/RunReports.h"

#include <QList>
#include <QPointF>
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

// The rows of a time range split into pixel columns: column c holds rows First[c] up to First[c + 1].
// One row on each side beyond the range is included, so that the lines run to the edges.
struct TColumns {
    std::vector<size_t> First;
};

TColumns SplitIntoColumns(std::span<const TRunReport> rows, double t0, double t1, int columns);

// The points of a value over the columns; Value(i) is the value of row i.
template <typename Value>
QList<QPointF> Decimate(std::span<const TRunReport> rows, const TColumns& columns, Value value) {
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(columns.First.size()) * 2);
    for (size_t c = 0; c + 1 < columns.First.size(); ++c) {
        const size_t first = columns.First[c], end = columns.First[c + 1];
        if (first == end) continue;
        size_t low = first, high = first;
        float lowValue = value(first), highValue = lowValue;
        for (size_t i = first + 1; i < end; ++i) {
            const float v = value(i);
            if (v < lowValue) lowValue = v, low = i;
            if (v > highValue) highValue = v, high = i;
        }
        const size_t a = std::min(low, high), b = std::max(low, high);
        points.append({rows[a].RunTime, a == low ? lowValue : highValue});
        if (b != a) points.append({rows[b].RunTime, b == low ? lowValue : highValue});
    }
    return points;
}
