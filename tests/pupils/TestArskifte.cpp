#include "TestArskifte.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestMain.h"
#include "pupils/Klasseoverforing.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

SKOLE_TEST(TestArskifte);

namespace {

const QString kFra = QStringLiteral("2019-2020");
const QString kTil = QStringLiteral("2020-2021");

int ny(Database& db, const QString& tabell, const QVariantMap& felt) {
    return int(
        db.insertReturningId(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING Id")
                                 .arg(tabell, felt.keys().join(u','),
                                      QStringList(felt.size(), QStringLiteral("?")).join(u',')),
                             felt.values()));
}

int klasse(Database& db, const QString& ar, const char* navn, int trinn, int skole = 1) {
    return ny(db, QStringLiteral("Klasse"),
              {{"SkoleAr", ar},
               {"KlasseNavn", QString::fromUtf8(navn)},
               {"KlasseTrinn", trinn},
               {"SkoleId", skole}});
}

int elev(Database& db, const char* fornavn, const char* avgiverskole = nullptr) {
    return ny(db, QStringLiteral("Elev"),
              {{"Fornavn", QString::fromUtf8(fornavn)},
               {"AvgiverskoleNavn", avgiverskole ? QVariant(QString::fromUtf8(avgiverskole))
                                                 : QVariant(QMetaType::fromType<QString>())},
               {"SkoleId", 1}});
}

// A pupil year with the fields given beside the keys.
int elevAr(Database& db, int elevId, const QString& ar, int klasseId, QVariantMap felt = {},
           int skole = 1) {
    felt.insert(QStringLiteral("ElevId"), elevId);
    felt.insert(QStringLiteral("SkoleAr"), ar);
    felt.insert(QStringLiteral("KlasseId"), klasseId);
    felt.insert(QStringLiteral("SkoleId"), skole);
    return ny(db, QStringLiteral("ElevAr"), felt);
}

// The home-economics grade (field 22) of a pupil year: term, grade, remark, printout remark
// (null where not given), and the school.
void heimkunnskap(Database& db, int elevArId, const QStringList& verdier, int skole = 1) {
    QVariantList v{elevArId, skole};
    for (int i = 0; i < 4; ++i)
        v << (i < verdier.size() ? QVariant(verdier[i]) : QVariant(QMetaType::fromType<QString>()));
    db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, KarakterId, Termin, "
                           "Karakter, Merknad, LererMerknad) VALUES (?, ?, 22, ?, ?, ?, ?)"),
            v);
}

int lerer(Database& db, const char* navn, bool sluttet) {
    return ny(db, QStringLiteral("Lerer"),
              {{"Etternavn", QString::fromUtf8(navn)}, {"Sluttet", sluttet}, {"SkoleId", 1}});
}

void lerere(Database& db, int klasseId, const QList<std::pair<int, int>>& fag,
            const QList<int>& kontakt) {
    for (const auto& [lererId, fagId] : fag)
        ny(db, QStringLiteral("LererAr"),
           {{"SkoleAr", kFra},
            {"KlasseId", klasseId},
            {"LererId", lererId},
            {"FagId", fagId},
            {"SkoleId", 1}});
    for (int lererId : kontakt)
        ny(db, QStringLiteral("KontaktLerer"),
           {{"SkoleAr", kFra}, {"KlasseId", klasseId}, {"LererId", lererId}, {"SkoleId", 1}});
}

// A pupil of the from-year class `fra` with the home-economics grade `karakter` (none when
// empty), who already has a row in the to-year class `til` (none when 0) with `tiende` as
// grade there (none when empty); returns the pupil.
int niende(Database& db, const char* navn, int fra, const QStringList& karakter, int til = 0,
           const QStringList& tiende = {}) {
    const int e = elev(db, navn);
    if (const int ar = elevAr(db, e, kFra, fra); !karakter.isEmpty())
        heimkunnskap(db, ar, karakter);
    if (til == 0)
        return e;
    if (const int ar = elevAr(db, e, kTil, til); !tiende.isEmpty())
        heimkunnskap(db, ar, tiende);
    return e;
}

// A school whose from-year holds every case the rollover treats apart, and whose to-year has
// begun: classes found by exact name (the first of two), a name that differs only in case,
// classes that lead to one successor, pupils who left, are in two classes or already have a
// to-year row, and home-economics grades that level 10 has none of, has blank, equal,
// differing or in another case of term, or that come from two rows of one pupil; two pupil
// years of level 9 belong to no pupil.
void fyll(Database& db) {
    const int en = lerer(db, "En", false);
    const int to = lerer(db, "To", false);
    const int sluttet = lerer(db, "Tre", true);
    klasse(db, kTil, "9a", 9);
    const int nyB9 = klasse(db, kTil, "9B", 9);
    klasse(db, kTil, "9B", 9);
    const int nyB10 = klasse(db, kTil, "10B", 10);
    const int annenSkole = klasse(db, kTil, "9X", 9, 2);

    const int gul = klasse(db, kFra, "Gul", 0);
    const int a7 = klasse(db, kFra, "7A", 7);
    db.exec(QStringLiteral("UPDATE Klasse SET KlasseStyrerId1 = ?, KlasseStyrerId2 = ?, "
                           "Læreplan = 'LK20' WHERE Id = ?"),
            {en, to, a7});
    const int a8 = klasse(db, kFra, "8A", 8);
    const int b8 = klasse(db, kFra, "8B", 8);
    const int bla8 = klasse(db, kFra, "Blå", 8);
    const int a9 = klasse(db, kFra, "9A", 9);
    const int b9 = klasse(db, kFra, "9B", 9);
    const int bla9 = klasse(db, kFra, "Blå", 9);
    const int a10 = klasse(db, kFra, "10A", 10);
    const int z9 = klasse(db, kFra, "9Z", 9, 2);
    lerere(db, a7, {{en, 10}, {to, 11}, {sluttet, 12}}, {en, to});
    lerere(db, bla8, {{en, 1}}, {en});
    lerere(db, bla9, {{en, 1}, {to, 2}}, {en});

    elevAr(db, elev(db, "Ida"), kFra, gul,
           {{"Nr", 1},
            {"Malform", "NN"},
            {"Fritatt", true},
            {"SFOFirma", "Solstrålen"},
            {"SFOStart", QDate(2019, 8, 19)},
            {"SFOPlasstørrelse", 60},
            {"Merknad", "blir ikke med"},
            {"KontaktLererId", en}});
    elevAr(db, elev(db, "Cato"), kFra, a7, {{"Nr", 2}});
    elevAr(db, elev(db, "Dina", "Gamle skole"), kFra, a7);
    elevAr(db, elev(db, "Bjørn"), kFra, a7, {{"Sluttet", true}});
    const int emil = elev(db, "Emil");
    elevAr(db, emil, kFra, a7);
    elevAr(db, emil, kFra, gul);
    elevAr(db, elev(db, "Erik"), kFra, a8,
           {{"Term1FravDager", 2.5},
            {"Term2FravDager", 1.0},
            {"Term1FravTimer", 0.5},
            {"Term2FravTimer", 2.0},
            {"Permisjon", 1.5}});
    const int geir = elev(db, "Geir");
    elevAr(db, geir, kFra, b8);
    elevAr(db, geir, kTil, nyB9, {{"Sluttet", true}});
    const int hans = elev(db, "Hans");
    elevAr(db, hans, kFra, b8);
    elevAr(db, hans, kTil, annenSkole, {}, 2);
    elevAr(db, elev(db, "Kari"), kFra, bla8);

    const QStringList bra{"V", "5", "M", "bra"};
    heimkunnskap(db,
                 elevAr(db, elev(db, "Frida"), kFra, a9,
                        {{"FravDagerTrinn8", 4.5},
                         {"PermisjonTrinn8", 1.0},
                         {"Term1FravDager", 1.0},
                         {"Term2FravDager", 0.5},
                         {"Permisjon", 2.5}}),
                 bra);
    niende(db, "Jon", a9, {});
    const int lise = niende(db, "Lise", a9, {"V", "4", ""});
    heimkunnskap(db, elevAr(db, lise, kFra, a9), {"V", "3", "X", "ok"});
    const int xavier = elevAr(db, elev(db, "Xavier"), kFra, a9);
    heimkunnskap(db, xavier, {"H", "5"});
    heimkunnskap(db, xavier, bra, 2);
    elevAr(db, elev(db, "Wenche"), kFra, a9, {{"Sluttet", true}});
    for (const QStringList& karakter : {QStringList{"V", "2"}, QStringList{"V", "3"}})
        heimkunnskap(
            db,
            ny(db, QStringLiteral("ElevAr"), {{"SkoleAr", kFra}, {"KlasseId", a9}, {"SkoleId", 1}}),
            karakter);

    niende(db, "Nils", b9, bra, nyB10, {"V", "", "", " \t\n"});
    niende(db, "Ola", b9, bra, nyB10, {"V", "6"});
    niende(db, "Per", b9, bra, nyB10, {"V", " 5 ", "M"});
    niende(db, "Rita", b9, bra, nyB10, {"v", "2"});
    niende(db, "Siri", b9, bra, nyB10);
    const int tor = niende(db, "Tor", b9, {"V", "4", ""}, nyB10, {"V"});
    heimkunnskap(db, elevAr(db, tor, kFra, b9), {"V", "4", "X"});
    const int una = niende(db, "Una", b9, {"V", "4"}, nyB10, {"V"});
    heimkunnskap(db, elevAr(db, una, kFra, b9), {"V", "3"});
    const int vera = niende(db, "Vera", b9, bra);
    elevAr(db, vera, kTil, nyB10, {{"Sluttet", true}});
    const int aase = niende(db, "Åse", b9, bra, nyB10);
    heimkunnskap(db, elevAr(db, aase, kTil, nyB10), {"V", "1"});

    niende(db, "Yngve", bla9, bra);
    elevAr(db, elev(db, "Hege"), kFra, a10);
    niende(db, "Zara", z9, bra);
}

// A value as the dump shows it: an id as its place in its table ("#3"), so that both engines
// read alike whatever ids they give.
QString tekst(const QVariant& v, const QHash<qint64, int>* plass) {
    if (v.isNull())
        return QStringLiteral("NULL");
    if (plass)
        return u'#' + QString::number(plass->value(v.toLongLong(), -1));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString().replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
}

// Every row of the tables the rollover writes, in id order with every column (of the pupils the
// giving school), ids and references as places.
QStringList tabeller(Database& db) {
    const QList<std::pair<QString, QString>> utvalg{
        {"Klasse", "*"},       {"Elev", "Id, Fornavn, AvgiverskoleNavn, AvgiverskoleOrgnr"},
        {"ElevAr", "*"},       {"ElevKarakter", "*"},
        {"KontaktLerer", "*"}, {"LererAr", "*"}};
    const QHash<QString, QString> peker{{"klasseid", "Klasse"},      {"elevid", "Elev"},
                                        {"elevarid", "ElevAr"},      {"lererid", "Lerer"},
                                        {"kontaktlererid", "Lerer"}, {"klassestyrerid1", "Lerer"},
                                        {"klassestyrerid2", "Lerer"}};
    QHash<QString, QHash<qint64, int>> plass;
    for (const QString& t : QStringList{"Klasse", "Elev", "ElevAr", "ElevKarakter", "KontaktLerer",
                                        "LererAr", "Lerer"}) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM %1 ORDER BY Id").arg(t));
        while (q.next())
            plass[t].insert(q.value(0).toLongLong(), int(plass[t].size()) + 1);
    }
    QStringList ut;
    for (const auto& [t, kolonner] : utvalg) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY Id").arg(kolonner, t));
        QStringList navn;
        for (int i = 0; i < q.record().count(); ++i)
            navn << q.record().fieldName(i).toLower();
        ut << t + QStringLiteral(": ") + navn.join(u'|');
        while (q.next()) {
            QStringList rad;
            for (int i = 0; i < navn.size(); ++i) {
                const QString mal = navn[i] == u"id" ? t : peker.value(navn[i]);
                rad << tekst(q.value(i), mal.isEmpty() ? nullptr : &plass[mal]);
            }
            ut << rad.join(u'|');
        }
    }
    return ut;
}

QString kjor(Database& db) {
    TKlassevalg valg;
    valg.fraSkoleAr = kFra;
    valg.tilSkoleAr = kTil;
    valg.fagLerere = true;
    valg.skoleId = 1;
    valg.skolenavn = QStringLiteral("Min skole");
    valg.orgNr = QStringLiteral("987654321");
    const TKlasseresultat r = TKlasseoverforing(db, valg).OverforKlasser();
    return QStringLiteral("klasser %1, elever %2, beholdt heimkunnskap %3, lærerfeil %4")
        .arg(r.nyeKlasser)
        .arg(r.nyeElever)
        .arg(r.beholdtHeimkunnskap)
        .arg(r.lererFeil.size());
}

} // namespace

void TestArskifte::radeneSomLagres_data() {
    TestDb::addEngineRows();
}

// What a rollover stores, and a second run after level 10's grades were changed and one removed,
// row by row and the same on both engines: the reference file holds it.
void TestArskifte::radeneSomLagres() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    fyll(db);
    QStringList ut{kjor(db)};
    ut << tabeller(db);
    const QString tiende = QStringLiteral(" WHERE ElevArId = (SELECT a.Id FROM ElevAr a JOIN "
                                          "Elev e ON e.Id = a.ElevId WHERE e.Fornavn = ? AND "
                                          "a.SkoleAr = ?)");
    db.exec(QStringLiteral("UPDATE ElevKarakter SET Karakter = '6'") + tiende, {"Frida", kTil});
    db.exec(QStringLiteral("DELETE FROM ElevKarakter") + tiende, {"Siri", kTil});
    ut << kjor(db) << tabeller(db);
    SKOLE_COMPARE_REFERENCE(ut.join(u'\n') + u'\n',
                            QStringLiteral("tests/pupils/data/arskifte.txt"));
}
