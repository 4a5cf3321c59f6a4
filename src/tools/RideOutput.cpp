#include "tools/RideOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int OutputFailed = 1;

// The errno of the failure; EIO when the stream's error came from an earlier write.
[[noreturn]] void Fail() {
    throw TOutputError(errno != 0 ? errno : EIO);
}
} // namespace

TOutputError::TOutputError(int error) : std::runtime_error(std::strerror(error)), Error(error) {}

void PrintOutput(std::string_view text) {
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::ferror(stdout)) Fail();
}

void FlushOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0) Fail();
}

void CloseOutput() {
    FlushOutput();
    errno = 0;
    if (std::fclose(stdout) != 0) Fail();
}

// A sweep ignores SIGPIPE, so that it ends its workers first; the default is put back for the end.
void EndForOutputError(const TOutputError& e) {
    if (e.Error == EPIPE) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    std::fprintf(stderr, "zephyrant-ride: cannot write the output: %s\n", e.what());
    std::_Exit(OutputFailed);
}
