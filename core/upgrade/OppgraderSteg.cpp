#include "core/upgrade/OppgraderSteg.h"

#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/Merknadskode.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "core/upgrade/OppgraderVersjon.h"

#include <QDateTime>

#include <functional>
#include <stdexcept>

namespace OppgraderSteg {

namespace {

using Form = TFRM_OppgraderDb;
using Handling = std::function<void(Form&)>;

struct Endring {
    QString tabell; // with `kolonne`: the column this change adds
    QString kolonne;
    Handling handling;
};

struct Steg {
    QString navn;
    QVector<Endring> endringer;
};

QString tekst(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// "Navn Type" or "Navn Type(bredde)", with the type words of the column tools.
FieldDef felt(const QString& spesifikasjon) {
    const QStringList deler = spesifikasjon.split(u' ', Qt::SkipEmptyParts);
    FieldDef f;
    QString type = deler.value(1);
    if (const qsizetype p = type.indexOf(u'('); p >= 0) {
        f.width = type.mid(p + 1, type.size() - p - 2).toInt();
        type.truncate(p);
    }
    f.name = deler.value(0);
    if (deler.size() != 2 || !fieldTypeFromWord(type, &f.type))
        throw std::logic_error("Feil i stegtabellen: " + spesifikasjon.toStdString());
    return f;
}

// Builds one step in the notation of the chain: columns added (with or without a tag), widened
// or retyped, dropped; statements run with their errors passed over, and work of its own.
class Bygg {
public:
    // In a `stille` step a column that can't be added is passed over without a message.
    explicit Bygg(const char* navn, bool stille = false)
        : m_steg{QString::fromUtf8(navn), {}}, m_stille(stille) {}

    Bygg& leggTil(const char* tabell, std::initializer_list<const char*> kolonner,
                  Tagg tagg = Tagg::Ingen) {
        for (const char* k : kolonner)
            nyKolonne(tekst(tabell), felt(tekst(k)), tagg, QString());
        return *this;
    }
    Bygg& leggTilMedTagg(const char* tabell, std::initializer_list<const char*> kolonner) {
        return leggTil(tabell, kolonner, Tagg::Vanlig);
    }
    Bygg& leggTilIHver(std::initializer_list<const char*> tabeller, const char* kolonne,
                       Tagg tagg = Tagg::Ingen) {
        for (const char* t : tabeller)
            nyKolonne(tekst(t), felt(tekst(kolonne)), tagg, QString());
        return *this;
    }
    // Adds the column and, only when it was added now, runs `sql` (errors passed over).
    Bygg& leggTilOgKjor(const char* tabell, const char* kolonne, const char* sql) {
        nyKolonne(tekst(tabell), felt(tekst(kolonne)), Tagg::Ingen, tekst(sql));
        return *this;
    }
    // Widens or retypes a column (errors passed over; a width is never narrowed).
    Bygg& endre(const char* tabell, const char* kolonne) {
        const QString t = tekst(tabell);
        const FieldDef f = felt(tekst(kolonne));
        return direkte([t, f](Form& form) { form.EndreKolonne(t, f); });
    }
    Bygg& slett(const char* tabell, const char* kolonne) {
        const QString t = tekst(tabell);
        const QString k = tekst(kolonne);
        return direkte([t, k](Form& form) { form.SlettKolonne(t, k); });
    }
    // A statement whose failure the step passes over.
    Bygg& kjor(const char* sql) {
        const QString s = tekst(sql);
        return direkte([s](Form& form) { form.Kjor(s); });
    }
    // A table the step needs, made at its full current layout when missing.
    Bygg& sikreTabell(const char* tabell) {
        const QString t = tekst(tabell);
        return direkte([t](Form& form) {
            form.Stille(t, [&] { OppgraderTabeller::OpprettHvisMangler(form.dbSystem, t); });
        });
    }
    // Work of the step's own; its errors end the chain.
    Bygg& direkte(Handling h) {
        m_steg.endringer << Endring{{}, {}, std::move(h)};
        return *this;
    }

    operator Steg() const { return m_steg; }

private:
    void nyKolonne(const QString& tabell, const FieldDef& f, Tagg tagg, const QString& hvisNy) {
        const bool stille = m_stille;
        m_steg.endringer << Endring{tabell, f.name, [=](Form& form) {
                                        if (form.LeggTilKolonneISteg(tabell, f, tagg, stille) &&
                                            !hvisNy.isEmpty())
                                            form.Kjor(hvisNy);
                                    }};
    }

    Steg m_steg;
    bool m_stille;
};

// ---- Work of single steps ------------------------------------------------------------------

void lagTaggHvisMangler(Form& form, const QString& tabell, const IndexDef& tagg) {
    if (form.dbSystem.describeTable(tabell).index(tagg.tag))
        return;
    form.Stille(tabell + u'_' + tagg.tag, [&] { form.dbSystem.createIndex(tabell, tagg); });
}

void unikKarakterTagg(Form& form) {
    lagTaggHvisMangler(
        form, QStringLiteral("ElevKarakter"),
        {QStringLiteral("UNIK"),
         {QStringLiteral("ElevArId"), QStringLiteral("Termin"), QStringLiteral("KarakterId")},
         true,
         {}});
}

// The left term was once kept as a term letter; "V" meant the pupil had left.
void inaktivTermin(Form& form) {
    if (!form.dbSystem.hasColumn(QStringLiteral("ElevAr"), QStringLiteral("InaktivTermin")))
        return;
    form.Kjor(QStringLiteral("UPDATE ElevAr SET Sluttet = TRUE WHERE InaktivTermin = 'V'"));
    // Dropping the column drops its tag with it.
    form.SlettKolonne(QStringLiteral("ElevAr"), QStringLiteral("InaktivTermin"));
}

void nullFravar(Form& form) {
    for (const char* k : {"Term1FravTimer", "Term1FravDager", "Term2FravTimer", "Term2FravDager"})
        form.dbSystem.exec(
            QStringLiteral("UPDATE ElevAr SET %1 = 0 WHERE %1 IS NULL").arg(tekst(k)));
}

// The unique grade tag came to include the school.
void byttUnikKarakterTagg(Form& form) {
    const QString tabell = QStringLiteral("ElevKarakter");
    form.Stille(tabell + QStringLiteral("_UNIK"), [&] {
        form.dbSystem.dropIndex(tabell, QStringLiteral("UNIK"));
        form.dbSystem.createIndex(tabell, {QStringLiteral("UNIK"),
                                           {QStringLiteral("SkoleId"), QStringLiteral("ElevArId"),
                                            QStringLiteral("Termin"), QStringLiteral("KarakterId")},
                                           true,
                                           {}});
    });
}

void unikSkoleTagg(Form& form) {
    lagTaggHvisMangler(form, QStringLiteral("Skole"),
                       {QStringLiteral("UNIK"), {QStringLiteral("Id")}, true, {}});
}

// Before the grades of adult education are moved to the new grade fields, their table is kept
// as a copy "ElevKarakter_<ddmmyyyy_hhmm>" in the database (a copy of the same minute is
// replaced; a failed copy is passed over).
void kopierKarakterer(Form& form) {
    const QString kopi = QStringLiteral("ElevKarakter_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmm"));
    form.Stille(kopi, [&] {
        OppgraderTabeller::KopierTabell(form.dbSystem, QStringLiteral("ElevKarakter"), kopi);
    });
}

// The grade fields of adult education in 2008-2009 were replaced by the ordinary ones.
void omkodVoKarakterer(Form& form) {
    static const int kOmkoding[][2] = {
        {53, 135}, {54, 136}, {55, 3},   {56, 4},  {57, 5},  {58, 6},  {59, 7},   {60, 8},
        {65, 12},  {66, 13},  {67, 14},  {68, 15}, {69, 16}, {70, 17}, {71, 105}, {72, 106},
        {73, 24},  {74, 25},  {75, 26},  {76, 27}, {77, 92}, {78, 93}, {79, 110}, {80, 111},
        {81, 112}, {82, 113}, {83, 114}, {84, 9},  {85, 10}, {86, 11}};
    for (const auto& [fra, til] : kOmkoding)
        form.Kjor(QStringLiteral("UPDATE ElevKarakter SET KarakterId = ? WHERE KarakterId = ? AND "
                                 "ElevArId IN (SELECT ea.Id FROM ElevAr ea JOIN Skole s ON s.Id = "
                                 "ea.SkoleId WHERE ea.SkoleAr = '2008-2009' AND s.SkoleType = "
                                 "'VO')"),
                  {til, fra});
}

// The step is not done until the remarks are moved: it is tried again at the next logon.
void flyttMerknader(Form& form) {
    if (!FlyttElevArMerknader(form.dbSystem))
        throw DbError(QStringLiteral("Får ikke overført elevmerknader."));
}

void proveType(Form& form) {
    form.dbSystem.exec(QStringLiteral(
        "UPDATE Eksamen SET ProveType = CASE WHEN Testeksamen = TRUE AND TestType = 'PN' THEN 4 "
        "WHEN Testeksamen = TRUE AND TestType = 'NP' THEN 3 WHEN Testeksamen = TRUE THEN 2 "
        "ELSE 1 END"));
}

void importFreg(Form& form) {
    if (!OppgraderTabeller::Finnes(form.dbSystem, QStringLiteral("ImportFreg")))
        LagImportFregTabell(form.dbSystem);
}

// Grades of field `fra` of the pupil years of `skoleAr` become field `til`.
void omkod(Form& form, int fra, int til, const char* skoleAr) {
    form.Kjor(QStringLiteral("UPDATE ElevKarakter SET KarakterId = ? WHERE KarakterId = ? AND "
                             "ElevArId IN (SELECT Id FROM ElevAr WHERE SkoleAr = ?)"),
              {til, fra, tekst(skoleAr)});
}

// "x.k = <ytre>.k", also when both are empty, for each column.
QString like(const QString& ytre, std::initializer_list<const char*> kolonner) {
    QStringList deler;
    for (const char* k : kolonner)
        deler << QStringLiteral("(x.%1 = %2.%1 OR (x.%1 IS NULL AND %2.%1 IS NULL))")
                     .arg(tekst(k), ytre);
    return deler.join(QStringLiteral(" AND "));
}

// A grade of field `fra` becomes field `til` unless its pupil year, school and term have one.
void flyttKarakterfelt(Form& form, int fra, int til) {
    form.dbSystem.exec(
        QStringLiteral("UPDATE ElevKarakter SET KarakterId = ? WHERE KarakterId = ? "
                       "AND NOT EXISTS (SELECT 1 FROM ElevKarakter x WHERE "
                       "x.KarakterId = ? AND %1)")
            .arg(like(QStringLiteral("ElevKarakter"), {"ElevArId", "SkoleId", "Termin"})),
        {til, fra, til});
}

// Working-life studies moved from two fields of their own to the ordinary elective fields.
void arbeidslivsfag(Form& form) {
    form.dbSystem.exec(
        QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, SkoleId) "
                       "SELECT DISTINCT k.ElevArId, k.Termin, 101, 'Arbeidslivsfag', k.SkoleId "
                       "FROM ElevKarakter k WHERE k.KarakterId = 151 AND NOT EXISTS (SELECT 1 "
                       "FROM ElevKarakter x WHERE x.KarakterId = 101 AND %1)")
            .arg(like(QStringLiteral("k"), {"ElevArId", "SkoleId", "Termin"})));
    flyttKarakterfelt(form, 151, 107);
    flyttKarakterfelt(form, 152, 103);
    form.dbSystem.exec(
        QStringLiteral("UPDATE LererAr SET FagId = 56 WHERE FagId = 88 AND NOT "
                       "EXISTS (SELECT 1 FROM LererAr x WHERE x.FagId = 56 AND %1)")
            .arg(like(QStringLiteral("LererAr"), {"SkoleAr", "KlasseId", "LererId"})));
}

// Every school gets the report group "Alle" with every report that is switched on, and it
// becomes the school's standard group.
void rapportgrupper(Form& form) {
    Database& db = form.dbSystem;
    for (const QVariantList& skole :
         OppgraderTabeller::Rader(db, QStringLiteral("SELECT Id FROM Skole ORDER BY Id")))
        db.exec(QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId) VALUES ('Alle', ?)"),
                {skole[0]});
    const auto grupper = OppgraderTabeller::Rader(
        db, QStringLiteral("SELECT Id, SkoleId FROM RapportGruppe ORDER BY Id"));
    for (const QVariantList& gruppe : grupper) {
        db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                               "SELECT ?, Id, ? FROM Rapporter WHERE TaMed = TRUE ORDER BY Id"),
                {gruppe[0], gruppe[1]});
        db.exec(QStringLiteral("UPDATE Skole SET StdRapportGruppeId = ? WHERE Id = ?"),
                {gruppe[0], gruppe[1]});
    }
}

void karakterTagg(Form& form) {
    lagTaggHvisMangler(form, QStringLiteral("ElevKarakter"),
                       {QStringLiteral("KARAKTER"), {QStringLiteral("Karakter")}, false, {}});
}

// Elective names of 2020-2021 that were renamed go back to the names the grades were given in.
void gamleValgfagnavn(Form& form) {
    for (const char* malform : {"BM", "NN"})
        form.Kjor(
            QStringLiteral(
                "UPDATE ElevKarakter SET Karakter = (SELECT n.GammeltNavn%1 FROM NyeValgfag n "
                "WHERE "
                "n.NyttNavn%1 = ElevKarakter.Karakter AND n.NyttNavn%1 <> n.GammeltNavn%1 LIMIT 1) "
                "WHERE KarakterId IN (157, 159) AND ElevArId IN (SELECT Id FROM ElevAr WHERE "
                "SkoleAr = '2020-2021') AND EXISTS (SELECT 1 FROM NyeValgfag n WHERE n.NyttNavn%1 "
                "= ElevKarakter.Karakter AND n.NyttNavn%1 <> n.GammeltNavn%1)")
                .arg(tekst(malform)));
}

void koronaMerknad(Form& form) {
    const QString sql = QStringLiteral("UPDATE ElevMerknad SET Merknad = ? WHERE Kode = 'VMM40' "
                                       "AND SkoleId IN (SELECT Id FROM Skole WHERE Malform = ?)");
    form.Kjor(sql, {tekst("Eksamen avlyst for elever våren 2021 på grunn av koronavirus"),
                    QStringLiteral("BM")});
    form.Kjor(sql, {tekst("Eksamen avlyst for elevar våren 2021 som følgje av koronavirus"),
                    QStringLiteral("NN")});
}

// Two workstations could once each make a project row for the same pupil year and term; the
// grade book showed the first. Each theme that row lacks is taken from the first later row that
// has one, the later rows go, and a unique tag keeps one row per pupil year and term from then
// on. When a later row held a text the kept row does not, the table is first kept as a copy
// "ElevProsjekt_<ddmmyyyy_hhmm>"; without the copy nothing is merged and no tag is made.
void enProsjektradPerTermin(Form& form) {
    Database& db = form.dbSystem;
    const QVector<QVariantList> rader = OppgraderTabeller::Rader(
        db, QStringLiteral("SELECT p.Id, p.SkoleId, p.ElevArId, p.Termin, p.OverordnetTema, "
                           "p.DelTema FROM ElevProsjekt p WHERE EXISTS (SELECT 1 FROM "
                           "ElevProsjekt x WHERE x.SkoleId = p.SkoleId AND x.ElevArId = "
                           "p.ElevArId AND x.Termin = p.Termin AND x.Id <> p.Id) ORDER BY "
                           "p.SkoleId, p.ElevArId, p.Termin, p.Id"));
    struct Beholdt {
        QVariant id;
        QVariant tema[2]; // as stored: a theme left empty stays as it was
        bool endret = false;
    };
    QVector<Beholdt> beholdt;
    QVector<QVariantList> slettes;
    bool tekstUtenPlass = false;
    for (qsizetype i = 0; i < rader.size(); ++i) {
        const QVariantList& r = rader[i];
        if (i == 0 || r.mid(1, 3) != rader[i - 1].mid(1, 3)) {
            beholdt << Beholdt{r[0], {r[4], r[5]}};
            continue;
        }
        Beholdt& b = beholdt.last();
        for (int k = 0; k < 2; ++k) {
            const QString tema = r[4 + k].toString();
            if (tema.trimmed().isEmpty() || tema == b.tema[k].toString())
                continue;
            if (b.tema[k].toString().trimmed().isEmpty()) {
                b.tema[k] = tema;
                b.endret = true;
            } else {
                tekstUtenPlass = true;
            }
        }
        slettes << QVariantList{r[0]};
    }
    if (tekstUtenPlass) {
        const QString kopi = QStringLiteral("ElevProsjekt_") +
                             QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyy_hhmm"));
        if (!form.Stille(kopi, [&] {
                OppgraderTabeller::KopierTabell(db, QStringLiteral("ElevProsjekt"), kopi);
            }))
            return;
    }
    for (const Beholdt& b : beholdt)
        if (b.endret)
            db.exec(QStringLiteral(
                        "UPDATE ElevProsjekt SET OverordnetTema = ?, DelTema = ? WHERE Id = ?"),
                    {b.tema[0], b.tema[1], b.id});
    if (!slettes.isEmpty())
        db.execMany(QStringLiteral("DELETE FROM ElevProsjekt WHERE Id = ?"), slettes);
    lagTaggHvisMangler(
        form, QStringLiteral("ElevProsjekt"),
        {QStringLiteral("UNIK"),
         {QStringLiteral("SkoleId"), QStringLiteral("ElevArId"), QStringLiteral("Termin")},
         true,
         {}});
}

// ---- The chain -----------------------------------------------------------------------------

QVector<Steg> gamleTil24c() {
    return {
        Bygg("14", true)
            .direkte(unikKarakterTagg)
            .leggTil("Klasse", {"KarakterIdLast Char(150)"})
            .leggTilMedTagg("ElevAr", {"Sluttet Logical"}),
        Bygg("14b").leggTilOgKjor("Skole", "SystemLasKarakter Logical",
                                  "UPDATE Skole SET SystemLasKarakter = FALSE"),
        Bygg("15", true)
            .leggTilMedTagg("ElevGruppe", {"Nr Integer"})
            .sikreTabell("KontaktLerer")
            .leggTilMedTagg("ElevAr", {"KontaktLererId Double"})
            .direkte(inaktivTermin)
            .leggTil("Klasse", {"BildeNavnKode Integer", "BildeType Char(10)"}),
        Bygg("16b").direkte(nullFravar),
        Bygg("17", true)
            .leggTil("Elev", {"Foresatt1Epost Char(100)", "Foresatt2Epost Char(100)"})
            .endre("Gruppe", "Merknad Memo"),
        Bygg("18").leggTilIHver({"Lerer", "SkoleAr"}, "SkoleId Double", Tagg::Vanlig),
        Bygg("19")
            .leggTilIHver({"Elev", "ElevAr", "ElevFlyttemelding", "ElevGruppe", "ElevKarakter",
                           "ElevProsjekt", "FagVis", "Gruppe", "Klasse", "KontaktLerer", "LererAr",
                           "OppsettFlyttemelding", "OppsettFlyttemeldingSide", "OppsettRapport",
                           "Rom"},
                          "SkoleId Double", Tagg::Vanlig)
            .leggTil("OppsettEtikett", {"SkoleId Double"})
            .sikreTabell("OppsettRapport")
            .direkte(byttUnikKarakterTagg)
            .leggTilIHver({"Elev", "ElevAr", "Gruppe", "Klasse", "Lerer", "LererAr", "Rom"},
                          "GmlId Double")
            .leggTil("Lerer", {"Oppsett Logical"})
            .endre("Lerer", "SkoleId Double")
            .leggTil("Gruppe", {"TittelMerknad Char(100)", "TittelMerknad2 Char(100)",
                                "TittelMerknad3 Char(100)"})
            .leggTil("ElevGruppe", {"Merknad2 Char(100)", "Merknad3 Char(100)"})
            .endre("ElevGruppe", "Merknad Char(100)")
            .kjor("UPDATE Gruppe SET TittelMerknad = 'Merknad1', TittelMerknad2 = 'Merknad2', "
                  "TittelMerknad3 = 'Merknad3'")
            .kjor("UPDATE Lerer SET Oppsett = System")
            .leggTil("Elev",
                     {"Kjonn Char(1)", "Foresatt1Mobil Char(30)", "Foresatt2Mobil Char(30)"}),
        Bygg("20")
            .leggTilMedTagg("Elev", {"KommuneNr Char(4)"})
            .kjor("UPDATE Elev SET KommuneNr = (SELECT p.KommuneNr FROM Poststed p WHERE p.Postnr "
                  "= Elev.PostNr LIMIT 1)"),
        Bygg("20i")
            .leggTil("Elev", {"Mobil Char(30)"})
            .kjor("UPDATE Elev SET Kjonn = CASE WHEN PersonNr IS NULL OR length(PersonNr) < 5 "
                  "THEN '' WHEN substr(PersonNr, 3, 1) IN ('1', '3', '5', '7', '9') THEN 'G' "
                  "ELSE 'J' END WHERE Kjonn IS NULL OR Kjonn = ''"),
        Bygg("21")
            .leggTil("Skole", {"LmsId Double", "LmsBruker Char(30)", "LmsPassord Char(30)"})
            .leggTil("Lerer", {"Eksamen Logical"})
            .leggTil("Elev", {"LmsBruker Char(35)", "LmsPassord Char(25)"}),
        Bygg("21e")
            .leggTil("Elev", {"Foresatt1Født Date", "Foresatt1PersonNr Char(5)",
                              "Foresatt1AbbNr Char(20)", "Foresatt1KundeNr Char(20)",
                              "Foresatt2Født Date", "Foresatt2PersonNr Char(5)",
                              "Foresatt2AbbNr Char(20)", "Foresatt2KundeNr Char(20)"})
            .leggTil("ElevAr", {"SFOPlasstørrelse Double", "SFOStart Date", "SFOEndret Date",
                                "SFOSlutt Date", "SFOKost Logical", "SFOModerasjon Logical"}),
        Bygg("21f")
            .slett("ElevAr", "SFOModerasjon")
            .leggTil("ElevAr", {"SFOModerasjon Double", "SFOFirma Char(30)"}),
        Bygg("22").leggTil("Klasse", {"Læreplan Char(10)"}),
        Bygg("24").leggTilMedTagg("Elev", {"Foresatt1Id Double", "Foresatt2Id Double"}),
        Bygg("24b")
            .endre("Klasse", "KlasseNavn Char(25)")
            .leggTil("Elev", {"StartDato Date", "SluttDato Date", "TidlSkoler Memo"})
            .leggTil("Lerer", {"StartDato Date", "SluttDato Date"})
            .direkte(unikSkoleTagg)
            .leggTilIHver({"Elev", "Lerer"}, "FriTekst1 Char(50)")
            .leggTilIHver({"Elev", "Lerer"}, "FriTekst2 Char(50)")
            .leggTilIHver({"Elev", "Lerer"}, "FriTekst3 Char(50)")
            .leggTilIHver({"Elev", "Lerer"}, "FriJaNei1 Logical")
            .leggTilIHver({"Elev", "Lerer"}, "FriJaNei2 Logical")
            .leggTilIHver({"Elev", "Lerer"}, "FriJaNei3 Logical")
            .leggTil("Klasse", {"FriTekst1 Char(50)", "FriTekst2 Char(50)"})
            .leggTil("Skole", {"ElevFriTekst1Tittel Char(50)", "ElevFriTekst2Tittel Char(50)",
                               "ElevFriTekst3Tittel Char(50)", "ElevFriJaNei1Tittel Char(50)",
                               "ElevFriJaNei2Tittel Char(50)", "ElevFriJaNei3Tittel Char(50)",
                               "LererFriTekst1Tittel Char(50)", "LererFriTekst2Tittel Char(50)",
                               "LererFriTekst3Tittel Char(50)", "LererFriJaNei1Tittel Char(50)",
                               "LererFriJaNei2Tittel Char(50)", "LererFriJaNei3Tittel Char(50)",
                               "KlasseFriTekst1Tittel Char(50)", "KlasseFriTekst2Tittel Char(50)"}),
        Bygg("24c").leggTil("Lerer", {"OffEpost Char(50)"}),
    };
}

QVector<Steg> gamleTil29d() {
    return {
        Bygg("25d").leggTil("Eksamen", {"Variant Char(20)"}),
        Bygg("27")
            .leggTil("ElevAr", {"MerknadVedlegg Memo"})
            .leggTil("Elev", {"VitnemalNr Double"}),
        Bygg("27a").leggTil("ElevKarakter", {"StpTermin Char(3)"}),
        Bygg("27d").leggTil("Elev", {"AvgiverskoleOrgnr Char(9)", "AvgiverskoleNavn Char(50)"}),
        Bygg("28").leggTil("Foresatt", {"Status Char(20)"}),
        Bygg("28e").leggTil("Eksamen", {"Testeksamen Logical", "TestPeriode Char(15)"}),
        Bygg("28h").leggTil("Eksamen", {"TestType Char(20)"}),
        Bygg("29")
            .kjor("UPDATE Klasse SET Læreplan = 'LK06' WHERE KlasseTrinn < 8 AND SkoleAr >= "
                  "'2008-2009'")
            .leggTil("Skole", {"Inaktiv Logical", "InaktivMinutt Integer"})
            .kjor("UPDATE Skole SET Inaktiv = TRUE, InaktivMinutt = 30")
            .leggTil("ElevAr", {"MerknadOverfort Logical"})
            .direkte(flyttMerknader)
            .leggTil("ElevKarakter", {"MerknadKode Char(20)"})
            .direkte([](Form& f) { FyllMerknadKode(f.dbSystem); })
            .direkte(kopierKarakterer)
            .direkte(omkodVoKarakterer),
        Bygg("29d")
            .leggTil("Eksamen", {"Årstrinn Double", "ProveType Double"})
            .leggTil("Elev", {"IkkeOffentlig Logical"})
            .direkte(proveType),
    };
}

QVector<Steg> gamleTil42b() {
    return {
        Bygg("30")
            .leggTil("Foresatt", {"PaarorendeNavn Char(200)", "PaarorendeTlf1 Char(30)",
                                  "PaarorendeTlf2 Char(30)", "PaarorendeEpost Char(100)"})
            .leggTil("Elev",
                     {"FronterBruker Char(20)", "FronterPWD Char(20)", "ForesatteSkilt Logical"})
            .kjor("UPDATE Elev SET IkkeOffentlig = FALSE")
            .kjor("UPDATE Elev SET ForesatteSkilt = FALSE")
            .leggTil("Lerer",
                     {"FronterBruker Char(20)", "FronterPWD Char(20)", "FronterVis Logical"})
            .leggTil("Skole", {"LmsURL Char(500)", "KommOrgNr Char(9)", "KommAdr Char(100)",
                               "KommPostNr Char(4)", "KommTlf Char(20)", "KommFax Char(20)",
                               "KommEpost Char(50)"}),
        Bygg("30b")
            .leggTil("Lerer", {"FronterVis Logical"})
            .kjor("UPDATE Lerer SET FronterVis = FALSE"),
        Bygg("30d").leggTil("Skole", {"SkolePrefix Char(20)"}),
        Bygg("31")
            .endre("Elev", "Fornavn Char(35)")
            .leggTil("Elev", {"Parorende Char(150)", "ParorendeOffentlig Logical"})
            .leggTil("Skole", {"KommPrefix Char(20)"})
            .leggTil("ElevAr",
                     {"Permisjon Double", "FravDagerTrinn8 Double", "FravTimerTrinn8 Double",
                      "PermisjonTrinn8 Double", "FravDagerTrinn9 Double", "FravTimerTrinn9 Double",
                      "PermisjonTrinn9 Double"}),
        Bygg("32").leggTilMedTagg("Elev", {"InternID Char(20)"}),
        Bygg("33").leggTilMedTagg("Lerer", {"InternID Char(20)"}),
        Bygg("34")
            .leggTil("Elev", {"TilVIGO Logical"})
            .leggTil("Skole", {"KommuneOmrade Char(150)"})
            .leggTilMedTagg("Foresatt", {"InternId Char(20)"})
            .leggTil("ElevKarakter", {"LererMerknadKode Char(20)"})
            .kjor("UPDATE Elev SET TilVigo = TRUE"),
        Bygg("34b").endre("Elev", "Fornavn Char(45)"),
        Bygg("36")
            .endre("ElevKarakter", "Karakter Char(40)")
            .leggTil("Lerer", {"Personale Logical"})
            .kjor("UPDATE Lerer SET Personale = TRUE"),
        Bygg("36g").leggTilMedTagg("Gruppe", {"TilLMS Logical", "FagId Integer"}),
        Bygg("38d").kjor("UPDATE FagVis SET Vis = TRUE WHERE FagId IN (91, 92)"),
        Bygg("38e")
            .leggTilMedTagg("Skole", {"Pedagogikk Char(20)"})
            .kjor("UPDATE Skole SET Pedagogikk = 'g'"),
        Bygg("38f").direkte(importFreg),
        Bygg("39a")
            .leggTilMedTagg("Eksamen", {"PAS_GUID Char(80)"})
            .leggTilMedTagg("EksamenElev", {"PAS_Status Char(100)", "PAS_KandidatNr Char(20)"}),
        Bygg("39c").kjor("UPDATE Eksamen SET TestPeriode = 'V-2016', TestType = 'EG' WHERE "
                         "ProveType = 1 AND SkoleAr = '2015-2016'"),
        Bygg("39f").direkte([](Form& f) {
            omkod(f, 149, 166, "2015-2016");
            omkod(f, 150, 167, "2015-2016");
        }),
        Bygg("40")
            .leggTil("Lerer", {"Skrivebeskytt Logical"})
            .kjor("UPDATE Lerer SET Skrivebeskytt = FALSE"),
        Bygg("40c").direkte(arbeidslivsfag).kjor("DELETE FROM FagVis WHERE FagId = 88"),
        Bygg("40d")
            .leggTilMedTagg("Lerer", {"RapportGruppeId Integer"})
            .direkte([](Form& f) {
                f.dbSystem.exec(QStringLiteral("UPDATE Lerer SET RapportGruppeId = 0"));
            })
            .leggTilMedTagg("Skole", {"StdRapportGruppeId Integer"})
            .direkte(rapportgrupper),
        Bygg("41c")
            .leggTilMedTagg("Gruppe",
                            {"Fagkode Char(10)", "Fagnavn Char(100)", "Klassetrinn Integer"})
            .direkte([](Form& f) {
                f.dbSystem.exec(
                    QStringLiteral("UPDATE Gruppe SET TilLMS = FALSE WHERE TilLMS IS NULL"));
            }),
        Bygg("42b")
            .leggTilMedTagg("Lerer", {"Pedagogisk Logical"})
            .leggTilIHver({"Elev", "Lerer"}, "TelefonKode Char(15)", Tagg::Vanlig)
            .leggTilIHver({"Elev", "Lerer"}, "MobilKode Char(15)", Tagg::Vanlig)
            .leggTilMedTagg("Foresatt",
                            {"DagKode Char(15)", "KveldKode Char(15)", "MobilKode Char(15)"})
            .direkte([](Form& f) {
                f.dbSystem.exec(
                    QStringLiteral("UPDATE Gruppe SET TilLMS = FALSE WHERE TilLMS IS NULL"));
                f.dbSystem.exec(
                    QStringLiteral("UPDATE Lerer SET Pedagogisk = TRUE WHERE SkoleId > 0"));
            }),
    };
}

QVector<Steg> nye() {
    return {
        Bygg("2019.6").endre("Elev", "Fornavn Char(45)").direkte(karakterTagg),
        Bygg("2020.1")
            .kjor("UPDATE Skole SET VIGOId = (SELECT v.VigoNr FROM SkoleVigo v WHERE v.VigoNrGml = "
                  "Skole.VIGOId LIMIT 1), KommNr = (SELECT v.KommuneNr FROM SkoleVigo v WHERE "
                  "v.VigoNrGml = Skole.VIGOId LIMIT 1), KommNavn = (SELECT k.KommuneNavn FROM "
                  "SkoleVigo v JOIN Kommune k ON k.KommuneNr = v.KommuneNr WHERE v.VigoNrGml = "
                  "Skole.VIGOId LIMIT 1) WHERE VIGOId IN (SELECT VigoNrGml FROM SkoleVigo)")
            .kjor("UPDATE Elev SET KommuneNr = (SELECT p.KommuneNr FROM Poststed p WHERE p.Postnr "
                  "= Elev.PostNr LIMIT 1) WHERE KommuneNr IS NOT NULL AND KommuneNr <> '' AND "
                  "PostNr IN (SELECT Postnr FROM Poststed)"),
        // A group that already holds report 87 does not get it twice.
        Bygg("2020.3").kjor(
            "INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) SELECT "
            "DISTINCT r.RapportGruppeId, 87, r.SkoleId FROM RapportGruppeRad r WHERE "
            "r.RapportId = 74 AND NOT EXISTS (SELECT 1 FROM RapportGruppeRad x WHERE "
            "x.RapportGruppeId = r.RapportGruppeId AND x.RapportId = 87)"),
        Bygg("2021.3")
            .leggTilMedTagg("Elev", {"Dnr Char(15)", "FiktivId Char(15)"})
            .direkte(gamleValgfagnavn),
        Bygg("2021.4").direkte(koronaMerknad),
        Bygg("2021.6").kjor("UPDATE LererAr SET FagId = 153 WHERE FagId = 7 AND SkoleAr = "
                            "'2021-2022'"),
        Bygg("2021.7").kjor("UPDATE ElevKarakter SET KarakterId = 237 WHERE KarakterId = 12 AND "
                            "Termin = 'H' AND ElevArId IN (SELECT Id FROM ElevAr WHERE SkoleAr = "
                            "'2021-2022')"),
        Bygg("2022.1")
            .kjor("UPDATE ElevKarakter SET KarakterId = 245 WHERE KarakterId IN (12, 237) AND "
                  "Termin = 'H' AND ElevArId IN (SELECT ea.Id FROM ElevAr ea JOIN Skole s ON s.Id "
                  "= ea.SkoleId WHERE ea.SkoleAr = '2021-2022' AND s.Pedagogikk = 'm')")
            .kjor("UPDATE FagVis SET Vis = TRUE WHERE FagId = 157 AND SkoleId IN (SELECT Id FROM "
                  "Skole WHERE Pedagogikk = 'm')")
            .kjor("UPDATE FagVis SET Vis = FALSE WHERE FagId = 153 AND SkoleId IN (SELECT Id FROM "
                  "Skole WHERE Pedagogikk = 'm')")
            .kjor("UPDATE LererAr SET FagId = 153 WHERE FagId = 7 AND SkoleAr = '2021-2022' AND "
                  "SkoleId IN (SELECT Id FROM Skole WHERE COALESCE(Pedagogikk, '') <> 'm')")
            .kjor("UPDATE LererAr SET FagId = 157 WHERE FagId = 7 AND SkoleAr = '2021-2022' AND "
                  "SkoleId IN (SELECT Id FROM Skole WHERE Pedagogikk = 'm')"),
        Bygg("2022.4").leggTilMedTagg("Elev", {"fvo Logical"}).kjor("UPDATE Elev SET fvo = FALSE"),
        Bygg("2024.2").kjor("DELETE FROM Pas2def WHERE Prøveperiode = 'V-2024'"),
        Bygg("2025.1")
            .leggTilMedTagg("Klasse", {"fvo Logical"})
            .kjor("UPDATE Klasse SET fvo = FALSE"),
        Bygg("2025.2").direkte(enProsjektradPerTermin),
    };
}

const QVector<Steg>& gamle() {
    static const QVector<Steg> steg = gamleTil24c() + gamleTil29d() + gamleTil42b();
    return steg;
}

const QVector<Steg>& alleNye() {
    static const QVector<Steg> steg = nye();
    return steg;
}

QStringList navn(const QVector<Steg>& steg) {
    QStringList ut;
    for (const Steg& s : steg)
        ut << s.navn;
    return ut;
}

const Steg* finn(const QString& navn) {
    for (const QVector<Steg>* del : {&gamle(), &alleNye()})
        for (const Steg& s : *del)
            if (s.navn == navn)
                return &s;
    return nullptr;
}

} // namespace

QStringList GamleSteg() {
    return navn(gamle());
}

QStringList NyeSteg() {
    return navn(alleNye());
}

QStringList Ventende(const QString& versjon) {
    return VentendeSteg(versjon, GamleSteg(), NyeSteg());
}

void Kjor(const QString& steg, TFRM_OppgraderDb& form) {
    const Steg* s = finn(steg);
    if (!s)
        throw DbError(QStringLiteral("Ukjent oppgraderingssteg: %1").arg(steg));
    for (const Endring& e : s->endringer)
        e.handling(form);
}

QVector<StegKolonne> KolonnerLagtTil() {
    QVector<StegKolonne> ut;
    for (const QVector<Steg>* del : {&gamle(), &alleNye()})
        for (const Steg& s : *del)
            for (const Endring& e : s.endringer)
                if (!e.kolonne.isEmpty())
                    ut << StegKolonne{s.navn, e.tabell, e.kolonne};
    return ut;
}

} // namespace OppgraderSteg
