/*
 * Supplies what the tests form adds to TPasRamme: the welcome text with two remarks, the
 * test-group registration page and one export page. RegistrerPas hands the form registry a
 * factory, and the form comes into being when that factory runs. Its constructor builds the pages
 * and then records the instance that FRM_Pas() gives out.
 */
#include "pupils/FRMPas.h"

#include "core/mainwindow/Skjemaregister.h"
#include "pupils/PasProveEksport.h"
#include "pupils/Provegrupper.h"

#include <QPointer>

namespace {

// A QPointer turns null by itself when the form is destroyed, so FRM_Pas() then gives nullptr and
// not a dangling pointer.
QPointer<TFRM_Pas> gInstans;

QStringList velkommen() {
    return PasVelkomst(
        QStringLiteral("prøvegrupper"), {},
        {QStringLiteral("- gå på Registrere"),
         QStringLiteral("- til venstre vil du finne alle grupper som er laget fra før"),
         QStringLiteral("- legg inn nye prøvegrupper ved å klikke Ny-symbolet øverst til venstre"),
         QStringLiteral("- du får opp en ny dialog. Velg prøvetype, og velg aktuell prøve i listen "
                        "nedenfor, trykk OK"),
         QStringLiteral("- oppdater navnet på gruppen øverst til høyre"),
         QStringLiteral("- legg til elever på prøvegruppen"),
         QStringLiteral("- legg til ansvarlige faglærere"),
         QStringLiteral("- gå på Eksport, velg aktuell prøvetype"),
         QStringLiteral("- klikk Start eksport"),
         QStringLiteral("- vent et minutt og klikk Hent påmeldingsstatus"),
         QStringLiteral("Da får du opp en rapport som inneholder status på påmeldingen. Kan "
                        "skrives ut.")});
}

const QStringList kMerknad{
    QStringLiteral("NB! Høsten 2016 skal ordinære prøver påmeldes via Prøver-modulen."),
    QStringLiteral("Oppmelding til eksamen gjøres via Eksamen-modulen."),
};

} // namespace

TFRM_Pas* FRM_Pas() {
    return gInstans;
}

void RegistrerPas() {
    RegistrerSkjema(QStringLiteral("FRM_Pas"), [] { return new TFRM_Pas; });
}

TFRM_Pas::TFRM_Pas(QWidget* parent)
    : TPasRamme(QStringLiteral("FRM_Pas"), QStringLiteral("PRØVER"), false, parent) {
    // Runs in this constructor and not in the base's, because a virtual call made while the base
    // is being constructed would not reach the overrides below.
    byggSider(velkommen(), kMerknad);
    gInstans = this;
}

TPasSide* TFRM_Pas::lagRegistrering(QWidget* side) {
    m_registrering = new TSideProvegrupper(*this, side);
    return m_registrering;
}

void TFRM_Pas::lagEksportSider() {
    settSide(Eksport, new TPasProveEksport(sideEksportPAS, *this));
}
