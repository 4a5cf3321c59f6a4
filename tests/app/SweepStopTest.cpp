// A sweep that is stopped, by a signal or a closed pipe, leaves no worker running and prints the rows of
// the rides that were done, in order; a sweep resumed from those rows rides only the missing ones.
#include "ProcessRun.h"
#include "files/TrackFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QByteArray ProcFile(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The processes whose environment holds the marker: a sweep's and its workers', which inherit it. A
// process that has ended has no environment left to read.
QList<qint64> Marked(const QByteArray& marker) {
    QList<qint64> pids;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && ProcFile(pid, "environ").split('\0').contains(marker)) pids << pid;
    }
    return pids;
}

// The sweep's processes, every ten milliseconds until Done says they are as wanted or ten seconds
// have passed; the last ones seen.
template <typename Done> QList<qint64> WaitForMarked(const QByteArray& marker, Done done) {
    QList<qint64> pids = Marked(marker);
    for (int i = 0; i < 1000 && !done(pids); ++i) {
        QThread::msleep(10);
        pids = Marked(marker);
    }
    return pids;
}

class SweepStopTest : public ::testing::Test {
  protected:
    SweepStopTest() {
        Environment.insert("ZEPHYRANT_TEST_SWEEP", Marker.mid(Marker.indexOf('=') + 1));
        Environment.insert("SWEEP_DIR", Dir.path());
        Environment.insert("REAL_RIDE", ZEPHYRANT_RIDE);
    }

    // The workers run this script instead of the runner.
    void UseWorker(const QByteArray& script) {
        const QString path = Dir.filePath("worker.sh");
        ASSERT_TRUE(WriteWholeFile(path, "#!/bin/sh\n" + script));
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        Environment.insert("ZEPHYRANT_RIDE_WORKER", path);
    }

    // Sweeps in worker processes, whose ends and command lines the tests watch.
    TProcessRun Sweep(const QStringList& args) const {
        return RunProcess(ZEPHYRANT_RIDE, QStringList{"--isolate"} + args, Environment);
    }

    void Start(QProcess& sweep, const QStringList& args) const {
        sweep.setProcessEnvironment(Environment);
        sweep.start(ZEPHYRANT_RIDE, QStringList{"--isolate"} + args);
        ASSERT_TRUE(sweep.waitForStarted());
    }

    // Once the sweep has ended: none of its workers is left.
    void ExpectNoneLeft() const {
        EXPECT_EQ(WaitForMarked(Marker, [](const QList<qint64>& pids) { return pids.isEmpty(); }),
                  QList<qint64>{});
    }

    QTemporaryDir Dir;
    const QByteArray Marker = "ZEPHYRANT_TEST_SWEEP=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
};

// Workers that ride in real time take seconds: they are still riding when the signal comes.
TEST_F(SweepStopTest, ASignalOfEachKindLeavesNoWorkerRunning) {
    const struct {
        const char* Name;
        int Signal;
    } cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGKILL", SIGKILL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QProcess sweep;
        Start(sweep, {"--sweep", "VZero=0:3:1", "--jobs", "2", "--realtime"});
        const QList<qint64> running =
            WaitForMarked(Marker, [](const QList<qint64>& pids) { return pids.size() == 3; });
        ASSERT_EQ(running.size(), 3) << "the sweep and its two workers";
        ::kill(pid_t(sweep.processId()), c.Signal);
        ASSERT_TRUE(sweep.waitForFinished(30000));
        if (c.Signal == SIGKILL) {
            EXPECT_EQ(sweep.exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(sweep.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(sweep.exitCode(), 128 + c.Signal);
            EXPECT_EQ(sweep.readAllStandardOutput().count('\n'), 1) << "the heading, no ride done";
        }
        ExpectNoneLeft();
    }
}

// On threads the rides in real time give up at the stop: the sweep ends at once with its heading alone.
TEST_F(SweepStopTest, ASignalStopsASweepOnThreadsAtOnce) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QProcess sweep;
        sweep.start(ZEPHYRANT_RIDE, {"--sweep", "VZero=0:3:1", "--jobs", "2", "--realtime"});
        ASSERT_TRUE(sweep.waitForStarted());
        ASSERT_TRUE(sweep.waitForReadyRead(30000)) << "the heading";
        QElapsedTimer stopping;
        stopping.start();
        ::kill(pid_t(sweep.processId()), signal);
        ASSERT_TRUE(sweep.waitForFinished(30000));
        EXPECT_LT(stopping.elapsed(), 5000) << "a ride in real time takes over ten seconds";
        EXPECT_EQ(sweep.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(sweep.exitCode(), 128 + signal);
        EXPECT_EQ(sweep.readAllStandardOutput().count('\n'), 1) << "the heading, no ride done";
    }
}

// The first ride waits for the file "go", the others ride in real time; the pipe is closed before the
// first row, which then meets no reader.
TEST_F(SweepStopTest, AClosedPipeLeavesNoWorkerRunning) {
    UseWorker("case \"$*\" in *VZero=0)\n"
              "  while [ ! -e \"$SWEEP_DIR/go\" ]; do sleep 0.01; done; exec \"$REAL_RIDE\" \"$@\";;\n"
              "esac\nexec \"$REAL_RIDE\" --realtime \"$@\"\n");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    QProcess sweep;
    sweep.setChildProcessModifier([&ends] {
        dup2(ends[1], STDOUT_FILENO);
        close(ends[0]);
        close(ends[1]);
    });
    Start(sweep, {"--sweep", "VZero=0:3:1", "--jobs", "2"});
    close(ends[1]);
    char heading[16];
    ASSERT_EQ(read(ends[0], heading, sizeof heading), qsizetype(sizeof heading));
    // The sweep and its two workers, one of them perhaps with its script's sleep.
    ASSERT_GE(WaitForMarked(Marker, [](const QList<qint64>& pids) { return pids.size() >= 3; }).size(), 3);
    close(ends[0]);
    ASSERT_TRUE(WriteWholeFile(Dir.filePath("go"), ""));
    ASSERT_TRUE(sweep.waitForFinished(30000));
    EXPECT_EQ(sweep.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(sweep.exitCode(), SIGPIPE);
    EXPECT_EQ(sweep.readAllStandardError(), "");
    ExpectNoneLeft();
}

// The first ride's worker ends while the sweep is held (SIGSTOP); Ctrl+C comes before the sweep has seen
// that end. The ride is done, and its row is printed.
TEST_F(SweepStopTest, ARideThatEndedBeforeTheStopKeepsItsRow) {
    UseWorker("\"$REAL_RIDE\" \"$@\" >\"$SWEEP_DIR/out\"; status=$?\n"
              ": >\"$SWEEP_DIR/ready\"\n"
              "while [ ! -e \"$SWEEP_DIR/go\" ]; do sleep 0.01; done\n"
              "cat \"$SWEEP_DIR/out\"; exit $status\n");
    QProcess sweep;
    Start(sweep, {"--sweep", "VZero=0:2:1", "--jobs", "1"});
    const qint64 pid = sweep.processId();
    for (int i = 0; i < 1000 && !QFileInfo::exists(Dir.filePath("ready")); ++i)
        QThread::msleep(10);
    ::kill(pid_t(pid), SIGSTOP);
    ASSERT_TRUE(WriteWholeFile(Dir.filePath("go"), ""));
    // The worker has ended once it is a zombie the held sweep has not reaped.
    const auto ended = [&](const QList<qint64>& pids) {
        for (const qint64 p : pids)
            if (p != pid) return false;
        return true;
    };
    ASSERT_TRUE(ended(WaitForMarked(Marker, ended)));
    ::kill(pid_t(pid), SIGINT);
    ::kill(pid_t(pid), SIGCONT);
    ASSERT_TRUE(sweep.waitForFinished(30000));
    EXPECT_EQ(sweep.exitCode(), 130);
    Environment.remove("ZEPHYRANT_RIDE_WORKER");
    const QStringList whole = Sweep({"--sweep", "VZero=0:2:1"}).Lines();
    ASSERT_EQ(whole.size(), 4);
    EXPECT_EQ(QString::fromUtf8(sweep.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              whole.mid(0, 2));
}

// The values of the --set options of one worker's command line, in order: "0.5,2".
QString SetValues(const QString& commandLine) {
    QStringList values;
    const QStringList words = commandLine.split(' ');
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (words[i] == "--set") values << words[i + 1].section('=', 1);
    return values.join(',');
}

// The partial file holds the heading (of the first share), the first, second, fourth and fifth row of
// the share, and the start of its last row, cut off as it was written. The workers write their command
// lines into a file, so that the test sees which combinations the resumed sweep rides.
TEST_F(SweepStopTest, AResumedSweepRidesTheMissingCombinationsAndPrintsTheWhole) {
    const struct {
        const char* Name;
        QStringList Args;
        int Parameters, ExitCode;
    } cases[] = {
        {"rides that end", {"--sweep", "VZero=0:9:1"}, 1, 0},
        {"rides that --max-steps cuts", {"--sweep", "VZero=0:9:1", "--max-steps", "50"}, 1, 3},
        {"the second share", {"--sweep", "VZero=0:9.5:0.5", "--part", "2/2"}, 1, 0},
        {"two parameters", {"--sweep", "VZero=0:4:1", "--sweep", "NbrCarts=1:2:1"}, 2, 0},
    };
    const QString rides = Dir.filePath("rides");
    UseWorker("echo \"$*\" >>\"$SWEEP_DIR/rides\"\nexec \"$REAL_RIDE\" \"$@\"\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TProcessRun whole = Sweep(c.Args);
        ASSERT_EQ(whole.ExitCode, c.ExitCode) << whole.Err.toStdString();
        QStringList rows = whole.Lines();
        const bool heading = rows[0].startsWith("index,");
        QByteArray partial = heading ? rows.takeFirst().toUtf8() + '\n' : QByteArray();
        ASSERT_GE(rows.size(), 6);
        QStringList missing;
        for (qsizetype n = 0; n < rows.size(); ++n) {
            const QString values = rows[n].section(',', 1, c.Parameters);
            if (n == 0 || n == 1 || n == 3 || n == 4)
                partial += rows[n].toUtf8() + '\n';
            else
                missing << values;
        }
        partial += rows.last().left(20).toUtf8();
        const QString partialFile = Dir.filePath("partial.csv");
        ASSERT_TRUE(WriteWholeFile(partialFile, partial));
        QFile::remove(rides);

        const TProcessRun resumed = Sweep(c.Args + QStringList{"--resume", partialFile});
        EXPECT_EQ(resumed.ExitCode, c.ExitCode) << resumed.Err.toStdString();
        EXPECT_EQ(resumed.Out, whole.Out);
        QStringList ridden;
        for (const QString& line : QString::fromUtf8(ReadWholeFile(rides)).split('\n', Qt::SkipEmptyParts))
            ridden << SetValues(line);
        ridden.sort();
        missing.sort();
        EXPECT_EQ(ridden, missing);
    }
}

// A file of rows that this sweep would not print is refused, naming its line, and nothing is ridden.
TEST_F(SweepStopTest, AResumeFromRowsOfAnotherSweepIsRefused) {
    const QStringList args = {"--sweep", "VZero=0:4:1"};
    const QStringList whole = Sweep(args).Lines();
    ASSERT_EQ(whole.size(), 6);
    const struct {
        const char* Name;
        QByteArray Partial;
        const char* Message;
    } cases[] = {
        {"another sweep's heading", "index,Friction" + whole[0].mid(11).toUtf8() + '\n',
         "line 1 is not a row of a sweep"},
        {"another sweep's values",
         whole[0].toUtf8() + '\n' + whole[2].toUtf8().replace("2,1,", "2,1.5,") + '\n',
         "line 2 is not row 2 of this sweep"},
        {"a row twice", (whole[1] + '\n' + whole[1] + '\n').toUtf8(), "line 2 repeats row 1"},
        {"a row beyond the sweep", "6" + whole[5].mid(1).toUtf8() + '\n',
         "line 1 is not a row of this sweep's combinations"},
        {"changed figures", (whole[1].left(whole[1].size() - 3) + "9,,\n").toUtf8(),
         "line 1 is not row 1 of this sweep"},
    };
    UseWorker("exit 99\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString partialFile = Dir.filePath("partial.csv");
        ASSERT_TRUE(WriteWholeFile(partialFile, c.Partial));
        const TProcessRun resumed = Sweep(args + QStringList{"--resume", partialFile});
        EXPECT_EQ(resumed.ExitCode, 1);
        EXPECT_EQ(resumed.Err, "zephyrant-ride: " + partialFile + ": " + c.Message + '\n');
        EXPECT_EQ(resumed.Out, "");
    }
}

} // namespace
