#include "core/startup/Program.h"
#include "platform/sys/Systemtekst.h"

#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"
#include "core/startup/Programslutt.h"
#include "platform/sys/CrashHandler.h"
#include "platform/sys/Heartbeat.h"
#include "platform/text/NorDate.h"
#include "platform/ui/Helvisning.h"
#include "platform/ui/Programskrift.h"
#include "platform/ui/QtNorsk.h"

#include <QApplication>
#include <QSettings>
#include <QWidget>

void ForberedProgram(QApplication& app) {
    CrashHandler::allow(); // the start-up step installs it once the log file is known
    // Two-digit years follow the 92-year window of parseNorwegianDate; dates and numbers are
    // formatted with fixed Norwegian rules from here on, whatever the workstation uses.
    useNorwegianFormats();
    LastQtNorsk(app); // the file dialog and the standard buttons in Norwegian
    BrukProgramskrift();
    Helvisning::installer(app); // whole titles and whole drop-down entries
    // The system's own words about a failure go to the log; the user reads Norwegian.
    Systemtekst::settLogg([](const QString& tekst) { SkrivLogg(tekst, 1); });

    ProgNavn = QString::fromUtf8(kProgNavn);
    ProgVersjon = QString::fromUtf8(kProgVersjon);
    ProgDato = QString::fromUtf8(kProgDato);
    QApplication::setApplicationDisplayName(ProgNavn);
}

int KjorProgram(QApplication& app) {
    FangAvslutningssignaler();
    {
        QSettings brukerNokkel(QStringLiteral("ORV"), QStringLiteral("Skole"));
        TskjLogon skjLogon(QApplication::applicationFilePath(), &brukerNokkel,
                           QApplication::arguments().mid(1));
        skjLogon.exec();
    }
    int resultat = 0;
    if (StartOK && !ProgrammetSlutter())
        resultat = app.exec();
    AvsluttProgram();
    return ProgrammetSlutter() ? 0 : resultat;
}

void AvsluttProgram() {
    // Whatever is still on screen goes first, so that nothing waits on a form being freed.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    FrigiSkjemaer();
    delete DM_Skjema;
    LukkAlleTilkoblinger();
    KlientHjerteslag().stop();
}
