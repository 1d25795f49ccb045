/*
 * Supplies what the exams form adds to TPasRamme: its welcome text, the exam-group registration
 * page, and an import page beside the export page. RegistrerPas2 only stores a factory; running it
 * makes the form, whose constructor builds the pages before FRM_Pas2() can give the instance out.
 */
#include "pupils/FRMPas2.h"

#include "core/mainwindow/Skjemaregister.h"
#include "pupils/Eksamensgrupper.h"
#include "pupils/PasEksamenEksport.h"
#include "pupils/PasEksamenImport.h"

#include <QPointer>

namespace {

QPointer<TFRM_Pas2> gInstans;

QStringList velkommen() {
    return PasVelkomst(
        QStringLiteral("eksamensgrupper"),
        {QStringLiteral("Meningen med PAS er å forenkle prøveavviklingen. Planlegging av eksamen, "
                        "sensur og overføring av sensur "),
         QStringLiteral("til skoleadministrasjonssystem skal skje digitalt."), QString(),
         QStringLiteral("Når eksamen er avviklet og sensur er gjort kan man eksportere data fra "
                        "PAS som kan importeres i Orv Skole."),
         QString()},
        {QStringLiteral("- gå på Registrere "), QStringLiteral("- legg inn prøvegrupper"),
         QStringLiteral("- legg til elever på prøvegruppen"),
         QStringLiteral("- legg til ansvarlige faglærere"),
         QStringLiteral("- gå på Eksport, velg aktuell prøvetype"),
         QStringLiteral("- klikk Start eksport"),
         QStringLiteral("- dersom påmelding OK kan man oppdatere påmeldingstatus")});
}

} // namespace

TFRM_Pas2* FRM_Pas2() {
    return gInstans;
}

void RegistrerPas2() {
    RegistrerSkjema(QStringLiteral("FRM_Pas2"), [] { return new TFRM_Pas2; });
}

TFRM_Pas2::TFRM_Pas2(QWidget* parent)
    : TPasRamme(QStringLiteral("FRM_Pas2"), QStringLiteral("EKSAMEN"), true, parent) {
    byggSider(velkommen(), {});
    // Set after the pages are built, so for the first form FRM_Pas2() still gives nullptr during
    // byggSider. The pages are handed the form as *this instead.
    gInstans = this;
}

TPasSide* TFRM_Pas2::lagRegistrering(QWidget* side) {
    // Kept under its own type so that registrering() needs no cast; it is null until this has run.
    m_registrering = new TSideEksamensgrupper(*this, side);
    return m_registrering;
}

void TFRM_Pas2::lagEksportSider() {
    settSide(Eksport, new TPasEksamenEksport(sideEksportPAS, *this));
    settSide(Import, new TPasEksamenImport(sideImportPAS, *this));
}
