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

std::atomic<bool> g_paused{false};
char g_logPath[4096] = {0};
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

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

void onFatalSignal(int sig) {
    if (!g_paused.load() && g_logPath[0] != '\0')
        writeReport(sig);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

namespace CrashHandler {

void install(const QString& logFile) {
    const QByteArray path = logFile.toLocal8Bit();
    std::strncpy(g_logPath, path.constData(), sizeof g_logPath - 1);
    void* warmup[1];
    ::backtrace(warmup, 1); // loads libgcc now, not inside the signal handler
    for (int sig : kSignals)
        std::signal(sig, onFatalSignal);
}

void pause() {
    g_paused.store(true);
}

bool isPaused() {
    return g_paused.load();
}

} // namespace CrashHandler
