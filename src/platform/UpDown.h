#pragma once
// An up-down spinner bound to an edit, as the parameter pages use it:
// - setting Position to a new value first asks OnChangingEx (if set), then writes the value
//   into the associated edit, which fires that edit's textChanged; an unchanged value does nothing;
// - reading Position takes the edit's text when it is a whole number within the range;
// - a click on the arrows steps from that position, then runs OnClick.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
  public:
    explicit TUpDown(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    int Position();
    // Clamps the value to the range. Returns false when OnChangingEx refused the change.
    bool SetPosition(int value);
    // Shows the value, clamped, as the program's and not the user's: OnChangingEx is not asked and the
    // edit's textChanged does not fire.
    void ShowQuietly(int value);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    // A maximum below the minimum is raised to it; the stored position is clamped silently.
    void SetRange(int min, int max);
    // Binds the edit and shows the current position in it.
    void SetAssociate(QLineEdit* edit);
    QLineEdit* Associate() const { return FAssociate; }

    // Asked before a change of the position with the proposed value; false refuses it.
    std::function<bool(int)> OnChangingEx;
    // After a click on either arrow has changed (or tried to change) the position.
    std::function<void()> OnClick;

    // The form's properties, as the generated form code sets them.
    void setMinimum(int v) { SetRange(v, FMax); }
    void setMaximum(int v) { SetRange(FMin, v); }
    void setPosition(int v) { SetPosition(v); }

    // A click on the up (+1) or down (-1) arrow, as the user makes it.
    void ClickArrow(int direction);

  private:
    void ShowPosition();

    int FMin = 0;
    int FMax = 100;
    int FPosition = 0;
    QLineEdit* FAssociate = nullptr;
    QToolButton* FUp = nullptr;
    QToolButton* FDown = nullptr;
};
