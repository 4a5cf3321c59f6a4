#pragma once
// Min/max decimation: a long ride drawn with at most two points per pixel column, the lowest and the
// highest of the column in the order they came, so that no peak is lost.
#include "sim/RunReport.h"

#include <QList>
#include <QPointF>
#include <cstddef>
#include <span>
#include <vector>

// The rows of a time range split into pixel columns: column c holds rows First[c] up to First[c + 1].
// One row on each side beyond the range is included, so that the lines run to the edges.
struct TColumns {
    std::vector<size_t> First;
};

TColumns SplitIntoColumns(std::span<const TRunReport> rows, double t0, double t1, int columns);

// A line's points over the columns, kept from one redraw to the next.
struct TDecimated {
    QList<QPointF> Points;
    // Where the points of each column begin.
    std::vector<qsizetype> ColumnStart;
};

// The line's points from column FirstColumn on computed anew from Values, the value of every row; the
// columns before keep theirs (a grown ride changes only its last columns).
void Decimate(std::span<const TRunReport> rows, const TColumns& columns, std::span<const float> values,
              size_t firstColumn, TDecimated& line);
