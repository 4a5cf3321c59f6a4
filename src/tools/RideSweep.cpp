#include "tools/RideSweep.h"

#include "analysis/RideReportFormat.h"
#include "tools/SweepPlot.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <unistd.h>

namespace {

enum TSweepExit { AllRode = 0, SomeFailed = 1, SomeCut = 3, Interrupted = 130 };
// The runner's own status for a ride that --max-steps cut.
constexpr int WorkerStepsCut = 3;

// Ctrl+C writes a byte here, which the sweep's event loop reads.
int InterruptPipe[2] = {-1, -1};

void WriteInterrupt(int) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(InterruptPipe[1], &byte, 1);
}

std::string CsvField(const QString& text) {
    const std::string s = text.simplified().toStdString();
    if (s.find_first_of(",\"") == std::string::npos) return s;
    std::string quoted = "\"";
    for (const char c : s)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + '"';
}

std::string SweepHeading(const std::vector<TSweepAxis>& axes) {
    std::string heading = "index";
    for (const TSweepAxis& axis : axes)
        heading += ',' + axis.Name;
    return heading + ',' + RideFiguresHeading() + ",error";
}

struct TOutcome {
    bool Done = false;
    std::string Figures; // empty when the ride failed
    QString Error;
    TSweepExit Exit = AllRode;
};

// What an in-process ride gives, as a worker would have given it.
TOutcome OutcomeOf(const TRideFigures& ride) {
    if (ride.Exit == TrackFailed) return {true, {}, ride.Error, SomeFailed};
    if (ride.Exit == StepsCut) return {true, ride.Figures, ride.Error, SomeCut};
    return {true, ride.Figures, {}, AllRode};
}

// What a finished worker gives: its figures row, its own error message, or the manner of its end.
TOutcome ReadWorker(QProcess& worker) {
    TOutcome outcome{true, {}, {}, AllRode};
    const QStringList out = QString::fromUtf8(worker.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString err = QString::fromUtf8(worker.readAllStandardError()).trimmed();
    const bool rode = worker.exitStatus() == QProcess::NormalExit &&
                      (worker.exitCode() == 0 || worker.exitCode() == WorkerStepsCut) && out.size() == 2 &&
                      out[0].toStdString() == RideFiguresHeading();
    if (rode) {
        outcome.Figures = out[1].toStdString();
        if (worker.exitCode() == WorkerStepsCut) {
            outcome.Error = QStringLiteral("--max-steps cut the ride");
            outcome.Exit = SomeCut;
        }
        return outcome;
    }
    outcome.Exit = SomeFailed;
    if (worker.exitStatus() == QProcess::CrashExit)
        outcome.Error = QStringLiteral("the ride's worker crashed");
    else if (!err.isEmpty())
        outcome.Error = err.section('\n', 0, 0);
    else
        outcome.Error = QStringLiteral("the ride's worker ended with status %1").arg(worker.exitCode());
    return outcome;
}

// The combinations are ridden on a pool of threads, or with --isolate each by a worker process of its
// own, which a crash takes down alone; either way their rows come out in order.
class TSweep {
  public:
    TSweep(const TRideOptions& ride, const TEnvelope& envelope, const QStringList& workerArguments)
        : FRide(ride), FOptions(ride.Analysis), FEnvelope(envelope), FWorkerArguments(workerArguments) {
        const TAnalysisOptions& options = FOptions;
        const int64_t total = CombinationCount(options.Sweep);
        // Share K of N: the combinations from (K - 1) * total / N to K * total / N, counted from 0.
        FFirst = (options.Part - 1) * total / options.Parts;
        FEnd = options.Part * total / options.Parts;
        FNext = FFirst;
        FOutcomes.resize(size_t(FEnd - FFirst));
        FJobs = options.Jobs > 0 ? options.Jobs : std::max(1, QThread::idealThreadCount());
        FPool.setMaxThreadCount(FJobs);
        FProgress = isatty(STDERR_FILENO);
        FProgram = qEnvironmentVariable("ZEPHYRANT_RIDE_WORKER", QCoreApplication::applicationFilePath());
    }

    int Run() {
        if (FOptions.Part == 1) std::printf("%s\n", SweepHeading(FOptions.Sweep).c_str());
        std::fflush(stdout);
        QSocketNotifier interrupt(InterruptPipe[0], QSocketNotifier::Read);
        QObject::connect(&interrupt, &QSocketNotifier::activated, &FLoop, [this, &interrupt] {
            // Once is enough: the byte stays unread, which would wake the loop again and again.
            interrupt.setEnabled(false);
            Interrupt();
        });
        FClock.start();
        for (int i = 0; i < FJobs; ++i)
            StartNext();
        if (FRunning > 0) FLoop.exec();
        PrintReady(FInterrupted);
        // Nothing is left to tidy: the killed workers' processes are not waited for.
        if (FInterrupted) std::_Exit(Interrupted);
        if (!FOptions.PlotTo.isEmpty()) Plot();
        return FExit;
    }

  private:
    std::vector<TSetting> Combination(int64_t i) const { return ::Combination(FOptions.Sweep, i); }

    void StartNext() {
        if (FInterrupted || FNext >= FEnd) return;
        const int64_t combination = FNext++;
        ++FRunning;
        if (FOptions.Isolate)
            StartWorker(combination);
        else
            StartOnThread(combination);
    }

    // The ride's outcome comes back to the sweep's own thread, which alone prints.
    void StartOnThread(int64_t combination) {
        FPool.start([this, combination, settings = Combination(combination)] {
            const TOutcome outcome = OutcomeOf(RideFigures(FRide, settings, FEnvelope));
            QMetaObject::invokeMethod(
                &FLoop, [this, combination, outcome] { Finish(outcome, combination); }, Qt::QueuedConnection);
        });
    }

    void StartWorker(int64_t combination) {
        QStringList args = FWorkerArguments;
        args << QStringLiteral("--report=csv");
        for (const TSetting& s : Combination(combination))
            args << QStringLiteral("--set") << QString::fromStdString(s.Name + '=' + s.Value);
        auto* worker = new QProcess(&FLoop);
        // A group of its own: Ctrl+C reaches the sweep, which ends its workers itself.
        worker->setChildProcessModifier([] { setpgid(0, 0); });
        QObject::connect(worker, &QProcess::finished, &FLoop,
                         [this, worker, combination] { FinishWorker(*worker, combination); });
        QObject::connect(worker, &QProcess::errorOccurred, &FLoop,
                         [this, worker, combination](QProcess::ProcessError e) {
                             if (e == QProcess::FailedToStart) FinishWorker(*worker, combination);
                         });
        // Ctrl+C waits until the worker is started: the child that becomes it shares the sweep's memory
        // until it runs the program, and must not run the sweep's handler there. The worker keeps
        // Ctrl+C blocked, which its group of its own makes moot.
        sigset_t interrupt, previous;
        sigemptyset(&interrupt);
        sigaddset(&interrupt, SIGINT);
        pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
        worker->start(FProgram, args);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }

    void FinishWorker(QProcess& worker, int64_t combination) {
        worker.deleteLater();
        Finish(worker.error() == QProcess::FailedToStart
                   ? TOutcome{true, {}, QStringLiteral("the ride's worker did not start"), SomeFailed}
                   : ReadWorker(worker),
               combination);
    }

    void Finish(TOutcome outcome, int64_t combination) {
        --FRunning;
        // After Ctrl+C the workers' ends are of killed rides.
        if (FInterrupted) return;
        if (outcome.Exit == SomeFailed || (outcome.Exit == SomeCut && FExit == AllRode)) FExit = outcome.Exit;
        FOutcomes[size_t(combination - FFirst)] = std::move(outcome);
        ++FDone;
        PrintReady(false);
        ShowProgress();
        StartNext();
        if (FRunning == 0) FLoop.quit();
    }

    // The workers are killed and not waited for: a worker killed while it starts may never report
    // its end.
    void Interrupt() {
        FInterrupted = true;
        for (QProcess* worker : FLoop.findChildren<QProcess*>())
            worker->kill();
        FLoop.quit();
    }

    // The rows that are done, in order: up to the first still running, or all when stopping.
    void PrintReady(bool all) {
        if (FProgress) std::fputs("\r\033[K", stderr);
        for (; FPrinted < FOutcomes.size(); ++FPrinted) {
            const TOutcome& o = FOutcomes[FPrinted];
            if (!o.Done && !all) break;
            if (!o.Done) continue;
            std::string row = std::to_string(FFirst + int64_t(FPrinted) + 1);
            for (const TSetting& s : Combination(FFirst + int64_t(FPrinted)))
                row += ',' + s.Value;
            row += ',' +
                   (o.Figures.empty() ? std::string(size_t(RideFigureNames().size() - 1), ',') : o.Figures);
            row += ',' + CsvField(o.Error);
            std::printf("%s\n", row.c_str());
        }
        std::fflush(stdout);
    }

    void ShowProgress() {
        if (!FProgress) return;
        const double seconds = FClock.elapsed() / 1000.0;
        const double rate = seconds > 0 ? FDone / seconds : 0;
        const int64_t left = int64_t(FOutcomes.size()) - FDone;
        std::fprintf(stderr, "\r\033[K%lld/%zu rides, %.1f per second, about %.0f s left", (long long)FDone,
                     FOutcomes.size(), rate, rate > 0 ? left / rate : 0.0);
        std::fflush(stderr);
    }

    void Plot() {
        std::vector<TPlotPoint> points;
        const std::vector<std::string> names = RideFigureNames();
        const auto column =
            size_t(std::find(names.begin(), names.end(), FOptions.PlotFigure) - names.begin());
        for (size_t i = 0; i < FOutcomes.size(); ++i) {
            const QStringList fields = QString::fromStdString(FOutcomes[i].Figures).split(',');
            bool ok = false;
            const double y = fields.value(int(column)).toDouble(&ok);
            if (ok) points.push_back({Combination(FFirst + int64_t(i)), y});
        }
        QString error;
        if (!DrawSweepPlot(FOptions.PlotTo, FOptions.PlotFigure, points, error)) {
            std::fprintf(stderr, "zephyrant-ride: %s\n", qPrintable(error));
            FExit = SomeFailed;
        }
    }

    const TRideOptions& FRide;
    const TAnalysisOptions& FOptions;
    const TEnvelope& FEnvelope;
    const QStringList FWorkerArguments;
    QString FProgram;
    int64_t FFirst = 0, FEnd = 0, FNext = 0, FDone = 0;
    std::vector<TOutcome> FOutcomes;
    size_t FPrinted = 0;
    int FJobs = 1, FRunning = 0;
    bool FProgress = false, FInterrupted = false;
    TSweepExit FExit = AllRode;
    QEventLoop FLoop;
    QElapsedTimer FClock;
    // Last, so that it is destroyed first: its threads finish before what they use goes.
    QThreadPool FPool;
};

} // namespace

QStringList WorkerArguments(std::span<const std::string_view> args) {
    const std::string_view sweepOnly[] = {"--sweep", "--jobs", "--part", "--plot", "--y"};
    const std::string_view sweepFlags[] = {"--isolate"};
    QStringList kept;
    for (size_t i = 0; i < args.size(); ++i) {
        if (std::find(std::begin(sweepOnly), std::end(sweepOnly), args[i]) != std::end(sweepOnly))
            ++i; // and its value
        else if (std::find(std::begin(sweepFlags), std::end(sweepFlags), args[i]) != std::end(sweepFlags))
            continue;
        else
            kept << QString::fromLocal8Bit(args[i].data(), qsizetype(args[i].size()));
    }
    return kept;
}

int RunSweep(const TRideOptions& options, const TEnvelope& envelope, const QStringList& workerArguments) {
    if (pipe(InterruptPipe) != 0) InterruptPipe[0] = InterruptPipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = WriteInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    TSweep sweep(options, envelope, workerArguments);
    return sweep.Run();
}
