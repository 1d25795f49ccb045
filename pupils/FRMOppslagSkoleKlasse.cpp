/*
 * Lets the user pick a school, a school year and a class, and copies the chosen pupils there. Each
 * choice fills the next list: cbSkoleClick loads the years, FyllCBKlasse the classes, and
 * cbKlasseClick then opens btnOk. A change higher up empties the lists below and shuts btnOk, so a
 * class can't outlive the school or year it was read for. btnOkClick gathers the choices in an
 * ElevKopiMal and hands kjor a function that calls KopierElever.
 */
#include "pupils/FRMOppslagSkoleKlasse.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/Database.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/OverforVerdier.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

namespace {

const CaptionTable kTekster{
    {"FRM_OppslagSkoleKlasse", "Kopiere elev(er) til ny skole", "Kopiere elev(er) til ny skole"},
    {"lblSkolear", "2. Velg til-skoleår", "2. Velg til-skoleår"},
    {"lblKlasse", "3. Velg klasse:", "3. Velg klasse:"},
};

struct EgenSkole {
    QString prefiks;
    QString orgNr;
};

// The current school's prefix and organisation number.
EgenSkole egenSkole() {
    QSqlQuery q =
        DM_Skjema->dbData.exec(QStringLiteral("SELECT SkolePrefix, OrgNr FROM Skole WHERE Id = ?"),
                               {BrukerTilgang.SkoleId});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed()};
}

} // namespace

TFRM_OppslagSkoleKlasse::TFRM_OppslagSkoleKlasse(QWidget* parent)
    : TKopierSkoleDialog(parent, "FRM_OppslagSkoleKlasse") {
    lblSkolear = lagEtikett(tsValg, "lblSkolear");
    cbSkolear = navngi(new QComboBox(tsValg), "cbSkolear");
    lblKlasse = lagEtikett(tsValg, "lblKlasse");
    cbKlasse = navngi(new QComboBox(tsValg), "cbKlasse");
    valgRader()->addWidget(lblSkolear, 1, 0);
    valgRader()->addWidget(cbSkolear, 1, 1);
    valgRader()->addWidget(lblKlasse, 2, 0);
    valgRader()->addWidget(cbKlasse, 2, 1);
    kTekster.apply(this, Malform::Bokmal);
    // activated comes from the user's own choice, not from setCurrentIndex, so code that sets a
    // list must call the next step itself.
    connect(cbSkolear, &QComboBox::activated, this,
            vakt(this, &TFRM_OppslagSkoleKlasse::cbSkolearClick));
    connect(cbKlasse, &QComboBox::activated, this, &TFRM_OppslagSkoleKlasse::cbKlasseClick);
}

void TFRM_OppslagSkoleKlasse::tomListe(QComboBox* liste) {
    liste->clear();
    liste->setEnabled(false);
}

void TFRM_OppslagSkoleKlasse::FormShow() {
    tomListe(cbKlasse);
    tomListe(cbSkolear);
    visValg(QString::number(KopiIder(KopierElevIder).size()) +
            QStringLiteral(" elever kan kopieres til ny skole ..."));
}

void TFRM_OppslagSkoleKlasse::cbSkoleClick() {
    tomListe(cbSkolear);
    tomListe(cbKlasse);
    btnOk->setEnabled(false);
    const int skole = valgtSkole();
    if (skole <= 0)
        return;
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral(
            "SELECT DISTINCT SkoleAr FROM SkoleAr WHERE SkoleId = ? ORDER BY SkoleAr DESC"),
        {skole});
    while (q.next())
        cbSkolear->addItem(q.value(0).toString().trimmed());
    // findText gives -1 when the school lacks the current year; the text is then empty, and
    // FyllCBKlasse leaves the class list shut until the user picks a year.
    cbSkolear->setCurrentIndex(cbSkolear->findText(AktivtSkoleAr));
    cbSkolear->setEnabled(true);
    FyllCBKlasse(cbSkolear->currentText(), skole);
}

void TFRM_OppslagSkoleKlasse::cbSkolearClick() {
    FyllCBKlasse(cbSkolear->currentText(), valgtSkole());
}

void TFRM_OppslagSkoleKlasse::FyllCBKlasse(const QString& skoleAr, int skoleId) {
    tomListe(cbKlasse);
    btnOk->setEnabled(false);
    // Without a school year there is nothing to enrol into.
    if (skoleAr.isEmpty() || skoleId <= 0)
        return;
    // Item 0 is the new class and carries id 0; btnOkClick relies on this place, so no item may
    // come before it.
    cbKlasse->addItem(NyKlasseNavn(egenSkole().prefiks, AktivtSkolenavn), 0);
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND SkoleAr = ? "
                       "ORDER BY KlasseTrinn, KlasseNavn"),
        {skoleId, skoleAr});
    while (q.next())
        cbKlasse->addItem(q.value(1).toString().trimmed(), q.value(0).toLongLong());
    // The first addItem into an empty list selects that item, so the choice is cleared to make the
    // user pick a class.
    cbKlasse->setCurrentIndex(-1);
    cbKlasse->setEnabled(true);
}

void TFRM_OppslagSkoleKlasse::cbKlasseClick() {
    btnOk->setEnabled(cbKlasse->currentIndex() >= 0 && !cbSkolear->currentText().isEmpty());
}

void TFRM_OppslagSkoleKlasse::btnOkClick() {
    if (cbKlasse->currentIndex() < 0) {
        kjor({}); // only turns to the log page: there is nowhere to copy to
        return;
    }
    const QList<qint64> ider = KopiIder(KopierElevIder);
    ElevKopiMal mal;
    mal.fraSkole = BrukerTilgang.SkoleId;
    mal.fraOrgNr = egenSkole().orgNr;
    mal.fraNavn = AktivtSkolenavn;
    mal.skoleAr = cbSkolear->currentText();
    // Picking item 0 gives klasseId 0, a new class; picking an item that carries 57 gives 57.
    // nyKlasse gets the text of item 0 in both cases.
    mal.klasseId = cbKlasse->currentIndex() > 0 ? cbKlasse->currentData().toLongLong() : 0;
    mal.nyKlasse = cbKlasse->itemText(0);
    // The function holds mal and ider by reference and sets tilSkole when it runs, so kjor must
    // run it before btnOkClick returns.
    kjor([&](Database& db, int skole, const KopiLogg& logg) {
        mal.tilSkole = skole;
        KopierElever(db, ider, mal, logg);
    });
}
