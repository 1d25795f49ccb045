#include "core/startup/Logon.h"

#include "core/help/FRMPassord.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Passordfornying.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "core/startup/Databasesjekk.h"
#include "core/startup/Programslutt.h"
#include "core/startup/StartOppsett.h"
#include "core/startup/Stoppfil.h"
#include "core/startup/Tilkobling.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "platform/sys/Heartbeat.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CodeCompletion.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <future>

namespace {

std::function<void()>& stoppProgramStarter() {
    static std::function<void()> starter = StartStoppProgram;
    return starter;
}

std::function<void(const char*)>& faseMelder() {
    static std::function<void(const char*)> melder;
    return melder;
}

void fase(const char* navn) {
    if (faseMelder())
        faseMelder()(navn);
}

QLabel* tittel(QWidget* parent) {
    auto* l = new QLabel(parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

template <typename T> T* navngitt(T* w, const char* navn) {
    w->setObjectName(QString::fromUtf8(navn));
    return w;
}

// The long-lived forms in the order they are created, with their status texts.
struct SkjemaSteg {
    const char* status;
    QStringList navn;
};

const QVector<SkjemaSteg>& skjemaSteg() {
    static const QVector<SkjemaSteg> steg{
        {"Oppretter skjema Hoved", {QStringLiteral("FRM_Hoved")}},
        {"Oppretter skjema Grunnlagsdata", {QStringLiteral("FRM_Grunnlagsdata")}},
        {"Oppretter skjema Passord", {QStringLiteral("FRM_Passord")}},
        {"Oppretter skjema Karakter", {QStringLiteral("FRM_Karakter")}},
        {"Oppretter skjema Progress", {QStringLiteral("FRM_Progress")}},
        {"Oppretter skjema System", {QStringLiteral("FRM_System")}},
        {"Oppretter skjema Karakter merknad", {QStringLiteral("FRM_KarakterMerknad")}},
        {"Oppretter skjema Elev merknad", {QStringLiteral("FRM_ElevMerknad")}},
        {"Oppretter skjema Utskrifter", {QStringLiteral("FRM_Utskrifter")}},
        {"Oppretter skjema ElevData", {QStringLiteral("FRM_ElevKartotek")}},
        {"Oppretter skjema Oppsett", {QStringLiteral("FRM_Oppsett")}},
        {"Oppretter skjema Eksamen", {QStringLiteral("FRM_Pas"), QStringLiteral("FRM_Pas2")}},
        {"Oppretter skjema Fronter", {QStringLiteral("FRM_LMS")}},
    };
    return steg;
}

} // namespace

namespace {
// The variant of the database page's heading for a database that can't be written.
constexpr auto kSkrivebeskyttet = "skrivebeskyttet";
} // namespace

const CaptionTable& TskjLogon::Bildetekster() {
    // Only the texts the form's written form changes differ; the rest stay in Bokmål.
    static const CaptionTable tabell{
        {"lblStartTittel", "Starter opp Orv Skole ..", "Startar opp Orv Skole .."},
        {"lblDatabaseTittel", "Problemer med databasen", "Problemer med databasen"},
        {"lblDatabaseTekst", "Finner ikke dataene til Orv Skole.\nProgrammet kan ikke starte.",
         "Finn ikkje dataene til Orv Skole.\nProgrammet kan ikkje starte."},
        {"lblDatabaseTekst",
         "Dataene til Orv Skole kan ikke skrives til.\nProgrammet kan ikke starte.",
         "Dataene til Orv Skole kan ikkje skrivast til.\nProgrammet kan ikkje starte.",
         kSkrivebeskyttet},
        {"btnDataBaseOk", "OK", "OK"},
        {"lblDataBase", " Data-base ", " Data-base "},
        {"lblMappe", "Mappe:", "Filnamn:"},
        {"lblProblem", "Problem:", "Problem:"},
        {"lblBrukerTittel", "Logge på", "Logge på"},
        {"lblLoggInnTekst", "Angi brukernavn og passord for å logge på Orv Skole.",
         "Gi inn brukarnamn og passord for å logge på Orv Skole."},
        {"lblSkole", "Skole:", "Skole:"},
        {"lblBrukernavn", "Brukernavn:", "Brukarnamn:"},
        {"lblPassord", "Passord:", "Passord:"},
        {"chkHuskSkolevalg", "Husk skolevalg", "Husk skolevalg"},
        {"btnBrukerOK", "OK", "OK"},
        {"btnBrukerAvbryt", "Avbryt", "Avbryt"},
    };
    return tabell;
}

Heartbeat& KlientHjerteslag() {
    static Heartbeat h;
    return h;
}

void TskjLogon::setFaseMelder(std::function<void(const char*)> melder) {
    faseMelder() = std::move(melder);
}

void TskjLogon::setStoppProgramStarter(std::function<void()> starter) {
    stoppProgramStarter() = starter ? std::move(starter) : StartStoppProgram;
}

TskjLogon::TskjLogon(const QString& programFil, QSettings* brukerNokkel,
                     const QStringList& argumenter, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_programFil(programFil),
      m_brukerNokkel(brukerNokkel), m_argumenter(argumenter) {
    setObjectName(QStringLiteral("skjLogon"));
    setWindowTitle(QStringLiteral("Orv Skole"));
    resize(548, 192);
    byggSkjema();
    SettSprak(Malform::Bokmal);
    tab->setCurrentWidget(tabsFramdrift);
    pbFramdrift->setRange(0, 15);
    pbFramdrift->setValue(0);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this, vakt(this, &TskjLogon::StartSteg));

    TimerStoppfil = new QTimer(this);
    TimerStoppfil->setObjectName(QStringLiteral("TimerStoppfil"));
    TimerStoppfil->setInterval(2000);
    connect(TimerStoppfil, &QTimer::timeout, this, &TskjLogon::sjekkStoppfil);
}

TskjLogon::~TskjLogon() {
    frigiOppgradering();
}

// ---- Layout -------------------------------------------------------------------------------

void TskjLogon::byggSkjema() {
    auto* rot = new QGridLayout(this);
    lblProgVersjon = navngitt(new QLabel(this), "lblProgVersjon");
    lblProgDatert = navngitt(new QLabel(this), "lblProgDatert");
    auto* venstre = new QVBoxLayout;
    auto* bilde = new QLabel(this);
    bilde->setPixmap(QApplication::windowIcon().pixmap(96, 96));
    venstre->addWidget(bilde);
    venstre->addStretch();
    venstre->addWidget(lblProgVersjon);
    venstre->addWidget(lblProgDatert);
    rot->addLayout(venstre, 0, 0);

    tab = new QStackedWidget(this);
    tab->setObjectName(QStringLiteral("tab"));
    rot->addWidget(tab, 0, 1);
    rot->setColumnStretch(1, 1);
    tab->addWidget(tabsFramdrift = byggFramdrift());
    tab->addWidget(tabsDatabase = byggDatabase());
    tab->addWidget(tabsBruker = byggBruker());
}

QWidget* TskjLogon::byggFramdrift() {
    auto* side = new QWidget(tab);
    side->setObjectName(QStringLiteral("tabsFramdrift"));
    auto* lay = new QVBoxLayout(side);
    lblStartTittel = navngitt(tittel(side), "lblStartTittel");
    pbFramdrift = new QProgressBar(side);
    pbFramdrift->setObjectName(QStringLiteral("pbFramdrift"));
    lblOppstartInfo = navngitt(new QLabel(side), "lblOppstartInfo");
    lblOppstartInfo->setStyleSheet(QStringLiteral("color: blue"));
    lay->addWidget(lblStartTittel);
    lay->addWidget(pbFramdrift);
    lay->addWidget(lblOppstartInfo);
    lay->addStretch();
    return side;
}

QWidget* TskjLogon::byggDatabase() {
    auto* side = new QWidget(tab);
    side->setObjectName(QStringLiteral("tabsDatabase"));
    auto* lay = new QGridLayout(side);
    lay->addWidget(navngitt(tittel(side), "lblDatabaseTittel"), 0, 0, 1, 3);
    lblDatabaseTekst = navngitt(new QLabel(side), "lblDatabaseTekst");
    lay->addWidget(lblDatabaseTekst, 1, 0, 1, 2);
    btnDataBaseOk = navngitt(new QPushButton(side), "btnDataBaseOk");
    connect(btnDataBaseOk, &QPushButton::clicked, this, &TskjLogon::Avbryt);
    lay->addWidget(btnDataBaseOk, 1, 2);
    lay->addWidget(navngitt(new QLabel(side), "lblDataBase"), 2, 0, 1, 3);
    lblMappe = navngitt(new QLabel(side), "lblMappe");
    lay->addWidget(lblMappe, 3, 0);
    txtDataBaseFil = new QLineEdit(side);
    txtDataBaseFil->setObjectName(QStringLiteral("txtDataBaseFil"));
    txtDataBaseFil->setReadOnly(true);
    lay->addWidget(txtDataBaseFil, 3, 1, 1, 2);
    lay->addWidget(navngitt(new QLabel(side), "lblProblem"), 4, 0);
    lblDataBaseProblem = navngitt(new QLabel(side), "lblDataBaseProblem");
    QFont fet = lblDataBaseProblem->font();
    fet.setBold(true);
    lblDataBaseProblem->setFont(fet);
    lblDataBaseProblem->setWordWrap(true); // a refused database says what to do
    lblDataBaseProblem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(lblDataBaseProblem, 4, 1, 1, 2);
    return side;
}

QWidget* TskjLogon::byggBruker() {
    auto* side = new QWidget(tab);
    side->setObjectName(QStringLiteral("tabsBruker"));
    auto* lay = new QGridLayout(side);
    lay->addWidget(navngitt(tittel(side), "lblBrukerTittel"), 0, 0, 1, 3);
    lblLoggInnTekst = navngitt(new QLabel(side), "lblLoggInnTekst");
    lay->addWidget(lblLoggInnTekst, 1, 0, 1, 3);
    lblSkole = navngitt(new QLabel(side), "lblSkole");
    cbSkole = new QComboBox(side);
    cbSkole->setObjectName(QStringLiteral("cbSkole"));
    cbSkole->setEditable(true);
    cbSkole->setInsertPolicy(QComboBox::NoInsert);
    CodeCompletion::install(cbSkole);
    lblBrukernavn = navngitt(new QLabel(side), "lblBrukernavn");
    txtBrukernavn = new QLineEdit(side);
    txtBrukernavn->setObjectName(QStringLiteral("txtBrukernavn"));
    auto* lblPassord = navngitt(new QLabel(side), "lblPassord");
    txtPassord = new QLineEdit(side);
    txtPassord->setObjectName(QStringLiteral("txtPassord"));
    txtPassord->setEchoMode(QLineEdit::Password);
    txtPassord->setMaxLength(PassordBredde());
    chkHuskSkolevalg = navngitt(new QCheckBox(side), "chkHuskSkolevalg");
    btnBrukerOK = navngitt(new QPushButton(side), "btnBrukerOK");
    btnBrukerAvbryt = navngitt(new QPushButton(side), "btnBrukerAvbryt");
    lblBrukerProblem = navngitt(new QLabel(side), "lblBrukerProblem");
    lblBrukerProblem->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // A refusal of staff who have left takes two lines beside the buttons.
    lblBrukerProblem->setWordWrap(true);
    lay->addWidget(lblSkole, 2, 0);
    lay->addWidget(cbSkole, 2, 1, 1, 2);
    lay->addWidget(lblBrukernavn, 3, 0);
    lay->addWidget(txtBrukernavn, 3, 1, 1, 2);
    lay->addWidget(lblPassord, 4, 0);
    lay->addWidget(txtPassord, 4, 1, 1, 2);
    lay->addWidget(chkHuskSkolevalg, 5, 1);
    lay->addWidget(lblBrukerProblem, 6, 0, 1, 2);
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(btnBrukerOK);
    knapper->addWidget(btnBrukerAvbryt);
    lay->addLayout(knapper, 6, 2);
    setTabOrder(cbSkole, txtBrukernavn);
    setTabOrder(txtBrukernavn, txtPassord);
    setTabOrder(txtPassord, chkHuskSkolevalg);
    setTabOrder(chkHuskSkolevalg, btnBrukerOK);
    setTabOrder(btnBrukerOK, btnBrukerAvbryt);
    connect(btnBrukerOK, &QPushButton::clicked, this, &TskjLogon::Logg_Inn);
    // A refusal stands until the user types again: it tells of the last try only.
    for (QLineEdit* felt : {txtBrukernavn, txtPassord})
        connect(felt, &QLineEdit::textEdited, lblBrukerProblem, &QLabel::clear);
    connect(cbSkole, &QComboBox::activated, lblBrukerProblem, &QLabel::clear);
    connect(btnBrukerAvbryt, &QPushButton::clicked, this, &TskjLogon::Avbryt);
    return side;
}

void TskjLogon::SettSprak(::Malform malform) {
    m_malform = malform;
    Bildetekster().apply(this, malform);
}

// ---- Start step ---------------------------------------------------------------------------

void TskjLogon::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_startKjort || Timer->isActive())
        return;
    lblProgVersjon->setText(QStringLiteral("Versjon ") + ProgVersjon);
    lblProgDatert->setText(QStringLiteral("Datert ") + ProgDato);
    const QScreen* skjerm = screen() ? screen() : QGuiApplication::primaryScreen();
    SettFarger(skjerm ? skjerm->depth() : 32);
    Timer->start();
    TimerStoppfil->start();
}

void TskjLogon::StartSteg() {
    if (m_startKjort)
        return;
    m_startKjort = true;

    BrukStartInnstillinger(LesStartInnstillinger(m_programFil, *m_brukerNokkel));
    KlientHjerteslag().start(DataMappeSti);
    fase("innstillinger");

    if (StoppfilFinnes()) {
        stoppProgramStarter()();
        StartOK = false;
        ProgramSlutt(QStringLiteral("stoppfil ved start"), VedSlutt::LagreIkke);
        return;
    }
    m_oppgrader = std::make_unique<TFRM_OppgraderDb>();
    m_oppgrader->SettServerType();
    if (!sjekkDatabase())
        return;
    fase("oppgraderingssjekk");
    fyllSkolevalg();
    forhandsvelgSkole();
    tab->setCurrentWidget(tabsBruker);
    btnBrukerOK->setDefault(true);
    txtBrukernavn->setFocus();
}

bool TskjLogon::sjekkDatabase() {
    const BusyCursor opptatt;
    tab->setCurrentWidget(tabsFramdrift);
    pbFramdrift->setValue(1);
    if (!QFileInfo(DataMappeSti).isDir()) {
        visDatabaseProblem(QStringLiteral("Kan ikke finne datamappen"));
        return false;
    }
    QString versjon;
    const bool ok = sjekkTilkobling() && sjekkTabeller(&versjon) && sjekkOppgradering(versjon);
    SettSprak(m_malform);
    return ok;
}

bool TskjLogon::sjekkTilkobling() {
    const ServerKind type = m_oppgrader->dbSystemServerType();
    const ConnectionParams p = TilkoblingsParametre(DataMappeSti, type);
    if (type != ServerKind::Remote && !QFileInfo(p.sqliteFile()).isFile()) {
        visDatabaseProblem(QStringLiteral("Finner ikke data i mappen"));
        return false;
    }
    try {
        m_oppgrader->KobleTil(p);
        return true;
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Databasetilkobling: ") + e.detail(), 1);
        if (e.kind() == DbError::Kind::NoSuchDatabase)
            visDatabaseProblem(QStringLiteral("Finner ikke data i mappen"));
        else if (e.kind() == DbError::Kind::ReadOnly)
            visDatabaseProblem(e.message(), true);
        else if (e.kind() == DbError::Kind::Unsuitable)
            visDatabaseProblem(e.message());
        else
            visDatabaseProblem(QStringLiteral("Feil med databasemotor ") +
                               (type == ServerKind::Remote ? QStringLiteral("(remote)")
                                                           : QStringLiteral("(lokal)")));
        return false;
    }
}

bool TskjLogon::sjekkTabeller(QString* versjon) {
    // The same checks a restore runs on the copy it is about to put in place.
    const Databasesjekk sjekk = SjekkSkoledatabase(m_oppgrader->dbSystem);
    if (sjekk.harSkole) // a database without schools passes; the school choice stays empty
        m_malform = malformFraKode(sjekk.malform);
    if (!sjekk.ok()) {
        SkrivLogg(QStringLiteral("Databasesjekk: ") + sjekk.problem, 1);
        visDatabaseProblem(sjekk.problem);
        return false;
    }
    *versjon = sjekk.versjon;
    return true;
}

bool TskjLogon::sjekkOppgradering(const QString& versjon) {
    fase("databasesjekk");
    // A database this program has checked before, unchanged since, is not checked again.
    if (m_oppgrader->ErKontrollert())
        return true;
    try {
        m_oppgrader->Oppgrader(versjon);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Oppgradering: ") + e.message() + u' ' + e.detail(), 1);
        visDatabaseProblem(
            iMalform(m_malform, "Får ikke oppgradert databasen", "Får ikkje oppgradert databasen"));
        return false;
    }
    const QString feil = m_oppgrader->OppgraderData();
    if (!feil.isEmpty()) {
        visDatabaseProblem(feil + iMalform(m_malform, ". Får ikke oppgradert data i databasen",
                                           ". Får ikkje oppgradert data i databasen"));
        return false;
    }
    m_oppgrader->MerkKontrollert();
    return true;
}

void TskjLogon::visDatabaseProblem(const QString& problem, bool skrivebeskyttet) {
    SettSprak(m_malform);
    if (skrivebeskyttet)
        Bildetekster().apply(this, m_malform, QString::fromUtf8(kSkrivebeskyttet));
    txtDataBaseFil->setText(DataMappeSti);
    lblDataBaseProblem->setText(problem);
    tab->setCurrentWidget(tabsDatabase);
    // A long reason wraps: the window grows to show all of it.
    if (QLayout* l = layout()) {
        l->activate();
        if (l->hasHeightForWidth())
            resize(width(), std::max(height(), l->totalHeightForWidth(width())));
    }
    btnDataBaseOk->setDefault(true);
    btnDataBaseOk->setFocus();
}

void TskjLogon::fyllSkolevalg() {
    cbSkole->clear();
    QSqlQuery q = m_oppgrader->dbSystem.exec(
        QStringLiteral("SELECT SkoleNavnNytt, Id FROM Skole ORDER BY SkoleNavnNytt"));
    while (q.next())
        cbSkole->addItem(q.value(0).toString().trimmed(), qRound(q.value(1).toDouble()));
}

void TskjLogon::forhandsvelgSkole() {
    if (cbSkole->count() == 1) {
        cbSkole->setCurrentIndex(0);
        for (QWidget* w : {static_cast<QWidget*>(cbSkole), static_cast<QWidget*>(lblSkole),
                           static_cast<QWidget*>(chkHuskSkolevalg)})
            w->hide();
        chkHuskSkolevalg->setChecked(false);
        return;
    }
    cbSkole->show();
    lblSkole->show();
    chkHuskSkolevalg->show();
    bool ok = false;
    const int argument = m_argumenter.value(0).trimmed().toInt(&ok);
    int valgt = BrukerTilgang.SkoleId;
    if (ok && argument >= 1) {
        valgt = argument;
        chkHuskSkolevalg->setChecked(false);
    } else if (valgt > 0) {
        chkHuskSkolevalg->setChecked(true);
    }
    const int indeks = valgt < 1 ? -1 : cbSkole->findData(valgt);
    if (indeks < 0) {
        cbSkole->setCurrentIndex(-1);
        cbSkole->setEditText(QStringLiteral("<Velg skole>"));
        chkHuskSkolevalg->setChecked(false);
    } else {
        cbSkole->setCurrentIndex(indeks);
    }
}

// ---- Logon --------------------------------------------------------------------------------

QSqlQuery LesPaaloggingsrad(Database& db, int skoleId, const QString& brukernavn) {
    // The school's own user decides when there is one; a user of all schools only otherwise.
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM Lerer WHERE SkoleId = ? AND Brukernavn = "
                                         "? ORDER BY Id"),
                          {skoleId, brukernavn});
    if (q.next())
        return q;
    q = db.exec(
        QStringLiteral("SELECT * FROM Lerer WHERE SkoleId = 0 AND Brukernavn = ? ORDER BY Id"),
        {brukernavn});
    q.next();
    return q;
}

void TskjLogon::Logg_Inn() {
    const int indeks = cbSkole->currentIndex();
    if (indeks < 0 || cbSkole->currentText() != cbSkole->itemText(indeks)) {
        cbSkole->setFocus();
        return;
    }
    const int skoleId = cbSkole->itemData(indeks).toInt();
    BrukerTilgang.SkoleId = skoleId;
    if (txtPassord->text().trimmed().isEmpty()) {
        txtPassord->clear();
        txtPassord->setFocus();
        return;
    }
    bool funnet = false;
    Paalogging svar = Paalogging::Feil;
    // A failure of the database is told as it is: it says nothing about the password.
    QString databasefeil;
    try {
        svar = fyllBrukerTilgang(skoleId, &funnet);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Pålogging: ") + e.detail(), 1);
        databasefeil = e.message();
    }
    if (svar != Paalogging::Godkjent) {
        // Nothing of a logon that failed stays behind.
        m_forberedtDatamodul.reset();
        lblBrukerProblem->setText(
            !databasefeil.isEmpty() ? databasefeil
            : svar == Paalogging::Sluttet
                ? iMalform(m_malform,
                           "Brukeren er registrert som sluttet. Kontakt skolens administrator.",
                           "Brukaren er registrert som slutta. Kontakt administratoren ved "
                           "skulen.")
                : iMalform(m_malform, "Feil brukernavn/passord!", "Feil brukarnamn/passord!"));
        txtPassord->setFocus();
        txtPassord->selectAll();
        return;
    }
    lblBrukerProblem->clear();
    fase("paalogging");
    if (cbSkole->isVisibleTo(this))
        huskSkolevalg();
    oppstart();
}

TskjLogon::Paalogging TskjLogon::fyllBrukerTilgang(int skoleId, bool* funnet) {
    Database& db = m_oppgrader->dbSystem;
    QSqlQuery q = LesPaaloggingsrad(db, skoleId, txtBrukernavn->text());
    *funnet = q.isValid();
    if (!*funnet)
        return Paalogging::Feil;
    const QSqlRecord r = q.record();
    auto felt = [&](const char* navn) { return q.value(r.indexOf(QString::fromUtf8(navn))); };
    const QString passord = txtPassord->text();
    const QString hash = felt("PassordHash").toString();
    const QString klar = felt("Passord").toString();
    const int id = felt("Id").toInt();
    bool riktig = false;
    if (!hash.isEmpty()) {
        riktig = sjekkPassord(passord, hash);
    } else if (!klar.isEmpty() && klar == passord) {
        riktig = true;
        // A password still stored as typed is hashed at its first use and then forgotten.
        Transaction t(db);
        db.exec(QStringLiteral("UPDATE Lerer SET PassordHash = ?, Passord = NULL WHERE Id = ?"),
                {PasswordHash::hash(passord), id});
        t.commit();
    }
    if (!riktig)
        return Paalogging::Feil;
    // Staff who have left keep their rows but not their access; only the right password
    // learns why.
    if (felt("Sluttet").toBool())
        return Paalogging::Sluttet;
    FornyPassordHash(db, id, passord, hash);

    TBrukerTilgang& b = BrukerTilgang;
    b.BrukerId = id;
    b.Navn = felt("Fornavn").toString().trimmed() + u' ' + felt("Etternavn").toString().trimmed();
    b.BrukerNavn = txtBrukernavn->text();
    b.Superbruker = false;
    b.arSkole.clear();
    if (qRound(felt("SkoleId").toDouble()) != 0) {
        b.arSkole.append({skoleId, cbSkole->currentText()});
    } else {
        for (int i = 0; i < cbSkole->count(); ++i)
            b.arSkole.append({cbSkole->itemData(i).toInt(), cbSkole->itemText(i)});
        b.Superbruker = true;
    }
    if (cbSkole->count() == 1 && (felt("System").toBool() || felt("Oppsett").toBool()))
        b.Superbruker = true;
    b.Utskrifter = felt("Utskrifter").toBool();
    b.Karakter = felt("Karakter").toBool();
    b.Grunnlagsdata = felt("Grunnlagsdata").toBool();
    b.Oppsett = felt("Oppsett").toBool();
    b.System = felt("System").toBool();
    b.Eksamen = felt("Eksamen").toBool();
    b.Fronter = felt("FronterVis").toBool();
    b.Personale = felt("Personale").toBool();
    b.FagEgenRediger = felt("FagEgenRediger").toBool();
    b.FagAlleVis = felt("FagAlleVis").toBool();
    b.FagAlleRediger = felt("FagAlleRediger").toBool();
    b.KlasseEgenRediger = felt("KlasseEgenRediger").toBool();
    b.KlasseAlleVis = felt("KlasseAlleVis").toBool();
    b.KlasseAlleRediger = felt("KlasseAlleRediger").toBool();
    b.GrunnlagsdataRediger = felt("GrunnlagsdataRediger").toBool();
    b.Skrivebeskytt = felt("Skrivebeskytt").toBool();
    b.RapportGruppe = felt("RapportGruppeId").toInt();
    return Paalogging::Godkjent;
}

bool TskjLogon::sjekkPassord(const QString& passord, const QString& hash) {
    // The hash costs what it costs on purpose; the work that depends on nobody's logon is done
    // meanwhile. Nothing of it is shown or written, and the answer is waited for before
    // anything else happens.
    auto riktig = std::async(std::launch::async,
                             [passord, hash] { return PasswordHash::verify(passord, hash); });
    forberedDatamodul();
    if (!riktig.get()) {
        m_forberedtDatamodul.reset();
        return false;
    }
    return true;
}

void TskjLogon::forberedDatamodul() {
    if (DM_Skjema || m_forberedtDatamodul)
        return;
    auto dm = std::make_unique<TDM_Skjema>();
    try {
        dm->ForberedFelles();
        m_forberedtDatamodul = std::move(dm);
    } catch (const DbError& e) {
        // The data module is made again after the logon, and a failure is told then.
        SkrivLogg(QStringLiteral("Forberedelse av datamodulen: ") + e.detail(), 1);
    }
}

void TskjLogon::huskSkolevalg() {
    if (chkHuskSkolevalg->isChecked())
        m_brukerNokkel->setValue(QStringLiteral("SkoleId"), QString::number(BrukerTilgang.SkoleId));
    else
        m_brukerNokkel->remove(QStringLiteral("SkoleId"));
    m_brukerNokkel->sync();
}

// ---- Start-up after the logon ------------------------------------------------------------

void TskjLogon::advarsler() {
    if (txtPassord->text() == StandardPassord())
        VisMeldingBoks(iMalform(m_malform,
                                "ADVARSEL: Vi anbefaler ikke å ha standard passord satt på noen "
                                "brukere grunnet sikkerhet. Dette kan endres under Oppsett.",
                                "ADVARSEL: Vi anbefalar ikkje å ha standard passord satt på nokon "
                                "brukarar grunnet sikkerhet. Dette kan endrast under Oppsett."),
                       ProgNavn, mbAdvarsel);
    // A check that can't be read only costs its warning: it is logged, and the logon goes on.
    const auto sjekk = [](const char* hva, const std::function<void()>& kjor) {
        try {
            kjor();
        } catch (const DbError& e) {
            SkrivLogg(QStringLiteral("Oppstart, ") + QString::fromUtf8(hva) + QStringLiteral(": ") +
                          e.message() + u' ' + e.detail(),
                      1);
        }
    };
    sjekk("læreplan L97", [this] { advarselLereplan(); });
    sjekk("VO-karakterer", [this] { advarselVoKarakterer(); });
}

void TskjLogon::advarselLereplan() {
    QStringList klasser;
    QSqlQuery q = m_oppgrader->dbSystem.exec(
        QStringLiteral("SELECT KlasseNavn FROM Klasse WHERE SkoleId = ? AND SkoleAr >= "
                       "'2008-2009' AND KlasseTrinn >= 8 AND Læreplan = 'L97' ORDER BY "
                       "KlasseTrinn, KlasseNavn"),
        {BrukerTilgang.SkoleId});
    while (q.next())
        klasser << q.value(0).toString().trimmed();
    if (!klasser.isEmpty())
        VisMeldingBoks(QStringLiteral("Det ble funnet klasser med læreplanen L97 på gjeldende "
                                      "skoleår, og disse må korrigeres til korrekt læreplan "
                                      "LK06 etter at eventuelle karakterer er overført til "
                                      "korrekt fag.  Klasser funnet: ") +
                           klasser.join(QStringLiteral(", ")),
                       ProgNavn, mbAdvarsel);
}

void TskjLogon::advarselVoKarakterer() {
    const int voKarakterer =
        m_oppgrader->dbSystem
            .scalar(QStringLiteral(
                        "SELECT COUNT(*) FROM ElevKarakter k JOIN ElevAr a ON a.Id = k.ElevArId "
                        "JOIN Skole s ON s.Id = a.SkoleId WHERE a.SkoleAr = '2008-2009' AND "
                        "a.SkoleId = ? AND s.SkoleType = 'VO' AND ((k.KarakterId >= 53 AND "
                        "k.KarakterId <= 60) OR (k.KarakterId >= 65 AND k.KarakterId <= 86))"),
                    {BrukerTilgang.SkoleId})
            .toInt();
    if (voKarakterer > 0)
        VisMeldingBoks(QStringLiteral("Vi har forsøkt å automatisk konvertere VO-karakterer for "
                                      "våren 2008, men dette har ikke lykkes. Ta kontakt med ORV "
                                      "for hjelp."),
                       ProgNavn, mbAdvarsel);
}

void TskjLogon::oppstart() {
    advarsler();
    // The typed password is not kept once the logon is done: a later prompt checks the stored
    // hash.
    txtPassord->clear();
    try {
        InitGlobaleData(m_oppgrader->dbSystem);
        fase("globaledata");
    } catch (const DbError& e) {
        // The program must not run with the user's school settings and class access unread.
        SkrivLogg(QStringLiteral("Oppstart: ") + e.message() + u' ' + e.detail(), 1);
        VisMeldingBoks(
            iMalform(m_malform,
                     "Påloggingen kan ikke fullføres, fordi brukerens oppsett ikke kunne "
                     "leses fra databasen: ",
                     "Pålogginga kan ikkje fullførast, fordi oppsettet til brukaren "
                     "ikkje kunne lesast frå databasen: ") +
                e.message(),
            ProgNavn, mbStopp);
        Avbryt();
        return;
    }
    tab->setCurrentWidget(tabsFramdrift);
    frigiOppgradering();
    StartOK = true;
    try {
        opprettSkjemaer();
    } catch (const DbError& e) {
        // Without the data module the program can't go on; say why and end.
        StartOK = false;
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
        reject();
        return;
    }
    fase("skjemaer");
    if (QWidget* hoved = Skjema(QStringLiteral("FRM_Hoved")))
        hoved->show();
    fase("hovedvindu");
    accept();
}

void TskjLogon::status(const QString& tekst) {
    lblOppstartInfo->setText(tekst);
    pbFramdrift->setValue(qMin(pbFramdrift->value() + 1, pbFramdrift->maximum()));
    Dialogs::serveEvents();
}

void TskjLogon::opprettSkjemaer() {
    status(QStringLiteral("Oppretter skjema Data"));
    if (!DM_Skjema) {
        DM_Skjema = m_forberedtDatamodul ? m_forberedtDatamodul.release() : new TDM_Skjema;
        DM_Skjema->setParent(qApp);
        DM_Skjema->Opprett();
    }
    fase("datamodul");
    // The core's own long-lived forms; later subsystems register theirs before the logon.
    if (!HarFabrikk(QStringLiteral("FRM_Passord")))
        RegistrerPassordSkjema();
    for (const SkjemaSteg& steg : skjemaSteg()) {
        status(QString::fromUtf8(steg.status));
        if (steg.navn.front() == u"FRM_Oppsett")
            pbFramdrift->setValue(pbFramdrift->maximum());
        for (const QString& navn : steg.navn) {
            OpprettSkjema(navn);
            fase(navn.toUtf8().constData()); // what each form's construction costs
        }
    }
}

void TskjLogon::frigiOppgradering() {
    if (m_oppgrader)
        m_oppgrader->dbSystem.close();
    m_oppgrader.reset();
}

void TskjLogon::Avbryt() {
    frigiOppgradering();
    StartOK = false;
    reject();
}

void TskjLogon::sjekkStoppfil() {
    if (!m_startKjort || DataMappeSti.isEmpty())
        return;
    KlientHjerteslag().touch();
    if (StoppfilFinnes()) {
        // Only asked for: a step of the logon may be waiting in a box right now, and goes no
        // further once the box returns; the upgrade's connection goes with the form, after
        // the logon's loop has returned.
        StartOK = false;
        ProgramSlutt(QStringLiteral("stoppfil ved pålogging"), VedSlutt::LagreIkke);
    }
}
