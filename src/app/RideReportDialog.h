#pragma once
// The "Ride report" window: the report's lines, each selectable, and "Copy" for the whole text. A
// line about a moment or an interval, double-clicked or activated, names its ride time; the window's
// dialog moves the replay there.
#include "analysis/RideReport.h"

#include <QDialog>
#include <functional>

class QListWidget;
class TForm1;

class TRideReportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TRideReportDialog(QWidget* parent = nullptr);

    void ShowReport(const TRideReport& report);
    // The whole report as text, as "Copy" puts it on the clipboard.
    QString Text() const;
    QListWidget* Lines() const { return FLines; }

  signals:
    void runTimeChosen(float runTime);

  private:
    QListWidget* FLines;
};

// The window's item "Ride report" in the Ride menu: it pauses a running ride and shows the report of
// the rows recorded since the last reset.
void CreateRideReportItem(TForm1& form);
// The dialog the item shows; created at its first use.
TRideReportDialog& RideReportDialogOf(TForm1& form);
void ShowRideReport(TForm1& form);
