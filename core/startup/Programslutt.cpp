#include "core/startup/Programslutt.h"

#include "core/mainwindow/FRMHoved.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::function<void()>& sluttHandling() {
    static std::function<void()> handling;
    return handling;
}

bool gDataErstattet = false;

// Ends every message loop of the user-interface thread, the main one and the modal ones
// inside it; a loop started after this returns at once. Without a running loop (the start
// step) there is nothing to end: the main block sees ProgrammetSlutter().
void avsluttMeldingslokkene() {
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

// Hides every top-level window. A dialog is ended as QDialog ends it, so that a dialog that
// refuses its own close (the countdown, a question waiting for its answer) ends its modal loop
// all the same.
void lukkAlleVinduer() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            dialog->QDialog::done(QDialog::Rejected);
        else if (w->isVisible())
            w->hide();
    }
}

// ---- Termination signals -----------------------------------------------------------------

int gSignalRor[2] = {-1, -1};

extern "C" void signalHandler(int) {
    const char byte = 1;
    // Only what is safe in a signal handler: one write to the pipe, errno kept.
    const int lagret = errno;
    [[maybe_unused]] const ssize_t skrevet = ::write(gSignalRor[0], &byte, 1);
    errno = lagret;
}

} // namespace

void ProgramSlutt(const QString& grunn, VedSlutt lagre) {
    if (ProgrammetSlutter())
        return;
    // From here on nothing is shown, and a step whose wait this ends goes no further.
    Dialogs::setEnding(true);
    SkrivLogg(QStringLiteral("Programmet avsluttes: ") + grunn, 1);
    // Nobody is asked any more: what can't be stored goes to the log.
    DataWidgets::setErrorHandler(
        [](const QString& melding) { SkrivLogg(QStringLiteral("Avslutning: ") + melding, 1); });
    if (TFRM_Hoved* hoved = FRM_Hoved())
        hoved->ForberedSlutt(gDataErstattet ? VedSlutt::LagreIkke : lagre);
    lukkAlleVinduer();
    if (sluttHandling())
        sluttHandling()();
    else
        avsluttMeldingslokkene();
}

void LagreIkkeVedSlutt() {
    gDataErstattet = true;
}

void SettSluttHandling(std::function<void()> handling) {
    sluttHandling() = std::move(handling);
    Dialogs::setEnding(false);
    gDataErstattet = false;
}

void FangAvslutningssignaler() {
    if (gSignalRor[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalRor) != 0) {
        SkrivLogg(QStringLiteral("Avslutningssignaler kan ikke fanges"), 1);
        return;
    }
    auto* varsler = new QSocketNotifier(gSignalRor[1], QSocketNotifier::Read, qApp);
    QObject::connect(varsler, &QSocketNotifier::activated, varsler, [varsler] {
        char byte = 0;
        [[maybe_unused]] const ssize_t lest = ::read(gSignalRor[1], &byte, 1);
        varsler->setEnabled(false);
        ProgramSlutt(QStringLiteral("avslutningssignal"));
    });
    struct sigaction handling = {};
    handling.sa_handler = signalHandler;
    sigemptyset(&handling.sa_mask);
    handling.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &handling, nullptr);
}

void LukkAlleTilkoblinger() {
    for (const QString& navn : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(navn, false);
        if (db.isOpen())
            db.close();
    }
}
