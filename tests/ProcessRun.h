#pragma once
// A program run as a process to its end: its exit code and what it wrote.
#include <QProcess>
#include <QStringList>

struct TProcessRun {
    int ExitCode = -1; // -1: it did not end by itself in time
    QString Out, Err;
    QStringList Lines() const { return Out.split('\n', Qt::SkipEmptyParts); }
};

inline TProcessRun RunProcess(const QString& program, const QStringList& args,
                              const QProcessEnvironment& environment, int timeoutMs = 300000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, args);
    TProcessRun run;
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) return run;
    run.ExitCode = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
