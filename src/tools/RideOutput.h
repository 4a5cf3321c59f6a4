#pragma once
// The runner's standard output with every write checked: a row that cannot be written is a failed run,
// not a shorter one.
#include <stdexcept>
#include <string_view>

// A write to standard output failed; Error is the system's errno.
class TOutputError : public std::runtime_error {
  public:
    explicit TOutputError(int error);
    int Error;
};

// Writes the text whole to standard output; throws TOutputError when it cannot.
void PrintOutput(std::string_view text);
// Writes out what is buffered; throws TOutputError when it cannot.
void FlushOutput();
// Flushes and closes standard output at the end of the run; throws TOutputError when either fails.
void CloseOutput();
// A closed pipe ends the runner as any writer into a pipe ends, by SIGPIPE and quietly; any other
// failure is reported on standard error with exit status 1.
[[noreturn]] void EndForOutputError(const TOutputError& e);
