/*
 * Shows the current school's years without letting them be edited, and adds new ones. A click on
 * the button asks for a year until the text passes GyldigSkoleAr, stores it through
 * LeggTilSkoleAr, and then refreshes the year list and the main window's choice. The dataset
 * belongs to DM_Skjema and is shared with the rest of the program, so the active year is focused
 * again after the refresh.
 */
#include "admin/oppsett/SideSkoleAr.h"

#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Oppsettdata.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skolebytte.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Lister.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

constexpr int kSkoleArLengde = 9; // the width of SkoleAr.SkoleAr

// Gives `feil` when the text is not a whole number, so each caller picks its own fallback.
int heltall(const QString& tekst, int feil) {
    bool ok = false;
    const int n = tekst.toInt(&ok);
    return ok ? n : feil;
}

} // namespace

bool GyldigSkoleAr(const QString& tekst) {
    if (tekst.size() > kSkoleArLengde)
        return false;
    // "2004-2005" gives 2004 and 2005 and passes; "2004-2006" does not. The two fallbacks differ
    // so that a text with neither half readable fails: -2000 is not -1000 + 1.
    const int fra = heltall(tekst.left(4), -1000);
    const int til = heltall(tekst.right(4), -2000);
    return til == fra + 1;
}

namespace {

const CaptionTable kTekster{
    {"pnlTittelSkoleAr", " Administrere skoleår", " Administrere skoleår"},
    {"DBG_SkoleArView.SkoleAr", "Skoleår", "Skoleår"},
    {"lblSkoleAr", "Skoleår:", "Skoleår:"},
    {"btnNyttSkolear", "Nytt skoleår", "Nytt skoleår"},
};

} // namespace

TSideSkoleAr::TSideSkoleAr(QWidget* eier) : TOppsettSide(eier, "SideSkoleAr", "pnlTittelSkoleAr") {
    // Null without DM_Skjema; the edit field is then left unbound and the button returns at once.
    Dataset* ar = DM_Skjema ? &DM_Skjema->sqlSkoleAr : nullptr;
    DBG_SkoleArView = lagTabell(this, "DBG_SkoleArView", ar, {lesbarKolonne("SkoleAr")}, 0);
    SettNorskSortering(DBG_SkoleArView);
    auto* panel = lag<QWidget>(this, "pnlSkoleAr");
    dtxtSkoleAr = lag<DbEdit>(panel, "dtxtSkoleAr");
    if (ar)
        dtxtSkoleAr->bind(ar, QStringLiteral("SkoleAr"));
    // Renaming a year would cut it off from every row stored under its name.
    dtxtSkoleAr->link().setForcedReadOnly(true);
    btnNyttSkolear = lagKnapp(panel, "btnNyttSkolear", true);
    auto* l = vannrett(panel);
    l->addWidget(lagEtikett(panel, "lblSkoleAr"));
    l->addWidget(dtxtSkoleAr);
    l->addWidget(btnNyttSkolear);
    l->addStretch(1);
    auto* rad = new QHBoxLayout;
    rad->addWidget(DBG_SkoleArView);
    rad->addWidget(panel, 1, Qt::AlignTop);
    innhold()->addLayout(rad, 1);
    connect(btnNyttSkolear, &QPushButton::clicked, this,
            [this] { trygt([this] { btnNyttSkolearClick(); }); });
}

void TSideSkoleAr::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

QString TSideSkoleAr::sporNyttSkoleAr() {
    const QString forslag = AktivtSkoleAr;
    for (;;) {
        const std::optional<QString> svar = SporTekst(
            this, "dlgNyttSkolear", QStringLiteral("Angi nytt skoleår"),
            QStringLiteral("Angi nytt skoleår i formatet Fraår-Tilår (eksempel: 2004-2005):"),
            forslag);
        // A cancelled question counts as the proposal. With "2004-2005" as the active year,
        // cancelling returns that year, and the caller then finds it registered already.
        const QString tekst = svar.value_or(forslag);
        if (GyldigSkoleAr(tekst))
            return tekst;
        // Cancelling on a proposal that is no year (a school without years) would ask forever.
        if (!svar)
            return {};
        VisMeldingBoks(QStringLiteral("Ugyldig format. Skoleåret skal være på 9 tegn (eksempel: "
                                      "2004-2005).."),
                       QStringLiteral("Nytt skoleår"), mbAdvarsel);
    }
}

void TSideSkoleAr::btnNyttSkolearClick() {
    if (!DM_Skjema)
        return;
    const QString nytt = sporNyttSkoleAr();
    if (nytt.isEmpty())
        return;
    const BusyCursor venter;
    // A pending edit of the list is posted before the new year is stored and the list refreshed.
    SideSkoleArExit();
    // False means that the school has the year already; the list and the main window are then left
    // as they were.
    if (!LeggTilSkoleAr(DM_Skjema->dbData, BrukerTilgang.SkoleId, nytt)) {
        VisMeldingBoks(
            QStringLiteral(
                "Skoleåret du prøver å registrere finnes fra før. Operasjonen avbrytes."),
            QStringLiteral("Nytt skoleår"), mbAdvarsel);
        return;
    }
    Dataset& ar = DM_Skjema->sqlSkoleAr;
    // The list may be closed, and then only the main window's choice is read again. When it is
    // open, the focus goes to the active year and not to the new one.
    if (ar.isOpen()) {
        ar.refresh();
        ar.locate(QStringLiteral("SkoleAr"), AktivtSkoleAr);
    }
    fyllHovedvinduetsSkoleAr();
    dtxtSkoleAr->setFocus();
}

// The main window's choice gets the new year; the year chosen there stays, without the
// reload a change of year would start.
void TSideSkoleAr::fyllHovedvinduetsSkoleAr() {
    if (FRM_Hoved())
        FRM_Hoved()->LesSkoleArPaaNytt();
}

void TSideSkoleAr::SideSkoleArExit() {
    if (DM_Skjema && DM_Skjema->sqlSkoleAr.isEditing())
        DM_Skjema->sqlSkoleAr.post();
}
