#pragma once
// The program's command line: zephyrant [TRACK.coaster], with --help and --version.
#include <QString>

class QCoreApplication;

struct TCommandLine {
    QString Track; // empty: the default track file
    QString Error; // empty when the line was understood
};

// --help and --version print their text and end the program, as QCommandLineParser does.
TCommandLine ParseCommandLine(const QCoreApplication& app);
// Whether the line asks only for text, which needs no display.
bool AsksForText(int argc, char** argv);
