#include "platform/EditEvents.h"

#include "platform/Numbers.h"
#include "platform/System.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace {

// The character a key types: the control characters of Enter and Backspace, otherwise its text.
QChar TypedChar(const QKeyEvent& e) {
    switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar('\r');
    case Qt::Key_Backspace:
        return QChar('\b');
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QChar();
    default:
        return e.text().isEmpty() ? QChar() : e.text().at(0);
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
