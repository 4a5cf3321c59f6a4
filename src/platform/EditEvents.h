#pragma once
// The key-press and exit events of an edit, as the parameter edits use them.
#include <QChar>
#include <functional>

class QWidget;

// Handler sees the character of every key typed into Edit (Enter as '\r', Backspace as '\b') and
// swallows the key by setting the character to 0. Keys that type no printable character (Delete, the
// arrows, Home, End, Tab) and the shortcuts held with Ctrl or Meta (select all, copy, cut, paste, undo)
// pass to the edit untouched.
void OnKeyPress(QWidget* edit, std::function<void(QChar&)> handler);
// Handler runs with +1 for the Up key or a wheel notch turned away from the user, -1 for Down or a notch
// towards the user; those keys and wheel turns go no further.
void OnStep(QWidget* widget, std::function<void(int)> handler);
// Handler runs whenever Edit loses the focus to another control, changed text or not; not when the
// window is deactivated or a popup opens.
void OnExit(QWidget* edit, std::function<void()> handler);
// The keys of an edit for a positive decimal number: Enter runs Apply and is swallowed; the digits and the
// decimal separator pass; every other character is swallowed with the warning beep.
void FilterDecimalKey(QChar& key, const std::function<void()>& apply);
