/*
 * Builds a settings page of six sections for the current school and moves their values between the
 * controls and the database. Last fills five of them and Vis the report groups, while each section
 * gets its own save function through settLagring. Five of the saves go through lagreSkole, which
 * re-reads the school row and then posts its fields together or cancels. The protocol locks go
 * another way: m_godkjent keeps the row as it was read, and the save compares with it to notice a
 * change by another user.
 */
#include "admin/oppsett/SideOppsett.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/EndreSeksjon.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/ui/CaptionTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// The current school's row of the data module, re-read so that a save starts from what is
// stored now.
Dataset* skolerad() {
    // Gives null without a data module, with the table closed, or when the re-read finds no row,
    // so each caller has to test the result before using it.
    if (!DM_Skjema || !DM_Skjema->TSkole.isOpen())
        return nullptr;
    DM_Skjema->TSkole.refresh();
    // Tested after the refresh, since the row may have gone after the table was opened.
    return DM_Skjema->TSkole.isEmpty() ? nullptr : &DM_Skjema->TSkole;
}

// Writes the school row's fields in one post; a refused value writes none of them.
void lagreSkole(const std::function<void(Dataset&)>& sett) {
    Dataset* skole = skolerad();
    if (!skole)
        return;
    skole->edit();
    try {
        sett(*skole);
        skole->post();
    } catch (...) {
        // TSkole is shared through the data module. Without the cancel it would stay in edit mode
        // with half-set fields after a refused value; the exception then goes on to the caller.
        skole->cancel();
        throw;
    }
}

// The first text of a row is the object name used in the bygg methods below, so a renamed widget
// needs its row renamed too.
const CaptionTable kTekster{
    {"pnlTittelOppsett", " Oppsett av programmet", " Oppsett av programmet"},
    {"pnlOppstartTittel", " Start program med", " Start program med"},
    {"lblSkolear", "Skoleår:", "Skoleår:"},
    {"lblTermin", "Termin:", "Termin:"},
    {"pnlGodkjentTittel", " Låse protokoll", " Låse protokoll"},
    {"lblGodkjennSkolear", "Aktivt skoleår:", "Aktivt skoleår:"},
    {"chkGodkjennTerm1", "Termin 1 låst:", "Termin 1 låst:"},
    {"chkGodkjennTerm2", "Standpunkt låst:", "Standpunkt låst:"},
    {"pnlSorteringTittel", " Sortering på skjermen", " Sortering på skjermen"},
    {"chkNorskSortering", "Sorter aa som å:", "Sorter aa som å:"},
    {"lblSorteringInfo",
     "Sett hake her hvis du ønsker at \"aa\"\nskal sorteres som \"å\" på skjermen.",
     "Sett hake her dersom du ønskjer at \"aa\"\nskal sorterast som \"å\" på skjermen."},
    {"pnlLasEnkeltkarakterTittel", " Låse enkeltkarakterer:", " Låse enkeltkarakterar:"},
    {"chkSystemLasKarakter", "Kreve System tilgang:", "Krevje System tilgang:"},
    {"pnlAvsluttingTittel", " Automatisk avslutting", " Automatisk avslutting"},
    {"chkAktiver", "Aktiver funksjonalitet", "Aktiver funksjonalitet"},
    {"lblMin", "min", "min"},
    {"lblAvsluttingInfo",
     "Hak av hvis du ønsker at Orv Skole skal avsluttes automatisk etter X antall minutter "
     "inaktivitet.",
     "Hak av dersom du ønskjer at Orv Skole skal avsluttast automatisk etter X minutt utan "
     "aktivitet."},
    {"pnlStandardRapportgruppeTittel", " Standard rapportgruppe", " Standard rapportgruppe"},
    {"lblStandardRapportgruppe", "Rapportgruppe:", "Rapportgruppe:"},
};

} // namespace

// The order of the calls is the order on the page, because each section adds itself at the end of
// innhold(). The stretch comes last and keeps the sections together at the top.
TSideOppsett::TSideOppsett(QWidget* eier) : TOppsettSide(eier, "SideOppsett", "pnlTittelOppsett") {
    byggOppstart();
    byggGodkjent();
    byggSortering();
    byggLasKarakter();
    byggAvslutting();
    byggStandardgruppe();
    innhold()->addStretch(1);
}

void TSideOppsett::byggSortering() {
    pnlSortering = new TEndreSeksjon(this, "pnlSortering", "K_EndreSortering");
    // Set for this section, the start values and the protocol locks; the other three leave it
    // alone.
    pnlSortering->settLagresVedForlat(true);
    chkNorskSortering = lag<QCheckBox>(pnlSortering->innhold(), "chkNorskSortering");
    // Right-to-left puts the box after its text, which is why the caption ends with a colon.
    chkNorskSortering->setLayoutDirection(Qt::RightToLeft);
    lblSorteringInfo = lagEtikett(pnlSortering->innhold(), "lblSorteringInfo");
    auto* ls = vannrett(pnlSortering->innhold());
    ls->addWidget(chkNorskSortering);
    ls->addWidget(lblSorteringInfo, 1);
    // Only the input control is registered with the section; the explaining label is not.
    pnlSortering->leggTil(chkNorskSortering);
    pnlSortering->settLagring([this] { lagreSortering(); });
    innhold()->addWidget(pnlSortering);
}

void TSideOppsett::byggLasKarakter() {
    pnlLasEnkeltkarakter =
        new TEndreSeksjon(this, "pnlLasEnkeltkarakter", "K_EndreSystemLasKarakter");
    pnlLasEnkeltkarakter->settPassordvakt(
        QStringLiteral("For å endre låsing av karakter må du skrive inn passordet ditt!"));
    chkSystemLasKarakter = lag<QCheckBox>(pnlLasEnkeltkarakter->innhold(), "chkSystemLasKarakter");
    chkSystemLasKarakter->setLayoutDirection(Qt::RightToLeft);
    vannrett(pnlLasEnkeltkarakter->innhold())->addWidget(chkSystemLasKarakter, 0, Qt::AlignLeft);
    pnlLasEnkeltkarakter->leggTil(chkSystemLasKarakter);
    pnlLasEnkeltkarakter->settLagring([this] {
        // The box is read once and its value captured, so the function passed to lagreSkole
        // doesn't depend on the widget.
        const bool las = chkSystemLasKarakter->isChecked();
        lagreSkole([las](Dataset& s) { s.setValue(QStringLiteral("SystemLasKarakter"), las); });
    });
    innhold()->addWidget(pnlLasEnkeltkarakter);
}

void TSideOppsett::byggAvslutting() {
    pnlAvslutting = new TEndreSeksjon(this, "pnlAvslutting", "K_EndreAvslutting");
    chkAktiver = lag<QCheckBox>(pnlAvslutting->innhold(), "chkAktiver");
    edInaktivMinutt = lag<QLineEdit>(pnlAvslutting->innhold(), "edInaktivMinutt");
    // Stands in the field only until SettAvslutting puts the stored minutes there; without a
    // school row it remains.
    edInaktivMinutt->setText(QStringLiteral("30"));
    auto* la = vannrett(pnlAvslutting->innhold());
    la->addWidget(chkAktiver);
    la->addWidget(edInaktivMinutt);
    la->addWidget(lagEtikett(pnlAvslutting->innhold(), "lblMin"));
    la->addWidget(lagEtikett(pnlAvslutting->innhold(), "lblAvsluttingInfo"), 1);
    // Both controls belong to one section, and lagreAvslutting stores them together.
    pnlAvslutting->leggTil(chkAktiver);
    pnlAvslutting->leggTil(edInaktivMinutt);
    pnlAvslutting->settLagring([this] { lagreAvslutting(); });
    innhold()->addWidget(pnlAvslutting);
}

void TSideOppsett::byggStandardgruppe() {
    pnlStandardRapportgruppe =
        new TEndreSeksjon(this, "pnlStandardRapportgruppe", "btnStandardRapportgruppe");
    QWidget* panel = pnlStandardRapportgruppe->innhold();
    cbStandardRapportgruppe = lag<QComboBox>(panel, "cbStandardRapportgruppe");
    auto* l = vannrett(panel);
    l->addWidget(lagEtikett(panel, "lblStandardRapportgruppe"));
    l->addWidget(cbStandardRapportgruppe);
    l->addStretch(1);
    pnlStandardRapportgruppe->leggTil(cbStandardRapportgruppe);
    // The list is still empty at this point; Vis fills it when the page is entered.
    pnlStandardRapportgruppe->settLagring([this] { lagreStandardRapportgruppe(); });
    innhold()->addWidget(pnlStandardRapportgruppe);
}

void TSideOppsett::byggOppstart() {
    pnlOppstart = new TEndreSeksjon(this, "pnlOppstart", "K_EndreOppstart");
    pnlOppstart->settLagresVedForlat(true);
    QWidget* panel = pnlOppstart->innhold();
    cboSkolear = lag<QComboBox>(panel, "cboSkolear");
    cboTermin = lag<QComboBox>(panel, "cboTermin");
    // The order matters: InitOppstart chooses 0 for autumn and 1 for spring, and SettSprak renames
    // item 0.
    cboTermin->addItems({QStringLiteral("Høst"), QStringLiteral("Vår")});
    auto* l = vannrett(panel);
    l->addWidget(lagEtikett(panel, "lblSkolear"));
    l->addWidget(cboSkolear);
    l->addWidget(lagEtikett(panel, "lblTermin"));
    l->addWidget(cboTermin);
    l->addStretch(1);
    pnlOppstart->leggTil(cboSkolear);
    pnlOppstart->leggTil(cboTermin);
    pnlOppstart->settLagring([this] { lagreOppstart(); });
    innhold()->addWidget(pnlOppstart);
}

void TSideOppsett::byggGodkjent() {
    pnlGodkjent = new TEndreSeksjon(this, "pnlGodkjent", "K_EndreGodkjent");
    pnlGodkjent->settLagresVedForlat(true);
    pnlGodkjent->settPassordvakt(
        QStringLiteral("For å endre låsing av protokollen må du skrive inn passordet ditt!"));
    QWidget* panel = pnlGodkjent->innhold();
    txtGodkjennSkolear = lag<QLineEdit>(panel, "txtGodkjennSkolear");
    // The year is only shown here. It follows AktivtSkoleAr, and the row to save is the one kept
    // in m_godkjent, not one looked up from this text.
    txtGodkjennSkolear->setReadOnly(true);
    chkGodkjennTerm1 = lag<QCheckBox>(panel, "chkGodkjennTerm1");
    chkGodkjennTerm2 = lag<QCheckBox>(panel, "chkGodkjennTerm2");
    auto* l = vannrett(panel);
    l->addWidget(lagEtikett(panel, "lblGodkjennSkolear"));
    l->addWidget(txtGodkjennSkolear);
    // The two locks are treated alike: box after the text, placed in the row, registered with the
    // section. The year field is left out of the registration since it can't be edited.
    for (QCheckBox* boks : {chkGodkjennTerm1, chkGodkjennTerm2}) {
        boks->setLayoutDirection(Qt::RightToLeft);
        l->addWidget(boks);
        pnlGodkjent->leggTil(boks);
    }
    l->addStretch(1);
    pnlGodkjent->settLagring([this] { lagreGodkjenning(); });
    innhold()->addWidget(pnlGodkjent);
}

QList<TEndreSeksjon*> TSideOppsett::seksjoner() const {
    // Listed in the order of the page. A new section needs an entry here as well as its bygg call
    // in the constructor.
    return {pnlOppstart,          pnlGodkjent,   pnlSortering,
            pnlLasEnkeltkarakter, pnlAvslutting, pnlStandardRapportgruppe};
}

void TSideOppsett::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    // Only item 0 needs a new text, as "Vår" is the same in both language forms.
    cboTermin->setItemText(0, iMalform(malform, "Høst", "Haust")); // the selection stays
}

void TSideOppsett::Last() {
    // The report groups are not filled here but in Vis. Apart from SettGodkjenning, each of these
    // calls refreshes the school row by itself, so they don't depend on one another's order.
    InitOppstart();
    SettGodkjenning();
    SettSystemLasKarakter();
    SettSortering();
    SettAvslutting();
}

// The school years of the main window's choice; the school's start year and term chosen.
void TSideOppsett::InitOppstart() {
    const Dataset* skole = skolerad();
    if (!skole)
        return;
    // Cleared only after the row is found, so without a school row the earlier list and choice
    // stay.
    cboSkolear->clear();
    if (FRM_Hoved())
        cboSkolear->addItems(FRM_Hoved()->SkoleArIValget());
    // A stored year that isn't among the choices gives -1 from findText, and the box then shows no
    // selection.
    cboSkolear->setCurrentIndex(cboSkolear->findText(skole->text(QStringLiteral("SkoleAr"))));
    // Only "V" gives spring; any other stored value, an empty one too, shows as autumn.
    cboTermin->setCurrentIndex(skole->text(QStringLiteral("Termin")) == QStringLiteral("V") ? 1
                                                                                            : 0);
}

// The term is stored as its first letter: "Høst" and "Haust" both give "H".
void TSideOppsett::lagreOppstart() {
    const QString ar = cboSkolear->currentText();
    const QString termin = cboTermin->currentText().left(1);
    // Year and term are set in the same post, so the stored pair always comes from one save.
    lagreSkole([&](Dataset& s) {
        s.setValue(QStringLiteral("SkoleAr"), ar);
        s.setValue(QStringLiteral("Termin"), termin);
    });
}

// The locks always show the current school year's row.
void TSideOppsett::SettGodkjenning() {
    txtGodkjennSkolear->setText(AktivtSkoleAr);
    // Emptied first, so that a row read earlier can't be saved against when nothing is read this
    // time.
    m_godkjent.reset();
    if (DM_Skjema)
        m_godkjent = LesProtokollas(DM_Skjema->dbData, BrukerTilgang.SkoleId, AktivtSkoleAr);
    // The test of m_godkjent comes first because there may be no row to look in; both boxes are
    // then unticked.
    chkGodkjennTerm1->setChecked(m_godkjent && m_godkjent->term1.toBool());
    chkGodkjennTerm2->setChecked(m_godkjent && m_godkjent->term2.toBool());
}

// Only the row of the year shown is written, and only the lock the user changed, while it still
// holds what was shown; when another user changed it meanwhile, the stored locks are shown and
// nothing is written. The data module's list of years is re-read after, also when it is open
// read-only.
void TSideOppsett::lagreGodkjenning() {
    // Without a row that was read, or without its Id, there is nothing to compare with or write
    // to.
    if (!DM_Skjema || !m_godkjent || m_godkjent->id.isNull())
        return;
    const bool lagret =
        LagreProtokollas(DM_Skjema->dbData, *m_godkjent, chkGodkjennTerm1->isChecked(),
                         chkGodkjennTerm2->isChecked());
    // Needed after both outcomes. After a save, m_godkjent must hold the new values, or the next
    // save would compare with old ones; after a refusal, the boxes go back to what is stored.
    SettGodkjenning();
    Dataset& ar = DM_Skjema->sqlSkoleAr;
    if (ar.isOpen()) {
        ar.refresh();
        // The refresh may leave the list on another row, so the active year is found again.
        ar.locate(QStringLiteral("SkoleAr"), AktivtSkoleAr);
    }
    // Raised last, so that the boxes and the list of years are already up to date when the error
    // is shown. Las must come before the throw, which leaves the method.
    if (!lagret) {
        pnlGodkjent->Las();
        throw rowChangedError();
    }
}

void TSideOppsett::SettSystemLasKarakter() {
    // Without a school row the box keeps the state it has.
    if (const Dataset* skole = skolerad())
        chkSystemLasKarakter->setChecked(skole->asBool(QStringLiteral("SystemLasKarakter")));
}

// Entering the page: the school's report groups, the standard one chosen (none when the
// school's standard group is gone).
void TSideOppsett::Vis() {
    // Read at each entry, so groups added or removed since the last visit are shown correctly.
    SettStandardRapportgruppe();
    setFocus();
}

void TSideOppsett::SettStandardRapportgruppe() {
    // Cleared before the row is looked for, so without a school row the list is empty and a save
    // has no group to write.
    cbStandardRapportgruppe->clear();
    const Dataset* skole = skolerad();
    if (!skole)
        return;
    for (const Rapportgruppe& g : LesRapportgrupper(DM_Skjema->dbData, BrukerTilgang.SkoleId))
        cbStandardRapportgruppe->addItem(g.navn, g.id);
    // A standard group that isn't in the list gives -1 from findData, which leaves the box without
    // a choice.
    cbStandardRapportgruppe->setCurrentIndex(
        cbStandardRapportgruppe->findData(skole->value(QStringLiteral("StdRapportGruppeId"))));
}

// With no group chosen nothing is written.
void TSideOppsett::lagreStandardRapportgruppe() {
    const QVariant id = cbStandardRapportgruppe->currentData();
    // currentData is an invalid value when the index is -1, so a standard group that has gone is
    // not overwritten by an empty one.
    if (!id.isValid())
        return;
    lagreSkole([&](Dataset& s) { s.setValue(QStringLiteral("StdRapportGruppeId"), id); });
}

void TSideOppsett::SettSortering() {
    if (const Dataset* skole = skolerad())
        chkNorskSortering->setChecked(skole->asBool(QStringLiteral("NorskSortering")));
}

void TSideOppsett::SettAvslutting() {
    const Dataset* skole = skolerad();
    if (!skole)
        return;
    chkAktiver->setChecked(skole->asBool(QStringLiteral("Inaktiv")));
    // Replaces the starting value from byggAvslutting with what is stored.
    edInaktivMinutt->setText(skole->text(QStringLiteral("InaktivMinutt")));
}

void TSideOppsett::lagreSortering() {
    const bool norsk = chkNorskSortering->isChecked();
    lagreSkole([norsk](Dataset& s) { s.setValue(QStringLiteral("NorskSortering"), norsk); });
    // Set after the save, so a refused save, which throws past this line, leaves the running
    // program sorting as before.
    SorterNorsk = norsk;
}

// Minutes that are not a whole number (an empty field too) are refused and nothing of the
// section is written. 0 is taken: it asks at every minute's check; below 0 means nothing more.
void TSideOppsett::lagreAvslutting() {
    // Read before lagreSkole puts the row in edit mode, so a refused text reaches neither field.
    // The name of the field is passed in the current language form.
    const int minutter = LesHeltallInnstilling(
        edInaktivMinutt->text(), iMalform(GjeldendeMalform(), "antall minutter", "talet på minutt"),
        0);
    const bool aktiv = chkAktiver->isChecked();
    // The minutes are checked and stored also when the box is unticked, so they are kept for the
    // next time it is ticked.
    lagreSkole([&](Dataset& s) {
        s.setValue(QStringLiteral("InaktivMinutt"), minutter);
        s.setValue(QStringLiteral("Inaktiv"), aktiv);
    });
}
