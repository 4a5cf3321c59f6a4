#include "tools/RideSweep.h"

#include "analysis/RideReportFormat.h"
#include "tools/RideOutput.h"
#include "tools/SweepPlot.h"
#include "tools/SweepRows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The runner's own status for a ride that --max-steps cut.
constexpr int WorkerStepsCut = 3;
// How long a killed worker is given to end; one that does not still dies with the sweep.
constexpr int KilledWorkerWaitMs = 10000;

// The signals that stop a sweep as Ctrl+C does.
constexpr int StopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A stop signal writes its number here, which the sweep's event loop reads.
int StopPipe[2] = {-1, -1};

void WriteStop(int signal) {
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = write(StopPipe[1], &byte, 1);
}

// What a finished worker gives: its figures row, its own error message, or the manner of its end.
TSweepOutcome ReadWorker(QProcess& worker) {
    const QStringList out = QString::fromUtf8(worker.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString err = QString::fromUtf8(worker.readAllStandardError()).trimmed();
    const bool rode = worker.exitStatus() == QProcess::NormalExit &&
                      (worker.exitCode() == 0 || worker.exitCode() == WorkerStepsCut) && out.size() == 2 &&
                      out[0].toStdString() == RideFiguresHeading();
    if (rode) {
        if (worker.exitCode() == WorkerStepsCut)
            return {out[1].toStdString(), QStringLiteral("--max-steps cut the ride"), SomeCut};
        return {out[1].toStdString(), {}, AllRode};
    }
    if (worker.exitStatus() == QProcess::CrashExit)
        return {{}, QStringLiteral("the ride's worker crashed"), SomeFailed};
    if (!err.isEmpty()) return {{}, err.section('\n', 0, 0), SomeFailed};
    return {{}, QStringLiteral("the ride's worker ended with status %1").arg(worker.exitCode()), SomeFailed};
}

// The combinations ridden several at once, on a pool of threads or with --isolate each by a worker
// process of its own, which a crash takes down alone; the rows go out in order as they are done.
class TSweep {
  public:
    TSweep(const TRideOptions& ride, const TEnvelope& envelope, const QStringList& workerArguments,
           TSweepRows& rows)
        : FRide(ride), FOptions(ride.Analysis), FEnvelope(envelope), FWorkerArguments(workerArguments),
          FRows(rows), FNext(rows.First()) {
        const TAnalysisOptions& options = FOptions;
        FJobs = options.Jobs > 0 ? options.Jobs : std::max(1, QThread::idealThreadCount());
        FPool.setMaxThreadCount(FJobs);
        FProgress = isatty(STDERR_FILENO);
        FProgram = qEnvironmentVariable("ZEPHYRANT_RIDE_WORKER", QCoreApplication::applicationFilePath());
    }

    int Run() {
        if (FOptions.Part == 1) PrintOutput(FRows.Heading());
        PrintReady(false);
        QSocketNotifier stop(StopPipe[0], QSocketNotifier::Read);
        QObject::connect(&stop, &QSocketNotifier::activated, &FLoop, [this, &stop] {
            // Once is enough: a second signal's byte would wake the loop again and again.
            stop.setEnabled(false);
            char signal = 0;
            [[maybe_unused]] const ssize_t read = ::read(StopPipe[0], &signal, 1);
            Stop(signal);
        });
        FClock.start();
        for (int i = 0; i < FJobs; ++i)
            StartNext();
        if (FRunning > 0) FLoop.exec();
        if (FStopSignal == 0 && !FOutputError) {
            if (!FOptions.PlotTo.isEmpty()) Plot();
            return FPlotStatus == SomeFailed ? SomeFailed : FRows.Status();
        }
        WaitForStoppedRides();
        if (FOutputError) throw *FOutputError;
        PrintReady(true);
        return 128 + FStopSignal;
    }

  private:
    void StartNext() {
        while (FNext < FRows.End() && FRows.IsDone(FNext))
            ++FNext;
        if (Stopping() || FNext >= FRows.End()) return;
        const int64_t combination = FNext++;
        ++FRunning;
        if (FOptions.Isolate)
            StartWorker(combination);
        else
            StartOnThread(combination);
    }

    // The ride's outcome comes back to the sweep's own thread, which alone records and prints.
    void StartOnThread(int64_t combination) {
        FPool.start([this, combination, settings = FRows.Combination(combination)] {
            const TRideFigures ride = RideFigures(FRide, settings, FEnvelope, &FCancel);
            QMetaObject::invokeMethod(
                &FLoop,
                [this, combination, outcome = OutcomeOf(ride), done = !ride.Cancelled] {
                    Finish(combination, outcome, done);
                },
                Qt::QueuedConnection);
        });
    }

    void StartWorker(int64_t combination) {
        // Before the track's name, which may follow a "--".
        QStringList args{QStringLiteral("--report=csv")};
        for (const TSetting& s : FRows.Combination(combination))
            args << QStringLiteral("--set") << QString::fromStdString(s.Name + '=' + s.Value);
        args << FWorkerArguments;
        auto* worker = new QProcess(&FLoop);
        const pid_t sweep = getpid();
        worker->setChildProcessModifier([sweep] {
            // A group of its own: Ctrl+C reaches the sweep, which ends its workers itself.
            setpgid(0, 0);
            // The worker dies with the sweep however the sweep ends, also when it ended before this.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != sweep) _exit(1);
        });
        QObject::connect(worker, &QProcess::finished, &FLoop,
                         [this, worker, combination] { FinishWorker(*worker, combination); });
        QObject::connect(worker, &QProcess::errorOccurred, &FLoop,
                         [this, worker, combination](QProcess::ProcessError e) {
                             if (e == QProcess::FailedToStart) FinishWorker(*worker, combination);
                         });
        // A stop signal waits until the worker is started: the child that becomes it shares the sweep's
        // memory until it runs the program, and must not run the sweep's handler there. The worker keeps
        // the signals blocked, which its group of its own makes moot; it dies with the sweep.
        sigset_t stops, previous;
        sigemptyset(&stops);
        for (const int signal : StopSignals)
            sigaddset(&stops, signal);
        pthread_sigmask(SIG_BLOCK, &stops, &previous);
        worker->start(FProgram, args);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    // A worker that ended by itself has done its combination, also when the sweep is stopping; one that
    // the stop killed has not.
    void FinishWorker(QProcess& worker, int64_t combination) {
        worker.deleteLater();
        const bool failedToStart = worker.error() == QProcess::FailedToStart;
        Finish(combination,
               failedToStart ? TSweepOutcome{{}, QStringLiteral("the ride's worker did not start"), SomeFailed}
                             : ReadWorker(worker),
               !(Stopping() && (failedToStart || worker.exitStatus() == QProcess::CrashExit)));
    }

    void Finish(int64_t combination, TSweepOutcome outcome, bool done) {
        --FRunning;
        if (done) {
            FRows.Record(combination, std::move(outcome));
            ++FDone;
        }
        if (Stopping()) return;
        try {
            PrintReady(false);
        } catch (const TOutputError& e) {
            // The rows cannot go anywhere: the sweep stops at once.
            FOutputError = e;
            Stop(0);
            return;
        }
        ShowProgress();
        StartNext();
        if (FRunning == 0) FLoop.quit();
    }

    bool Stopping() const { return FStopSignal != 0 || FOutputError; }

    // The rides on threads give up at their next step.
    void Stop(int signal) {
        FStopSignal = signal;
        FCancel = true;
        for (QProcess* worker : FLoop.findChildren<QProcess*>())
            worker->kill();
        FLoop.quit();
    }

    // Their ends are read, so that a ride that ended just before the stop keeps its row; the rides on
    // threads end at their next step and report first.
    void WaitForStoppedRides() {
        for (QProcess* worker : FLoop.findChildren<QProcess*>())
            worker->waitForFinished(KilledWorkerWaitMs);
        FPool.waitForDone();
        QCoreApplication::sendPostedEvents(&FLoop);
    }

    void PrintReady(bool all) {
        if (FProgress) std::fputs("\r\033[K", stderr);
        PrintOutput(FRows.TakeReady(all));
        FlushOutput();
    }

    void ShowProgress() {
        if (!FProgress) return;
        const double seconds = FClock.elapsed() / 1000.0;
        const double rate = seconds > 0 ? FDone / seconds : 0;
        const int64_t left = FRows.Count() - FRows.DoneCount();
        std::fprintf(stderr, "\r\033[K%lld/%lld rides, %.1f per second, about %.0f s left",
                     (long long)FRows.DoneCount(), (long long)FRows.Count(), rate,
                     rate > 0 ? left / rate : 0.0);
        std::fflush(stderr);
    }

    void Plot() {
        QString error;
        if (!DrawSweepPlot(FOptions.PlotTo, FOptions.PlotFigure, FRows.PlotPoints(FOptions.PlotFigure),
                           error)) {
            std::fprintf(stderr, "zephyrant-ride: %s\n", qPrintable(error));
            FPlotStatus = SomeFailed;
        }
    }

    const TRideOptions& FRide;
    const TAnalysisOptions& FOptions;
    const TEnvelope& FEnvelope;
    const QStringList FWorkerArguments;
    TSweepRows& FRows;
    QString FProgram;
    int64_t FNext = 0, FDone = 0;
    int FJobs = 1, FRunning = 0;
    bool FProgress = false;
    int FStopSignal = 0;
    int FPlotStatus = AllRode;
    std::optional<TOutputError> FOutputError;
    std::atomic<bool> FCancel = false;
    QEventLoop FLoop;
    QElapsedTimer FClock;
    // Last, so that it is destroyed first: its threads finish before what they use goes.
    QThreadPool FPool;
};

// The stop signals write into the pipe; a closed pipe on standard output is reported by the write,
// so that the sweep ends its workers before it ends.
void CatchStopSignals() {
    if (pipe(StopPipe) != 0) StopPipe[0] = StopPipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = WriteStop;
    sigemptyset(&action.sa_mask);
    for (const int signal : StopSignals)
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

} // namespace

QStringList WorkerArguments(std::span<const std::string_view> args) {
    const std::string_view sweepOnly[] = {"--sweep", "--jobs", "--part", "--plot", "--y", "--resume"};
    const std::string_view sweepFlags[] = {"--isolate"};
    QStringList kept;
    bool namesOnly = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!namesOnly &&
            std::find(std::begin(sweepOnly), std::end(sweepOnly), args[i]) != std::end(sweepOnly))
            ++i; // and its value
        else if (!namesOnly &&
                 std::find(std::begin(sweepFlags), std::end(sweepFlags), args[i]) != std::end(sweepFlags))
            continue;
        else
            kept << QString::fromLocal8Bit(args[i].data(), qsizetype(args[i].size()));
        namesOnly = namesOnly || args[i] == "--";
    }
    return kept;
}

int RunSweep(const TRideOptions& ride, const TEnvelope& envelope, const QStringList& workerArguments) {
    const TAnalysisOptions& options = ride.Analysis;
    TSweepRows rows(options.Sweep, options.Part, options.Parts);
    if (!options.ResumeFrom.isEmpty()) {
        QFile partial(options.ResumeFrom);
        try {
            if (!partial.open(QIODevice::ReadOnly))
                throw TPartialSweepError(partial.errorString().toStdString());
            rows.Resume(partial.readAll());
        } catch (const TPartialSweepError& e) {
            std::fprintf(stderr, "zephyrant-ride: %s: %s\n", qPrintable(options.ResumeFrom), e.what());
            return SomeFailed;
        }
    }
    CatchStopSignals();
    TSweep sweep(ride, envelope, workerArguments, rows);
    return sweep.Run();
}
