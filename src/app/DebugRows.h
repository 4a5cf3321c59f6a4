#pragma once
// The rows of the debug grid: each report's values kept compactly and formatted only where the grid
// shows them. New rows reach the grid in batches, when the window processes its events 40 ms after the
// first row of a batch was written, so that a step costs the same whatever the grid holds.
#include "app/RunReports.h"

#include <QAbstractTableModel>
#include <vector>

class TDebugRows : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TDebugRows(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Data row r (from 1) := the report; the grid grows by one row when r lies past its last row.
    void Write(int32_t r, const TRunReport& report);
    // Back to one empty data row below the headings.
    void Cut();
    // The headings are blank until written.
    void WriteHeadings();

  signals:
    // The rows written since the last batch are in the grid; Last is its last row.
    void rowsShown(int last);

  private:
    void ShowWrittenRows();
    // The eleven values of columns 0 to 10 and the segment index of column 11.
    struct TRow {
        TRowValues Values;
        int32_t Index;
    };
    std::vector<TRow> FRows;
    // The data rows the grid knows of (at least one), and the first row written since it last looked.
    int FShownRows = 1;
    size_t FFirstWritten = SIZE_MAX;
    bool FHeadings = false;
};
