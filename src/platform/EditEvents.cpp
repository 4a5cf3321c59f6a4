#include "platform/EditEvents.h"

#include "platform/Numbers.h"
#include "platform/System.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// The character a key types: the control characters of Enter and Backspace, otherwise its text when
// that is printable; none for keys that edit or move (Delete gives the text U+007F) and for shortcuts.
QChar TypedChar(const QKeyEvent& e) {
    if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return QChar();
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar('\r');
    case Qt::Key_Backspace:
        return QChar('\b');
    default:
        return !e.text().isEmpty() && e.text().at(0).isPrint() ? e.text().at(0) : QChar();
    }
}

class KeyPressFilter : public QObject {
  public:
    KeyPressFilter(QWidget* edit, std::function<void(QChar&)> handler)
        : QObject(edit), FHandler(std::move(handler)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        QChar key = TypedChar(*static_cast<QKeyEvent*>(event));
        if (key.isNull()) return false;
        FHandler(key);
        return key.isNull();
    }

  private:
    std::function<void(QChar&)> FHandler;
};

// One step per notch of a wheel (120 eighths of a degree), fine-grained wheels adding up to notches.
class StepFilter : public QObject {
  public:
    StepFilter(QWidget* widget, std::function<void(int)> handler)
        : QObject(widget), FHandler(std::move(handler)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) return StepByKey(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::Wheel) return StepByWheel(*static_cast<QWheelEvent*>(event));
        return false;
    }

  private:
    bool StepByKey(const QKeyEvent& e) {
        if (e.key() != Qt::Key_Up && e.key() != Qt::Key_Down) return false;
        FHandler(e.key() == Qt::Key_Up ? +1 : -1);
        return true;
    }
    bool StepByWheel(const QWheelEvent& e) {
        FWheel += e.angleDelta().y();
        for (; FWheel >= WheelNotch; FWheel -= WheelNotch)
            FHandler(+1);
        for (; FWheel <= -WheelNotch; FWheel += WheelNotch)
            FHandler(-1);
        return true;
    }

    static constexpr int WheelNotch = 120;
    std::function<void(int)> FHandler;
    int FWheel = 0;
};

class ExitFilter : public QObject {
  public:
    ExitFilter(QWidget* edit, std::function<void()> handler) : QObject(edit), FHandler(std::move(handler)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) FHandler();
        return false;
    }

  private:
    std::function<void()> FHandler;
};

} // namespace

void OnKeyPress(QWidget* edit, std::function<void(QChar&)> handler) {
    edit->installEventFilter(new KeyPressFilter(edit, std::move(handler)));
}

void OnStep(QWidget* widget, std::function<void(int)> handler) {
    widget->installEventFilter(new StepFilter(widget, std::move(handler)));
}

void OnExit(QWidget* edit, std::function<void()> handler) {
    edit->installEventFilter(new ExitFilter(edit, std::move(handler)));
}

void FilterDecimalKey(QChar& key, const std::function<void()>& apply) {
    if (key == '\r') {
        // Swallowed first, so that a failing Apply leaves no Enter behind.
        key = QChar();
        apply();
    } else if (!(key >= '0' && key <= '9') && key != DecimalSeparator()) {
        key = QChar();
        Beep(TBeepKind::Warning);
    }
}
