#include "admin/SystemTekster.h"

#include "platform/ui/CaptionTable.h"

#include <QStringList>

const CaptionTable& SystemTekster() {
    static const CaptionTable tabell{
        {"B_popSystemSkjema", "System", "System"},
        {"SideBackupTittel", " Backup av data", " Backup av data"},
        {"lblLagBackup", "Lag ny backup:", "Lag ny backup:"},
        {"K_LagBackup", "Lag", "Lag"},
        {"lblHentBackup", "Hent inn backup:", "Hent inn backup:"},
        {"K_HentBackup", "Hent inn", "Hent inn"},
        {"btnOppdaterProgram", "Oppdater", "Oppdater"},
        {"SideRyddTittel", " Pakke og re-indeksere databasen", " Pakke og re-indeksere databasen"},
        {"btnRyddeDB", "Utfør", "Utfør"},
        {"pnlSkolerTittel", " Administrere skoler i databasen", " Administrere skolar i databasen"},
        {"btnNySkole", "Ny skole", "Ny skole"},
        {"btnImporterSkole", "Importer skole", "Importer skole"},
        {"btnSlettSkole", "Slett skole", "Slett skole"},
        {"lblSkolenavn", "Skolenavn:", "Skolenamn:"},
        {"lbl_txtSkoleKortNavn", "Skole kortnavn:", "Skole kortnavn:"},
        {"K_EndreSkoleKortNavn", "Endre ..", "Endre .."},
        {"lbl_F_Adresse", "Adresse:", "Adresse:"},
        {"lbl_F_PostNr", "Postnummer:", "Postnummer:"},
        {"lbl_F_Poststed", "Sted:", "Sted:"},
        {"lbl_F_Telefon", "Telefon:", "Telefon:"},
        {"lbl_F_Telefax", "Telefax:", "Telefax:"},
        {"lbl_F_Epost", "Epost:", "Epost:"},
        {"lbl_F_OrgNr", "Organisasjonsnr:", "Organisasjonsnr:"},
        {"lbl_F_GsiId", "GSI-Id:", "GSI-Id:"},
        {"lbl_F_VigoId", "VIGO-Id:", "VIGO-Id:"},
        {"lbl_F_KommuneNr", "Kommunenr:", "Kommunenr:"},
        {"lblKommuneNavn", "Navn:", "Namn:"},
        {"lbl_dtxtKommPrefix", "Kommune kortnavn:", "Kommune kortnavn:"},
        {"lbl_dtxtKommOrgNr", "Kommune Org.nr:", "Kommune Org.nr:"},
        {"lbl_CB_Skoletype", "Skoletype:", "Skoletype:"},
        {"lbl_CB_Lovverk", "Lovverk:", "Lovverk:"},
        {"lbl_CB_Malform", "Målform:", "Målform:"},
        {"SideBrukereTittel", " Administrere system brukere, gi tilgang til skjema og data",
         " Administrere system brukere, gi tilgang til skjema og data"},
        {"SideAvsluttTittel", "Fjernstyrt avslutning av Orv Skole",
         "Fjernstyrt avslutning av Orv Skole"},
        {"lblMelding", "Melding til brukeren:", "Melding til brukaren:"},
        {"lblVarighet", "Varighet i minutter:", "Varigheit i minutt:"},
        {"btnAvslutt", "Avslutt OrvSkole", "Avslutt OrvSkole"},
        {"btnSQL", "Kjør SQL", "Køyr SQL"},
        {"btnResettDB", "Resett DB", "Resett DB"},
        {"btnSettFilter", "Sett filter", "Set filter"},
        {"btnTomFilter", "Tøm filter", "Tøm filter"},
        {"SideEksportTittel", "Eksportoppsett", "Eksportoppsett"},
        {"chkItsLearningForesatte", "Ta med foresatte", "Ta med føresette"},
        {"chkFronterForesatte", "Ta med foresatte", "Ta med føresette"},
        {"lblFronterFilnavn", "Filnavn", "Filnamn"},
        {"lblItslearningFilnavn", "Filnavn", "Filnamn"},
        {"DBG_Brukere.Etternavn", "Etternavn", "Etternamn"},
        {"DBG_Brukere.Fornavn", "Fornavn", "Fornamn"},
        {"DBG_Brukere.Brukernavn", "Brukernavn", "Brukarnamn"},
        {"DBG_Brukere.Epost", "Epost", "Epost"},
        {"DBG_Brukere.Utskrifter", "Utskrifter", "Utskrifter"},
        {"DBG_Brukere.Karakter", "Karakter", "Karakter"},
        {"DBG_Brukere.Eksamen", "Eksamen", "Eksamen"},
        {"DBG_Brukere.Grunnlagsdata", "Skolen", "Skolen"},
        {"DBG_Brukere.Personale", "Personale", "Personale"},
        {"DBG_Brukere.Oppsett", "Oppsett", "Oppsett"},
        {"DBG_Brukere.System", "System", "System"},
        {"DBG_Brukere.GrunnlagsdataRediger", "Skolen", "Skolen"},
        {"DBG_Brukere.KlasseAlleRediger", "Karakter", "Karakter"},
        {"DBG_Brukere.0", "Bruker", "Brukar"},
        {"DBG_Brukere.1", "Pålogging", "Pålogging"},
        {"DBG_Brukere.2", "Skjema", "Skjema"},
        {"DBG_Brukere.3", "Rediger", "Rediger"},
    };
    return tabell;
}

QString NedlastingInfoTekst(Malform malform, const QString& server, const QString& nettside) {
    const QStringList linjer =
        malform == Malform::Nynorsk
            ? QStringList{QStringLiteral("Når du trykkjer på \"Oppdater\", ser programmet "
                                         "etter ein ny versjon på oppdateringstenaren %1."),
                          QStringLiteral("Finn programmet ingen nyare versjon, vert du "
                                         "spurd før noko vert lasta ned."),
                          QStringLiteral("Når nedlastinga er ferdig, startar installasjonen "
                                         "av seg sjølv, og programmet vert avslutta."),
                          QStringLiteral("Dersom den automatiske oppdateringa ikkje verkar, "
                                         "kan du laste ned og installere programmet frå "
                                         "nettsidene våre: %2")}
            : QStringList{QStringLiteral("Når du trykker på \"Oppdater\", ser programmet "
                                         "etter en ny versjon på oppdateringsserveren %1."),
                          QStringLiteral("Finner programmet ingen nyere versjon, blir du "
                                         "spurt før noe lastes ned."),
                          QStringLiteral("Når nedlastingen er ferdig, starter installasjonen "
                                         "av seg selv, og programmet avsluttes."),
                          QStringLiteral("Dersom den automatiske oppdateringen ikke virker, "
                                         "kan du laste ned og installere programmet fra "
                                         "nettsidene våre: %2")};
    return linjer.join(u'\n').arg(server, nettside);
}

QString RyddInfoTekst(Malform malform) {
    const QStringList linjer =
        malform == Malform::Nynorsk
            ? QStringList{QStringLiteral("Denne funksjonen pakkar og re-indekserer alle tabellane "
                                         "i databasen."),
                          QStringLiteral("Pakkinga fjernar plassen som sletta rader har "
                                         "etterlate, og byggjer alle indeksane på nytt. Det "
                                         "rettar òg opp skadde indeksar etter ei avbroten "
                                         "oppdatering."),
                          QStringLiteral("Det er sunt å køyre denne funksjonen no og då."),
                          QStringLiteral("Ingen andre kan ha programmet oppe når du køyrer denne "
                                         "funksjonen."),
                          QStringLiteral("Programmet vert avslutta når pakkinga er ferdig.")}
            : QStringList{QStringLiteral("Denne funksjonen pakker og re-indekserer alle tabellene "
                                         "i databasen."),
                          QStringLiteral("Pakkingen fjerner plassen som slettede rader har "
                                         "etterlatt, og bygger alle indeksene på nytt. Det "
                                         "retter også opp skadde indekser etter en avbrutt "
                                         "oppdatering."),
                          QStringLiteral("Det er sunt å kjøre denne funksjonen av og til."),
                          QStringLiteral("Ingen andre kan ha programmet oppe når du kjører denne "
                                         "funksjonen."),
                          QStringLiteral("Programmet avsluttes når pakkingen er ferdig.")};
    return linjer.join(u'\n');
}
