#include "TestCrashHandler.h"

#include "platform/sys/CrashHandler.h"

#include "TestMain.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

SKOLE_TEST(TestCrashHandler);

namespace {

int g_pipe = -1;

// Stands in for the test runner's own fatal-signal handler: says it ran, then ends the process.
void previousHandler(int sig) {
    [[maybe_unused]] auto n = ::write(g_pipe, "P", 1);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

// A test program drives the start-up, which installs the handler: without allow() it must leave
// the test runner's handler alone.
void TestCrashHandler::onlyWhereAllowed() {
    CrashHandler::install(QStringLiteral("/dev/null"));
    QVERIFY(!CrashHandler::isInstalled());
}

// In a child process with a handler of its own already there: the crash is written to the log
// once, the earlier handler runs once, and the process ends by the signal (no endless hand-over).
void TestCrashHandler::reportsOnceAndHandsOn() {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Skole.log"));
    int fds[2];
    QCOMPARE(::pipe(fds), 0);
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    if (pid == 0) {
        ::close(fds[0]);
        g_pipe = fds[1];
        std::signal(SIGABRT, previousHandler);
        CrashHandler::allow();
        CrashHandler::install(log);
        CrashHandler::install(log); // a second start-up step installs nothing more
        std::abort();
    }
    ::close(fds[1]);
    QByteArray seen;
    char buf[64];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        seen.append(buf, n);
    ::close(fds[0]);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGABRT);
    QCOMPARE(seen, QByteArray("P"));
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll().count("Programfeil: signal 6"), 1);
}
