#include "admin/FRMSystem.h"

#include "admin/FRMSlettSkole.h"
#include "admin/Passordkolonne.h"
#include "admin/SideImportFreg.h"
#include "admin/Sikkerhetskopi.h"
#include "admin/Skoler.h"
#include "admin/SystemTekster.h"
#include "admin/Tabellpakking.h"
#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "core/help/FRMOppdater.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/GridValg.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/Brukervern.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/FRMProgress.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/startup/Arbeidsmapper.h"
#include "core/startup/Programslutt.h"
#include "core/startup/StartOppsett.h"
#include "core/startup/Stoppfil.h"
#include "exchange/FRMImportSkole.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Sidevakt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The prompt for the system password, made when it is asked for.
const CaptionTable kTilgangTekster{
    {"dlgORVys", "ORVys - Systemtilgang for ORV", "ORVys - Systemtilgang for ORV"},
    {"lblORVysKode", "Vennligst skriv inn systempassord fra ORV:",
     "Ver venleg og skriv inn systempassord frå ORV:"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

void vis(const QString& tekst) {
    VisMeldingBoks(tekst, ProgNavn);
}

QString linjer(const QStringList& deler) {
    return deler.join(u'\n');
}

// The progress window follows the packing table by table.
void visPakkeframdrift(TFRM_Progress& vindu, int ferdig, int av) {
    vindu.Info->setText(QStringLiteral("Pakker tabeller: %1 av %2").arg(ferdig).arg(av));
    vindu.ProgressBar->setValue(av > 0 ? ferdig * 100 / av : 100);
    vindu.show();
    Dialogs::serveEvents();
}

const QString kBackupTittel = QStringLiteral("Backup av Orv Skole");

QString programmetStartesTekst() {
    return iMalform(GjeldendeMalform(), "Programmet må startes på nytt.",
                    "Programmet må startast på nytt.");
}

void postHvisEndret(Dataset& ds) {
    if (ds.isOpen() && ds.isEditing())
        ds.post();
}

// Fields of Skole the school page reaches, in this order; other columns stay out of reach.
const char* const kSkolefelt =
    "SELECT Id, SkoleNavn, SkoleNavnNytt, SkoleAr, Termin, KommNr, KommNavn, OrgNr, GSIId, "
    "VIGOId, RektorId, SkoleType, Malform, StartHjelp, ProgramVersjon, Diskett, AntDiskett, "
    "SporLagre, FaktAdresse, KontaktPerson, Epost, Telefon, Telefax, Kode, SkoleLov, "
    "NorskSortering, BildeMappe, Adresse, PostNr, SystemLasKarakter, SkolePrefix, KommPrefix, "
    "KommOrgNr FROM Skole";

const char* const kBrukere =
    "SELECT Id, SkoleId, Etternavn, Fornavn, Epost, Brukernavn, Passord, Utskrifter, Karakter, "
    "Eksamen, Grunnlagsdata, Oppsett, System, KlasseAlleRediger, GrunnlagsdataRediger, "
    "Personale, RapportGruppeId, PassordHash, %1 FROM Lerer WHERE SkoleId = 0 ORDER BY Etternavn, "
    "Fornavn";

} // namespace

void RegistrerSystem() {
    RegistrerSkjema(QStringLiteral("FRM_System"), [] { return new TFRM_System; });
}

TFRM_System::TFRM_System(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FRM_System"));
    setProperty(Hjelp::kHjelpEmne, 31);
    if (DM_Skjema)
        sqlSkoler.addLookupField(QStringLiteral("Poststed"), QStringLiteral("PostNr"),
                                 &DM_Skjema->sqlPoststed, QStringLiteral("Postnr"),
                                 QStringLiteral("Poststed"));
    byggSkjema();
    if (SkjemaBilder.size() > 4)
        B_popSystemSkjema->setIcon(SkjemaBilder.at(4));
    InitSql();
    {
        const QSignalBlocker stille(lbSystem);
        lbSystem->clear();
        lbSystem->addItems({QStringLiteral("Backup"), QStringLiteral("Nedlasting"),
                            QStringLiteral("Rydd"), QStringLiteral("Skoler"),
                            QStringLiteral("Brukere"), QStringLiteral("Avslutt"),
                            QStringLiteral("Eksportoppsett"), QStringLiteral("Import folkereg"),
                            QStringLiteral("ORVys")});
        lbSystem->setCurrentRow(kSideBackup);
    }
    Sider->setCurrentIndex(kSideBackup);
    SettSprak(GjeldendeMalform());
}

TFRM_System::~TFRM_System() = default;

void TFRM_System::InitSql() {
    if (!DM_Skjema)
        return;
    aapneSkoler();
    sqlBrukere.close();
    sqlBrukere.setDatabase(&DM_Skjema->dbData);
    sqlBrukere.setSql(QString::fromUtf8(kBrukere).arg(Passordkolonne::vistKolonne()));
    sqlBrukere.setBaseTable(QStringLiteral("Lerer"));
    settOppBrukere();
    sqlBrukere.open();
    sqlKjor.setDatabase(&DM_Skjema->dbData);
}

void TFRM_System::aapneSkoler() {
    sqlSkoler.close();
    sqlSkoler.setDatabase(&DM_Skjema->dbData);
    sqlSkoler.setSql(QString::fromUtf8(kSkolefelt));
    sqlSkoler.setBaseTable(QStringLiteral("Skole"));
    // A renamed school shows its new name in the main window at once.
    sqlSkoler.setAfterPost([](Dataset& ds) {
        if (TFRM_Hoved* hoved = FRM_Hoved())
            hoved->SkoleEndret(ds.value(QStringLiteral("Id")).toInt(),
                               ds.text(QStringLiteral("SkoleNavnNytt")));
    });
    sqlSkoler.open();
}

void TFRM_System::FormShow() {
    SettSprak(GjeldendeMalform());
    SiderChange();
}

// ---- Pages ------------------------------------------------------------------------------------

void TFRM_System::lbSystemClick(int indeks) {
    if (indeks < 0 || indeks >= kAntallSider)
        return;
    if (indeks == kSideORVys && !sporTilgangskode()) {
        // The list goes back to the page that is still showing.
        const QSignalBlocker stille(lbSystem);
        lbSystem->setCurrentRow(Sider->currentIndex());
        return;
    }
    visSide(indeks);
    SiderChange();
}

void TFRM_System::visSide(int indeks) {
    if (Sider->currentIndex() == kSideSkoler && indeks != kSideSkoler && !SideSkolerExit()) {
        // A refused value keeps the user on the page, with the list showing it.
        const QSignalBlocker stille(lbSystem);
        lbSystem->setCurrentRow(kSideSkoler);
        return;
    }
    Sider->setCurrentIndex(indeks);
    const QSignalBlocker stille(lbSystem);
    lbSystem->setCurrentRow(indeks);
}

void TFRM_System::SiderChange() {
    switch (Sider->currentIndex()) {
    case kSideBackup:
    case kSideNedlasting:
    case kSideRydd:
        Sider->currentWidget()->setFocus();
        break;
    case kSideSkoler:
        lesSkolerForVisning();
        F_SkoleNavn->setFocus();
        break;
    case kSideBrukere:
        DBG_Brukere->setFocus();
        break;
    case kSideAvslutt:
        txtVarighet->setText(QStringLiteral("30"));
        memoMelding->setFocus();
        break;
    case kSideImportFreg:
        InitFregImport();
        break;
    default:
        break;
    }
}

void TFRM_System::InitFregImport() {
    if (auto* side = findChild<TSideImportFreg*>())
        side->InitFregImport();
}

bool TFRM_System::TilgangskodeGodtatt(const QString& kode) {
    constexpr int kKodeLengde = 7;
    if (kode.size() != kKodeLengde)
        return false;
    const IniFile ini = IniFile::load(ExeMappe + QString::fromUtf8(kInnstillingsfil));
    return PasswordHash::verify(kode,
                                ini.value(QStringLiteral("ORVys"), QStringLiteral("Tilgangskode")));
}

bool TFRM_System::sporTilgangskode() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgORVys"));
    auto* lag = new QVBoxLayout(&dialog);
    lag->addWidget(lagEtikett(&dialog, "lblORVysKode"));
    auto* kode = new QLineEdit(&dialog);
    kode->setObjectName(QStringLiteral("txtKode"));
    kode->setEchoMode(QLineEdit::Password);
    lag->addWidget(kode);
    auto* knapper = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    navngi(knapper->button(QDialogButtonBox::Cancel), "btnAvbryt");
    connect(knapper, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(knapper, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    lag->addWidget(knapper);
    brukTekster(&dialog, kTilgangTekster, GjeldendeMalform());
    if (Dialogs::execModal(dialog) != QDialog::Accepted)
        return false;
    const BusyCursor venter;
    const bool godtatt = TilgangskodeGodtatt(kode->text());
    // Who tried and how it went, never what was typed.
    SkrivRevisjonslogg(
        QStringLiteral("Systemtilgang (%1): %2")
            .arg(BrukerTilgang.BrukerNavn, godtatt ? QStringLiteral("tilgangskode godtatt")
                                                   : QStringLiteral("feil tilgangskode")));
    return godtatt;
}

// ---- Language -----------------------------------------------------------------------------------

void TFRM_System::SettSprak(Malform malform) {
    brukTekster(this, SystemTekster(), malform);
    const bool nn = malform == Malform::Nynorsk;
    const QString felt = nn ? QStringLiteral("NavnNN") : QStringLiteral("NavnBM");
    if (felt != m_skoletypeFelt) {
        m_skoletypeFelt = felt;
        fyllSkoletyper();
    }
    const QUrl server = OppdateringsAdresse();
    const QString nettside =
        Hjelp::InnstiltAdresse(QStringLiteral("Oppdatering"), QStringLiteral("Nettside"),
                               QStringLiteral("https://www.orvskole.no/"))
            .toDisplayString();
    memNedlastingInfo->setPlainText(NedlastingInfoTekst(malform, server.host(), nettside));
    memRydd->setPlainText(RyddInfoTekst(malform));
}

// ---- Closing --------------------------------------------------------------------------------

void TFRM_System::SjekkLagring() {
    // What is typed in a field that still has the focus belongs to the row as well.
    for (DataLink* lenke : findChildren<DataLink*>())
        lenke->commit();
    postHvisEndret(sqlSkoler);
    postHvisEndret(sqlBrukere);
}

// A row the save refuses (a user name in use, a right the user may not take away) is told, and
// the form stays open on it, so that what was typed can be put right rather than lost.
bool TFRM_System::lagretVedLukking() {
    try {
        SjekkLagring();
        return true;
    } catch (const DbError& e) {
        vis(e.message());
        return false;
    }
}

bool TFRM_System::FormCloseQuery() {
    return lagretVedLukking();
}

void TFRM_System::closeEvent(QCloseEvent* event) {
    if (!HovedKlar) {
        // The program is ending and nobody is left to answer: what can't be stored is logged.
        try {
            SjekkLagring();
        } catch (const DbError& e) {
            SkrivLogg(QStringLiteral("Avslutning, ikke lagret: ") + e.message(), 1);
        }
    } else if (!lagretVedLukking()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// ---- Backup page ------------------------------------------------------------------------------

bool TFRM_System::lokalDatabase() {
    if (!DM_Skjema)
        return false;
    if (DM_Skjema->dbData.kind() == ServerKind::Local)
        return true;
    // A server's database is saved and brought back with the server's own tools.
    vis(iMalform(GjeldendeMalform(),
                 "Databasen ligger på en databaseserver. Backup og innhenting av backup må gjøres "
                 "med serverens egne verktøy.",
                 "Databasen ligg på ein databasetenar. Backup og innhenting av backup må gjerast "
                 "med verktøya til tenaren."));
    return false;
}

void TFRM_System::K_LagBackupClick() {
    if (!lokalDatabase())
        return;
    if (VisMeldingBoks(QStringLiteral("Vil du lage backup av Orv Skole?"), kBackupTittel, mbJaNei,
                       mbSporsmal) != mrYes)
        return;
    dlgLagreBackup->setDirectory(Dokumentmappe());
    dlgLagreBackup->selectFile(BackupForslag(QDate::currentDate()));
    if (Dialogs::execModal(*dlgLagreBackup) != QDialog::Accepted)
        return;
    const QStringList valgt = dlgLagreBackup->selectedFiles();
    if (valgt.isEmpty() || valgt.first().isEmpty())
        return;
    const QString arkiv = QFileInfo(BackupFilnavn(valgt.first())).absoluteFilePath();
    if (QFileInfo::exists(arkiv) &&
        VisMeldingBoks(
            linjer({iMalform(GjeldendeMalform(), "Filen du valgte finnes fra før!",
                             "Fila du valde finst frå før!"),
                    iMalform(GjeldendeMalform(),
                             "Vil du erstatte (skrive over) denne filen med ny backup?",
                             "Vil du erstatte (skrive over) denne fila med ny backup?")}),
            QStringLiteral("Ta backup av data i Orv Skole"), mbJaNei, mbSporsmal) != mrYes)
        return;
    const QString dataMappe = DM_Skjema->dbData.params().dataFolder;
    RyddArbeidsmapper(dataMappe);
    QString feil;
    // Off the window's thread: the window repaints and the user may cancel.
    const bool lagret = runInBackground(
        this, kBackupTittel, iMalform(GjeldendeMalform(), "Lager backup ..", "Lagar backup .."),
        [&](WorkProgress& framdrift) { return LagBackup(dataMappe, arkiv, &feil, &framdrift); });
    if (lagret) {
        vis(linjer({iMalform(GjeldendeMalform(), "Backup er lagret som:", "Backup er lagra som:"),
                    arkiv}));
        return;
    }
    SkrivLogg(QStringLiteral("Backup feilet: ") + feil, 1);
    vis(linjer({iMalform(GjeldendeMalform(), "Det oppsto problemer under backup!",
                         "Det oppsto problem under backup!"),
                feil,
                iMalform(GjeldendeMalform(), "Bytt eventuell diskett og prøv igjen.",
                         "Byt eventuell diskett og prøv igjen.")}));
}

void TFRM_System::K_HentBackupClick() {
    if (!lokalDatabase())
        return;
    const QString advarsel = linjer(
        {iMalform(
             GjeldendeMalform(),
             "Innhenting av backup vil gjøre at gjeldende data i Orv Skole fjernes fullstendig!",
             "Innhenting av backup vil gjere at gjeldande data i Orv Skole vert fjerna "
             "fullstendig!"),
         iMalform(
             GjeldendeMalform(),
             "ORV anbefaler alle skoler å lage ny backup før en gammel backup blir hentet inn!",
             "ORV råder alle skolane til å lage ny backup før ein gammal backup vert henta inn!"),
         iMalform(GjeldendeMalform(),
                  "Er du helt sikker på at du vil hente inn backup av Orv Skole nå?",
                  "Er du heilt sikker på at du vil hente inn backup av Orv Skole no?")});
    if (VisMeldingBoks(advarsel, kBackupTittel, mbJaNei, mbAdvarsel) != mrYes)
        return;
    dlgHentBackup->setDirectory(Dokumentmappe());
    if (Dialogs::execModal(*dlgHentBackup) != QDialog::Accepted)
        return;
    const QStringList valgt = dlgHentBackup->selectedFiles();
    if (valgt.isEmpty() || valgt.first().isEmpty())
        return;
    const QString dataMappe = DM_Skjema->dbData.params().dataFolder;
    Innhenting innhenting;
    // The reference tables the installation supplied go into the restored copy.
    const QString mal =
        ExeMappe + QStringLiteral("Tabellmal/") + QString::fromUtf8(ConnectionParams::kSqliteFile);
    const bool kontrollert = runInBackground(
        this, kBackupTittel,
        iMalform(GjeldendeMalform(), "Kontrollerer backup ..", "Kontrollerer backup .."),
        [&](WorkProgress& framdrift) {
            return innhenting.Forbered(valgt.first(), dataMappe, mal, &framdrift);
        });
    if (!kontrollert) {
        visAvvisning(innhenting.feil());
        return;
    }
    DM_Skjema->dbData.close();
    // Whatever ends the program from here (a signal while the last message waits) posts nothing
    // of the forms into the data put in place.
    LagreIkkeVedSlutt();
    QStringList melding;
    if (!innhenting.LasEksklusivt()) {
        melding << iMalform(GjeldendeMalform(), "Det er andre som jobber med Orv Skole,",
                            "Det er andre som arbeider med Orv Skole,")
                << iMalform(GjeldendeMalform(), "og backup kan derfor ikke hentes inn.",
                            "og backup kan difor ikkje hentast inn.");
    } else {
        const BusyCursor opptatt;
        QString feil;
        if (innhenting.Erstatt(&feil)) {
            melding << iMalform(GjeldendeMalform(), "Backup er hentet inn!",
                                "Backup er henta inn!");
        } else {
            SkrivLogg(QStringLiteral("Innhenting av backup feilet: ") + feil, 1);
            melding << iMalform(
                GjeldendeMalform(),
                "Backup kunne ikke hentes inn, og gjeldende data er ikke endret.",
                "Backup kunne ikkje hentast inn, og gjeldande data er ikkje endra.");
        }
    }
    melding << programmetStartesTekst();
    vis(linjer(melding));
    // The connection is closed: the program starts again on the data now in place. What the
    // forms still hold belongs to the data that was replaced and is not posted.
    ProgramSlutt(QStringLiteral("backup hentet inn"), VedSlutt::LagreIkke);
}

void TFRM_System::visAvvisning(const Innhentingsfeil& feil) {
    // Nothing wrong with the file: the reason alone, and the program goes on.
    if (feil.grunn == Avvisning::Avbrutt || feil.grunn == Avvisning::ManglerMal) {
        vis(AvvisningTekst(feil, malformFraKode(AktivMalform)));
        return;
    }
    if (feil.grunn == Avvisning::Kontroll || feil.grunn == Avvisning::Referanse)
        SkrivLogg(QStringLiteral("Innhenting av backup avvist: ") + feil.detalj, 1);
    QStringList linjene{
        iMalform(GjeldendeMalform(), "Det er noe galt med den valgte filen!",
                 "Det er noko gale med den valde fila!"),
        iMalform(GjeldendeMalform(),
                 "Filen er ødelagt, eller det er ikke en backup fil for Orv Skole!",
                 "Fila er øydelagd, eller det er ikkje ei backup fil for Orv Skole!")};
    if (const QString grunn = AvvisningTekst(feil, malformFraKode(AktivMalform)); !grunn.isEmpty())
        linjene << grunn;
    linjene << programmetStartesTekst();
    vis(linjer(linjene));
}

bool TFRM_System::ExtractZipfile(const QString& Mappe, const QString& Filnavn) {
    return ::ExtractZipfile(Mappe, Filnavn);
}

// ---- Schools page -----------------------------------------------------------------------------

QString TFRM_System::F_VigoIdExit(const QString& tekst) {
    // Only the length is tested; the field takes the keyboard back for mending.
    if (tekst.isEmpty() || tekst.size() == 5)
        return {};
    return QStringLiteral("VIGO-id skal bestå av 5 siffer!");
}

void TFRM_System::K_EndreSkoleKortNavnClick() {
    vis(QStringLiteral("Skolens kortnavn brukes i forbindelse med eksport. Så om det er brukt i "
                       "eksport, så vil endring bryte eksporten"));
    txtSkoleKortNavn->link().setForcedReadOnly(false);
    txtSkoleKortNavn->setFocus();
}

bool TFRM_System::SideSkolerExit() {
    for (DataLink* lenke : Sider->widget(kSideSkoler)->findChildren<DataLink*>())
        if (!lenke->commit())
            return false;
    if (!Sidevakt::kanForlates(Sider->widget(kSideSkoler)))
        return false;
    postHvisEndret(sqlSkoler);
    return true;
}

bool TFRM_System::navigerMedTast(QWidget* kontroll, int tast) {
    if (tast != Qt::Key_Return && tast != Qt::Key_Enter && tast != Qt::Key_Down &&
        tast != Qt::Key_Up)
        return false;
    const qsizetype i = m_skolefelt.indexOf(kontroll);
    if (i < 0)
        return false;
    // The key is used also at the first and the last field, where the focus stays: the moves
    // do not wrap around.
    const qsizetype neste = i + (tast == Qt::Key_Up ? -1 : 1);
    if (neste >= 0 && neste < m_skolefelt.size())
        m_skolefelt.at(neste)->setFocus(tast == Qt::Key_Up ? Qt::BacktabFocusReason
                                                           : Qt::TabFocusReason);
    return true;
}

bool TFRM_System::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (hendelse->type() == QEvent::KeyPress) {
        auto* tast = static_cast<QKeyEvent*>(hendelse);
        if (tast->modifiers() == Qt::NoModifier || tast->modifiers() == Qt::KeypadModifier)
            if (navigerMedTast(qobject_cast<QWidget*>(objekt), tast->key()))
                return true;
    }
    return QWidget::eventFilter(objekt, hendelse);
}

// ---- Header -----------------------------------------------------------------------------------

void TFRM_System::B_popSystemSkjemaClick() {
    if (TFRM_Hoved* hoved = FRM_Hoved())
        hoved->Vis_popSkjema(
            B_popSystemSkjema->mapToGlobal(B_popSystemSkjema->rect().bottomLeft()));
}

// ---- Program update -------------------------------------------------------------------------

void TFRM_System::btnOppdaterProgramClick() {
    memoStatus->clear();
    // The update lets the user interface run while it downloads; one update at a time.
    btnOppdaterProgram->setEnabled(false);
    try {
        KjorProgramoppdatering(this);
    } catch (const std::exception&) {
        vis(QStringLiteral("Automatisk opppdatering er ikke tilgjengelig på denne maskinen!"));
    }
    btnOppdaterProgram->setEnabled(true);
}

// ---- Table packing ----------------------------------------------------------------------------

void TFRM_System::btnRyddeDBClick() {
    if (VisMeldingBoks(QStringLiteral("Dette starter opprydding av systemdatabasen! Er du sikker "
                                      "på at alle brukere er logget av, og prosessen kan starte?"),
                       QStringLiteral("Starte Opprydding?"), mbOkAvbryt) != mrOk)
        return;
    if (!DM_Skjema)
        return;
    try {
        // What the user typed is written while there is still a connection to write it on.
        SideSkolerExit();
        SjekkLagring();
    } catch (const DbError& e) {
        vis(e.message());
        return;
    }
    bool stoppet = true;
    {
        const BusyCursor opptatt;
        TFRM_Progress& framdrift = Framdriftsvindu(m_egenFramdrift, this);
        DM_Skjema->dbData.close();
        memRydd->clear();
        try {
            Database& rydd = DM_Skjema->KobleTilRydd();
            // Between tables the window repaints and shows how far the run has come; the
            // user's input waits until the run has ended.
            const Pakkevarsler varsler{
                [this](const QString& linje) {
                    memRydd->appendPlainText(linje);
                    Dialogs::serveEvents();
                },
                [](const QString& tekst) { vis(tekst); },
                [&framdrift](int ferdig, int av) { visPakkeframdrift(framdrift, ferdig, av); }};
            stoppet = PakkTabeller(rydd, DataMappeSti, rydd.tables(), varsler).stoppet();
        } catch (const DbError& e) {
            vis(e.message());
        }
        DM_Skjema->dbDataRydd.close();
        framdrift.hide();
    }
    if (!stoppet)
        vis(QStringLiteral("Re-indeksering komplett!"));
    vis(QStringLiteral("Programmet avsluttes..."));
    ProgramSlutt(QStringLiteral("pakking"));
}

// ---- Schools ----------------------------------------------------------------------------------

void TFRM_System::lesSkolerPaNytt(int skoleId) {
    // Without flicker: the grid and fields follow once, at the end.
    sqlSkoler.disableControls();
    try {
        sqlSkoler.close();
        sqlSkoler.open();
        if (!sqlSkoler.locateId(skoleId))
            sqlSkoler.first();
    } catch (const DbError& e) {
        vis(e.message());
    }
    sqlSkoler.enableControls();
}

void TFRM_System::lesSkolerForVisning() {
    // An edit under way on the page stays; it is stored when the page is left.
    if (!DM_Skjema || sqlSkoler.isEditing())
        return;
    lesSkolerPaNytt(
        sqlSkoler.isOpen() && !sqlSkoler.isEmpty() ? sqlSkoler.asInt(QStringLiteral("Id")) : 0);
}

void TFRM_System::btnNySkoleClick() {
    const QString forslag = QStringLiteral("<Ny skole>");
    const std::optional<QString> navn =
        Grunnlagsdata::SporTekst(this, "dlgNySkole", QStringLiteral("Ny skole"),
                                 QStringLiteral("Fyll inn skolenavn:"), forslag, 50);
    if (!navn || *navn == forslag || !DM_Skjema)
        return;
    const QString passord = StandardPassord();
    LagetSkole ny;
    try {
        postHvisEndret(sqlSkoler);
        const BusyCursor opptatt;
        ny = LagNySkole(DM_Skjema->dbData, {*navn, AktivtSkoleAr, AktivTermin, ProgVersjon, passord,
                                            BrukerTilgang.SkoleId});
    } catch (const DbError& e) {
        vis(iMalform(GjeldendeMalform(), "Skolen ble ikke lagt til, og ingenting er lagret:",
                     "Skolen vart ikkje lagd til, og ingenting er lagra:") +
            u'\n' + e.message());
        return;
    }
    lesSkolerPaNytt(ny.id);
    // The administrator has to change the default password at the first logon.
    vis(QStringLiteral("Ny skole: ") + *navn +
        QStringLiteral(" er lagt til i databasen. For å logge på med den nye skolen må du bruke ") +
        ny.admin + u'/' + passord + QStringLiteral(" som brukernavn/passord."));
}

void TFRM_System::btnImporterSkoleClick() {
    const QString las = ImportLasMappe(DataMappeSti);
    // Who holds the merge, and since when, as the lock tells it now.
    const auto opptatt = [&las] {
        return ImportOpptattTekst(LasmappeEier(las), QDateTime::currentDateTime(),
                                  GjeldendeMalform());
    };
    // A merge that was killed left its folder behind; with its owner gone it holds nothing.
    if (QFileInfo::exists(las) && !LasmappeEier(las).holdes)
        QDir(las).removeRecursively();
    if (QFileInfo::exists(las)) {
        vis(opptatt());
        return;
    }
    // Whoever makes the folder first goes on; a workstation that lost the race is refused.
    if (!QDir().mkdir(las)) {
        vis(QFileInfo::exists(las) ? opptatt()
                                   : QStringLiteral("Får ikke opprettet mappe: ") + las +
                                         QStringLiteral(", operasjonen avbrytes.."));
        return;
    }
    // The lock file beside the folder tells the other workstations that its owner lives.
    const std::unique_ptr<QLockFile> eier = TaLasmappe(las);
    if (!eier) {
        vis(opptatt());
        QDir().rmdir(las);
        return;
    }
    {
        TFRM_ImportSkole dialog(DM_Skjema->dbData, DataMappeSti, &::PakkUtBackup, this);
        dialog.FormShow();
        Dialogs::execModal(dialog);
    }
    // The dialog gives the lock back when it closes; this covers every other way out.
    QDir(las).removeRecursively();
    eier->unlock();
    lesSkolerPaNytt(sqlSkoler.isEmpty() ? 0 : sqlSkoler.asInt(QStringLiteral("Id")));
}

void TFRM_System::btnSlettSkoleClick() {
    if (!FRM_SlettSkole)
        FRM_SlettSkole = new TFRM_SlettSkole(sqlSkoler, this);
    FRM_SlettSkole->FormShow();
    Dialogs::execModal(*FRM_SlettSkole);
    delete FRM_SlettSkole;
    FRM_SlettSkole = nullptr;
}

// ---- Users of all schools ---------------------------------------------------------------------

void TFRM_System::settOppBrukere() {
    // A password typed in the list is kept as its hash only; the clear text is never stored.
    Passordkolonne::settOpp(sqlBrukere);
    // Only a user with the System right changes what a System account logs on with.
    sqlBrukere.setBeforePost(Brukervern::sjekkLagring);
    sqlBrukere.setBeforeDelete([](Dataset& ds) {
        Brukervern::sjekkSletting(*ds.database(), ds.value(QStringLiteral("Id")));
    });
}

void TFRM_System::K_Ny_BrukerClick() {
    try {
        // A pending edit of another user is posted first.
        sqlBrukere.insert();
        sqlBrukere.setValue(QStringLiteral("Etternavn"), QString());
        sqlBrukere.setValue(QStringLiteral("SkoleId"), 0);
        sqlBrukere.setValue(QStringLiteral("RapportGruppeId"), 0);
    } catch (const DbError& e) {
        vis(e.message());
        return;
    }
    DBG_Brukere->setFocus();
    DBG_Brukere->setCurrentColumn(DBG_Brukere->columnIndex(QStringLiteral("Etternavn")));
}

void TFRM_System::K_Slett_BrukerClick() {
    if (sqlBrukere.isOpen() && !sqlBrukere.isEmpty()) {
        try {
            SlettBrukere();
        } catch (const DbError& e) {
            vis(e.message());
        }
    }
    DBG_Brukere->setFocus();
}

void TFRM_System::SlettBrukere() {
    const Malform m = GjeldendeMalform();
    // Oneself, or a System account one may not remove, is refused before the question.
    const QString hindring =
        Brukervern::slettehindring(DM_Skjema->dbData, sqlBrukere.value(QStringLiteral("Id")));
    if (!hindring.isEmpty()) {
        vis(hindring);
        return;
    }
    const QString navn = (sqlBrukere.text(QStringLiteral("Fornavn")) + u' ' +
                          sqlBrukere.text(QStringLiteral("Etternavn")))
                             .trimmed();
    const QString sporsmal =
        navn.isEmpty()
            ? iMalform(m, "Vil du slette den valgte brukeren?", "Vil du slette den valde brukaren?")
            : iMalform(m, "Vil du slette brukeren ", "Vil du slette brukaren ") + navn + u'?';
    if (VisMeldingBoks(sporsmal, iMalform(m, "Slett bruker", "Slett brukar"), mbJaNei,
                       mbSporsmal) == mrNo)
        return;
    sqlBrukere.remove();
}

// ---- Remote shutdown --------------------------------------------------------------------------

void TFRM_System::btnAvsluttClick() {
    // This client goes on working: it does not react to its own file.
    EgenStoppfil = true;
    StoppfilListe = StoppfilLinjer(QDateTime::currentDateTime(), txtVarighet->text(),
                                   BrukerTilgang.Navn, memoMelding->toPlainText());
    const QString feil = LagreStoppfil(DataMappeSti, StoppfilListe);
    if (!feil.isEmpty())
        vis(iMalform(GjeldendeMalform(),
                     "Stoppfila kunne ikke lagres:", "Stoppfila kunne ikkje lagrast:") +
            u'\n' + feil);
}
