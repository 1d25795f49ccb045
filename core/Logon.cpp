#include "core/Logon.h"

#include "core/StartOppsett.h"
#include "core/Stoppfil.h"
#include "core/UDataDef.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* tittel(const QString& tekst, QWidget* parent) {
    auto* l = new QLabel(tekst, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    return l;
}

} // namespace

TskjLogon::TskjLogon(const QString& programFil, QSettings* brukerNokkel, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_programFil(programFil),
      m_brukerNokkel(brukerNokkel) {
    setObjectName(QStringLiteral("skjLogon"));
    setWindowTitle(QStringLiteral("Orv Skole"));
    resize(548, 192);
    byggSkjema();
    tab->setCurrentWidget(tabsFramdrift);
    pbFramdrift->setRange(0, 15);
    pbFramdrift->setValue(0);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(1);
    connect(Timer, &QTimer::timeout, this, &TskjLogon::StartSteg);

    TimerStoppfil = new QTimer(this);
    TimerStoppfil->setObjectName(QStringLiteral("TimerStoppfil"));
    TimerStoppfil->setInterval(2000);
    connect(TimerStoppfil, &QTimer::timeout, this, &TskjLogon::sjekkStoppfil);
}

TskjLogon::~TskjLogon() = default;

void TskjLogon::byggSkjema() {
    auto* rot = new QGridLayout(this);
    lblProgVersjon = new QLabel(this);
    lblProgVersjon->setObjectName(QStringLiteral("lblProgVersjon"));
    lblProgDatert = new QLabel(this);
    lblProgDatert->setObjectName(QStringLiteral("lblProgDatert"));
    auto* venstre = new QVBoxLayout;
    venstre->addStretch();
    venstre->addWidget(lblProgVersjon);
    venstre->addWidget(lblProgDatert);
    rot->addLayout(venstre, 0, 0);

    tab = new QStackedWidget(this);
    tab->setObjectName(QStringLiteral("tab"));
    rot->addWidget(tab, 0, 1);
    rot->setColumnStretch(1, 1);

    tabsFramdrift = new QWidget(tab);
    tabsFramdrift->setObjectName(QStringLiteral("tabsFramdrift"));
    auto* framdrift = new QVBoxLayout(tabsFramdrift);
    lblStartTittel = tittel(QStringLiteral("Starter opp Orv Skole .."), tabsFramdrift);
    lblStartTittel->setObjectName(QStringLiteral("lblStartTittel"));
    pbFramdrift = new QProgressBar(tabsFramdrift);
    pbFramdrift->setObjectName(QStringLiteral("pbFramdrift"));
    lblOppstartInfo = new QLabel(tabsFramdrift);
    lblOppstartInfo->setObjectName(QStringLiteral("lblOppstartInfo"));
    lblOppstartInfo->setStyleSheet(QStringLiteral("color: blue"));
    framdrift->addWidget(lblStartTittel);
    framdrift->addWidget(pbFramdrift);
    framdrift->addWidget(lblOppstartInfo);
    framdrift->addStretch();
    tab->addWidget(tabsFramdrift);

    tabsDatabase = new QWidget(tab);
    tabsDatabase->setObjectName(QStringLiteral("tabsDatabase"));
    auto* db = new QGridLayout(tabsDatabase);
    db->addWidget(tittel(QStringLiteral("Problemer med databasen"), tabsDatabase), 0, 0, 1, 3);
    db->addWidget(new QLabel(QStringLiteral("Finner ikke dataene til Orv Skole.\n"
                                            "Programmet kan ikke starte."),
                             tabsDatabase),
                  1, 0, 1, 2);
    btnDataBaseOk = new QPushButton(QStringLiteral("OK"), tabsDatabase);
    btnDataBaseOk->setObjectName(QStringLiteral("btnDataBaseOk"));
    btnDataBaseOk->setDefault(true);
    connect(btnDataBaseOk, &QPushButton::clicked, this, &QDialog::reject);
    db->addWidget(btnDataBaseOk, 1, 2);
    db->addWidget(new QLabel(QStringLiteral(" Data-base "), tabsDatabase), 2, 0, 1, 3);
    db->addWidget(new QLabel(QStringLiteral("Mappe:"), tabsDatabase), 3, 0);
    txtDataBaseFil = new QLineEdit(tabsDatabase);
    txtDataBaseFil->setObjectName(QStringLiteral("txtDataBaseFil"));
    txtDataBaseFil->setReadOnly(true);
    db->addWidget(txtDataBaseFil, 3, 1, 1, 2);
    db->addWidget(new QLabel(QStringLiteral("Problem:"), tabsDatabase), 4, 0);
    lblDataBaseProblem = new QLabel(tabsDatabase);
    lblDataBaseProblem->setObjectName(QStringLiteral("lblDataBaseProblem"));
    QFont fet = lblDataBaseProblem->font();
    fet.setBold(true);
    lblDataBaseProblem->setFont(fet);
    db->addWidget(lblDataBaseProblem, 4, 1, 1, 2);
    tab->addWidget(tabsDatabase);
}

void TskjLogon::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_startKjort)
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

    if (StoppfilFinnes()) {
        StartStoppProgram();
        StartOK = false;
        reject();
        return;
    }

    pbFramdrift->setValue(1);
    if (!sjekkDatabase())
        return;
    // Logging on to a school needs the database layer, which this program does not have yet.
    visDatabaseProblem(QStringLiteral("Pålogging er ikke tilgjengelig ennå"));
}

bool TskjLogon::sjekkDatabase() {
    if (!QFileInfo(DataMappeSti).isDir()) {
        visDatabaseProblem(QStringLiteral("Kan ikke finne datamappen"));
        return false;
    }
    if (!QFileInfo(QDir(DataMappeSti).filePath(QStringLiteral("Skole.db"))).isFile()) {
        visDatabaseProblem(QStringLiteral("Finner ikke data i mappen"));
        return false;
    }
    return true;
}

void TskjLogon::visDatabaseProblem(const QString& problem) {
    txtDataBaseFil->setText(DataMappeSti);
    lblDataBaseProblem->setText(problem);
    tab->setCurrentWidget(tabsDatabase);
    btnDataBaseOk->setFocus();
}

void TskjLogon::sjekkStoppfil() {
    if (m_startKjort && !DataMappeSti.isEmpty() && StoppfilFinnes()) {
        StartOK = false;
        reject();
    }
}
