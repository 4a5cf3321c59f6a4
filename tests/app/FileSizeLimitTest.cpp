// Both programs under a file-size limit, as "prlimit --fsize" starts them: a write past it fails as a
// full disk does, and nothing is killed.
#include "ProcessRun.h"
#include "files/TrackFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// The limit only: SIGXFSZ keeps whatever action the program gives it.
void LimitFileSize(QProcess& process, rlim_t bytes) {
    process.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{bytes, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// Whether /proc says the process ignores the signal.
bool Ignores(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

// The runner's save of the 223-byte default track under a limit of 100 bytes.
TEST(FileSizeLimit, TheRunnersSaveFailsWithAMessage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("limited.coaster");
    QProcess process;
    LimitFileSize(process, 100);
    process.start(ZEPHYRANT_RIDE, {"--save", path});
    ASSERT_TRUE(process.waitForFinished(120000));
    ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              "Stream write error\n" + path + ": File too large\n");
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Under a limit of 1 MiB, below the 64 MiB of the sound system's shared memory, the window starts, rides
// the named track (which it then records among the recent ones) and ignores SIGXFSZ, so that a save
// past the limit fails as any write does.
TEST(FileSizeLimit, TheWindowStartsAndKeepsRunning) {
    QTemporaryDir home;
    const QString track = home.filePath("track.coaster");
    ASSERT_TRUE(QFile::copy(ZEPHYRANT_TRACKS_DIR "/loop.coaster", track));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    QProcess process;
    process.setProcessEnvironment(environment);
    LimitFileSize(process, 1 << 20);
    process.start(ZEPHYRANT_PROGRAM, {track});
    ASSERT_TRUE(process.waitForStarted());
    const QString settings = home.filePath("config/Zephyrant/zephyrant.conf");
    for (int wait = 0; wait < 600 && !ReadWholeFile(settings).contains("track.coaster"); ++wait)
        if (process.waitForFinished(100)) break;
    ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(Ignores(process.processId(), SIGXFSZ));
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(30000));
}
