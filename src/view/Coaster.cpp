// The coaster's view around its model: construction, the run's reset and step with their drawing,
// sounds and pacing.
#include "view/U_CoasterB.h"

#include "platform/Clock.h"
#include "platform/SoundPlayer.h"
#include "platform/System.h"

#include <QLabel>

namespace {
// A line template's readout has the most lines.
constexpr int ReadoutLines = 3;
// Room around the readout's text.
constexpr int PosLabelMargin = 2;

// The landscape just drawn on the view becomes the background that the carts are composed over.
void CaptureBackground(TCoaster& c) {
    for (TBitmap* bitmap : {&c.BackgroundBitmap, &c.FrameBitmap}) {
        bitmap->SetSize(c.width(), c.height(), c.Image().devicePixelRatio());
        bitmap->Canvas().CopyRect(c.ClientRect(), c.Canvas(), c.ClientRect());
    }
}

} // namespace

TCoaster::TCoaster(QWidget* placeholder)
    : TPaintBox(placeholder->parentWidget()), TCoasterModel(placeholder->width(), placeholder->height()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnPaint = [this] { CoasterPaint(); };
    OnMouseDown = [this](TMouseButton b, int x, int y) { CoasterMouseDown(b, x, y); };
    OnMouseMove = [this](int x, int y) { CoasterMouseMove(x, y); };
    OnMouseUp = [this](TMouseButton b, int x, int y) { CoasterMouseUp(b, x, y); };

    setGeometry(placeholder->geometry());
    BuildTrackMenu();
    BuildPosLabel();
    for (int32_t i = 0; i < 6; ++i)
        OuchSounds[i] = QStringLiteral("OUCH%1").arg(i);
    OuchSoundCount = 6;
    DragIndex = -1;
    FileVersion = QStringLiteral("V6.0");
}

// The position label lives on the parent beside the view; it goes with the coaster.
TCoaster::~TCoaster() {
    delete PosLabel;
}

// Below the view at its right edge, wide and high enough for the longest readout (a circle's centre,
// a line's three lines), its text from the top so that no line is cut off.
void TCoaster::BuildPosLabel() {
    QWidget* labelParent = parentWidget() ? parentWidget() : this;
    PosLabel = new QLabel(labelParent);
    PosLabel->setWordWrap(true);
    PosLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PosLabel->setMargin(PosLabelMargin);
    // Readable where it lies over other controls.
    PosLabel->setAutoFillBackground(true);
    const QString widest = QStringLiteral("Center:(%1,%1)").arg(WorldNumber(-9999.9));
    const QFontMetrics metrics(PosLabel->font());
    const int w = metrics.horizontalAdvance(widest) + 2 * PosLabelMargin;
    const int h = ReadoutLines * metrics.lineSpacing() + 2 * PosLabelMargin;
    PosLabel->setGeometry(x() + width() - w, y() + height() + 50, w, h);
    PosLabel->hide();
    // The parent may delete the label first when it goes; then there is nothing left to delete.
    connect(PosLabel, &QObject::destroyed, this, [this] { PosLabel = nullptr; });
}

void TCoaster::ResetRun(int32_t maxFly) {
    SamplePath();
    ShowSampledPath();
    ShowRideStart(StartRide(maxFly));
}

bool TCoaster::MoveCart() {
    const int64_t start = TClock::Current().PerformanceCounter();
    const TStepResult step = Step();
    ShowStep(step.Cues, start);
    return step.GoesOn;
}

void TCoaster::ShowSampledPath() {
    LeaveDesignMode();
    PosLabel->hide();
    DrawLandscape();
    CaptureBackground(*this);
    HasCartRect = false;
    CartRect.Left = -1;
}

void TCoaster::ShowRideStart(const TCues& cues) {
    PlayCues(cues);
    Invalidate();
}

void TCoaster::ShowStep(const TCues& cues, int64_t start) {
    PlayCues(cues);
    DrawCarts();
    Pacer.PaceRideStep(TClock::Current(), start, TimeStep, TimeScale);
}

void TCoaster::PlayCues(const TCues& cues) const {
    TSoundPlayer& player = TSoundPlayer::Current();
    for (const TCue cue : cues) {
        switch (cue) {
        case TCue::Chain: player.PlayLooped(QStringLiteral("CHAIN")); break;
        case TCue::Rolling: player.PlayLooped(QStringLiteral("COASTER")); break;
        case TCue::SteepDrop: player.PlayLooped(QStringLiteral("SCREAM2")); break;
        case TCue::Fall: player.PlayLooped(QStringLiteral("SCREAM1")); break;
        case TCue::Crash: player.PlayOnce(OuchSounds[Random(OuchSoundCount)]); break;
        case TCue::Stop: player.Stop(); break;
        }
    }
}

// The carts are composed over the background, which must show the same landscape as the view.
void TCoaster::RedrawLandscape() {
    DrawLandscape();
    CaptureBackground(*this);
    Redraw();
}

TTemplateRecords TCoaster::TemplateRecords() const {
    TTemplateRecords records;
    for (const auto& t : Templates)
        records.push_back({t->Kind(), t->Fields()});
    return records;
}

QByteArray TCoaster::StorableBytes() const {
    return StorableTrackBytes(*this, TemplateRecords());
}

void TCoaster::SaveToStream(TFileStream& stream) {
    WriteTrack(stream, *this, TemplateRecords());
    Modified = 0;
}

void TCoaster::LoadFromStream(TFileStream& stream) {
    const TReadTrack track = ReadIntoView(stream, width(), height());
    // A template picked up for editing belongs to the list that is replaced.
    DropActiveTemplate();
    Templates.clear();
    for (const TTemplateRecord& record : track.Templates) {
        std::unique_ptr<TTemplate> t;
        if (record.Kind == 'L') t = std::make_unique<TLine>(this);
        else t = std::make_unique<TCircle>(this);
        t->SetFields(record.Fields);
        Templates.push_back(std::move(t));
    }
    FileVersion = track.FileVersion;
    TakeTrack(*this, track);
}
