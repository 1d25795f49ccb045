#include "platform/sys/CrashHandler.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_allowed{false};
std::atomic<bool> g_installed{false};
std::atomic<bool> g_paused{false};
std::atomic<bool> g_handling{false};
char g_logPath[4096] = {0};
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
struct sigaction g_previous[kSignalCount];

void writeReport(int sig) {
    const int fd = ::open(g_logPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
        return;
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    tm t{};
    ::localtime_r(&tv.tv_sec, &t);
    char line[160];
    const int n = std::snprintf(
        line, sizeof line, "%02d.%02d.%02d %02d.%02d.%02d:%03d Programfeil: signal %d\n", t.tm_mday,
        t.tm_mon + 1, t.tm_year % 100, t.tm_hour, t.tm_min, t.tm_sec, int(tv.tv_usec / 1000), sig);
    if (n > 0) [[maybe_unused]]
        auto w = ::write(fd, line, size_t(n));
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
}

// Puts back every handler that was there before ours, so that whatever comes next (another
// handler or the default action) never lands here again.
void restorePrevious() {
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
}

void onFatalSignal(int sig) {
    // A second fatal signal while the first is being reported: end at once.
    if (g_handling.exchange(true)) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    if (!g_paused.load() && g_logPath[0] != '\0')
        writeReport(sig);
    restorePrevious();
    // The signal is blocked while this handler runs; it reaches the previous handler (or the
    // default action) as soon as this one returns.
    std::raise(sig);
}

} // namespace

namespace CrashHandler {

void allow() {
    g_allowed.store(true);
}

void install(const QString& logFile) {
    if (!g_allowed.load())
        return;
    const QByteArray path = logFile.toLocal8Bit();
    std::memset(g_logPath, 0, sizeof g_logPath);
    std::strncpy(g_logPath, path.constData(), sizeof g_logPath - 1);
    if (g_installed.exchange(true))
        return;
    void* warmup[1];
    ::backtrace(warmup, 1); // loads libgcc now, not inside the signal handler
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
}

bool isInstalled() {
    return g_installed.load();
}

void pause() {
    g_paused.store(true);
}

} // namespace CrashHandler
