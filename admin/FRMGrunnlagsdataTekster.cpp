// The captions of the school base data: Bokmål or Nynorsk (SettSprak) and the wording for
// kindergartens and after-school care (SettSkoletype).

#include "admin/FRMGrunnlagsdata.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The no-class memo, line by line, in its four wordings.
const QStringList kIngenKlasseBM{QStringLiteral("Det er ikke registrert noen klasser i"),
                                 QStringLiteral("programmet for det valgte skoleåret."),
                                 QString(),
                                 QStringLiteral("Du må legge inn minst en klasse for at"),
                                 QStringLiteral("du skal kunne legge inn elever,"),
                                 QStringLiteral("faglærere og registrere annen aktuell"),
                                 QStringLiteral("informasjon."),
                                 QString(),
                                 QStringLiteral("Klikk <Ny> knappen over klasselisten"),
                                 QStringLiteral("til venstre for å opprette en ny klasse."),
                                 QString(),
                                 QStringLiteral("Hvis du vil overføre elever fra tidligere"),
                                 QStringLiteral("skoleår, kan det gjøres ved å velge"),
                                 QStringLiteral("<Program> på menylinjen i toppen, og "),
                                 QStringLiteral("velge <Kopiere elever>.")};

const QStringList kIngenKlasseNN{QStringLiteral("Det er ikkje registrert klasser i"),
                                 QStringLiteral("programmet for det valde skoleåret."),
                                 QString(),
                                 QStringLiteral("Du må leggje inn minst ei klasse for at"),
                                 QStringLiteral("du skal kunne leggje inn elevar,"),
                                 QStringLiteral("faglærarar og registrere anna aktuell"),
                                 QStringLiteral("informasjon."),
                                 QString(),
                                 QStringLiteral("Klikk <Ny> knappen over klasselista"),
                                 QStringLiteral("til venstre for å opprette ei ny klasse."),
                                 QString(),
                                 QStringLiteral("Vil du overføre elevar frå tidlegare"),
                                 QStringLiteral("skoleår, kan det gjerast ved å velje"),
                                 QStringLiteral("<Program> på menylinjen i toppen, og "),
                                 QStringLiteral("velje <Kopiere elevar>.")};

// The schools' wording: the Bokmål text up to its last two lines, then a line of its own.
const QStringList kIngenKlasseSkole =
    kIngenKlasseBM.mid(0, 13) + QStringList{QStringLiteral("<Fil> på menylinjen i toppen.")};

const QStringList kIngenKlasseBarn{QStringLiteral("Det er ikke registrert noen avdelinger i"),
                                   QStringLiteral("programmet for det valgte skoleåret."),
                                   QString(),
                                   QStringLiteral("Du må legge inn minst en avdeling for at"),
                                   QStringLiteral("du skal kunne legge inn barn,"),
                                   QStringLiteral("personale og registrere annen aktuell"),
                                   QStringLiteral("informasjon."),
                                   QString(),
                                   QStringLiteral("Klikk <Ny> knappen over listen til"),
                                   QStringLiteral("venstre for å opprette en ny avdeling."),
                                   QString(),
                                   QStringLiteral("Hvis du vil overføre barn fra tidligere"),
                                   QStringLiteral("skoleår, kan det gjøres ved å velge"),
                                   QStringLiteral("<Fil> på menylinjen i toppen.")};

// A combo that shows one of two text fields of its list.
void byttListeFelt(DbComboBox* kombo, Dataset* kilde, const QString& felt) {
    kombo->setProperty("listeFelt", felt);
    if (kilde && kilde->isOpen())
        kombo->fillFrom(*kilde, QStringLiteral("Kode"), felt);
}

} // namespace

// The design-time text of the memo is the Bokmål one.
QString TFRM_Grunnlagsdata::ingenKlasseTekst() {
    return kIngenKlasseBM.join(u'\n');
}

void TFRM_Grunnlagsdata::SettSprak() {
    const bool nn = AktivMalform == QString::fromUtf8("NN");
    SettSprakKlasser(nn);
    SettSprakOvrige(nn);
    memIngenKlasse->setPlainText((nn ? kIngenKlasseNN : kIngenKlasseBM).join(u'\n'));
}

void TFRM_Grunnlagsdata::SettSprakKlasser(bool nn) {
    const auto t = [nn](const char* bm, const char* nyn) {
        return QString::fromUtf8(nn ? nyn : bm);
    };
    SiderKlasser->setTabText(Elever, t("Elever", "Elevar"));
    pnlSideElever->setText(t(" Elever", " Elevar"));
    lblEleverKontaktLerer->setText(t("Kontaktlærer:", "Kontaktlærar:"));
    DBG_ElevArView->setColumnCaption(QStringLiteral("Etternavn"), t("Etternavn", "Etternamn"));
    DBG_ElevArView->setColumnCaption(QStringLiteral("Fornavn"), t("Fornavn", "Fornamn"));
    mnuMultiSelect->setText(t("Markere flere samtidig", "Markere fleire samtidig"));
    mnuGruppeMultiSelect->setText(t("Markere flere samtidig", "Markere fleire samtidig"));
    SiderKlasser->setTabText(Faglerer, t("Faglærere", "Faglærarar"));
    DBG_FaglisteView->setColumnCaption(QStringLiteral("Faglerere"), t("Faglærere", "Faglærarar"));
    lblKlassenavn->setText(t("Klassenavn:", "Klassenamn:"));
    lblKlasseBildenavn->setText(t("Bildenavn:", "Biletenamn:"));
    byttListeFelt(DBCB_KlasseBildeNavn, DM_Skjema ? &DM_Skjema->memBildeNavn : nullptr,
                  nn ? QStringLiteral("TekstNN") : QStringLiteral("TekstBM"));
    lblKlasseBildemappe->setText(t("Bildemappe:", "Biletemappe:"));
    lblBildeMappe->setText(t("Bildemappe:", "Biletemappe:"));
    K_VelgKlasseBildeMappe->setText(t("Velg ..", "Vel .."));
    K_VelgPersonaleBildeMappe->setText(t("Velg ..", "Vel .."));
    pnlKontaktLerer->setText(t(" Kontaktlærer", " Kontaktlærar"));
    DBG_KontaktLererView->setColumnCaption(QStringLiteral("Initialer"),
                                           t("Initialer", "Initialar"));
    DBG_KontaktLererView->setColumnCaption(QStringLiteral("Lerer"), t("Lærer", "Lærar"));
}

void TFRM_Grunnlagsdata::SettSprakOvrige(bool nn) {
    const auto t = [nn](const char* bm, const char* nyn) {
        return QString::fromUtf8(nn ? nyn : bm);
    };
    pnl2SideGrupper->setText(t(" Elever i valgt gruppe", " Elevar i vald gruppe"));
    DBG_ElevGruppeView->setColumnCaption(QStringLiteral("Navn"), t("Navn", "Namn"));
    DBG_ForesattElevView->setColumnCaption(QStringLiteral("ElevensNavn"), t("Navn", "Namn"));
    DBG_RomView->setColumnCaption(QStringLiteral("Navn"), t("Navn", "Namn"));
    DBG_PersonaleView->setColumnCaption(QStringLiteral("Etternavn"), t("Etternavn", "Etternamn"));
    DBG_PersonaleView->setColumnCaption(QStringLiteral("Fornavn"), t("Fornavn", "Fornamn"));
    DBG_PersonaleView->setColumnCaption(QStringLiteral("Sluttet"), t("Sluttet", "Slutta"));
    lblFornavn->setText(t("Fornavn:", "Fornamn:"));
    lblEtternavn->setText(t("Etternavn:", "Etternamn:"));
    lblInitialer->setText(t("Initialer:", "Initialar:"));
    pnlBilde->setText(t("(Uten bilde)", "(Utan bilete)"));
    mnuBildeFil->setText(t("Bilde fil ..", "Bilete fil .."));
    chkUtenElever->setText(t("Vis foresatte uten elever", "Vis føresette uten elevar"));
    pnlHeaderForesattElever->setText(t("Registrerte elever", "Registrerte elevar"));
    pnlHeaderForesatt->setText(t("Foresatte", "Føresette"));
    lblForesattFornavn->setText(t("Fornavn", "Fornamn"));
    DBG_ForesatteView->setColumnCaption(QStringLiteral("Etternavn"), t("Etternavn", "Etternamn"));
    DBG_ForesatteView->setColumnCaption(QStringLiteral("Fornavn"), t("Fornavn", "Fornamn"));
    DBG_RomView->setColumnCaption(QStringLiteral("DBG_RomIkkeBruk"),
                                  t("Ikke i bruk", "Ikkje i bruk"));
    lblKommuneNavn->setText(t("Navn:", "Namn:"));
    lblKommKortnavn->setText(t("Kommune kortnavn:", "Kommune kortnamn:"));
    lblRektor->setText(t("Rektor/leder:", "Rektor/leiar:"));
    lblSkoletype->setText(t("Type enhet:", "Type eining:"));
    byttListeFelt(CB_Skoletype, DM_Skjema ? &DM_Skjema->sqlSkoleType : nullptr,
                  nn ? QStringLiteral("NavnNN") : QStringLiteral("NavnBM"));
    pnlSideSok->setText(t(" Søk etter elever", " Søk etter elevar"));
    CB_SokSkole->setItemText(0, t("<Aktiv skole/enhet>", "<Aktiv skole/eining>"));
    CB_SokSkole->setItemText(1, t("<Alle skoler/enheter>", "<Alle skolar/einingar>"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("SkoleNavnNytt"),
                                      t("Skole/enhet", "Skole/eining"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("Etternavn"), t("Etternavn", "Etternamn"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("Fornavn"), t("Fornavn", "Fornamn"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("F1Navn"), t("Foresatt 1", "Føresett 1"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("F2Navn"), t("Foresatt 2", "Føresett 2"));
    dlgVelgKatalog = {QStringLiteral("Vel mappe"),
                      t("Bla deg fram til mappen hvor bildefilene ligger",
                        "Bla deg fram til mappa der biletefilene ligg"),
                      QStringLiteral("Stasjonar")};
}

void TFRM_Grunnlagsdata::SettSkoletype() {
    const bool barn =
        AktivSkoleType == QString::fromUtf8("BA") || AktivSkoleType == QString::fromUtf8("SF");
    const QString vist = pnlSideKlasser->text();
    if ((barn && vist == QString::fromUtf8(" Avdelinger")) ||
        (!barn && vist == QString::fromUtf8(" Klasser") &&
         (AktivSkoleType == QString::fromUtf8("GR") || AktivSkoleType == QString::fromUtf8("VO"))))
        return;
    if (barn)
        settSkoletypeBarn(AktivSkoleType == QString::fromUtf8("BA"));
    else
        settSkoletypeSkole();
}

void TFRM_Grunnlagsdata::settSkoletypeSkole() {
    B_popSkoleSkjema->setText(QStringLiteral("Skolen"));
    Sider->setTabText(Klasser, QStringLiteral("Klasser"));
    pnlSideKlasser->setText(QStringLiteral(" Klasser"));
    DBG_KlasselisteView->setColumnCaption(QStringLiteral("KlasseNavn"), QStringLiteral("Klasse"));
    memIngenKlasse->setPlainText(kIngenKlasseSkole.join(u'\n'));
    SiderKlasser->setTabText(Elever, QStringLiteral("Elever"));
    pnlSideElever->setText(QStringLiteral(" Elever"));
    lblEleverKontaktLerer->setVisible(true);
    CB_EleverKontaktLerer->setVisible(true);
    DBG_ElevArView->setColumnVisible(QStringLiteral("KontaktLerer"), true);
    DBG_ElevArView->setColumnVisible(QStringLiteral("SFOPlasstørrelse"), false);
    mnuFlyttTilKlasse->setText(QStringLiteral("Flytt til klasse .."));
    mnuKnyttTilKontaktLerer->setVisible(true);
    SiderKlasser->setTabVisible(Faglerer, true);
    lblKlassenavn->setText(QStringLiteral("Klassenavn"));
    pnlKontaktLerer->setText(QStringLiteral(" Kontaktlærere"));
    DBG_KontaktLererView->setColumnCaption(QStringLiteral("Lerer"), QStringLiteral("Lærer"));
    pnl2SideGrupper->setText(QStringLiteral(" Elever i valgt gruppe"));
    DBG_ElevGruppeView->setColumnCaption(QStringLiteral("KlasseNavn"), QStringLiteral("Klasse"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("KlasseNavn"), QStringLiteral("Klasse"));
    pnlSideSok->setText(QStringLiteral(" Søk etter elever"));
}

void TFRM_Grunnlagsdata::settSkoletypeBarn(bool barnehage) {
    B_popSkoleSkjema->setText(barnehage ? QStringLiteral("Barnehage") : QStringLiteral("SFO"));
    Sider->setTabText(Klasser, QStringLiteral("Avdelinger"));
    pnlSideKlasser->setText(QStringLiteral(" Avdelinger"));
    DBG_KlasselisteView->setColumnCaption(QStringLiteral("KlasseNavn"), QStringLiteral("Avdeling"));
    memIngenKlasse->setPlainText(kIngenKlasseBarn.join(u'\n'));
    SiderKlasser->setTabText(Elever, QStringLiteral("Barn"));
    pnlSideElever->setText(QStringLiteral(" Barn"));
    lblEleverKontaktLerer->setVisible(false);
    CB_EleverKontaktLerer->setVisible(false);
    DBG_ElevArView->setColumnVisible(QStringLiteral("KontaktLerer"), false);
    DBG_ElevArView->setColumnVisible(QStringLiteral("SFOPlasstørrelse"), true);
    mnuFlyttTilKlasse->setText(QStringLiteral("Flytt til avdeling .."));
    mnuKnyttTilKontaktLerer->setVisible(false);
    // The sub-page may be showing: step to the pupils first.
    if (SiderKlasser->currentIndex() == Faglerer)
        SiderKlasser->setCurrentIndex(Elever);
    SiderKlasser->setTabVisible(Faglerer, false);
    lblKlassenavn->setText(QStringLiteral("Avdeling"));
    pnlKontaktLerer->setText(QStringLiteral(" Personale"));
    DBG_KontaktLererView->setColumnCaption(QStringLiteral("Lerer"), QStringLiteral("Personale"));
    pnl2SideGrupper->setText(QStringLiteral(" Barn i valgt gruppe"));
    DBG_ElevGruppeView->setColumnCaption(QStringLiteral("KlasseNavn"), QStringLiteral("Avdeling"));
    DBG_SokElevView->setColumnCaption(QStringLiteral("KlasseNavn"), QStringLiteral("Avdeling"));
    pnlSideSok->setText(QStringLiteral(" Søk etter barn"));
}

void TFRM_Grunnlagsdata::SettSprak(Malform) {
    SettSprak();
}
