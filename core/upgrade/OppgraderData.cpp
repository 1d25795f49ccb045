#include "core/upgrade/OppgraderData.h"

#include "core/shared/Brukervern.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/startup/StartOppsett.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderLas.h"
#include "core/upgrade/OppgraderSteg.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "core/upgrade/OppgraderVersjon.h"
#include "platform/db/DescribeTables.h"
#include "platform/db/Dialect.h"
#include "platform/sys/PasswordHash.h"
#include "schema/Catalogue.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

#include <optional>

namespace {

using Form = TFRM_OppgraderDb;

// The name a first school gets until the users give it its own.
const char* const kForsteSkolenavn = "Min skole";
constexpr int kForsteSkolearStart = 2006;
// A school year starts on 1 August.
constexpr int kSkolearStartMaaned = 8;

std::function<QDate()>& datoKilde() {
    static std::function<QDate()> kilde;
    return kilde;
}

int skolearStart(const QDate& dato) {
    return dato.month() >= kSkolearStartMaaned ? dato.year() : dato.year() - 1;
}

QString programVersjon() {
    return ProgVersjon.isEmpty() ? QString::fromUtf8(kProgVersjon) : ProgVersjon;
}

QVector<QVariantList> rader(Form& f, const QString& sql, const QVariantList& verdier = {}) {
    return OppgraderTabeller::Rader(f.dbSystem, sql, verdier);
}

// Reads at most one row, however large the table.
bool tom(Form& f, const QString& tabell, const QString& hvor = {},
         const QVariantList& verdier = {}) {
    const QString sql =
        QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1")
            .arg(tabell, hvor.isEmpty() ? QString() : QStringLiteral(" WHERE ") + hvor);
    return f.dbSystem.scalar(sql, verdier).isNull();
}

QVariant forsteSkoleId(Form& f) {
    return f.dbSystem.scalar(QStringLiteral("SELECT Id FROM Skole ORDER BY Id LIMIT 1"));
}

// ---- 1 First school and program version ----------------------------------------------------

QString forsteSkoleOgVersjon(Form& f) {
    if (tom(f, QStringLiteral("Skole"))) {
        const QString navn = QString::fromUtf8(kForsteSkolenavn);
        f.dbSystem.exec(
            QStringLiteral("INSERT INTO Skole (SkoleNavn, SkoleNavnNytt, SkoleAr, Termin, "
                           "SkoleType, Malform, StartHjelp, SkoleLov, NorskSortering, "
                           "SystemLasKarakter) VALUES (?, ?, ?, ?, 'GR', 'BM', TRUE, 'O', TRUE, "
                           "FALSE)"),
            {navn, navn, SkolearFor(Oppgraderingsdato()), TerminFor(Oppgraderingsdato())});
    }
    // A school row that a later program has marked keeps its version.
    const QString versjon = programVersjon();
    for (const QVariantList& s : rader(f, QStringLiteral("SELECT Id, ProgramVersjon FROM Skole"))) {
        const QString lagret = s[1].toString().trimmed();
        if (lagret != versjon && !ErNyereVersjon(lagret, versjon))
            f.dbSystem.exec(QStringLiteral("UPDATE Skole SET ProgramVersjon = ? WHERE Id = ?"),
                            {versjon, s[0]});
    }
    return {};
}

// ---- 2 School ids ----------------------------------------------------------------------------

QString skoleIder(Form& f) {
    static const char* const kTabeller[] = {"SkoleAr",
                                            "Lerer",
                                            "Gruppe",
                                            "ElevGruppe",
                                            "ElevProsjekt",
                                            "ElevKarakter",
                                            "Elev",
                                            "ElevAr",
                                            "Klasse",
                                            "FagVis",
                                            "OppsettRapport",
                                            "OppsettEtikett",
                                            "OppsettFlyttemelding",
                                            "Rom",
                                            "LererAr",
                                            "ElevFlyttemelding",
                                            "KontaktLerer",
                                            "OppsettFlyttemeldingSide"};
    const QVariant skole = forsteSkoleId(f);
    for (const char* t : kTabeller) {
        const QString tabell = QString::fromUtf8(t);
        if (!f.RunUpdate(
                QStringLiteral("UPDATE %1 SET SkoleId = ? WHERE SkoleId IS NULL").arg(tabell),
                {skole}))
            return QStringLiteral("Feil i tabell: ") + tabell;
    }
    return {};
}

// ---- 3 School years and administrator --------------------------------------------------------

// The school years run from the first one the program knew to the one after the current school
// year, so the office can prepare the next year before it starts.
void leggTilSkolear(Form& f, const QVariant& skole) {
    QStringList finnes;
    for (const QVariantList& r :
         rader(f, QStringLiteral("SELECT SkoleAr FROM SkoleAr WHERE SkoleId = ?"), {skole}))
        finnes << r[0].toString().trimmed();
    QVector<QVariantList> nye;
    const int siste = skolearStart(Oppgraderingsdato()) + 1;
    for (int ar = kForsteSkolearStart; ar <= siste; ++ar) {
        const QString skolear = QStringLiteral("%1-%2").arg(ar).arg(ar + 1);
        if (!finnes.contains(skolear))
            nye << QVariantList{skolear, skole};
    }
    f.dbSystem.execMany(QStringLiteral("INSERT INTO SkoleAr (SkoleAr, GodkjentTerm1, "
                                       "GodkjentTerm2, SkoleId) VALUES (?, FALSE, FALSE, ?)"),
                        nye);
}

// A school without any staff row gets its administrator, who logs on with the default staff
// password. The password is kept as its hash only; Passord stays empty.
void leggTilAdministrator(Form& f, const QVariant& skole) {
    if (!tom(f, QStringLiteral("Lerer"), QStringLiteral("SkoleId = ?"), {skole}))
        return;
    // A user of all schools named Admin keeps his logon: this one gets the next free name.
    const QString admin =
        Brukervern::ledigBrukernavn(f.dbSystem, skole.toInt(), QStringLiteral("Admin"));
    f.dbSystem.exec(
        QStringLiteral("INSERT INTO Lerer (Etternavn, Brukernavn, PassordHash, Utskrifter, "
                       "Karakter, Grunnlagsdata, Oppsett, System, KlasseAlleRediger, "
                       "GrunnlagsdataRediger, SkoleId) VALUES ('Administrator', ?, ?, TRUE, "
                       "TRUE, TRUE, TRUE, TRUE, TRUE, TRUE, ?)"),
        {admin, PasswordHash::hash(StandardPassord()), skole});
}

// A school that has no class yet is not in use: it opens on the current school year and term
// rather than on the year its row was written with (the template's, or an old default).
void nySkoleIGjeldendeAr(Form& f, const QVariant& skole, const QString& skolear) {
    const QDate idag = Oppgraderingsdato();
    if (skolear.isEmpty() || skolear < SkolearFor(idag)) {
        if (tom(f, QStringLiteral("Klasse"), QStringLiteral("SkoleId = ?"), {skole}))
            f.dbSystem.exec(QStringLiteral("UPDATE Skole SET SkoleAr = ?, Termin = ? WHERE Id = ?"),
                            {SkolearFor(idag), TerminFor(idag), skole});
    }
}

QString skolearOgAdministrator(Form& f) {
    for (const QVariantList& s :
         rader(f, QStringLiteral("SELECT Id, SkoleAr FROM Skole ORDER BY Id"))) {
        leggTilSkolear(f, s[0]);
        nySkoleIGjeldendeAr(f, s[0], s[1].toString().trimmed());
        leggTilAdministrator(f, s[0]);
    }
    return {};
}

// ---- 4 Subject visibility --------------------------------------------------------------------

struct Skole {
    QVariant id;
    bool montessori = false;
};

enum class Synlighet { Vist, Skjult, UtenomMontessori, VedMontessori, SomFag87 };

struct FagRad {
    int fag;
    Synlighet vis;
};

// New subjects come with the visibility of their group. A group is given to every school when
// the database has no row of its first (trigger) subject at all.
struct FagGruppe {
    int utloser;
    QVector<FagRad> fag;
    void (*etterSkole)(Form&, const Skole&) = nullptr;
    void (*etterAlle)(Form&) = nullptr;
};

QVector<FagRad> fraTil(int fra, int til, Synlighet vis) {
    QVector<FagRad> ut;
    for (int fag = fra; fag <= til; ++fag)
        ut << FagRad{fag, vis};
    return ut;
}

// Teachers of subject 80 and grades of field 135 of 2015-2016 at one school moved to a subject
// and field of their own.
void flyttFag80(Form& f, const QVariant& skole, int fag, int karakterfelt) {
    f.dbSystem.exec(QStringLiteral("UPDATE LererAr SET FagId = ? WHERE FagId = 80 AND SkoleAr = "
                                   "'2015-2016' AND SkoleId = ?"),
                    {fag, skole});
    f.dbSystem.exec(QStringLiteral("UPDATE ElevKarakter SET KarakterId = ? WHERE KarakterId = 135 "
                                   "AND ElevArId IN (SELECT Id FROM ElevAr WHERE SkoleAr = "
                                   "'2015-2016' AND SkoleId = ?)"),
                    {karakterfelt, skole});
}

void ordinaerSkole(Form& f, const Skole& s) {
    if (!s.montessori)
        flyttFag80(f, s.id, 94, 162);
}

void montessoriSkole(Form& f, const Skole& s) {
    if (s.montessori)
        flyttFag80(f, s.id, 95, 164);
}

void fag87Til96(Form& f) {
    f.dbSystem.exec(
        QStringLiteral("UPDATE LererAr SET FagId = 96 WHERE FagId = 87 AND SkoleAr = '2015-2016'"));
}

const QVector<FagGruppe>& fagGrupper() {
    using S = Synlighet;
    static const QVector<FagGruppe> grupper{
        {65, fraTil(56, 65, S::Vist)},
        {66, {{66, S::Vist}, {67, S::Vist}, {69, S::Vist}, {70, S::Vist}}},
        {71, {{71, S::Skjult}}},
        {72, fraTil(72, 79, S::Vist)},
        {81, {{81, S::Vist}, {80, S::Vist}}},
        {82, fraTil(82, 83, S::Skjult)},
        {84, fraTil(84, 86, S::Skjult)},
        {87, {{87, S::Skjult}}},
        {88, {{88, S::Skjult}}},
        {89, {{89, S::Skjult}}},
        {90, {{90, S::Vist}}},
        {91, {{91, S::Vist}}},
        {92, {{92, S::Vist}}},
        {93, {{93, S::Skjult}}},
        {94, {{94, S::UtenomMontessori}}, ordinaerSkole},
        {95, {{95, S::VedMontessori}}, montessoriSkole},
        {96, {{96, S::SomFag87}}, nullptr, fag87Til96},
        {97, fraTil(97, 98, S::Skjult)},
        {99, fraTil(99, 132, S::Skjult)},
        {133, fraTil(133, 152, S::Skjult)},
        {153, {{153, S::Vist}, {154, S::Skjult}, {155, S::Skjult}, {156, S::Skjult}}},
        {157, {{157, S::Skjult}}},
        {158, {{158, S::Skjult}}},
        {159, {{159, S::Skjult}}},
        {160, fraTil(160, 163, S::Skjult)},
        {164, fraTil(164, 169, S::Skjult)},
    };
    return grupper;
}

// The visibility a school's row of the subject gets; none when the school gets no row.
std::optional<QVariant> synlighet(Form& f, Synlighet vis, const Skole& s) {
    switch (vis) {
    case Synlighet::Vist:
        return QVariant(true);
    case Synlighet::Skjult:
        return QVariant(false);
    case Synlighet::UtenomMontessori:
        return QVariant(!s.montessori);
    case Synlighet::VedMontessori:
        return QVariant(s.montessori);
    case Synlighet::SomFag87:
        break;
    }
    const auto fag87 = rader(f,
                             QStringLiteral("SELECT Vis FROM FagVis WHERE FagId = 87 AND "
                                            "SkoleId = ? ORDER BY Id LIMIT 1"),
                             {s.id});
    if (fag87.isEmpty())
        return std::nullopt;
    return fag87.first().value(0);
}

bool harFag(Form& f, int fag) {
    return !f.dbSystem
                .scalar(QStringLiteral("SELECT Id FROM FagVis WHERE FagId = ? LIMIT 1"), {fag})
                .isNull();
}

void giGruppe(Form& f, const FagGruppe& g, const QVector<Skole>& skoler) {
    for (const Skole& s : skoler) {
        QVector<QVariantList> nye;
        for (const FagRad& r : g.fag)
            if (const auto vis = synlighet(f, r.vis, s))
                nye << QVariantList{r.fag, *vis, s.id};
        f.dbSystem.execMany(
            QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, ?, ?)"), nye);
        if (g.etterSkole)
            g.etterSkole(f, s);
    }
    if (g.etterAlle)
        g.etterAlle(f);
}

QString fagSynlighet(Form& f) {
    // The first school gets its row of subject 55 at once, as the school-id section would give
    // it the next time.
    if (!harFag(f, 55))
        f.dbSystem.exec(
            QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (55, TRUE, ?)"),
            {forsteSkoleId(f)});
    QVector<Skole> skoler;
    for (const QVariantList& r :
         rader(f, QStringLiteral("SELECT Id, Pedagogikk FROM Skole ORDER BY Id")))
        skoler << Skole{r[0], r[1].toString().trimmed().compare(u"m", Qt::CaseInsensitive) == 0};
    for (const FagGruppe& g : fagGrupper())
        if (!harFag(f, g.utloser))
            giGruppe(f, g, skoler);
    return {};
}

// ---- 5 Curriculum ----------------------------------------------------------------------------

QString laereplan(Form& f) {
    f.dbSystem.exec(QString::fromUtf8("UPDATE Klasse SET Læreplan = 'L97' WHERE Læreplan IS NULL "
                                      "AND SkoleAr <= '2006-2007'"));
    f.dbSystem.exec(QString::fromUtf8("UPDATE Klasse SET Læreplan = 'LK06' WHERE Læreplan IS NULL "
                                      "AND SkoleAr > '2006-2007'"));
    return {};
}

// ---- 6 Guardians -----------------------------------------------------------------------------

// Guardian `nr` (1 or 2) of every pupil that names one becomes a row of Foresatt.
void kopierForesatte(Form& f, int nr) {
    static const char* const kFelt[] = {"Navn",    "Dag",      "Kveld", "Notat",
                                        "Adresse", "PostNr",   "Epost", "Mobil",
                                        "Født",    "PersonNr", "AbbNr", "KundeNr"};
    QStringList til;
    QStringList fra;
    for (const char* felt : kFelt) {
        til << QString::fromUtf8(felt);
        fra << QStringLiteral("Foresatt%1%2").arg(nr).arg(QString::fromUtf8(felt));
    }
    f.dbSystem.exec(QStringLiteral("INSERT INTO Foresatt (%1, SkoleId, ElevId, Type) SELECT %2, "
                                   "SkoleId, Id, ? FROM Elev WHERE Foresatt%3Navn IS NOT NULL "
                                   "ORDER BY Id")
                        .arg(til.join(QStringLiteral(", ")), fra.join(QStringLiteral(", ")))
                        .arg(nr),
                    {nr});
}

// The name split for first and last name is cut to their width; the whole name stays in Navn.
void delForesattNavn(Form& f) {
    const TableDef& def = OppgraderTabeller::Katalogtabell(QStringLiteral("Foresatt"));
    const int fornavn = def.field(QStringLiteral("Fornavn"))->width;
    const int etternavn = def.field(QStringLiteral("Etternavn"))->width;
    QVector<QVariantList> navn;
    for (const QVariantList& r :
         rader(f, QStringLiteral("SELECT Id, Navn FROM Foresatt ORDER BY Id"))) {
        const QString hele = r[1].toString();
        navn << QVariantList{HentFornavn(hele).left(fornavn), HentEtternavn(hele).left(etternavn),
                             r[0]};
    }
    f.dbSystem.execMany(
        QStringLiteral("UPDATE Foresatt SET Fornavn = ?, Etternavn = ? WHERE Id = ?"), navn);
}

QString foresatte(Form& f) {
    const QString tabell = QStringLiteral("Foresatt");
    if (!f.Stille(tabell, [&] { OppgraderTabeller::OpprettHvisMangler(f.dbSystem, tabell); }))
        return QStringLiteral("Tabellen Foresatt finnes ikke");
    if (!tom(f, tabell))
        return {};
    kopierForesatte(f, 1);
    kopierForesatte(f, 2);
    f.dbSystem.exec(QStringLiteral(
        "UPDATE Elev SET Foresatt1Id = (SELECT MIN(f.Id) FROM Foresatt f WHERE f.ElevId = Elev.Id "
        "AND f.Type = 1), Foresatt2Id = (SELECT MIN(f.Id) FROM Foresatt f WHERE f.ElevId = Elev.Id "
        "AND f.Type = 2)"));
    delForesattNavn(f);
    return {};
}

// ---- 7 Staff who have left -------------------------------------------------------------------

QString sluttetLerer(Form& f) {
    f.Kjor(QStringLiteral("UPDATE Lerer SET Sluttet = FALSE WHERE Sluttet IS NULL"));
    return {};
}

// ---- 8 Contact teachers ----------------------------------------------------------------------

// The class leaders of the old layout become the contact teachers of their class, at the
// class's school.
QString kontaktlerere(Form& f) {
    if (!tom(f, QStringLiteral("KontaktLerer")))
        return {};
    QVector<QVariantList> nye;
    for (const QVariantList& k :
         rader(f, QStringLiteral("SELECT SkoleAr, Id, KlasseStyrerId1, KlasseStyrerId2, SkoleId "
                                 "FROM Klasse WHERE KlasseStyrerId1 > 0 OR KlasseStyrerId2 > 0 "
                                 "ORDER BY Id")))
        for (int i : {2, 3})
            if (k[i].toInt() > 0)
                nye << QVariantList{k[0], k[1], k[i], k[4]};
    f.dbSystem.execMany(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, "
                                       "SkoleId) VALUES (?, ?, ?, ?)"),
                        nye);
    return {};
}

// ---- 9 Grade fields --------------------------------------------------------------------------

// Grades of field `fra` of the pupil years of `skoleAr` become field `til`, except in pupil
// years that already have a grade of field `til`.
bool flyttKarakterfelt(Form& f, int fra, int til, const char* skoleAr) {
    return f.RunUpdate(QStringLiteral("UPDATE ElevKarakter SET KarakterId = ? WHERE KarakterId = ? "
                                      "AND ElevArId IN (SELECT Id FROM ElevAr WHERE SkoleAr = ?) "
                                      "AND ElevArId NOT IN (SELECT ElevArId FROM ElevKarakter "
                                      "WHERE KarakterId = ? AND ElevArId IS NOT NULL)"),
                       {til, fra, QString::fromUtf8(skoleAr), til});
}

QString karakterfelt(Form& f) {
    const bool ok =
        flyttKarakterfelt(f, 87, 121, "2007-2008") && flyttKarakterfelt(f, 88, 121, "2007-2008") &&
        flyttKarakterfelt(f, 89, 121, "2007-2008") &&
        f.RunUpdate(QStringLiteral("DELETE FROM ElevKarakter WHERE KarakterId IN (87, 88, 89) AND "
                                   "ElevArId IN (SELECT Id FROM ElevAr WHERE SkoleAr = "
                                   "'2007-2008')")) &&
        flyttKarakterfelt(f, 1, 135, "2008-2009") && flyttKarakterfelt(f, 130, 135, "2008-2009");
    return ok ? QString() : QStringLiteral("Feil i tabell: ElevKarakter");
}

// ---- 10 Version row --------------------------------------------------------------------------

// The chain writes the label of each step it completes; the program version goes in only over
// a database that has every step done, and never over a later version.
QString versjonsrad(Form& f) {
    const QString system = QStringLiteral("System");
    if (!f.Stille(system, [&] { OppgraderTabeller::OpprettHvisMangler(f.dbSystem, system); }))
        return QStringLiteral("Fikk ikke laget System tabellen");
    const QString versjon = programVersjon();
    if (tom(f, system)) {
        f.dbSystem.exec(QStringLiteral("INSERT INTO System (ProgramVersjon) VALUES (?)"),
                        {versjon});
        return {};
    }
    const QString lagret = f.LagretVersjon();
    if (lagret == versjon || ErNyereVersjon(lagret, versjon) ||
        !OppgraderSteg::Ventende(lagret).isEmpty())
        return {};
    f.SkrivVersjon(versjon);
    return {};
}

// ---- 11 School of pupil years ----------------------------------------------------------------

// One join over the classes rather than two lookups per pupil year: both engines run it as
// one pass, also over a municipality's hundred thousand pupil years.
QString elevArSkole(Form& f) {
    f.dbSystem.exec(QStringLiteral(
        "UPDATE ElevAr SET SkoleId = k.SkoleId FROM Klasse k WHERE k.Id = ElevAr.KlasseId AND "
        "k.SkoleId IS NOT NULL AND (ElevAr.SkoleId IS NULL OR k.SkoleId <> ElevAr.SkoleId)"));
    return {};
}

// ---- 12 Composed text -----------------------------------------------------------------------

// Text that an earlier program stored decomposed ("a" and a ring above for "å", as some files
// and pastes carry it) is written composed (NFC), as every write now binds it, so that = and LIKE
// with the typed spelling find it on both engines and it orders beside its twin. One statement a
// table that holds such text, touching only those rows; a table where composing would make two
// rows of a unique index equal is left as it is and noted.
struct Tekstkolonner {
    QString tabell;
    QString sett; // "col = <composed col>, …"
    QString hvor; // a row holds decomposed text in one of them
};

// Which of `tabeller` hold decomposed text, asked in one statement rather than one a table
// (a start that checks the database would otherwise wait for a hundred round trips that find
// nothing). When the question can't be asked, every table is a candidate.
QVector<Tekstkolonner> medDekomponertTekst(Form& f, const QVector<Tekstkolonner>& tabeller) {
    if (tabeller.isEmpty())
        return {};
    QStringList deler;
    for (const Tekstkolonner& t : tabeller)
        deler << QStringLiteral("SELECT '%1' AS Tabell WHERE EXISTS (SELECT 1 FROM %1 WHERE %2)")
                     .arg(t.tabell, t.hvor);
    QSet<QString> funnet;
    try {
        Transaction t(f.dbSystem);
        QSqlQuery q = f.dbSystem.exec(deler.join(QStringLiteral(" UNION ALL ")));
        while (q.next())
            funnet.insert(q.value(0).toString());
        t.commit();
    } catch (const DbError&) {
        return tabeller; // each table's own statement finds and notes what is wrong
    }
    QVector<Tekstkolonner> ut;
    for (const Tekstkolonner& t : tabeller)
        if (funnet.contains(t.tabell))
            ut << t;
    return ut;
}

QString sammensattTekst(Form& f) {
    const SqlDialect& d = f.dbSystem.dialect();
    QVector<Tekstkolonner> tabeller;
    for (const TableDef& t : describeTables(f.dbSystem, f.dbSystem.tables())) {
        QStringList sett, kolonner;
        for (const FieldDef& felt : t.fields) {
            if (!felt.isText() && felt.type != FieldType::Memo)
                continue;
            sett << QStringLiteral("%1 = %2").arg(felt.name, d.nfcExpression(felt.name));
            kolonner << felt.name;
        }
        if (sett.isEmpty() || !SqlDialect::isValidName(t.name))
            continue;
        tabeller << Tekstkolonner{t.name, sett.join(QStringLiteral(", ")),
                                  d.anyNotNfcCondition(kolonner)};
    }
    for (const Tekstkolonner& t : medDekomponertTekst(f, tabeller)) {
        f.Stille(t.tabell, [&] {
            f.dbSystem.exec(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t.tabell, t.sett, t.hvor));
        });
    }
    return {};
}

// ---- The sections in order -------------------------------------------------------------------

struct Seksjon {
    const char* feiltekst; // when the section raises an error
    QString (*kjor)(Form&);
};

const Seksjon kSeksjoner[] = {
    {"Feil i tabell Skole", forsteSkoleOgVersjon},
    {"Feil i tabell: Skole", skoleIder},
    {"Feil med innlegging av skoleår / lærer", skolearOgAdministrator},
    {"Feil i tabell FagVis", fagSynlighet},
    {"Feil i tabell Klasse", laereplan},
    {"Feil i tabell Elev eller Foresatt", foresatte},
    {"Feil i tabell Lerer", sluttetLerer},
    {"Feil i overføring av klassestyrer til kontaktlærer", kontaktlerere},
    {"Feil i tabell: ElevKarakter", karakterfelt},
    {"Fikk ikke laget System tabellen", versjonsrad},
    {"Feil i tabell ElevAr", elevArSkole},
    {"Feil ved omgjøring av tekst til sammensatte bokstaver", sammensattTekst},
};

QString kjorSeksjon(Form& f, const Seksjon& s) {
    try {
        OppgraderingsTransaksjon t(f.dbSystem, &f.Skrevet());
        const QString feil = s.kjor(f);
        if (feil.isEmpty())
            t.commit();
        return feil;
    } catch (const DbError& e) {
        const QString feil = QString::fromUtf8(s.feiltekst);
        f.noterFeil(feil, e);
        return feil;
    }
}

} // namespace

void SettOppgraderingsdato(std::function<QDate()> dato) {
    datoKilde() = std::move(dato);
}

QDate Oppgraderingsdato() {
    return datoKilde() ? datoKilde()() : QDate::currentDate();
}

QString SkolearFor(const QDate& dato) {
    const int start = skolearStart(dato);
    return QStringLiteral("%1-%2").arg(start).arg(start + 1);
}

QString TerminFor(const QDate& dato) {
    return dato.month() >= kSkolearStartMaaned ? QStringLiteral("H") : QStringLiteral("V");
}

QString KjorDataoppgradering(TFRM_OppgraderDb& form) {
    for (const Seksjon& s : kSeksjoner)
        if (const QString feil = kjorSeksjon(form, s); !feil.isEmpty())
            return feil;
    return {};
}
