#pragma once
// The coaster: at once the ride model (track curve, world mapping, parameters, run state) and the
// track view that draws it. Positions, lengths, speeds and accelerations are screen pixels (y down),
// times virtual seconds, angles radians of screen directions (0 right, growing clockwise).
#include "core/TrackFileValues.h"
#include "core/U_Splines.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/PaintBox.h"
#include "platform/Types.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class TCoaster;
class TFileStream;

// The number of segments in which the curve is sampled for the track path and the design drawing.
constexpr int32_t CurveSteps = 100;
// The radius that stands for a straight stretch.
constexpr float StraightRadius = 1000000.0f;

// One entry of the track path: path point i and the segment from it to point i + 1.
struct PathSegment {
    float X = 0, Y = 0;
    float Angle = 0;
    float SinAngle = 0, CosAngle = 0;
    int32_t Quadrant = 0;
    float Length = 0;
    float CurveRadius = 0;
};

// A point located on the track path.
struct TrackPosition {
    float X = 0, Y = 0;
    int32_t Index = 0;
    // Distance to the end of segment Index; above its Length before the first point, negative past the last.
    float Remaining = 0;
    int32_t Quadrant = 0;
    float CurveRadius = 0;
    float Angle = 0, SinAngle = 0, CosAngle = 0;
};

struct CartShape {
    // Rear bottom, front bottom, front top, rear top; the wheels are centred on the bottom two.
    std::array<TPoint, 4> Corners{};
    int32_t WheelRadius = 0;
};

// World units onto view pixels with one Scale (pixels per world unit), anchored at the bottom-left corners
// of the world and of the view rectangle.
struct TWorldMapping {
    float WorldLeft = 0, WorldBottom = 0;
    float ScreenLeft = 0, ScreenBottom = 0;
    float Scale = 1;
    RealPoint WorldToScreen(float x, float y) const;
    RealPoint ScreenToWorld(float px, float py) const;
};

// What the mouse does to ActiveTemplate (TemplateDragMode).
enum TTemplateDragMode : uint8_t {
    tdNone = 0,         // nothing picked up
    tdMoveLine = 1,     // placing a new line: both ends follow the mouse
    tdLineEnd = 2,      // the line's second end follows the mouse
    tdMoveCircle = 3,   // the circle's centre follows the mouse
    tdResizeCircle = 4, // the rim follows the mouse
};

// A drawing guide laid over the track in design mode, in view pixels. Editing writes its edited
// fields; drawing commits them into the drawn ones, which hit tests and the readout use.
class TTemplate {
  public:
    explicit TTemplate(TCoaster* coaster) : Coaster(coaster) {}
    virtual ~TTemplate() = default;
    // The kind byte of the track file: 'L' or 'C'.
    virtual char Kind() const = 0;
    // "Line" or "Circle", as the user knows it.
    virtual QString Name() const = 0;
    virtual void Draw() = 0;
    // The six int32 fields in file order.
    virtual void SaveToStream(TFileStream& stream) const = 0;
    virtual void LoadFromStream(TFileStream& stream) = 0;

    // The drag mode in which a release at Q picks this template up, tdNone for none. Picking a line up by
    // its first end swaps its ends, so that the grabbed end becomes the second one.
    virtual TTemplateDragMode PickUp(TPoint q) = 0;
    // A mouse move while picked up in Mode; false when the template stays as it is.
    virtual bool Carry(TTemplateDragMode mode, TPoint mouse) = 0;
    // The release that drops it; true when the readout then shows it.
    virtual bool Drop(TTemplateDragMode mode, TPoint q) = 0;
    // The readout of its drawn geometry in world coordinates.
    virtual QString Describe() const = 0;

    // An exact copy, every field included.
    virtual std::unique_ptr<TTemplate> Clone() const = 0;
    // Whether both are the same kind and draw the same: the edited fields decide, as the drawn ones
    // follow them at the next drawing.
    virtual bool SameAs(const TTemplate& other) const = 0;

    TCoaster* Coaster;
};

class TLine : public TTemplate {
  public:
    explicit TLine(TCoaster* coaster);
    char Kind() const override { return 'L'; }
    QString Name() const override;
    void Draw() override;
    void SaveToStream(TFileStream& stream) const override;
    void LoadFromStream(TFileStream& stream) override;
    TTemplateDragMode PickUp(TPoint q) override;
    bool Carry(TTemplateDragMode mode, TPoint mouse) override;
    bool Drop(TTemplateDragMode mode, TPoint q) override;
    QString Describe() const override;
    std::unique_ptr<TTemplate> Clone() const override;
    bool SameAs(const TTemplate& other) const override;
    TPoint P1, P2, NewP2;

  private:
    void MoveTo(TPoint mouse);
};

class TCircle : public TTemplate {
  public:
    // At the mouse cursor, radius 50.
    explicit TCircle(TCoaster* coaster);
    char Kind() const override { return 'C'; }
    QString Name() const override;
    void Draw() override;
    void SaveToStream(TFileStream& stream) const override;
    void LoadFromStream(TFileStream& stream) override;
    TTemplateDragMode PickUp(TPoint q) override;
    bool Carry(TTemplateDragMode mode, TPoint mouse) override;
    bool Drop(TTemplateDragMode mode, TPoint q) override;
    QString Describe() const override;
    std::unique_ptr<TTemplate> Clone() const override;
    bool SameAs(const TTemplate& other) const override;
    TPoint Center;
    int32_t Radius = 50;
    int32_t NewRadius = 50;
    TPoint NewCenter;
};

class TCoaster : public TPaintBox {
    Q_OBJECT
  public:
    // Takes the placeholder's parent and bounds; the placeholder stays hidden.
    explicit TCoaster(QWidget* placeholder);
    ~TCoaster() override;

    // World mapping, anchored at the bottom-left corners of the world and of the view rectangle.
    RealPoint WorldToScreen(float x, float y) const;
    RealPoint ScreenToWorld(float px, float py) const;
    TWorldMapping Mapping() const;

    // Parameters in world units; setters track changes in Modified.
    float GetCartWorldX() const;
    float GetCartWorldY() const;
    float GetVelocity() const;
    void SetVelocity(float v);
    float GetDistance() const;
    float GetAccelTang() const;
    void SetAccelTang(float a);
    float GetCartLength() const;
    void SetCartLength(float length);
    float GetCartHeight() const;
    void SetCartHeight(float height);
    void SetNbrCarts(int32_t n);
    float GetVZero() const;
    void SetVZero(float v);
    float GetGravity() const;
    void SetGravity(float g);
    void SetTimeStep(float dt);
    void SetFriction(float f);
    void SetMass(float m);
    // Also sets StepDelayMs = TimeStep * 1000 / TimeScale, truncated.
    void SetTimeScale(float scale);
    void SetConstrained(uint8_t constrained);
    void SetHorizonHeight(int32_t h);
    void SetScreenLeft(float v);
    void SetScreenRight(float v);
    void SetScreenTop(float v);
    void SetScreenBottom(float v);

    // Track path and run preparation.
    void ResetRun(int32_t maxFly);
    void AddPathPoint(int32_t x, int32_t y);
    void ComputeCurvature();
    static float CircleRadius(const PathSegment& p1, const PathSegment& p2, const PathSegment& p3);
    // Moves Pos by D pixels along the path (negative backwards); false when Pos names no segment.
    bool LocateOnPath(TrackPosition& pos, float d) const;

    // One motion step; true while the run goes on.
    bool MoveCart();

    // Drawing.
    void DrawLandscape();
    void DrawDesign(int32_t steps);
    // Where the design drawing puts the curve's points (at the given number of segments) and then the
    // markers, for working out what a change of the curve touches.
    std::vector<TPoint> DesignPoints(int32_t steps) const;
    void CoasterPaint();
    void DrawCarts();
    // Drawn onto the view and shown at once, where a repaint request would show it only later:
    // the design drawing or the run's, by the mode (CoasterPaint), or the design drawing itself.
    void Redraw();
    void RedrawDesign(int32_t steps);
    // The design drawing within the rectangle alone, shown there.
    void RedrawDesign(const TRect& band, int32_t steps);
    // Landscape and the background of the carts anew (after a change of the horizon), shown at once.
    void RedrawLandscape();

    // Design-mode editing.
    void CoasterMouseDown(TMouseButton button, int32_t x, int32_t y);
    void CoasterMouseMove(int32_t x, int32_t y);
    void CoasterMouseUp(TMouseButton button, int32_t x, int32_t y);
    void ShowMousePos(int32_t x, int32_t y);
    void ShowTemplateInfo(const TTemplate* t);
    // A world coordinate or length as the readout shows it.
    static QString WorldNumber(double v);
    static int32_t PointDistance(TPoint a, TPoint b);
    // Marker I (1-based) sits on the curve at its knot; a lone control point is its own marker.
    RealPoint MarkerPoint(int32_t i) const;
    // 1-based index of the first marker within 5 pixels of (x, y) on both axes; 0 for none.
    int32_t MarkerAt(float x, float y) const;
    // The mouse cursor in this view's pixels.
    QPoint CursorInView() const;

    // The track menu.
    void TrackMenuPopup();
    void AddPointClick();
    void DeletePointClick();
    void AddCircleClick();
    void AddLineClick();
    void DeleteTemplateClick();
    void LockTemplatesClick();
    // Drops a picked-up template without removing it.
    void DropActiveTemplate();
    // Design mode off; a template being carried is dropped where it is.
    void LeaveDesignMode();

    // The track file.
    void SaveToStream(TFileStream& stream);
    void LoadFromStream(TFileStream& stream);

    // Maps the track into a new world and view rectangle, stretching its world coordinates from the old
    // world onto the new one about the bottom-left corners. False, with nothing changed, when an extent
    // is empty or the stretch or scale would not be a positive finite number; throws ETrackValue, with
    // nothing changed, when the track could then not be saved.
    bool Rescale(float worldLeft, float worldRight, float worldBottom, float worldTop, float screenLeft,
                 float screenRight, float screenTop, float screenBottom);
    // The tighter of the two fits of a world into a view rectangle; 1 for an empty world. A view
    // rectangle without width (or height) leaves the fit to the other direction.
    static float FitScale(float sl, float sr, float st, float sb, float wl, float wr, float wb, float wt);

    float CartX = 0, CartY = 0;
    int32_t CartLength = 0;
    int32_t CartHeight = 0;
    int32_t NbrCarts = 0;
    float VZero = 0;
    float Gravity = 0;
    float Velocity = 0;
    float Distance = 0;
    float AccelTang = 0;
    int32_t HorizonHeight = 0;
    float ScreenLeft = 0, ScreenRight = 0, ScreenTop = 0, ScreenBottom = 0;
    int32_t DragIndex = -1;
    TPoint DragOffset;
    QMenu* TrackMenu = nullptr;
    QAction* DeletePointItem = nullptr;
    QAction* AddPointItem = nullptr;
    QAction* AddCircleItem = nullptr;
    QAction* AddLineItem = nullptr;
    QAction* DeleteTemplateItem = nullptr;
    QAction* LockTemplatesItem = nullptr;
    int32_t PopupPointIndex = 0;
    // Where the menu last opened, in view pixels: a point added from it goes there.
    TPoint PopupPos;
    QString FileVersion;
    TTrackFileValues FileValues;
    uint8_t LoopEntry = 0;
    std::vector<std::unique_ptr<TTemplate>> Templates;
    TTemplate* ActiveTemplate = nullptr;
    TTemplateDragMode TemplateDragMode = tdNone;
    TBSpline Spline;
    float WorldLeft = 0, WorldRight = 0, WorldBottom = 0, WorldTop = 0;
    std::vector<PathSegment> Path;
    int32_t PathCount = 0;
    int32_t ChainEndIndex = -1;
    float Scale = 1;
    float RunTime = 0;
    uint8_t DesignMode = 0;
    uint8_t Modified = 0;
    uint8_t Running = 0;
    float Mass = 0;
    float Friction = 0;
    float Theta = 0;
    float Vx = 0, Vy = 0;
    float AccelNorm = 0;
    float TimeScale = 0;
    float TimeStep = 0;
    TBitmap BackgroundBitmap, FrameBitmap;
    // HasCartRect false: no carts drawn since the last reset (kept apart from a box left of the view).
    TRect CartRect, UpdateRect;
    bool HasCartRect = false;
    TrackPosition CartPos;
    // Stored in the track file; the steps are paced to TimeStep / TimeScale exactly.
    int32_t StepDelayMs = 0;
    TStepPacer Pacer;
    uint8_t Flying = 0;
    uint8_t Constrained = 0;
    float FlyHeight = 0;
    uint8_t OnChain = 0;
    float TrackEndX = 0;
    int32_t MaxFly = 0;
    float GForce = 0;
    std::array<QString, 6> OuchSounds;
    int32_t OuchSoundCount = 0;
    uint8_t RunSounds = 0;
    uint8_t FallSounds = 0;
    std::vector<CartShape> CartShapes;
    QLabel* PosLabel = nullptr;

  private:
    void ChangeSingle(float& field, float value);
    void ChangeInteger(int32_t& field, int32_t value);
    // Stores the value and marks the coaster changed, even when the value is the same.
    template <typename T> void AssignAndMark(T& field, T value) {
        field = value;
        Modified = 1;
    }
    void FitScaleToWorld();
    void BuildTrackMenu();
    void BuildPosLabel();
};
