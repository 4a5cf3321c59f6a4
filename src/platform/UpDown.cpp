#include "platform/UpDown.h"

#include "platform/EditEvents.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// A classic up-down beside an edit: narrow, and no higher than the edit, whose row it fills.
constexpr QSize CompactSize{17, 18};

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    // The edit keeps the focus while the arrows are used, as beside a classic edit.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setMinimumSize(8, 6);
    return button;
}

} // namespace

TUpDown::TUpDown(QWidget* parent)
    : QWidget(parent), FUp(MakeArrow(this, Qt::UpArrow, "up")),
      FDown(MakeArrow(this, Qt::DownArrow, "down")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FUp);
    layout->addWidget(FDown);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    connect(FUp, &QToolButton::clicked, this, [this] { ClickArrow(+1); });
    connect(FDown, &QToolButton::clicked, this, [this] { ClickArrow(-1); });
    for (QToolButton* arrow : {FUp, FDown})
        OnStep(arrow, [this](int direction) { ClickArrow(direction); });
}

QSize TUpDown::sizeHint() const {
    return CompactSize;
}

int TUpDown::Position() {
    if (FAssociate) {
        bool whole = false;
        const int typed = FAssociate->text().toInt(&whole);
        if (whole && typed >= FMin && typed <= FMax) FPosition = typed;
    }
    return FPosition;
}

bool TUpDown::SetPosition(int value) {
    const int clamped = std::clamp(value, FMin, FMax);
    if (clamped == Position()) return true;
    if (OnChangingEx && !OnChangingEx(clamped)) return false;
    FPosition = clamped;
    ShowPosition();
    return true;
}

void TUpDown::ShowQuietly(int value) {
    const QSignalBlocker quiet(FAssociate);
    auto asking = std::exchange(OnChangingEx, nullptr);
    SetPosition(value);
    OnChangingEx = std::move(asking);
}

void TUpDown::SetRange(int min, int max) {
    FMin = min;
    FMax = std::max(min, max);
    FPosition = std::clamp(FPosition, FMin, FMax);
}

void TUpDown::SetAssociate(QLineEdit* edit) {
    FAssociate = edit;
    // Up, Down and the wheel step it as they step a spin box.
    OnStep(edit, [this](int direction) { ClickArrow(direction); });
    ShowPosition();
}

void TUpDown::ClickArrow(int direction) {
    SetPosition(Position() + direction);
    if (OnClick) OnClick();
}

void TUpDown::ShowPosition() {
    if (FAssociate) FAssociate->setText(QString::number(FPosition));
}
