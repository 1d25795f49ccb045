// tour: the window tour. Logs on to a copy of a generated database as the administrator (with
// every right), in the written form asked for, walks every window (Omvisning) at 1366×768, saves
// a picture of each and writes a report of what a new user would stumble on: English words,
// cut texts and squeezed edits, captions of the other written form. Exit code 0 when the report
// is empty, 1 when it lists findings, 2 when the tour could not start.
//
//     tour --data <folder with Skole.db> --ut <folder> [--nynorsk]

#include "app/Registrering.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "core/startup/Logon.h"
#include "platform/db/Database.h"
#include "platform/sys/Heartbeat.h"
#include "platform/sys/PasswordHash.h"
#include "platform/text/NorDate.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Helvisning.h"
#include "platform/ui/Programskrift.h"
#include "platform/ui/QtNorsk.h"
#include "tools/tour/Omvisning.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const char* const kBruker = "Admin";
const char* const kPassord = "Omvisning-2026!";

QTextStream& feil() {
    static QTextStream s(stderr);
    return s;
}

bool ventPaa(const std::function<bool()>& klar) {
    QElapsedTimer t;
    t.start();
    while (!klar() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return klar();
}

// The copy the tour logs on to: a known password, every right, no help window at start, and
// the written form asked for.
bool gjorKlar(const QString& fra, const QString& mappe, Malform malform) {
    QDir().mkpath(mappe);
    if (!QFile::copy(fra + QStringLiteral("/Skole.db"), mappe + QStringLiteral("/Skole.db")))
        return false;
    ConnectionParams p;
    p.dataFolder = mappe;
    Database db;
    db.open(p);
    db.exec(QStringLiteral("UPDATE Lerer SET PassordHash = ?, Passord = NULL, SkoleId = 0, "
                           "Utskrifter = TRUE, Karakter = TRUE, Grunnlagsdata = TRUE, "
                           "Oppsett = TRUE, System = TRUE, Eksamen = TRUE, Personale = TRUE, "
                           "GrunnlagsdataRediger = TRUE WHERE Brukernavn = ?"),
            {PasswordHash::hash(QString::fromUtf8(kPassord)), QString::fromUtf8(kBruker)});
    db.exec(QStringLiteral("UPDATE Skole SET StartHjelp = FALSE, Malform = ?"),
            {malformKode(malform)});
    return true;
}

// The start page the installer puts beside the program, for when the web page can't be had.
void kopierStartside(const QString& prog) {
    QFile::copy(QCoreApplication::applicationDirPath() +
                    QStringLiteral("/../../app/Startside.html"),
                prog + QStringLiteral("/Startside.html"));
}

bool skrivIni(const QString& prog, const QString& data) {
    QFile f(prog + QStringLiteral("/OrvSkole.ini"));
    const QString ini = QStringLiteral("[Data]\nMappe=%1\n[Startside]\n"
                                       "Adresse=http://127.0.0.1:1/startside\n"
                                       "[Server]\nType=LOCAL\n")
                            .arg(data);
    return f.open(QIODevice::WriteOnly) && f.write(ini.toUtf8()) > 0;
}

// A file name of the window's name: letters and digits, the rest as "_".
QString filnavn(int nr, const QString& navn) {
    QString ut = QStringLiteral("%1-").arg(nr, 3, 10, QChar(u'0'));
    for (const QChar c : navn) {
        if (c == u'æ' || c == u'Æ')
            ut += QStringLiteral("ae");
        else if (c == u'ø' || c == u'Ø')
            ut += u'o';
        else if (c == u'å' || c == u'Å')
            ut += QStringLiteral("aa");
        else
            ut += c.isLetterOrNumber() && c.unicode() < 128 ? c : u'_';
    }
    return ut.left(90) + QStringLiteral(".png");
}

int tur(const QString& ut, Malform malform) {
    int nr = 0;
    QStringList bilder;
    Omvisning::Valg valg;
    valg.malform = malform;
    valg.ved = [&](const QString& navn, QWidget& vindu) {
        const QString fil = filnavn(++nr, navn);
        vindu.grab().save(ut + u'/' + fil);
        bilder << fil + QStringLiteral("  ") + navn;
    };
    QWidget* hoved = Skjema(QStringLiteral("FRM_Hoved"));
    const QList<Omvisning::Vindu> vinduer = Omvisning::kjor(*hoved, valg);
    const QStringList funn = Omvisning::rapport(vinduer);
    QFile f(ut + QStringLiteral("/rapport.txt"));
    if (!f.open(QIODevice::WriteOnly))
        return 2;
    QTextStream r(&f);
    int antall = 0;
    for (const QString& l : funn)
        antall += l.startsWith(u' ') ? 1 : 0;
    r << "Omvisning, " << (malform == Malform::Nynorsk ? "nynorsk" : "bokmål") << ": "
      << vinduer.size() << " vinduer og meldinger, " << nr << " bilder, " << antall << " funn\n\n";
    for (const QString& l : funn)
        r << l << "\n";
    r << "\nBilder:\n";
    for (const QString& b : bilder)
        r << "    " << b << "\n";
    feil() << "tour: " << nr << " bilder, " << antall << " funn, rapport i " << f.fileName()
           << "\n";
    return antall == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    TSkoleProgram app(argc, argv);
    QCommandLineParser a;
    a.addHelpOption();
    a.addOption(
        {QStringLiteral("data"), QStringLiteral("Mappen med Skole.db."), QStringLiteral("mappe")});
    a.addOption({QStringLiteral("ut"), QStringLiteral("Mappen for bilder og rapport."),
                 QStringLiteral("mappe")});
    a.addOption({QStringLiteral("nynorsk"), QStringLiteral("Skolen på nynorsk.")});
    a.process(app);
    const Malform malform = a.isSet(QStringLiteral("nynorsk")) ? Malform::Nynorsk : Malform::Bokmal;
    const QString ut = QDir(a.value(QStringLiteral("ut"))).absolutePath();
    QDir().mkpath(ut);

    useNorwegianFormats();
    LastQtNorsk(app);
    BrukProgramskrift();
    Helvisning::installer(app);
    CaptionTable::learnPairsAsShown();
    RegistrerAlleSkjemaer();
    ProgNavn = QString::fromUtf8(kProgNavn);
    ProgVersjon = QString::fromUtf8(kProgVersjon);
    ProgDato = QString::fromUtf8(kProgDato);
    // The window manager writes the program's name after each window's title, as it does for
    // the program.
    QApplication::setApplicationDisplayName(ProgNavn);

    QTemporaryDir prog;
    const QString data = prog.filePath(QStringLiteral("Data"));
    try {
        if (!gjorKlar(a.value(QStringLiteral("data")), data, malform) ||
            !skrivIni(prog.path(), data)) {
            feil() << "tour: fant ikke Skole.db i " << a.value(QStringLiteral("data")) << "\n";
            return 2;
        }
    } catch (const std::exception& e) {
        feil() << "tour: " << e.what() << "\n";
        return 2;
    }
    kopierStartside(prog.path());
    QSettings nokkel(prog.filePath(QStringLiteral("nokkel.ini")), QSettings::IniFormat);
    nokkel.setValue(QStringLiteral("SkoleId"), QStringLiteral("1"));

    int status = 2;
    {
        TskjLogon logon(prog.filePath(QStringLiteral("Skole")), &nokkel, {});
        logon.show();
        auto* tab = logon.findChild<QStackedWidget*>(QStringLiteral("tab"));
        if (!ventPaa([&] { return tab->currentWidget()->objectName() == u"tabsBruker"; })) {
            feil() << "tour: databasen ble ikke godtatt\n";
        } else {
            logon.findChild<QLineEdit*>(QStringLiteral("txtBrukernavn"))
                ->setText(QString::fromUtf8(kBruker));
            logon.findChild<QLineEdit*>(QStringLiteral("txtPassord"))
                ->setText(QString::fromUtf8(kPassord));
            logon.Logg_Inn();
            if (StartOK && Skjema(QStringLiteral("FRM_Hoved")))
                status = tur(ut, malform);
            else
                feil() << "tour: påloggingen mislyktes\n";
        }
    }
    FrigiSkjemaer();
    delete DM_Skjema;
    KlientHjerteslag().stop();
    return status;
}
