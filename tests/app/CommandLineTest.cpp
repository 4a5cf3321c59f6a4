// The command lines of the program and the runner, as processes: --help and --version answer and end
// without a window, and both programs show the one version.
#include "ProcessRun.h"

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

} // namespace
