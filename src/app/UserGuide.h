#pragma once
// Help > User guide: the guide that comes with the program, its text and pictures in a window of its own.
#include <QString>

class QTextBrowser;
class TForm1;

// The guide's file for a program in ProgramDir, under the program's data; empty when it is not there.
QString UserGuideFile(const QString& programDir);
// The window's guide, created at its first use; its links to other documents open in the desktop's
// browser.
QTextBrowser& UserGuideOf(TForm1& form);
// Shows the guide, at the place where the reader left it, or says that it is not installed.
void ShowUserGuide(TForm1& form);
