#include "core/mainwindow/Rettigheter.h"

#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHash>

namespace {

SkrivebeskyttListe grunnlagsdataListe() {
    return {{"DBG_KlasselisteView", "DBG_ElevArView", "DBG_FaglisteView", "DBG_KontaktLererView",
             "DBG_GruppeListeView", "DBG_ElevGruppeView", "DBG_ForesatteView",
             "DBG_ForesattElevView", "DBG_PersonaleView", "DBG_RomView"},
            {// class
             "F_KlasseNavn", "DBCB_Klassetrinn", "DBCB_Rom", "DBCB_KlasseBildeNavn",
             "DBCB_KlasseBildeType", "dtxtKlasseBildeMappe",
             // group
             "dtxtGruppeNavn", "memGruppeMerknad",
             // guardian
             "dtxtForesatteFornavn", "dtxtForesatteEtternavn", "dtxtForesatteAdresse",
             "dtxtForesatteFodt", "dtxtForesattePersnr", "dtxtForesattePostNr",
             "dtxtForesattePoststed", "dtxtForesatteTlfArb", "dtxtForesatteTlfPriv",
             "dtxtForesatteMobil", "dtxtForesatteEpost", "dtxtForesatteAbbNr",
             "dtxtForesatteKundeNr", "dtxtForesatteMerk",
             // staff
             "dtxtFornavn", "dtxtEtternavn", "dtxtAdresse", "dtxtPostNr", "dtxtPoststed",
             "dtxtTelefon", "dtxtMobil", "dtxtEpost", "dtxtFodt", "dtxtPersonnr", "dtxtKode",
             "dtxtInitialer", "dmemMerknad",
             // room
             "dmemRomMerknad",
             // school
             "F_Adresse", "F_PostNr", "F_Poststed", "F_KommuneNr", "F_KommuneNavn", "F_Telefon",
             "F_Telefax", "F_Epost", "F_OrgNr", "F_GsiId", "F_VigoId", "CB_Rektor", "F_BildeMappe",
             "CB_Skoletype", "CB_Lovverk", "CB_Malform"},
            {"K_Ny_Klasse", "K_Slett_Klasse", "K_Ny_Elev", "K_Slett_Elev", "K_Ny_KontaktLerer",
             "K_Slett_KontaktLerer", "K_NyGruppe", "K_SlettGruppe", "K_SlettElevGruppe",
             "K_Ny_Lerer", "K_Slett_Lerer", "K_Ny_Rom", "K_Slett_Rom"}};
}

SkrivebeskyttListe elevKartotekListe() {
    return {{"DBG_ElevGruppeView", "DBG_ElevFlyttemeldingView"},
            {"dtxtFornavn",
             "dtxtEtternavn",
             "dtxtFodt",
             "dtxtPersonNr",
             "CB_Kjonn",
             "dmemAdresse",
             "dtxtPostNr",
             "dtxtPoststed",
             "dtxtKommuneNr",
             "dtxtKommune",
             "dtxtTelefon",
             "dtxtMobil",
             "dtxtEpost",
             "CB_Malform",
             "chkSluttet",
             "dmemMerknad",
             "dtxtSFOPlass",
             "dtxtSFOStart",
             "dtxtSFOEndret",
             "dtxtSFOSlutt",
             "dchkSFOKost",
             "dtxtSFOModerasjon",
             "dtxtSFOFirma",
             "dtxtElevStart",
             "dtxtElevSlutt",
             "dtxtFriTekst1",
             "dtxtFriTekst2",
             "dtxtFriTekst3",
             "dchkFriJaNei1",
             "dchkFriJaNei2",
             "dchkFriJaNei3",
             "dtxtAvgiverskoleOrgnr",
             "dtxtAvgiverskoleNavn",
             "dmemTidSkoler",
             "chkIkkeOff",
             "chkForesatteSkilt",
             "dtxtInternId",
             "dtxtDnr",
             "dtxtFiktivId",
             "dtxtParorende",
             "dchkParorendeOffentlig",
             "dchkTilVIGO",
             "DBCheckBox1"},
            {"dtxtFornavn",
             "CB_Kjonn",
             "CB_Malform",
             "chkSluttet",
             "dchkSFOKost",
             "K_Ny_Flyttemelding",
             "K_Slett_Flyttemelding",
             "dtxtElevStart",
             "dtxtElevSlutt",
             "dtxtFriTekst1",
             "dtxtFriTekst2",
             "dtxtFriTekst3",
             "dchkFriJaNei1",
             "dchkFriJaNei2",
             "dchkFriJaNei3",
             "dtxtAvgiverskoleOrgnr",
             "dtxtAvgiverskoleNavn",
             "dmemTidSkoler",
             "btnTelefonKode",
             "Button1",
             "mnuBildeFil",
             "mnuBrukStandardBilde"}};
}

int rapportGruppe() {
    if (BrukerTilgang.RapportGruppe >= 1)
        return BrukerTilgang.RapportGruppe;
    return DM_Skjema->TSkole.asInt(QStringLiteral("StdRapportGruppeId"));
}

void settBakgrunn(QWidget* w, const QColor& farge) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base,
                 farge.isValid() ? farge : QApplication::palette().color(QPalette::Base));
    w->setPalette(pal);
}

// Grid views take the background of the read-only style or of the normal one (nothing set).
void stilTabell(QWidget* tabell, bool skrivebeskyttet) {
    const QString stil =
        skrivebeskyttet ? QStringLiteral("SkriveBeskytt") : QStringLiteral("Normal");
    const QColor farge = DM_Skjema ? DM_Skjema->dbgStiler.value(stil).bakgrunn : QColor();
    settBakgrunn(tabell, farge);
    for (QAbstractItemView* v : tabell->findChildren<QAbstractItemView*>())
        settBakgrunn(v, farge);
}

void fargFelt(QWidget* felt, bool skrivebeskyttet) {
    if (auto* lenke = felt->findChild<DataLink*>(QString(), Qt::FindDirectChildrenOnly)) {
        lenke->setForcedReadOnly(skrivebeskyttet);
        return;
    }
    settBakgrunn(felt, skrivebeskyttet ? FargeSkrivebeskyttet : FargeNormal);
}

template <typename Gjor> void forHver(QWidget* skjema, const QStringList& navn, Gjor gjor) {
    for (const QString& n : navn)
        for (QWidget* w : skjema->findChildren<QWidget*>(n))
            gjor(w);
}

void laasDataModul(bool skrivebeskyttet) {
    for (Dataset* ds : {&DM_Skjema->TSkole, &DM_Skjema->TLerer, &DM_Skjema->sqlSkoleAr}) {
        ds->close();
        ds->setReadOnly(skrivebeskyttet);
        ds->open();
    }
    DM_Skjema->sqlSkoleAr.locate(QStringLiteral("SkoleAr"), AktivtSkoleAr);
}

} // namespace

bool EksportTillatt() {
    if (BrukerTilgang.Oppsett || BrukerTilgang.System || BrukerTilgang.Grunnlagsdata)
        return true;
    if (!DM_Skjema)
        return false;
    const QVariant tillat = DM_Skjema->dbData.scalar(
        QStringLiteral("SELECT TillatEksport FROM RapportGruppe WHERE Id = ?"), {rapportGruppe()});
    return tillat.toBool();
}

void SettSkrivebeskyttet(bool skrivebeskyttet) {
    // The colours first: datasets that reopen repaint their fields with them.
    DataWidgets::setReadOnlyColour(FargeSkrivebeskyttet);
    if (DM_Skjema) {
        DM_Skjema->SettSkriveBeskyttFarge(FargeSkrivebeskyttet);
        laasDataModul(skrivebeskyttet);
    }
    for (const QString& navn : OpprettedeSkjemaer())
        KjorSettLesemodus(Skjema(navn), skrivebeskyttet);
}

void KjorSettLesemodus(QWidget* skjema, bool skrivebeskyttet) {
    if (TSkjema* k = SomSkjema(skjema))
        k->SettLesemodus(skrivebeskyttet);
}

const SkrivebeskyttListe& SkrivebeskyttListeFor(const QString& skjemanavn) {
    static const QHash<QString, SkrivebeskyttListe> lister{
        {QStringLiteral("FRM_Grunnlagsdata"), grunnlagsdataListe()},
        {QStringLiteral("FRM_ElevKartotek"), elevKartotekListe()}};
    static const SkrivebeskyttListe ingen;
    const auto l = lister.constFind(skjemanavn);
    return l != lister.constEnd() ? *l : ingen;
}

void BrukSkrivebeskyttListe(QWidget* skjema, const SkrivebeskyttListe& liste,
                            bool skrivebeskyttet) {
    if (!skjema)
        return;
    forHver(skjema, liste.tabeller, [&](QWidget* w) { stilTabell(w, skrivebeskyttet); });
    forHver(skjema, liste.felt, [&](QWidget* w) { fargFelt(w, skrivebeskyttet); });
    forHver(skjema, liste.knapper, [&](QWidget* w) { w->setEnabled(!skrivebeskyttet); });
    for (const QString& n : liste.knapper)
        for (QAction* a : skjema->findChildren<QAction*>(n))
            a->setEnabled(!skrivebeskyttet);
}
