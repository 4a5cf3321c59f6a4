#pragma once
// The application's default error handling: an error that a command does not catch ends the command,
// and the error box shows its text.
#include "platform/Dialogs.h"
#include "files/Exceptions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <utility>

template <typename Command> void RunCommand(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const Exception& e) {
        TDialogs::Current().ShowException(e.Message);
    }
}

// A menu item that runs its handler as a command.
template <typename Handler>
QAction* AddItem(QMenu* menu, const QString& text, const QKeySequence& shortcut, Handler handler) {
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, menu, [handler] { RunCommand(handler); });
    return action;
}
