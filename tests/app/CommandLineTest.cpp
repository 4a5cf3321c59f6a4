// The command lines of the program and the runner, as processes: --help and --version answer and end
// without a window, and both programs show the one version.
#include "ProcessRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TRun = TProcessRun;

// Without a display unless it runs offscreen: on X a program that opened a window would fail to start.
TRun RunProgram(const char* program, const QStringList& args, const char* platform = "xcb") {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", platform);
    return RunProcess(program, args, environment, 30000);
}

TEST(CommandLineTest, VersionOfBothProgramsIsTheProjectsOne) {
    const struct {
        const char* Program;
        QString Expected;
        QStringList Args;
    } cases[] = {
        {ZEPHYRANT_PROGRAM, "zephyrant " ZEPHYRANT_VERSION "\n", {"--version"}},
        {ZEPHYRANT_PROGRAM, "zephyrant " ZEPHYRANT_VERSION "\n", {"-v"}},
        {ZEPHYRANT_RIDE, "zephyrant-ride " ZEPHYRANT_VERSION "\n", {"--version"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program);
        const TRun run = RunProgram(c.Program, c.Args);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Out, c.Expected);
    }
    EXPECT_STREQ(ZEPHYRANT_VERSION, "6.0") << "the About page's \"Version 6.0\"";
}

TEST(CommandLineTest, HelpNamesTheTrackArgumentAndTheOptions) {
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        const TRun run = RunProgram(ZEPHYRANT_PROGRAM, {help});
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_TRUE(run.Out.startsWith("Usage: ")) << run.Out.toStdString();
        for (const char* part : {"[TRACK.coaster]", "--version", "--help", "default.coaster"})
            EXPECT_TRUE(run.Out.contains(part)) << part;
    }
}

// On the offscreen platform, where a window could open, so that the refusal comes from the command line.
TEST(CommandLineTest, MoreThanOneTrackOrAnUnknownOptionIsRefused) {
    const struct {
        QStringList Args;
        const char* Message;
    } cases[] = {
        {{"a.coaster", "b.coaster"}, "zephyrant: more than one track file"},
        {{"--no-such-option"}, "Unknown option 'no-such-option'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        const TRun run = RunProgram(ZEPHYRANT_PROGRAM, c.Args, "offscreen");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
    }
}

// Without a display the window cannot open: one line says so and where to turn, and the program ends
// with status 1 instead of Qt's abort, whatever its arguments.
TEST(CommandLineTest, WithoutADisplayTheProgramSaysSoInOneLine) {
    for (const QStringList& args :
         {QStringList{}, QStringList{"a.coaster"}, QStringList{"--no-such-option"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const TRun run = RunProgram(ZEPHYRANT_PROGRAM, args);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "zephyrant: cannot open the display; zephyrant-ride rides tracks without one\n");
    }
}

// "--" ends the options: a track whose name starts with a dash is ridden, reported and swept as the
// same track under a plain name.
TEST(CommandLineTest, TheRunnerTakesADashedTrackNameAfterTwoDashes) {
    QTemporaryDir dir;
    for (const char* name : {"-loop.coaster", "loop.coaster"})
        ASSERT_TRUE(QFile::copy(ZEPHYRANT_TRACKS_DIR "/loop.coaster", dir.filePath(name)));
    const auto ride = [&](const QStringList& args) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(ZEPHYRANT_RIDE, args);
        process.waitForFinished(120000);
        return std::pair(process.exitCode(),
                         QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()));
    };
    for (const QStringList& options : {QStringList{"--summary"}, QStringList{"--report=csv"},
                                       QStringList{"--sweep", "Friction=0:0.1:0.1"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const auto [status, out] = ride(options + QStringList{"--", "-loop.coaster"});
        EXPECT_EQ(status, 0) << out.toStdString();
        EXPECT_EQ(out, ride(options + QStringList{"loop.coaster"}).second);
    }
    // After the two dashes an option is a name too.
    const auto [status, out] = ride({"--", "-loop.coaster", "--summary"});
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(out.startsWith("zephyrant-ride: more than one track file")) << out.toStdString();
}

} // namespace
