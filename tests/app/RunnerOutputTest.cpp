// The runner's output that cannot be written: every mode says so and fails, and a closed pipe ends it
// as it ends any writer into a pipe.
#include "ProcessRun.h"
#include "files/TrackFiles.h"

#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The system's reasons in English.
QProcessEnvironment EnglishEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", "C.UTF-8");
    return environment;
}

struct TOutputCase {
    const char* Name;
    QStringList Args;
};

const TOutputCase OutputCases[] = {
    {"Rows", {}},
    {"Summary", {"--summary"}},
    {"JsonReport", {"--report"}},
    {"TextReport", {"--report=text"}},
    {"CsvReport", {"--report=csv"}},
    {"Help", {"--help"}},
    {"Version", {"--version"}},
    {"Sweep", {"--sweep", "Friction=0:0.1:0.05", "--jobs", "2"}},
};

// The runner with its standard output on File, under a file-size limit of Limit bytes when it is not 0.
TProcessRun RunInto(const QStringList& args, const QString& file, rlim_t limit = 0) {
    QProcess process;
    process.setProcessEnvironment(EnglishEnvironment());
    process.setStandardOutputFile(file);
    if (limit > 0)
        process.setChildProcessModifier([limit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit lowered{limit, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &lowered);
        });
    process.start(ZEPHYRANT_RIDE, args);
    TProcessRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.ExitCode = process.exitCode();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

TEST(RunnerOutput, EveryModeOnAFullDiskSaysSoAndFails) {
    for (const TOutputCase& c : OutputCases) {
        SCOPED_TRACE(c.Name);
        const TProcessRun run = RunInto(c.Args, "/dev/full");
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Err, "zephyrant-ride: cannot write the output: No space left on device\n");
    }
}

// A file that cannot grow past 4 KiB stands for a small disk that fills during the sweep: the sweep
// stops there, with the rows that fitted.
TEST(RunnerOutput, ASweepThatFillsTheDiskStopsAndFails) {
    QTemporaryDir dir;
    const QString out = dir.filePath("sweep.csv");
    const TProcessRun run = RunInto({"--sweep", "VZero=0:100:1", "--jobs", "2"}, out, 4096);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "zephyrant-ride: cannot write the output: File too large\n");
    const QList<QByteArray> lines = ReadWholeFile(out).split('\n');
    EXPECT_LT(lines.size(), 102);
}

// Its standard output a pipe whose reader has gone, as under "zephyrant-ride ... | head -n 1" once head
// has its line: the runner ends by SIGPIPE, quietly, as any writer into a pipe does.
TEST(RunnerOutput, AClosedPipeEndsTheRunnerQuietly) {
    for (const TOutputCase& c : OutputCases) {
        SCOPED_TRACE(c.Name);
        QProcess process;
        process.setProcessEnvironment(EnglishEnvironment());
        process.setChildProcessModifier([] {
            int ends[2];
            if (pipe(ends) != 0) _exit(126);
            close(ends[0]);
            dup2(ends[1], STDOUT_FILENO);
            close(ends[1]);
        });
        process.start(ZEPHYRANT_RIDE, c.Args);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(process.exitCode(), SIGPIPE);
        EXPECT_EQ(process.readAllStandardError(), "");
    }
}
