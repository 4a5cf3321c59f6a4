#pragma once
// The "Ride report" window: the report's lines, each selectable, and "Copy" for the whole text. A
// line about a moment or an interval, double-clicked or activated, names its ride time; the window's
// dialog moves the replay there.
#include "analysis/RideReport.h"

#include <QDialog>

class QListWidget;
class TForm1;

class TRideReportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TRideReportDialog(QWidget* parent = nullptr);

    void ShowReport(const TRideReport& report);
    // The whole report as text, as "Copy" puts it on the clipboard.
    QString Text() const { return FText; }
    QListWidget* Lines() const { return FLines; }

  signals:
    void runTimeChosen(float runTime);

  private:
    QListWidget* FLines;
    QString FText;
};

// The report of the window's ride: the rows recorded since the last reset, standing as End says.
TRideReport RideReportOf(const TForm1& form, const TEnvelope& envelope, TRideEnd end);
// The window's dialog of the report; created at its first use.
TRideReportDialog& RideReportDialogOf(TForm1& form);
// Ride > Ride report: pauses a running ride and shows the report of the rows recorded since the last
// reset.
void ShowRideReport(TForm1& form);
