#pragma once
// The "Ride charts" window: stacked plots of the recorded ride over one time axis, the energy account
// as bars and totals, a readout of the values under the mouse, zoom, the replay cursor and the exports.
// It reads the ride; the steps only append to it, and the window redraws at most 30 times a second
// from the event processing.
#include "charts/Decimation.h"
#include "charts/EnergyAccount.h"
#include "sim/RideRecorder.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

struct TFileDialogRequest;
class QBarSet;
class QChart;
class QLabel;
class QLineSeries;
class QValueAxis;
class TPreferences;
class TRidePlot;

class TRideCharts : public QMainWindow {
    Q_OBJECT
  public:
    // TrainMass gives the mass of all carts together whenever the charts redraw. Preferences, when
    // given (not owned), keep whether the window is open and where.
    TRideCharts(const TRideRecorder& ride, std::function<float()> trainMass, TPreferences* preferences,
                QWidget* parent);
    ~TRideCharts() override;

    // A click or drag on the time axis, or a click in a plot, asks for the replay at a run time.
    std::function<void(float)> OnReplay;
    // The save dialog of the exports, in the folder the window proposes; else the dialog as it is.
    std::function<bool(const TFileDialogRequest&, QString&)> AskSavePath;
    // Called when the window has been closed by the user.
    std::function<void()> OnClosed;

    // The cursor at recorded row Index; none hides it.
    void ShowCursor(std::optional<size_t> index);
    // Redraws at once what has changed since the last redraw.
    void Refresh();
    void ResetZoom();
    // The time range shown.
    double ShownStart() const { return FStart; }
    double ShownEnd() const { return FEnd; }

    const TEnergyAccount& Energy() const { return FEnergy; }

    void ExportCsv();
    void ExportPng();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    struct TSeries;
    struct TPlot;
    void BuildMenus();
    void BuildReadout();
    void KeepWithinScreen();
    QWidget* BuildPlots();
    QWidget* BuildEnergyPanel();
    // The plot with the time axis is the energies'.
    void AddPlot(QLayout* layout, const QString& title, const QString& unit, std::vector<TSeries> series,
                 bool timeAxis);
    // The plot's title with its unit, for its legend.
    static QString Caption(const TPlot& plot, const QString& unit);
    // A value of the plot with its unit.
    static QString ValueText(const TPlot& plot, double value);
    void RefreshWhenChanged();
    void UpdateValues();
    void RedrawPlots(bool newValues);
    void RedrawBands(double t0, double t1, double low, double high);
    void RedrawEnergy();
    void ZoomTo(double t0, double t1);
    void ZoomAbout(double time, double factor);
    void ShowHover(std::optional<double> time, QPoint at = {});
    // The readout beside the mouse, at a point on the screen, inside the plots.
    void PlaceReadout(QPoint at);
    // The readout's text at the row nearest a run time.
    QString ReadoutAt(double time) const;
    // The energy totals beside the bars, of the entry shown: at the cursor, else at the last row.
    QString EnergyTotals(const TEnergy& shown) const;
    // The plots and the energy panel as one picture.
    QImage Picture();
    void UpdateMarks();
    bool AskPath(const TFileDialogRequest& request, QString& path) const;
    double RideEnd() const;

    const TRideRecorder& FRide;
    std::function<float()> FTrainMass;
    TPreferences* FPreferences;
    TEnergyAccount FEnergy;
    std::vector<TPlot> FPlots;
    // The G-force bands: low alarm, low warning, high warning, high alarm.
    std::vector<QLineSeries*> FBandEdges;
    QValueAxis* FGAxis = nullptr;
    QChart* FEnergyChart = nullptr;
    QBarSet* FEnergyBars = nullptr;
    QValueAxis* FEnergyAxis = nullptr;
    QLabel* FTotals = nullptr;
    QLabel* FReadout = nullptr;
    QWidget* FPlotsWidget = nullptr;
    QTimer FTimer;
    // The columns of the last redraw.
    TColumns FColumns;
    // What the last redraw showed.
    int32_t FShownSerial = -1;
    size_t FShownRows = 0;
    float FShownMass = -1;
    int FShownWidth = 0;
    QSize FShownSize;
    // Zoomed: the range stays; otherwise it follows the ride.
    bool FZoomed = false;
    double FStart = 0, FEnd = 1;
    std::optional<size_t> FCursor;
    std::optional<double> FHover;
};
