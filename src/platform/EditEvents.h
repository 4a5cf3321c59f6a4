#pragma once
// The key-press and exit events of an edit, as the parameter edits use them.
#include <QChar>
#include <functional>

class QWidget;

// Handler sees the character of every key typed into Edit (Enter as '\r', Backspace as '\b') and
// swallows the key by setting the character to 0. Keys without a character (Delete, arrows, Tab) pass.
void OnKeyPress(QWidget* edit, std::function<void(QChar&)> handler);
// Handler runs whenever Edit loses the focus to another control, changed text or not; not when the
// window is deactivated or a popup opens.
void OnExit(QWidget* edit, std::function<void()> handler);
// The keys of an edit for a positive decimal number: Enter runs Apply and is swallowed; the digits and the
// decimal separator pass; every other character is swallowed with the warning beep.
void FilterDecimalKey(QChar& key, const std::function<void()>& apply);
