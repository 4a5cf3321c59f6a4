// The main window: building the form, binding its spinners, wiring its events, and its layout.
#include "app/U_Zephyrant6.h"

#include "app/DebugRows.h"
#include "app/Preferences.h"
#include "app/RunReports.h"
#include "view/U_CoasterB.h"
#include "platform/Commands.h"
#include "platform/EditEvents.h"
#include "platform/Numbers.h"
#include "platform/UpDown.h"
#include "ui_U_Zephyrant6.h"
#include "undo/EditHistory.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <algorithm>

namespace {

// The maker's notice on the About page and in the status bar.
const QString MakersNotice = QStringLiteral("Free to use, to share and to change.");
// The least height of the track area, enough to see and scroll a part of the view.
constexpr int MinTrackHeight = 120;
// Between the position readout and the bottom of the pages, clear of the page's frame.
constexpr int PosLabelInset = 8;

// The width a label asks for to show Text.
int TextWidth(QLabel* label, const QString& text) {
    const QString shown = label->text();
    label->setText(text);
    const int width = label->sizeHint().width();
    label->setText(shown);
    return width;
}

// Connects a control's signal to a handler of the form, under the default error handling.
template <typename Sender, typename Signal>
void Wire(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)()) {
    QObject::connect(sender, signal, form, [form, handler] { RunCommand([&] { (form->*handler)(); }); });
}

} // namespace

TForm1::TForm1(TStartMode mode, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), FStartMode(mode) {
    // The form's resources live in the program's static library, where nothing else refers to them.
    Q_INIT_RESOURCE(zephyrant);
    ui->setupUi(this);
    BindSpinners();
    DebugRows = new TDebugRows(this);
    ui->DebugGrid->setModel(DebugRows);
    connect(DebugRows, &TDebugRows::rowsShown, ui->DebugGrid,
            [this](int last) { ui->DebugGrid->setCurrentIndex(DebugRows->index(last, 0)); });
    // The status bar's one panel spans the bar, its notice centred in it.
    auto* notice = new QLabel(MakersNotice, ui->StatusBar2);
    notice->setAlignment(Qt::AlignCenter);
    notice->setMinimumWidth(50);
    ui->StatusBar2->addWidget(notice, 1);
    WireControls();
    CreateMenus();
    CreateChartsItem();
    SizeReadouts();
    SetMinimumSize();
    SetUpDesktopWindow();
    CreateUndoActions();
    // Centred on the desktop at the designed size until start-up maximises it.
    if (const QScreen* desktop = screen()) move(desktop->availableGeometry().center() - rect().center());
    FormCreate();
}

// Coaster, declared after ui, goes first; the controls it sits among go with the window.
TForm1::~TForm1() = default;

void TForm1::BindSpinners() {
    const std::pair<TUpDown*, QLineEdit*> pairs[] = {
        {ui->CLengthUD, ui->CartXEdt},
        {ui->CHeightUD, ui->CartYEdt},
        {ui->NbrCartsUD, ui->Edit1},
        {ui->VZeroUD, ui->VZeroEdt},
        {ui->MaxflyUD, ui->Edit3},
        {ui->StepsSecUD, ui->StepSecEdt},
        {ui->TimeScaleUD, ui->TimeScaleEdt},
        {ui->XFirstUD, ui->XFirstEdt},
        {ui->YFirstUD, ui->YFirstEdt},
        {ui->SkylineUD, ui->SkylineEdt},
        {ui->TrackScaleUD, ui->TrackScaleEdt},
    };
    for (const auto& [upDown, edit] : pairs)
        upDown->SetAssociate(edit);
}

void TForm1::WireControls() {
    Wire(this, ui->StartBtn, &QPushButton::clicked, &TForm1::StartBtnClick);
    Wire(this, ui->StopBtn, &QPushButton::clicked, &TForm1::StopBtnClick);
    Wire(this, ui->StepBtn, &QPushButton::clicked, &TForm1::StepBtnClick);
    Wire(this, ui->ResetBtn, &QPushButton::clicked, &TForm1::ResetBtnClick);

    Wire(this, ui->NewTrackBtn, &QPushButton::clicked, &TForm1::NewTrackBtnClick);
    Wire(this, ui->LoadTrackBtn, &QPushButton::clicked, &TForm1::LoadTrackBtnClick);
    Wire(this, ui->SaveTrackBtn, &QPushButton::clicked, &TForm1::SaveTrackBtnClick);
    Wire(this, ui->DesignBox, &QCheckBox::toggled, &TForm1::DesignBoxClick);

    Wire(this, ui->CartXEdt, &QLineEdit::textChanged, &TForm1::CartXEdtChange);
    Wire(this, ui->CartYEdt, &QLineEdit::textChanged, &TForm1::CartYEdtChange);
    ui->NbrCartsUD->OnClick = [this] { RunCommand([this] { NbrCartsUDClick(); }); };
    Wire(this, ui->VZeroEdt, &QLineEdit::textChanged, &TForm1::VZeroEdtChange);
    Wire(this, ui->MassEdt, &QLineEdit::textChanged, &TForm1::MassEdtChange);
    Wire(this, ui->FrictionBar, &QSlider::valueChanged, &TForm1::FrictionBarChange);
    Wire(this, ui->Constrainedbox, &QCheckBox::toggled, &TForm1::ConstrainedboxClick);

    Wire(this, ui->StepSecEdt, &QLineEdit::textChanged, &TForm1::StepSecEdtChange);
    Wire(this, ui->TimeScaleEdt, &QLineEdit::textChanged, &TForm1::TimeScaleEdtChange);
    Wire(this, ui->Edit3, &QLineEdit::textChanged, &TForm1::MaxFlyEdtChange);
    OnExit(ui->GravityEdt, [this] { RunCommand([this] { GravityEdtExit(); }); });
    OnKeyPress(ui->GravityEdt, [this](QChar& key) { RunCommand([&] { GravityEdtKeyPress(key); }); });
    Wire(this, ui->RunSoundbox, &QCheckBox::toggled, &TForm1::SoundboxClick);
    Wire(this, ui->PhysicsBox, &QComboBox::currentIndexChanged, &TForm1::PhysicsBoxChange);
    Wire(this, ui->FallSoundBox, &QCheckBox::toggled, &TForm1::SoundboxClick);

    Wire(this, ui->PosLblBox, &QCheckBox::toggled, &TForm1::PosLblBoxClick);

    for (QLineEdit* edit : {ui->VrXEdt, ui->VRYEdt})
        OnExit(edit, [this, edit] { RunCommand([this, edit] { VredtExit(edit); }); });
    OnKeyPress(ui->VRYEdt, [this](QChar& key) { RunCommand([&] { VredtKeyPress(key); }); });
    Wire(this, ui->Button2, &QPushButton::clicked, &TForm1::Button2Click);
    for (TUpDown* upDown : {ui->XFirstUD, ui->YFirstUD})
        upDown->OnChangingEx = [this, upDown](int value) { return XYFirstUDChangingEx(upDown, value); };
    Wire(this, ui->XFirstEdt, &QLineEdit::textChanged, &TForm1::XYFirstEdtChange);
    Wire(this, ui->YFirstEdt, &QLineEdit::textChanged, &TForm1::XYFirstEdtChange);
    for (TUpDown* upDown : {ui->SkylineUD, ui->TrackScaleUD})
        upDown->OnClick = [this] { RunCommand([this] { SkylineUDClick(); }); };
    Wire(this, ui->trackScaleBtn, &QPushButton::clicked, &TForm1::trackScaleBtnClick);
}

void TForm1::CreateCoaster() {
    // The ride, the precise one too, goes with the coaster it was started on.
    Control.reset();
    Coaster.reset();
    Coaster = std::make_unique<TCoaster>(ui->Image1);
    TRideFrontEnd& shown = *this;
    Control = std::make_unique<TRideControl>(*Coaster, Controls, Extremes, Ride, shown);
    History->Watch(*Coaster);
    // The track area scrolls over the whole view, whatever space the window leaves it.
    ui->TrackContent->resize(Coaster->size());
    Coaster->PosLabel->setParent(ui->ClientArea);
    PlacePosLabel();
    RestoreSoundSwitches();
    RestorePhysics();
    Control->Physics = PhysicsOfBox();
    Coaster->show();
}

// The readout sits in the lower right corner of the pages, which every page leaves empty: below the
// view, in the track area that scrolls, it could be out of sight.
void TForm1::PlacePosLabel() {
    QLabel* label = Coaster->PosLabel;
    const QWidget* client = ui->ClientArea;
    label->move(client->width() - label->width(), client->height() - label->height() - PosLabelInset);
    label->raise();
}

// Report labels and the loop time wide enough for their longest values at once, so that the pages do
// not shift as the values grow. The report labels keep their size: a label of fixed size takes a new
// text without laying out the window again, which would repaint every control around it.
void TForm1::SizeReadouts() {
    const QString widestReport = ReportText(QLocale(), -9999999.9, 5);
    for (QLabel* report : ui->Runpage->findChildren<QLabel*>()) {
        // The report labels are the ones on aqua.
        if (!report->autoFillBackground()) continue;
        report->setFixedSize(std::max(report->minimumWidth(), TextWidth(report, widestReport)),
                             report->sizeHint().height());
    }
    ui->LoopTimeLbl->setMinimumWidth(TextWidth(ui->LoopTimeLbl, LoopTimeText(-9999.99)));
}

void TForm1::ShowMakersNotice() {
    ui->Copyright->setText(MakersNotice);
}

// The page control sits on the status bar, the button panel at the right edge level with the page
// control's top, and the track area fills the rest above them. The view keeps its size: the track
// area scrolls when it is the smaller; the placeholder takes the size a new view would have.
void TForm1::FormResize() {
    // The client area ends at the status bar.
    const QWidget* client = ui->ClientArea;
    const int pageTop = client->height() - ui->PageControl->height();
    ui->PageControl->move(ui->PageControl->x(), pageTop);
    ui->Panel2->move(client->width() - ui->Panel2->width(), pageTop);
    ui->TrackArea->setGeometry(0, 0, client->width(), pageTop);
    ui->Image1->resize(client->width(), pageTop - 10);
    if (!Coaster) return;
    PlacePosLabel();
    ShowProperties();
}

// In a track area smaller than the view, the ride and the replay scroll it to the lead cart, with room
// around the cart for the train behind it.
void TForm1::KeepCartInSight() {
    constexpr int Room = 60;
    const QPoint cart(static_cast<int>(Coaster->CartX), static_cast<int>(Coaster->CartY));
    const QPoint at = Coaster->mapTo(ui->TrackContent, cart);
    ui->TrackArea->ensureVisible(at.x(), at.y(), Room, Room);
}

// Room for the pages, for the tabs beside the run buttons, and for a strip of the track view.
void TForm1::SetMinimumSize() {
    const int tabsAndButtons = ui->PageControl->tabBar()->sizeHint().width() + ui->Panel2->width();
    ui->ClientArea->setMinimumSize(std::max(ui->PageControl->width(), tabsAndButtons),
                                   ui->PageControl->height() + MinTrackHeight);
}

// Start-up waits for the first painting: by then a window manager has given the window its
// maximised size, over which the coaster is built.
void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (FStartMode != TStartMode::Program || FStartUpPosted) return;
    FStartUpPosted = true;
    QTimer::singleShot(0, this, [this] { RunCommand([this] { FormActivate(); }); });
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RunCommand([this] { FormResize(); });
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    RunCommand([&] { FormCloseQuery(canClose); });
    event->setAccepted(canClose);
    if (!canClose) return;
    if (Preferences) Preferences->SetWindowGeometry(saveGeometry());
    KeepRideChartsPlace();
}
