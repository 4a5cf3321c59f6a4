#pragma once
// A parameter sweep: every combination of the swept values ridden on a thread of a pool (or with --isolate
// by a worker process of its own: the runner itself, with --report=csv and the combination's --set
// options), several at once, the rows printed in the order of the combinations (tools/SweepRows). The
// workers die with the sweep; SIGINT, SIGTERM and SIGHUP stop it with the rows of the rides done.
#include "tools/RunnerRide.h"

#include <QStringList>
#include <span>
#include <string_view>

// The runner's arguments for one ride: the command line without the sweep's own options.
QStringList WorkerArguments(std::span<const std::string_view> args);

// Rides the options' share of the combinations, less those of --resume's rows, and prints the heading
// (for the first share) and the rows; returns the exit status. Needs a QApplication. Throws
// TOutputError when the rows cannot be written.
int RunSweep(const TRideOptions& options, const TEnvelope& envelope, const QStringList& workerArguments);
