#include "app/DebugRows.h"

#include "platform/Numbers.h"

#include <QStringList>
#include <QTimer>
#include <algorithm>

namespace {
const QStringList DebugHeadings = {"Time", "Xval",     "Yval",     "Theta", "V",    "Vx",
                                   "Vy",   "a(tang.)", "a(norm.)", "g",     "Dist", "Index"};
// Column 12 is never written.
constexpr int DebugColumns = 13;
constexpr int IndexColumn = 11;
// New rows reach the grid at most this often: the grid is laid out and painted once per batch, and
// nobody reads faster.
constexpr int BatchMs = 40;
} // namespace

TDebugRows::TDebugRows(QObject* parent) : QAbstractTableModel(parent) {}

int TDebugRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FShownRows;
}

int TDebugRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : DebugColumns;
}

QVariant TDebugRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || size_t(index.row()) >= FRows.size() || index.column() > IndexColumn)
        return {};
    const TRow& row = FRows[size_t(index.row())];
    if (index.column() == IndexColumn) return FormatD(row.Index, 5);
    return FormatF(row.Values[size_t(index.column())], 5, 2);
}

QVariant TDebugRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return FHeadings ? DebugHeadings.value(section) : QString();
}

void TDebugRows::Write(int32_t r, const TRunReport& report) {
    const size_t i = size_t(r - 1);
    if (i >= FRows.size()) FRows.resize(i + 1);
    FRows[i] = {RowValues(report), report.Index};
    if (FFirstWritten == SIZE_MAX) QTimer::singleShot(BatchMs, this, &TDebugRows::ShowWrittenRows);
    FFirstWritten = std::min(FFirstWritten, i);
}

void TDebugRows::ShowWrittenRows() {
    if (FFirstWritten == SIZE_MAX) return;
    const int shown = FShownRows, rows = std::max(int(FRows.size()), 1);
    if (rows > shown) {
        beginInsertRows({}, shown, rows - 1);
        FShownRows = rows;
        endInsertRows();
    }
    if (FFirstWritten < size_t(shown))
        emit dataChanged(index(int(FFirstWritten), 0), index(shown - 1, IndexColumn));
    FFirstWritten = SIZE_MAX;
    emit rowsShown(FShownRows - 1);
}

void TDebugRows::Cut() {
    beginResetModel();
    FRows.clear();
    FShownRows = 1;
    FFirstWritten = SIZE_MAX;
    endResetModel();
}

void TDebugRows::WriteHeadings() {
    FHeadings = true;
    emit headerDataChanged(Qt::Horizontal, 0, DebugColumns - 1);
}
