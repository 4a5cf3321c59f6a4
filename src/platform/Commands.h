#pragma once
// The application's default error handling: an error that a command does not catch ends the command,
// and the error box shows its text.
#include "platform/Dialogs.h"
#include "platform/Exceptions.h"

#include <utility>

template <typename Command> void RunCommand(Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (const Exception& e) {
        TDialogs::Current().ShowException(e.Message);
    }
}
