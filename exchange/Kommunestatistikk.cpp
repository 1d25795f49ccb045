/*
 * Builds the municipal statistics query for one school year and loads its rows into a memory
 * table. One column list serves as both the table's layout and its captions, so the names in that
 * list, the aliases in the SELECT and the names set while reading have to agree. StatistikkSql
 * assembles the SQL and its bound values side by side, and LesStatistikk runs it through
 * Eksport::FyllMinnetabell, whose callback fills in what the SQL doesn't deliver: age, birth year,
 * full birth number and the guardians' joined names.
 */
#include "exchange/Kommunestatistikk.h"

#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

#include <QSqlRecord>

namespace Kommunestatistikk {

namespace {

// Missing captions fall back in two steps: no Bokmål caption gives the field name, and no Nynorsk
// caption gives the Bokmål one. So Født with only "Fødd" given is captioned "Født" and "Fødd",
// while PersonNr with nothing given is "PersonNr" in both.
Eksport::Kolonne k(const QString& felt, const QString& bokmal = {}, const QString& nynorsk = {},
                   FieldType type = FieldType::Character) {
    const QString bm = bokmal.isEmpty() ? felt : bokmal;
    return {felt, bm, nynorsk.isEmpty() ? bm : nynorsk, bm, type, true};
}

// Guardian n's columns; those the written form names get their captions.
Eksport::Kolonne f(int n, const char* felt, const char* bokmal = nullptr,
                   const char* nynorsk = nullptr, FieldType type = FieldType::Character) {
    // The number goes into the field name and both captions: n = 1 with "Dag" and "TlfDag" gives
    // the field Foresatt1Dag, captioned "Foresatt1TlfDag" and "Føresett1TlfDag". Without a Bokmål
    // caption the field name is used, and a Nynorsk one passed alone would be ignored.
    const QString navn = QStringLiteral("Foresatt%1").arg(n) + QString::fromUtf8(felt);
    if (!bokmal)
        return k(navn, {}, {}, type);
    return k(navn, QStringLiteral("Foresatt%1").arg(n) + QString::fromUtf8(bokmal),
             QStringLiteral("Føresett%1").arg(n) + QString::fromUtf8(nynorsk), type);
}

// Each field name here is either a column name or alias of StatistikkSql or one that LesStatistikk
// sets itself (Alder, FødtÅr, Fodselsnr, Foresatt1Navn and Foresatt2Navn). Renaming a field
// therefore means changing the SQL or the callback too. ElevPoststed carries its prefix to stay
// apart from the guardians' post towns.
QVector<Eksport::Kolonne> lagKolonner() {
    const FieldType D = FieldType::Date;
    const FieldType B = FieldType::Logical;
    const FieldType N = FieldType::Double;
    const FieldType I = FieldType::Integer;
    const FieldType M = FieldType::Memo;
    return {
        k(QStringLiteral("SkoleNavnNytt"), QStringLiteral("Enhet")),
        k(QStringLiteral("KlasseTrinn"), QStringLiteral("Årstrinn"), {}, N),
        k(QStringLiteral("KlasseNavn"), QStringLiteral("Klasse")),
        k(QStringLiteral("Nr"), {}, {}, N),
        k(QStringLiteral("Etternavn"), QStringLiteral("Etternavn"), QStringLiteral("Etternamn")),
        k(QStringLiteral("Fornavn"), QStringLiteral("Fornavn"), QStringLiteral("Fornamn")),
        k(QStringLiteral("Født"), {}, QStringLiteral("Fødd"), D),
        k(QStringLiteral("PersonNr")),
        k(QStringLiteral("Fodselsnr")),
        k(QStringLiteral("Alder"), {}, {}, I),
        k(QStringLiteral("FødtÅr"), {}, {}, I),
        k(QStringLiteral("Kjonn")),
        k(QStringLiteral("Adresse")),
        k(QStringLiteral("PostNr")),
        k(QStringLiteral("ElevPoststed"), QStringLiteral("Poststed"), QStringLiteral("Poststad")),
        k(QStringLiteral("Telefon")),
        k(QStringLiteral("Epost")),
        k(QStringLiteral("Merknad"), {}, {}, M),
        f(1, "Navn", "Navn", "Namn"),
        f(1, "Dag", "TlfDag", "TlfDag"),
        f(1, "Kveld", "TlfKveld", "TlfKveld"),
        f(1, "Notat", "Merknad", "Merknad", M),
        f(1, "Adresse", "Adresse", "Adresse"),
        f(1, "PostNr", "Postnr", "Postnr"),
        f(1, "Født", nullptr, nullptr, D),
        f(1, "PersonNr"),
        f(2, "Navn", "Navn", "Namn"),
        f(2, "Dag", "TlfDag", "TlfDag"),
        f(2, "Kveld", "TlfKveld", "TlfKveld"),
        f(2, "Notat", "Merknad", "Merknad", M),
        k(QStringLiteral("BildeFil")),
        f(2, "Adresse", "Adresse", "Adresse"),
        f(2, "PostNr", "Postnr", "Postnr"),
        f(1, "Epost", "Epost", "Epost"),
        f(2, "Epost", "Epost", "Epost"),
        k(QStringLiteral("SkoleId"), {}, {}, N),
        f(1, "Mobil", "Mobil", "Mobil"),
        f(2, "Mobil", "Mobil", "Mobil"),
        k(QStringLiteral("KommuneNr")),
        k(QStringLiteral("Mobil")),
        k(QStringLiteral("LmsBruker")),
        f(1, "AbbNr"),
        f(1, "KundeNr"),
        f(2, "Født", nullptr, nullptr, D),
        f(2, "PersonNr"),
        f(2, "AbbNr"),
        f(2, "KundeNr"),
        k(QStringLiteral("SkoleAr")),
        k(QStringLiteral("KlasseId"), {}, {}, N),
        k(QStringLiteral("Malform")),
        k(QStringLiteral("Sluttet"), {}, QStringLiteral("Slutta"), B),
        f(1, "Poststed", "Poststed", "Poststad"),
        f(2, "Poststed", "Poststed", "Poststad"),
        k(QStringLiteral("Kommune")),
        k(QStringLiteral("SFOPlasstørrelse"), {}, {}, N),
        k(QStringLiteral("SFOStart"), {}, {}, D),
        k(QStringLiteral("SFOEndret"), {}, {}, D),
        k(QStringLiteral("SFOSlutt"), {}, {}, D),
        k(QStringLiteral("SFOKost"), {}, {}, B),
        k(QStringLiteral("SFOModerasjon"), {}, {}, N),
        k(QStringLiteral("SFOFirma")),
        k(QStringLiteral("SFOKostSum"), {}, {}, I),
    };
}

// The SELECT part for guardian n; arg replaces every %1, so n = 2 reads from the aliases f2 and
// p2, which the FROM clause of Eksport::ElevFra must supply. The text ends in a comma and a space
// because another column has to follow. The two names come out as F2Etternavn and F2Fornavn, to be
// joined in LesStatistikk.
QString foresatt(int n) {
    return QStringLiteral("f%1.Etternavn AS F%1Etternavn, f%1.Fornavn AS F%1Fornavn, "
                          "f%1.Dag AS Foresatt%1Dag, f%1.Kveld AS Foresatt%1Kveld, "
                          "f%1.Notat AS Foresatt%1Notat, f%1.Adresse AS Foresatt%1Adresse, "
                          "f%1.PostNr AS Foresatt%1PostNr, f%1.Født AS Foresatt%1Født, "
                          "f%1.PersonNr AS Foresatt%1PersonNr, f%1.Epost AS Foresatt%1Epost, "
                          "f%1.Mobil AS Foresatt%1Mobil, f%1.AbbNr AS Foresatt%1AbbNr, "
                          "f%1.KundeNr AS Foresatt%1KundeNr, p%1.Poststed AS Foresatt%1Poststed, ")
        .arg(n);
}

} // namespace

const QVector<Eksport::Kolonne>& Kolonner() {
    // Built at the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QVector<Eksport::Kolonne> kolonner = lagKolonner();
    return kolonner;
}

QString StatistikkSql(const Utvalg& utvalg, QVariantList& verdier) {
    QString sql = QStringLiteral(
        "SELECT ea.Id, s.SkoleNavnNytt, k.KlasseTrinn, k.KlasseNavn, ea.Nr, e.Etternavn, "
        "e.Fornavn, e.Født, e.PersonNr, e.Kjonn, e.Adresse, e.PostNr, p.Poststed AS ElevPoststed, "
        "e.Telefon, e.Epost, e.Merknad, e.BildeFil, e.SkoleId, e.KommuneNr, e.Mobil, "
        "e.LmsBruker, ea.SkoleAr, ea.KlasseId, ea.Malform, ea.Sluttet, "
        "ko.KommuneNavn AS Kommune, ea.SFOPlasstørrelse, ea.SFOStart, ea.SFOEndret, ea.SFOSlutt, "
        "ea.SFOKost, ea.SFOModerasjon, ea.SFOFirma, ");
    sql += foresatt(1) + foresatt(2);
    // A yes/no value can't be added up, so the meal is also given as 1 or 0. A NULL in SFOKost
    // fails the comparison and counts as 0.
    sql += QStringLiteral("CASE WHEN ea.SFOKost = TRUE THEN 1 ELSE 0 END AS SFOKostSum");
    // The list is emptied before ElevFra gets it, so that values that call adds come first, just
    // as its text stands before the WHERE. From here on every "?" and its value are added
    // together; a condition put in between must keep that order.
    verdier.clear();
    sql += Eksport::ElevFra(true, verdier) + QStringLiteral(" WHERE ea.SkoleAr = ?");
    verdier << utvalg.skoleAr;
    // With school 3, no type and level 0 the conditions become "ea.SkoleAr = ? AND ea.SkoleId = ?
    // AND k.KlasseTrinn = ?" with the year, 3 and 0 bound last in the list.
    if (utvalg.skoleId > 0) {
        sql += QStringLiteral(" AND ea.SkoleId = ?");
        verdier << utvalg.skoleId;
    }
    if (!utvalg.skoleType.isEmpty()) {
        sql += QStringLiteral(" AND s.SkoleType = ?");
        verdier << utvalg.skoleType;
    }
    // Level 0 is a real choice, unlike school id 0, so the test is for 0 or more and only a
    // negative level means all.
    if (utvalg.trinn >= 0) {
        sql += QStringLiteral(" AND k.KlasseTrinn = ?");
        verdier << utvalg.trinn;
    }
    return sql + Eksport::StatusVilkar(utvalg.status) +
           QStringLiteral(" ORDER BY s.SkoleType, s.SkoleNavnNytt, k.KlasseTrinn, "
                          "k.KlasseNavn, ea.Nr, e.Etternavn, e.Fornavn");
}

int Alder(const QDate& fodt, const QDate& idag) {
    if (!fodt.isValid())
        return -1;
    int ar = idag.year() - fodt.year();
    // The year difference is one too high until the birthday is reached: born 15 September 2010,
    // the age on 14 September 2024 is 14 - 1 = 13, and 14 the day after. Someone born on 29
    // February turns a year older on 1 March in a common year.
    if (idag.month() < fodt.month() || (idag.month() == fodt.month() && idag.day() < fodt.day()))
        --ar;
    return ar;
}

void LesStatistikk(Database& db, const Utvalg& utvalg, Dataset& mem, const QDate& idag) {
    QVariantList verdier;
    const QString sql = StatistikkSql(utvalg, verdier);
    Eksport::FyllMinnetabell(
        mem, Eksport::Felter(Kolonner()), db, sql, verdier,
        [&](Eksport::Minnerad& ds, const Eksport::Rad& r) {
            const QDate fodt = Eksport::Dato(r.value(QStringLiteral("Født")));
            // Without a valid birth date both fields are left unset, so the -1 that Alder returns
            // for that case doesn't reach the table.
            if (fodt.isValid()) {
                ds.sett(QStringLiteral("Alder"), Alder(fodt, idag));
                ds.sett(QStringLiteral("FødtÅr"), fodt.year());
            }
            ds.sett(QStringLiteral("Fodselsnr"),
                    Eksport::Fodselsnummer(fodt, r.value(QStringLiteral("PersonNr")).toString()));
            for (int n = 1; n <= 2; ++n) {
                const QString etternavn = r.value(QStringLiteral("F%1Etternavn").arg(n)).toString();
                const QString fornavn = r.value(QStringLiteral("F%1Fornavn").arg(n)).toString();
                // A pupil without this guardian has both names empty, and the field is then left
                // unset rather than holding a lone comma. Otherwise the form is "Hansen, Kari".
                if (!etternavn.isEmpty() || !fornavn.isEmpty())
                    ds.sett(QStringLiteral("Foresatt%1Navn").arg(n),
                            etternavn + QStringLiteral(", ") + fornavn);
            }
        });
}

} // namespace Kommunestatistikk
