/*
 * Guides the user through copying one school from a backup archive into the open database.
 * B_NesteClick moves one page forward and StegVist does that page's job, so entering kVisFil
 * unpacks and previews the archive and entering kImportFil runs the merge. The unpacked copy in
 * m_mappe is the shared state: lesArkiv fills the folder and opens dbDataImport on it,
 * VisImportData reads through that connection, and ImporterSkole closes it before the merge takes
 * over the folder. ryddOpp removes the folder at the end, from done() or the destructor.
 */
#include "exchange/FRMImportSkole.h"

#include "core/help/Hjelp.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "exchange/Skolefusjon.h"
#include "exchange/Veiviser.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The pages after the wizard's own two.
enum Side { kVisFil = 2, kImportFil = 3 };

const CaptionTable& tekster() {
    static const CaptionTable t{
        {"FRM_ImportSkole", "Importere data fra skole", "Importere data frå skole"},
        {"lblSideStartTittel", "Hente inn data fra annen skole", "Hente inn data frå annan skole"},
        {"lblSideImportFilTittel", "Importere data", "Importere data"},
        {"lblSkole", "Skole:", "Skole:"},
    };
    return t;
}

QString memoStart(Malform m) {
    return iMalform(m,
                    "Denne veiviseren vil importere data fra en annen skole inn i systemet.\n\n"
                    "Dette forutsetter at du har en backupfil fra den andre skolen. \n"
                    "En slik backupfil lages ved å bruke backupfunksjonen du finner i \n"
                    "programmet. Du trenger bare å vite hvor denne filen ligger.\n"
                    "Velg knappene for Fortsett eller Avbryt nedenfor.",
                    "Denne vegvisaren vil importere data frå ein annan skole inn i systemet.\n\n"
                    "Dette krev at du har ei backupfil frå den andre skolen. \n"
                    "Ei slik backupfil lagast ved å bruke backupfunksjonen du finn i \n"
                    "programmet. Du treng berre å vite kvar denne fila ligg.\n"
                    "Velg knappane for Fortsett eller Avbryt nedanfor.");
}

QWidget* side(const char* navn) {
    auto* s = new QWidget;
    s->setObjectName(QString::fromUtf8(navn));
    return s;
}

} // namespace

TFRM_ImportSkole::TFRM_ImportSkole(Database& maal, const QString& dataMappe, Utpakking pakkUt,
                                   QWidget* parent)
    : TVeiviser(parent), m_maal(maal), m_mappe(Skolefusjon::Arbeidsmappe(dataMappe)),
      m_pakkUt(std::move(pakkUt)) {
    setObjectName(QStringLiteral("FRM_ImportSkole"));
    // Closed by its own buttons only, so the work folder is always given back through done().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    byggSkjema();
    // The bar exists only once byggSkjema() has run. QProgressBar ignores values outside its
    // range, so a step reported as 16 would leave it where it was; a merge with more steps needs a
    // higher limit here.
    pbFramdrift->setRange(0, 15);
    pbFramdrift->setValue(0);
}

TFRM_ImportSkole::~TFRM_ImportSkole() {
    ryddOpp();
}

void TFRM_ImportSkole::byggSkjema() {
    resize(640, 480);
    byggRamme({byggSideVisFil(), byggSideImportFil()});
}

QWidget* TFRM_ImportSkole::byggSideVisFil() {
    auto* s = side("VisFil");
    memSideVisFil = Veiviserdel::Memo("memSideVisFil");
    memSideVisFil->setMaximumHeight(90);
    auto* skole = new QLabel;
    skole->setObjectName(QStringLiteral("lblSkole"));
    cbSkole = new QComboBox;
    cbSkole->setObjectName(QStringLiteral("cbSkole"));
    // The activated signal comes only from the user's own choice, not when lesArkiv clears and
    // fills the list, so lesArkiv calls VisImportData itself.
    connect(cbSkole, &QComboBox::activated, this, &TFRM_ImportSkole::VisImportData);
    pgDataSide = new QTabBar;
    pgDataSide->setObjectName(QStringLiteral("pgDataSide"));
    // Adding the first tab emits currentChanged. The tabs are therefore added before the signal is
    // connected, or VisImportData would run while DBG_Import and pAntall are not yet made. Their
    // order must match Skolefusjon::Liste, since the tab index is cast to it.
    for (const char* t : {"Elever", "Klasser", "Personale"})
        pgDataSide->addTab(QString::fromUtf8(t));
    connect(pgDataSide, &QTabBar::currentChanged, this, &TFRM_ImportSkole::VisImportData);
    DBG_Import = new QTableWidget;
    DBG_Import->setObjectName(QStringLiteral("DBG_Import"));
    DBG_Import->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_Import->horizontalHeader()->setStretchLastSection(true);
    pAntall = new QLabel;
    pAntall->setObjectName(QStringLiteral("pAntall"));
    auto* rad = new QHBoxLayout;
    rad->addWidget(skole);
    rad->addWidget(cbSkole, 1);
    auto* l = new QVBoxLayout(s);
    l->addWidget(Veiviserdel::Tittel("lblSideVisFilTittel"));
    l->addWidget(memSideVisFil);
    l->addLayout(rad);
    l->addWidget(pgDataSide);
    l->addWidget(DBG_Import, 1);
    l->addWidget(pAntall);
    return s;
}

QWidget* TFRM_ImportSkole::byggSideImportFil() {
    auto* s = side("ImportFil");
    pbFramdrift = new QProgressBar;
    pbFramdrift->setObjectName(QStringLiteral("pbFramdrift"));
    memoLogg = Veiviserdel::Memo("memoLogg");
    auto* l = new QVBoxLayout(s);
    l->addWidget(Veiviserdel::Tittel("lblSideImportFilTittel"));
    l->addWidget(pbFramdrift);
    l->addWidget(memoLogg, 1);
    return s;
}

void TFRM_ImportSkole::FormShow() {
    SettSprak(malformFraKode(AktivMalform));
    settSide(kStart);
}

void TFRM_ImportSkole::SettSprak(Malform malform) {
    m_malform = malform;
    settFellesSprak(malform);
    tekster().apply(this, malform);
    memSideStart->setPlainText(memoStart(malform));
    memSideVisFil->setPlainText(Veiviserdel::VisFilTekst(malform));
}

void TFRM_ImportSkole::StegVist() {
    switch (tnSteg->currentIndex()) {
    case kStart:
        B_Forrige->setEnabled(false);
        settNeste(Neste::Neste);
        break;
    case kFinnFil:
        B_Forrige->setEnabled(true);
        settNeste(Neste::Neste);
        F_ImportFil->selectAll();
        F_ImportFil->setFocus();
        break;
    case kVisFil: {
        BusyCursor opptatt;
        // Read anew each time the page is entered, since the user may have gone back and named
        // another file.
        lesArkiv();
        settNeste(Neste::Fullfor);
        break;
    }
    case kImportFil: {
        BusyCursor opptatt;
        // From here there is no way back or out until the merge has returned: B_Neste is off, and
        // the other two buttons are hidden. Afterwards B_Neste only closes the wizard.
        settNeste(Neste::Lukk);
        B_Neste->setEnabled(false);
        B_Forrige->hide();
        B_Avbryt->hide();
        ImporterSkole();
        B_Neste->setEnabled(true);
        break;
    }
    }
}

void TFRM_ImportSkole::B_NesteClick() {
    const int nr = tnSteg->currentIndex();
    if (nr == kImportFil) {
        accept();
        return;
    }
    // Only an empty name is stopped here. A name that leads to no file goes on to lesArkiv, which
    // reports it and shows empty lists.
    if (nr == kFinnFil && F_ImportFil->text().trimmed().isEmpty()) {
        VisMeldingBoks(Veiviserdel::TomtFilnavnTekst(m_malform), ProgNavn, mbAdvarsel);
        return;
    }
    settSide(nr + 1);
}

void TFRM_ImportSkole::lesArkiv() {
    // Closed first, so that the files deleted below are not held open by the earlier preview;
    // Windows refuses to delete a file that SQLite has open.
    dbDataImport.close();
    cbSkole->clear();
    // What an earlier file left in the work folder must not show as this file's content; the
    // folder itself stays, since it is the lock.
    QDir arbeid(m_mappe);
    for (const QString& navn : arbeid.entryList(QDir::Files | QDir::Hidden))
        arbeid.remove(navn);
    const QString fil = F_ImportFil->text().trimmed();
    // A file that is no backup leaves no database in the work folder; the page then shows
    // empty lists, and the merge has no school to take.
    // A disk that can't take the database says so instead.
    QString hvorfor;
    // The tests run from left to right and stop at the first false: an empty m_pakkUt is never
    // called, which would throw, and the database file is looked for only after the unpacking has
    // reported success.
    const bool utpakket =
        QFileInfo::exists(fil) && m_pakkUt && m_pakkUt(m_mappe, fil, &hvorfor) &&
        QFileInfo::exists(QDir(m_mappe).filePath(QString::fromUtf8(ConnectionParams::kSqliteFile)));
    if (utpakket) {
        try {
            ConnectionParams p;
            p.dataFolder = m_mappe;
            dbDataImport.open(p);
            for (const Skolefusjon::Skole& s : Skolefusjon::Skoler(dbDataImport))
                cbSkole->addItem(s.navn, s.id);
        } catch (const DbError&) {
            dbDataImport.close();
            cbSkole->clear();
        }
    }
    // Reached by a missing file, a failed unpacking, a database that could not be read and one
    // without schools. When the unpacking has given no reason, hvorfor is empty and the general
    // text is used.
    if (cbSkole->count() == 0)
        VisMeldingBoks(!hvorfor.isEmpty()
                           ? hvorfor
                           : iMalform(m_malform, "Filen er ikke en backup av en skoledatabase.",
                                      "Fila er ikkje ein backup av ein skoledatabase."),
                       ProgNavn, mbStopp);
    VisImportData();
}

void TFRM_ImportSkole::VisImportData() {
    DBG_Import->clear();
    // clear() removes contents and headings but keeps the dimensions, so both counts are set to 0
    // as well.
    DBG_Import->setRowCount(0);
    DBG_Import->setColumnCount(0);
    if (dbDataImport.isOpen() && cbSkole->currentIndex() >= 0) {
        const auto s = Skolefusjon::Forhandsvisning(
            static_cast<Skolefusjon::Liste>(pgDataSide->currentIndex()),
            cbSkole->currentData().toInt(), cbSkole->count() <= 1);
        try {
            QSqlQuery q = dbDataImport.exec(s.sql, s.verdier);
            const QSqlRecord r = q.record();
            DBG_Import->setColumnCount(r.count());
            QStringList titler;
            for (int i = 0; i < r.count(); ++i)
                titler << r.fieldName(i);
            DBG_Import->setHorizontalHeaderLabels(titler);
            while (q.next()) {
                const int rad = DBG_Import->rowCount();
                DBG_Import->insertRow(rad);
                for (int i = 0; i < r.count(); ++i)
                    DBG_Import->setItem(rad, i, new QTableWidgetItem(q.value(i).toString()));
            }
        } catch (const DbError&) {
            // Rows read before the error are dropped, so that pAntall shows 0 and not a partial
            // count.
            DBG_Import->setRowCount(0);
        }
    }
    pAntall->setText(QStringLiteral("Antall = ") + QString::number(DBG_Import->rowCount()));
}

void TFRM_ImportSkole::ImporterSkole() {
    memoLogg->clear();
    if (!dbDataImport.isOpen() || cbSkole->currentIndex() < 0)
        return;
    const int skoleId = cbSkole->currentData().toInt();
    // The merge reads the work copy through a connection of its own (it may upgrade it first).
    dbDataImport.close();
    // The merge runs in the user interface's own thread and returns only when it is over, so the
    // log and the bar are painted at once with repaint(); an ordinary update would wait until
    // afterwards.
    const auto logg = [this](const QString& linje) {
        memoLogg->appendPlainText(linje);
        memoLogg->repaint();
    };
    const auto framdrift = [this](int n) {
        pbFramdrift->setValue(n);
        pbFramdrift->repaint();
    };
    const Skolefusjon::Resultat r =
        Skolefusjon::ImporterSkole(m_mappe, skoleId, m_maal, m_malform, logg, framdrift);
    if (r.ok) {
        m_nySkole = r.nySkoleId;
        memoLogg->appendPlainText(QStringLiteral("Import ferdig!"));
    } else {
        VisMeldingBoks(iMalform(m_malform, "Importen ble avbrutt, og ingenting er lagt inn:",
                                "Importen vart avbroten, og ingenting er lagt inn:") +
                           u'\n' + r.feil,
                       ProgNavn, mbStopp);
    }
}

// In QDialog both accept() and reject() end here, so either way of closing gives up the work
// folder. Cleaning first means that the folder is gone before the caller learns the result.
void TFRM_ImportSkole::done(int resultat) {
    ryddOpp();
    QDialog::done(resultat);
}

void TFRM_ImportSkole::ryddOpp() {
    // The connection has its file inside the folder and must let go of it before the removal. A
    // second call finds the folder missing and removes nothing.
    dbDataImport.close();
    if (QFileInfo::exists(m_mappe))
        QDir(m_mappe).removeRecursively();
}
