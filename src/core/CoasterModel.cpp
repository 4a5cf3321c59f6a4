// Construction of the coaster, the world mapping and the parameters in world units.
#include "core/U_CoasterB.h"

#include <QLabel>
#include <cmath>

#include "platform/Numbers.h"

namespace {
// Compared in double: 0.001f itself lies just above the tolerance and so counts as a change from 0.
constexpr double ChangeTolerance = 0.001;
// A line template's readout has the most lines.
constexpr int ReadoutLines = 3;
// Room around the readout's text.
constexpr int PosLabelMargin = 2;
} // namespace

TCoaster::TCoaster(QWidget* placeholder) : TPaintBox(placeholder->parentWidget()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    OnPaint = [this] { CoasterPaint(); };
    OnMouseDown = [this](TMouseButton b, int x, int y) { CoasterMouseDown(b, x, y); };
    OnMouseMove = [this](int x, int y) { CoasterMouseMove(x, y); };
    OnMouseUp = [this](TMouseButton b, int x, int y) { CoasterMouseUp(b, x, y); };

    Path.resize(CurveSteps);
    setGeometry(placeholder->geometry());
    BuildTrackMenu();
    BuildPosLabel();
    PathCount = 0;
    ChainEndIndex = -1;

    const int32_t w = width(), h = height();
    ScreenLeft = static_cast<float>(w * 5 / 100);
    ScreenRight = static_cast<float>(w * 95 / 100);
    ScreenTop = static_cast<float>(h * 20 / 100);
    ScreenBottom = static_cast<float>(h * 80 / 100);
    HorizonHeight = h * 33 / 100;

    NbrCarts = 2;
    WorldLeft = 0;
    WorldRight = 1000;
    WorldBottom = 0;
    WorldTop = 200;
    // The default track: sixteen points alternating between the ground and falling peaks.
    for (int32_t i = 0; i <= 15; ++i) {
        const float x = static_cast<float>((static_cast<double>(WorldRight) - WorldLeft) * i / 16);
        const float y = (i % 2 == 1) ? static_cast<float>(160 - 10 * i) : 0.0f;
        Spline.AddPoint({x, y});
    }
    FitScaleToWorld();
    for (int32_t i = 1; i <= Spline.PointCount(); ++i) {
        const RealPoint p = WorldToScreen(Spline.GetPoint(i).x, Spline.GetPoint(i).y);
        Spline.SetPoint(static_cast<uint16_t>(i), p.x, p.y);
    }
    TimeStep = 0.07f;
    TimeScale = 3;
    SetCartLength(10);
    SetCartHeight(4);
    SetNbrCarts(3);
    SetVZero(10);
    SetGravity(32);
    Mass = 1000;
    Friction = 0.05f;
    for (int32_t i = 0; i < 6; ++i)
        OuchSounds[i] = QStringLiteral("OUCH%1").arg(i);
    OuchSoundCount = 6;
    Modified = 0;
    DragIndex = -1;
    FileVersion = QStringLiteral("V6.0");
    LoopEntry = 2;
    RunSounds = 0;
    FallSounds = 1;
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

// The tighter of the two fits, so that the whole world fits the view rectangle. Whole percentages give a
// nearly straight track a view rectangle without width or height, which then does not bind.
float TCoaster::FitScale(float sl, float sr, float st, float sb, float wl, float wr, float wb, float wt) {
    if (wr == wl || wt == wb) return 1;
    const float sx = SaturatedSingle((static_cast<double>(sr) - sl) / (static_cast<double>(wr) - wl));
    const float sy = SaturatedSingle((static_cast<double>(sb) - st) / (static_cast<double>(wt) - wb));
    if (sr == sl) return sy;
    if (sb == st) return sx;
    return std::min(sx, sy);
}

void TCoaster::FitScaleToWorld() {
    Scale = FitScale(ScreenLeft, ScreenRight, ScreenTop, ScreenBottom, WorldLeft, WorldRight, WorldBottom,
                     WorldTop);
}

RealPoint TWorldMapping::WorldToScreen(float x, float y) const {
    return {static_cast<float>(ScreenLeft + (static_cast<double>(x) - WorldLeft) * Scale),
            static_cast<float>(ScreenBottom - (static_cast<double>(y) - WorldBottom) * Scale)};
}

RealPoint TWorldMapping::ScreenToWorld(float px, float py) const {
    return {static_cast<float>(WorldLeft + (static_cast<double>(px) - ScreenLeft) / Scale),
            static_cast<float>(WorldBottom + (static_cast<double>(ScreenBottom) - py) / Scale)};
}

TWorldMapping TCoaster::Mapping() const {
    return {WorldLeft, WorldBottom, ScreenLeft, ScreenBottom, Scale};
}

RealPoint TCoaster::WorldToScreen(float x, float y) const {
    return Mapping().WorldToScreen(x, y);
}

RealPoint TCoaster::ScreenToWorld(float px, float py) const {
    return Mapping().ScreenToWorld(px, py);
}

void TCoaster::ChangeSingle(float& field, float value) {
    if (std::fabs(static_cast<double>(field) - value) <= ChangeTolerance) return;
    field = value;
    Modified = 1;
}

void TCoaster::ChangeInteger(int32_t& field, int32_t value) {
    if (field == value) return;
    field = value;
    Modified = 1;
}

float TCoaster::GetCartWorldX() const {
    return ScreenToWorld(CartX, CartY).x;
}
float TCoaster::GetCartWorldY() const {
    return ScreenToWorld(CartX, CartY).y;
}

static float ToWorld(float pixels, float scale) {
    return static_cast<float>(static_cast<double>(pixels) / scale);
}
static float ToPixels(float world, float scale) {
    return static_cast<float>(static_cast<double>(world) * scale);
}

float TCoaster::GetVelocity() const {
    return ToWorld(Velocity, Scale);
}
void TCoaster::SetVelocity(float v) {
    Velocity = ToPixels(v, Scale);
}
float TCoaster::GetDistance() const {
    return ToWorld(Distance, Scale);
}
float TCoaster::GetAccelTang() const {
    return ToWorld(AccelTang, Scale);
}
void TCoaster::SetAccelTang(float a) {
    AccelTang = ToPixels(a, Scale);
}
float TCoaster::GetCartLength() const {
    return ToWorld(static_cast<float>(CartLength), Scale);
}
void TCoaster::SetCartLength(float length) {
    ChangeInteger(CartLength, RoundHalfEven(static_cast<double>(length) * Scale));
}
float TCoaster::GetCartHeight() const {
    return ToWorld(static_cast<float>(CartHeight), Scale);
}
void TCoaster::SetCartHeight(float height) {
    ChangeInteger(CartHeight, RoundHalfEven(static_cast<double>(height) * Scale));
}
void TCoaster::SetNbrCarts(int32_t n) {
    AssignAndMark(NbrCarts, n);
}
float TCoaster::GetVZero() const {
    return ToWorld(VZero, Scale);
}
void TCoaster::SetVZero(float v) {
    ChangeSingle(VZero, ToPixels(v, Scale));
}
float TCoaster::GetGravity() const {
    return ToWorld(Gravity, Scale);
}
void TCoaster::SetGravity(float g) {
    ChangeSingle(Gravity, ToPixels(g, Scale));
}
void TCoaster::SetTimeStep(float dt) {
    ChangeSingle(TimeStep, dt);
}
void TCoaster::SetFriction(float f) {
    ChangeSingle(Friction, f);
}
void TCoaster::SetMass(float m) {
    ChangeSingle(Mass, m);
}
void TCoaster::SetTimeScale(float scale) {
    ChangeSingle(TimeScale, scale);
    StepDelayMs = Trunc(static_cast<double>(TimeStep) * 1000 / TimeScale);
}
void TCoaster::SetConstrained(uint8_t constrained) {
    if (Constrained == constrained) return;
    Constrained = constrained;
    Modified = 1;
}
void TCoaster::SetHorizonHeight(int32_t h) {
    AssignAndMark(HorizonHeight, h);
}
void TCoaster::SetScreenLeft(float v) {
    AssignAndMark(ScreenLeft, v);
}
void TCoaster::SetScreenRight(float v) {
    AssignAndMark(ScreenRight, v);
}
void TCoaster::SetScreenTop(float v) {
    AssignAndMark(ScreenTop, v);
}
void TCoaster::SetScreenBottom(float v) {
    AssignAndMark(ScreenBottom, v);
}
