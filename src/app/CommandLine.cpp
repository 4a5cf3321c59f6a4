// The command line, and the track it names, which start-up opens in place of the default track file.
#include "app/CommandLine.h"

#include "app/U_Zephyrant6.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

TCommandLine ParseCommandLine(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Design a roller-coaster track and watch a train ride it.\n"
                       "Opens TRACK.coaster at start-up, or else default.coaster beside the program."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("track"), QStringLiteral("The track file to open."),
                                 QStringLiteral("[TRACK.coaster]"));
    parser.process(app);
    const QStringList tracks = parser.positionalArguments();
    if (tracks.size() > 1) return {QString(), QStringLiteral("more than one track file")};
    return {tracks.isEmpty() ? QString() : QFileInfo(tracks.first()).absoluteFilePath(), QString()};
}

bool AsksForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}
