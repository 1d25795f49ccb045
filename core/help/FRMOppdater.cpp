#include "core/help/FRMOppdater.h"
#include "platform/sys/Systemtekst.h"

#include "core/help/Hjelp.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/Dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>

#include <limits>

namespace {

const char* const kUsikkerVidere = "usikkerVideresending";

// Digit runs compare as whole numbers of any length ("10" after "9", leading zeros ignored).
int sammenlignTall(QStringView a, QStringView b) {
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

qsizetype sifre(QStringView s) {
    qsizetype n = 0;
    while (n < s.size() && s[n].isDigit())
        ++n;
    return n;
}

// A segment compares its number runs as numbers and its other characters without regard to
// case; a segment that ends first is the newer one ("2" after "2rc1", a test version of it).
int sammenlignDel(QStringView a, QStringView b) {
    while (!a.isEmpty() && !b.isEmpty()) {
        const qsizetype na = sifre(a), nb = sifre(b);
        if ((na > 0) != (nb > 0))
            return na > 0 ? 1 : -1;
        if (na > 0) {
            if (const int c = sammenlignTall(a.left(na), b.left(nb)))
                return c;
            a = a.mid(na);
            b = b.mid(nb);
            continue;
        }
        const QChar ca = a.front().toCaseFolded(), cb = b.front().toCaseFolded();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        a = a.mid(1);
        b = b.mid(1);
    }
    if (a.isEmpty() == b.isEmpty())
        return 0;
    return a.isEmpty() ? 1 : -1;
}

int sammenlignDeler(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
        if (const int c =
                sammenlignDel(a.value(i, QStringLiteral("0")), b.value(i, QStringLiteral("0"))))
            return c;
    return 0;
}

QString filnavn(const QUrl& fil) {
    const QString navn = QFileInfo(fil.path()).fileName();
    return navn.isEmpty() || navn.startsWith(u'.') ? QStringLiteral("OrvSkoleOppsett") : navn;
}

} // namespace

QUrl OppdateringsAdresse() {
    return Hjelp::InnstiltAdresse(QStringLiteral("Oppdatering"), QStringLiteral("Adresse"),
                                  QStringLiteral("https://www.orvskole.no/oppdatering/"
                                                 "OrvSkoleNy.inf"));
}

bool TillattNedlasting(const QUrl& adresse) {
    if (!adresse.isValid() || adresse.host().isEmpty())
        return false;
    const QString skjema = adresse.scheme().toLower();
    if (skjema == u"https")
        return true;
    if (skjema != u"http")
        return false;
    const QString vert = adresse.host().toLower();
    QHostAddress ip;
    return vert == u"localhost" || (ip.setAddress(vert) && ip.isLoopback());
}

int SammenlignVersjoner(const QString& a, const QString& b) {
    // "2025.2-rc1": the part after the first '-' marks a test version, older than "2025.2".
    const QString ta = a.trimmed(), tb = b.trimmed();
    const qsizetype strekA = ta.indexOf(u'-'), strekB = tb.indexOf(u'-');
    if (const int c = sammenlignDeler(ta.left(strekA).split(u'.'), tb.left(strekB).split(u'.')))
        return c;
    if ((strekA < 0) != (strekB < 0))
        return strekA < 0 ? 1 : -1;
    if (strekA < 0)
        return 0;
    return sammenlignDeler(ta.mid(strekA + 1).split(u'.'), tb.mid(strekB + 1).split(u'.'));
}

Oppdateringsbeskrivelse LesOppdateringsbeskrivelse(const QByteArray& innhold, const QUrl& adresse) {
    const IniFile ini = IniFile::parse(innhold);
    auto verdi = [&](const char* nokkel) {
        const QString v = ini.value(QStringLiteral("Oppdatering"), QString::fromUtf8(nokkel));
        if (v.trimmed().isEmpty())
            throw OppdateringsFeil(QStringLiteral("Oppdateringsbeskrivelsen mangler %1.")
                                       .arg(QString::fromUtf8(nokkel)));
        return v.trimmed();
    };
    Oppdateringsbeskrivelse b;
    b.versjon = verdi("Versjon");
    b.fil = adresse.resolved(QUrl(verdi("Fil")));
    b.dato = ini.value(QStringLiteral("Oppdatering"), QStringLiteral("Dato")).trimmed();
    const QString sum = verdi("SHA256");
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!hex.match(sum).hasMatch())
        throw OppdateringsFeil(
            QStringLiteral("Kontrollsummen (SHA256) i oppdateringsbeskrivelsen er ugyldig."));
    b.sha256 = QByteArray::fromHex(sum.toLatin1());
    return b;
}

// ---- The update ---------------------------------------------------------------------------

TFRM_Oppdater::TFRM_Oppdater(QWidget* systemside, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FRM_Oppdater"));
    if (systemside) {
        m_statusMemo = systemside->findChild<QWidget*>(QStringLiteral("memoStatus"));
        progressOppdatering =
            systemside->findChild<QProgressBar*>(QStringLiteral("progressOppdatering"));
    }
    m_nett.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

TFRM_Oppdater::~TFRM_Oppdater() = default;

void TFRM_Oppdater::Kjor(const QUrl& adresse) {
    try {
        kjor(adresse);
    } catch (const OppdateringsFeil& e) {
        status(e.melding());
        throw;
    }
}

void TFRM_Oppdater::kjor(const QUrl& adresse) {
    status(QStringLiteral("Ser etter ny versjon på %1 ...").arg(adresse.toDisplayString()));
    const Oppdateringsbeskrivelse b = LesOppdateringsbeskrivelse(hent(adresse), adresse);
    status(QStringLiteral("Installert versjon: %1. Versjon på serveren: %2%3.")
               .arg(ProgVersjon, b.versjon,
                    b.dato.isEmpty() ? QString() : QStringLiteral(" (datert %1)").arg(b.dato)));
    if (SammenlignVersjoner(b.versjon, ProgVersjon) <= 0 && !lastNedLikevel()) {
        status(QStringLiteral("Ingen ny versjon er lastet ned."));
        return;
    }
    lastNed(b);
    start();
}

bool TFRM_Oppdater::lastNedLikevel() {
    return VisMeldingBoks(QStringLiteral("Ingen ny versjon funnet, vil du laste ned likevel?"),
                          QStringLiteral("Ingen ny versjon"), mbSporsmal, mbJaNei) == mrYes;
}

void TFRM_Oppdater::lastNed(const Oppdateringsbeskrivelse& b) {
    // A folder only this user can read or write: nobody can swap the file between the check
    // and the start.
    m_mappe = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                              QStringLiteral("/OrvSkoleOppdatering-XXXXXX"));
    if (!m_mappe->isValid())
        throw OppdateringsFeil(QStringLiteral("Fikk ikke laget en mappe for nedlastingen."));
    m_fil = m_mappe->filePath(filnavn(b.fil));
    QFile fil(m_fil);
    if (!fil.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw OppdateringsFeil(QStringLiteral("Fikk ikke skrevet filen %1.").arg(m_fil));
    status(QStringLiteral("Laster ned %1 ...").arg(b.fil.toDisplayString()));
    QCryptographicHash sum(QCryptographicHash::Sha256);
    bool skrivefeil = false;
    QNetworkReply* svar = sporr(b.fil);
    auto ta = [&] {
        const QByteArray biter = svar->readAll();
        sum.addData(biter);
        if (fil.write(biter) != biter.size() && !skrivefeil) {
            skrivefeil = true;
            svar->abort();
        }
    };
    connect(svar, &QNetworkReply::readyRead, this, ta);
    connect(svar, &QNetworkReply::downloadProgress, this, &TFRM_Oppdater::framdrift);
    vent(svar);
    ta();
    fil.close();
    if (skrivefeil)
        throw OppdateringsFeil(QStringLiteral("Fikk ikke skrevet filen %1.").arg(m_fil));
    sjekkSvar(svar, b.fil);
    if (sum.result() != b.sha256) {
        QFile::remove(m_fil);
        throw OppdateringsFeil(
            QStringLiteral("Den nedlastede filen stemmer ikke med oppdateringsbeskrivelsen (feil "
                           "kontrollsum). Filen er slettet og ble ikke startet."));
    }
    status(QStringLiteral("Nedlastingen er ferdig og kontrollert."));
}

void TFRM_Oppdater::start() {
    QFile::setPermissions(m_fil, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    status(QStringLiteral("Starter installasjonen ..."));
    if (!QProcess::startDetached(m_fil, {}, m_mappe->path()))
        throw OppdateringsFeil(QStringLiteral("Fikk ikke startet installasjonsprogrammet."));
    // The installer runs from the folder, so it stays.
    m_mappe->setAutoRemove(false);
    m_startet = m_fil;
}

// ---- Network ------------------------------------------------------------------------------

QByteArray TFRM_Oppdater::hent(const QUrl& adresse) {
    QNetworkReply* svar = sporr(adresse);
    connect(svar, &QNetworkReply::downloadProgress, svar, [svar](qint64 mottatt) {
        if (mottatt > kMaksBeskrivelse)
            svar->abort();
    });
    vent(svar);
    sjekkSvar(svar, adresse);
    return svar->readAll();
}

QNetworkReply* TFRM_Oppdater::sporr(const QUrl& adresse) {
    if (!TillattNedlasting(adresse))
        throw OppdateringsFeil(QStringLiteral("Oppdateringen hentes bare over en sikker "
                                              "forbindelse (https): %1")
                                   .arg(adresse.toDisplayString()));
    QNetworkRequest sporsmal(adresse);
    sporsmal.setTransferTimeout(kTidsavbruddMs);
    sporsmal.setHeader(QNetworkRequest::UserAgentHeader,
                       QStringLiteral("OrvSkole/%1").arg(ProgVersjon));
    QNetworkReply* svar = m_nett.get(sporsmal);
    svar->setParent(this);
    // A forwarding is followed only to an address we would fetch in the first place.
    connect(svar, &QNetworkReply::redirected, svar, [svar](const QUrl& til) {
        if (TillattNedlasting(til)) {
            emit svar->redirectAllowed();
        } else {
            svar->setProperty(kUsikkerVidere, til);
            svar->abort();
        }
    });
    return svar;
}

void TFRM_Oppdater::vent(QNetworkReply* svar) {
    // The user interface goes on while the network works.
    if (svar->isFinished())
        return;
    QEventLoop lokal;
    connect(svar, &QNetworkReply::finished, &lokal, &QEventLoop::quit);
    lokal.exec();
    // The program's end ends the wait too: the update goes no further.
    Dialogs::stopIfEnding();
}

void TFRM_Oppdater::sjekkSvar(QNetworkReply* svar, const QUrl& adresse) {
    const QVariant videre = svar->property(kUsikkerVidere);
    if (videre.isValid())
        throw OppdateringsFeil(
            QStringLiteral("%1 sendte videre til en adresse uten sikker forbindelse: %2")
                .arg(adresse.toDisplayString(), videre.toUrl().toDisplayString()));
    if (svar->error() != QNetworkReply::NoError)
        throw OppdateringsFeil(
            QStringLiteral("Fikk ikke hentet %1: %2")
                .arg(adresse.toDisplayString(),
                     Systemtekst::nettgrunn(svar->error(), svar->errorString())));
}

// ---- The system dialog's page -------------------------------------------------------------

void TFRM_Oppdater::status(const QString& tekst) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(m_statusMemo.data()))
        memo->appendPlainText(tekst);
    else if (auto* rik = qobject_cast<QTextEdit*>(m_statusMemo.data()))
        rik->append(tekst.toHtmlEscaped());
}

void TFRM_Oppdater::framdrift(qint64 mottatt, qint64 totalt) {
    if (!progressOppdatering || totalt <= 0)
        return;
    // The bar counts in int: very large files are counted in larger steps.
    while (totalt > std::numeric_limits<int>::max()) {
        totalt /= 1024;
        mottatt /= 1024;
    }
    progressOppdatering->setMaximum(int(totalt));
    progressOppdatering->setValue(int(qMin(mottatt, totalt)));
}

void KjorProgramoppdatering(QWidget* systemside) {
    TFRM_Oppdater oppdater(systemside);
    oppdater.Kjor(OppdateringsAdresse());
}
