#pragma once
// The "Ride report" window: the report's lines, each selectable and wrapped to the window's width, and
// "Copy" for the whole text. A line about a moment or an interval is marked; double-clicked or
// activated, it names its ride time, and the window's dialog moves the replay there. While open, the
// window follows the ride: "ride in progress" while a run loop goes, the report when the ride ends,
// pauses or is reset.
#include "analysis/RideReport.h"

#include <QDialog>
#include <cstddef>
#include <optional>

class QListWidget;
class QStatusBar;
class TForm1;

// The mark of a line that can be double-clicked.
inline const QString ChoosableMark = QStringLiteral("\u25B8 ");

class TRideReportDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TRideReportDialog(QWidget* parent = nullptr);

    void ShowReport(const TRideReport& report);
    void ShowRideInProgress();
    // Shows the window's ride as it stands; Follow does so unless it stands as last shown.
    void ShowRide(const TForm1& form);
    void Follow(const TForm1& form);
    // The whole report as text, without the marks, as "Copy" puts it on the clipboard.
    QString Text() const { return FText; }
    QListWidget* Lines() const { return FLines; }
    QStatusBar* StatusBar() const { return FStatus; }

  signals:
    void runTimeChosen(float runTime);

  private:
    // What a shown report is of: the ride since a reset, its rows and how it stands; none while it runs.
    struct TShownRide {
        int32_t Serial = -1;
        size_t Rows = 0;
        std::optional<TRideEnd> End;
        bool operator==(const TShownRide&) const = default;
    };
    static TShownRide RideOf(const TForm1& form);

    QListWidget* FLines;
    QStatusBar* FStatus;
    QString FText;
    TShownRide FShown;
};

// The report of the window's ride: the rows recorded since the last reset, standing as End says.
TRideReport RideReportOf(const TForm1& form, const TEnvelope& envelope, TRideEnd end);
// The window's dialog of the report; created at its first use.
TRideReportDialog& RideReportDialogOf(TForm1& form);
// Ride > Ride report: pauses a running ride and shows the report of the rows recorded since the last
// reset.
void ShowRideReport(TForm1& form);
// An open report window shows the ride as it now stands.
void FollowRideReport(TForm1& form);
