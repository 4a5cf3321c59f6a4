#pragma once
// The coaster: the track view that draws its model (track curve, world mapping, parameters, run state),
// edits it in design mode and plays and paces its ride.
#include "files/TrackFile.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/PaintBox.h"
#include "sim/Coaster.h"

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
    // The six int32 fields of the track file, in file order.
    virtual TTemplateFields Fields() const = 0;
    virtual void SetFields(const TTemplateFields& fields) = 0;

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
    TTemplateFields Fields() const override;
    void SetFields(const TTemplateFields& fields) override;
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
    TTemplateFields Fields() const override;
    void SetFields(const TTemplateFields& fields) override;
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

class TCoaster : public TPaintBox, public TCoasterModel {
    Q_OBJECT
  public:
    // Takes the placeholder's parent and bounds; the placeholder stays hidden.
    explicit TCoaster(QWidget* placeholder);
    ~TCoaster() override;

    // Run preparation: the path sampled, the landscape drawn, the train at the start.
    void ResetRun(int32_t maxFly);
    // One motion step, its cues played, the carts drawn and the step paced; true while the run goes on.
    bool MoveCart();
    // Plays what the ride asked for.
    void PlayCues(const TCues& cues) const;
    // The pieces of a reset and a step that the view shows, in the order the ride calls them: the run's
    // view with the landscape drawn and taken as the carts' background once the path is sampled; the
    // start's cues played and the view repainted; a step's cues played, its carts drawn and the step
    // paced from its start.
    void ShowSampledPath();
    void ShowRideStart(const TCues& cues);
    void ShowStep(const TCues& cues, int64_t start);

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

    // The track file: the written track is no longer modified; a read one replaces this track and its
    // templates only when the whole file was read.
    void SaveToStream(TFileStream& stream);
    void LoadFromStream(TFileStream& stream);
    TTemplateRecords TemplateRecords() const;
    // The file of this track with its templates; throws ETrackValue when the reader would refuse it.
    QByteArray StorableBytes() const;

    // Maps the track into a new world and view rectangle, stretching its world coordinates from the old
    // world onto the new one about the bottom-left corners. False, with nothing changed, when an extent
    // is empty or the stretch or scale would not be a positive finite number; throws ETrackValue, with
    // nothing changed, when the track could then not be saved.
    bool Rescale(float worldLeft, float worldRight, float worldBottom, float worldTop, float screenLeft,
                 float screenRight, float screenTop, float screenBottom);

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
    std::vector<std::unique_ptr<TTemplate>> Templates;
    TTemplate* ActiveTemplate = nullptr;
    TTemplateDragMode TemplateDragMode = tdNone;
    uint8_t DesignMode = 0;
    TBitmap BackgroundBitmap, FrameBitmap;
    // HasCartRect false: no carts drawn since the last reset (kept apart from a box left of the view).
    TRect CartRect, UpdateRect;
    bool HasCartRect = false;
    TStepPacer Pacer;
    std::array<QString, 6> OuchSounds;
    int32_t OuchSoundCount = 0;
    QLabel* PosLabel = nullptr;

  private:
    void BuildTrackMenu();
    void BuildPosLabel();
};
