#include "installer/Installasjon.h"

#include "installer/Meldinger.h"
#include "installer/Nyttelast.h"
#include "installer/Tjenerdatabase.h"
#include "installer/unMain.h"
#include "platform/db/DbError.h"
#include "schema/Maldatabase.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

const QString kTilgangEtikett =
    QStringLiteral("Sjekker tilgang og innloggede brukere, vennligst vent!");
const QString kTilgangLogg = QStringLiteral(
    "Sjekker skrivetilgang og innloggede brukere. Dette kan ta litt tid, vennligst vent!");

// Thrown by a shortcut that could not be written; its name is shown with the message.
class SnarveiFeil : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

TInstallation::TInstallation(QWidget* eier) : m_eier(eier) {
    // The worker frees itself when it has run.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

TInstallation::~TInstallation() = default;

void TInstallation::run() {
    try {
        if (!KontrollerTilgang(InstallasjonsMappe)) {
            emit Avbrutt();
            return;
        }
        UtforInstallasjon(InstallasjonsMappe);
        const QString ferdig =
            m_ikkeSkrevet.isEmpty()
                ? QStringLiteral("Installasjonen er fullført")
                : QStringLiteral("Installasjonen er fullført, men noe ble ikke skrevet: ") +
                      m_ikkeSkrevet.join(QStringLiteral(", "));
        status(100, ferdig, ferdig);
    } catch (const Stoppet&) {
        m_mal.reset(); // rolls the database back
        QFile::remove(InstDataMappe + QString::fromUtf8(Nyttelast::kStoppfil));
    }
}

// ---- Status update -----------------------------------------------------------------------

void TInstallation::status(int fremdrift, const QString& etikett, const QString& logglinje) {
    Fremdrift = fremdrift;
    strLblText = etikett;
    strLstText = logglinje;
    OppdaterVisning();
}

void TInstallation::OppdaterVisning() {
    if (isInterruptionRequested())
        throw Stoppet{};
    QMetaObject::invokeMethod(
        qApp,
        [this] {
            if (lblLogg)
                lblLogg->setText(strLblText);
            if (lstLogg)
                lstLogg->addItem(strLstText);
            if (prgProgressBar)
                prgProgressBar->setValue(Fremdrift);
        },
        Qt::BlockingQueuedConnection);
}

int TInstallation::sporPaSkjermen(const QString& tekst, const QString& tittel, int knapper) {
    int svar = Meldinger::mrCancel;
    QMetaObject::invokeMethod(
        qApp, [&] { svar = Meldinger::Sporsmal(m_eier, tekst, tittel, knapper); },
        Qt::BlockingQueuedConnection);
    return svar;
}

void TInstallation::visPaSkjermen(const QString& tekst) {
    QMetaObject::invokeMethod(
        qApp, [&] { Meldinger::Vis(m_eier, tekst); }, Qt::BlockingQueuedConnection);
}

// ---- Access check ------------------------------------------------------------------------

// A client of the program still runs on the data, or the program file can't be replaced.
bool TInstallation::blokkert(const QString& mappe) const {
    if (Nyttelast::KlienterKjorer(InstDataMappe))
        return true;
    return QFileInfo::exists(mappe + QString::fromUtf8(Nyttelast::kProgram)) &&
           !QFileInfo(mappe).isWritable();
}

bool TInstallation::KontrollerTilgang(const QString& mappe) {
    status(31, kTilgangEtikett, kTilgangLogg);
    if (QDir(InstDataMappe).exists())
        LagStoppfil(InstDataMappe);
    const bool oppdatering = QFileInfo::exists(mappe + QString::fromUtf8(Nyttelast::kProgram));
    while (blokkert(mappe)) {
        if (isInterruptionRequested())
            throw Stoppet{};
        const int svar = sporPaSkjermen(
            QStringLiteral("Får ikke startet oppdatering i valgt installasjonsmappe grunnet "
                           "skrivebeskyttelse, Sjekk at ingen brukere har programmet åpent før "
                           "du fortsetter!"),
            QStringLiteral("Oppdateringsfeil - skrivebeskyttet installasjon"),
            Meldinger::kProvIgjenAvbryt);
        if (svar != Meldinger::mrRetry) {
            QFile::remove(InstDataMappe + QString::fromUtf8(Nyttelast::kStoppfil));
            return false;
        }
    }
    if (oppdatering)
        status(33, kTilgangEtikett, kTilgangLogg);
    return true;
}

void TInstallation::LagStoppfil(const QString& mappe) {
    // A stop file that can't be written only means clients are not asked to close.
    Nyttelast::SkrivFil(mappe + QString::fromUtf8(Nyttelast::kStoppfil),
                        Nyttelast::Stoppfil(QDateTime::currentDateTime()));
}

// ---- Installation sequence ---------------------------------------------------------------

void TInstallation::UtforInstallasjon(const QString& mappe) {
    status(35, QStringLiteral("Oppretter mappestruktur"),
           QStringLiteral("Oppretter mappestruktur for data og vedlegg"));
    QDir().mkpath(mappe);
    QDir().mkpath(mappe + QString::fromUtf8(Nyttelast::kMalMappe));
    QDir().mkpath(InstDataMappe);

    status(36, QStringLiteral("Kopierer systemfiler"),
           QStringLiteral("Kopierer systemfiler til installasjonsmappe"));
    for (const Nyttelast::Fil& f : Nyttelast::Programfiler()) {
        Fremdrift = f.fremdrift;
        if (!KopierFil(f.navn, f.ext, f.erstatt, mappe))
            m_ikkeSkrevet << (f.ext.isEmpty() ? f.navn : f.navn + u'.' + f.ext);
    }

    status(50, QStringLiteral("Kopierer brukertabeller"),
           QStringLiteral("Kopierer brukertabeller til installasjonsmappe"));
    forberedDatabase(mappe);
    for (const Nyttelast::Tabell& t : Nyttelast::Brukertabeller()) {
        Fremdrift = t.fremdrift;
        KopierTabell(t.navn, InstDataMappe, false);
    }
    status(79, QStringLiteral("Kopierer systemtabeller"),
           QStringLiteral("Kopierer systemtabeller til installasjonsmappe"));
    for (const Nyttelast::Tabell& t : Nyttelast::Systemtabeller()) {
        Fremdrift = t.fremdrift;
        KopierTabell(t.navn, InstDataMappe, true);
    }
    fullforDatabase();

    status(96, QStringLiteral("Oppretter snarveier"),
           QStringLiteral("Oppretter snarveier på skrivebord og programmeny"));
    if (LagSnarveier)
        LagSnarvei(mappe + QString::fromUtf8(Nyttelast::kProgram),
                   QString::fromUtf8(Nyttelast::kSnarveiNavn), true);

    status(99, QStringLiteral("Fjerner stoppfil"),
           QStringLiteral("Fjerner stoppfil for Orv Skole før avslutting"));
    QFile::remove(InstDataMappe + QString::fromUtf8(Nyttelast::kStoppfil));
}

bool TInstallation::KopierFil(const QString& navn, const QString& ext, bool erstatt,
                              const QString& mappe) {
    const QString fil = ext.isEmpty() ? navn : navn + u'.' + ext;
    status(Fremdrift, QStringLiteral("Kopierer ") + fil,
           QStringLiteral("Kopierer filen ") + fil + QStringLiteral(" til installasjonsmappe"));
    const std::optional<QByteArray> innebygd = Nyttelast::InnebygdFil(fil);
    const QString kilde = KildeMappe + fil;
    if (!innebygd && !QFileInfo(kilde).isFile())
        return false;
    const QString mal = mappe + fil;
    if (!erstatt && QFileInfo::exists(mal))
        return true;
    return innebygd ? Nyttelast::SkrivFil(mal, *innebygd) : Nyttelast::KopierFilTil(kilde, mal);
}

// The template's tables live in one database file. A data folder without it gets the whole
// template; one with it gets each table brought in by KopierTabell. A database on a server
// gets the template when it is empty (skrivTjenerdatabase).
void TInstallation::forberedDatabase(const QString& mappe) {
    const QString mal = KildeMappe + QString::fromUtf8(Nyttelast::kMalMappe) + u'/' +
                        QString::fromUtf8(Nyttelast::kDatabasefil);
    if (Nyttelast::DatabasePaTjener(mappe)) {
        skrivTjenerdatabase(mappe, mal);
        return;
    }
    const QString db = InstDataMappe + QString::fromUtf8(Nyttelast::kDatabasefil);
    if (!QFileInfo(mal).isFile()) {
        m_ikkeSkrevet << QString::fromUtf8(Nyttelast::kDatabasefil);
        return;
    }
    if (!QFileInfo::exists(db)) {
        if (!Nyttelast::KopierFilTil(mal, db))
            m_ikkeSkrevet << QString::fromUtf8(Nyttelast::kDatabasefil);
        return;
    }
    try {
        m_mal = std::make_unique<Maldatabase>(InstDataMappe, mal);
    } catch (const DbError&) {
        m_ikkeSkrevet << QString::fromUtf8(Nyttelast::kDatabasefil);
    }
}

// An empty server database gets the template; one of the program's own is left to its
// upgrade; any other is refused, said so on screen and left as it was.
void TInstallation::skrivTjenerdatabase(const QString& mappe, const QString& mal) {
    status(Fremdrift, QStringLiteral("Skriver databasen på tjeneren"),
           QStringLiteral("Skriver maldatabasen til databasen på tjeneren"));
    const Tjenerdatabase::Resultat r = Tjenerdatabase::SkrivMal(mappe, mal);
    status(Fremdrift, QStringLiteral("Skriver databasen på tjeneren"), r.melding);
    if (r.utfall != Tjenerdatabase::Utfall::Avvist)
        return;
    m_ikkeSkrevet << QStringLiteral("databasen på tjeneren");
    visPaSkjermen(r.melding);
}

bool TInstallation::KopierTabell(const QString& tabell, const QString& mappe, bool erstatt) {
    Q_UNUSED(mappe); // the tables all live in the database file of the data folder
    status(Fremdrift, QStringLiteral("Kopierer tabellen ") + tabell,
           QStringLiteral("Kopierer tabellen ") + tabell +
               QStringLiteral(" til installasjonsmappe"));
    if (!m_mal)
        return true;
    const bool ok = erstatt ? m_mal->Systemtabell(tabell) : m_mal->Brukertabell(tabell);
    if (!ok)
        m_ikkeSkrevet << QStringLiteral("tabellen ") + tabell;
    return ok;
}

void TInstallation::fullforDatabase() {
    if (!m_mal)
        return;
    try {
        m_mal->Fullfor();
    } catch (const DbError&) {
        m_ikkeSkrevet << QString::fromUtf8(Nyttelast::kDatabasefil);
    }
    m_mal.reset();
}

// ---- Desktop shortcut --------------------------------------------------------------------

void TInstallation::LagSnarvei(const QString& mal, const QString& navn, bool skrivebord) {
    if (!skrivebord)
        return;
    try {
        const QString fil =
            Nyttelast::MedSkilletegn(SnarveiMappe) + navn + QStringLiteral(".desktop");
        if (!QDir().mkpath(SnarveiMappe) ||
            !Nyttelast::SkrivFil(fil, Nyttelast::Skrivebordsfil(navn, mal)))
            throw SnarveiFeil("Kan ikke skrive snarveien " + fil.toStdString());
        // Desktops start only entries that are marked as programs.
        QFile::setPermissions(fil, QFile::permissions(fil) | QFile::ExeOwner | QFile::ExeGroup |
                                       QFile::ExeOther);
    } catch (const SnarveiFeil& e) {
        visPaSkjermen(QStringLiteral("Exception class name = SnarveiFeil"));
        visPaSkjermen(QStringLiteral("Exception message = ") + QString::fromStdString(e.what()));
    }
}
