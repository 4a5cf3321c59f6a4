#include "charts/Decimation.h"

#include <algorithm>
#include <cmath>

TColumns SplitIntoColumns(std::span<const TRunReport> rows, double t0, double t1, int columns) {
    TColumns split;
    const auto before = [](const TRunReport& r, double t) { return r.RunTime < t; };
    const auto after = [](double t, const TRunReport& r) { return t < r.RunTime; };
    size_t first = static_cast<size_t>(std::lower_bound(rows.begin(), rows.end(), t0, before) - rows.begin());
    size_t end = static_cast<size_t>(std::upper_bound(rows.begin(), rows.end(), t1, after) - rows.begin());
    if (first > 0) --first;
    if (end < rows.size()) ++end;
    const double span = t1 - t0;
    if (end <= first || columns <= 0 || !(span > 0)) {
        split.First = {first, end};
        return split;
    }
    // Rows before the range fall into the first column and rows after it into the last.
    split.First.reserve(static_cast<size_t>(columns) + 1);
    size_t i = first;
    for (int c = 0; c < columns; ++c) {
        split.First.push_back(i);
        const double columnEnd = t0 + span * (c + 1) / columns;
        while (i < end && (c == columns - 1 || rows[i].RunTime < columnEnd))
            ++i;
    }
    split.First.push_back(end);
    return split;
}

void Decimate(std::span<const TRunReport> rows, const TColumns& columns, std::span<const float> values,
              size_t firstColumn, TDecimated& line) {
    const size_t count = columns.First.size() - 1;
    firstColumn = std::min({firstColumn, line.ColumnStart.size(), count});
    if (firstColumn < line.ColumnStart.size()) line.Points.resize(line.ColumnStart[firstColumn]);
    line.ColumnStart.resize(firstColumn);
    line.Points.reserve(static_cast<qsizetype>(count) * 2 + 2);
    const float* v = values.data();
    for (size_t c = firstColumn; c < count; ++c) {
        line.ColumnStart.push_back(line.Points.size());
        const size_t first = columns.First[c], end = columns.First[c + 1];
        if (first == end) continue;
        size_t low = first, high = first;
        float lowValue = v[first], highValue = lowValue;
        for (size_t i = first + 1; i < end; ++i) {
            const float x = v[i];
            low = x < lowValue ? i : low;
            lowValue = x < lowValue ? x : lowValue;
            high = x > highValue ? i : high;
            highValue = x > highValue ? x : highValue;
        }
        const size_t a = std::min(low, high), b = std::max(low, high);
        // The line runs to both edges of the range: the rows just outside it start and end it.
        if (c == 0 && first < a) line.Points.append({rows[first].RunTime, v[first]});
        line.Points.append({rows[a].RunTime, v[a]});
        if (b != a) line.Points.append({rows[b].RunTime, v[b]});
        if (c == count - 1 && b < end - 1) line.Points.append({rows[end - 1].RunTime, v[end - 1]});
    }
}
