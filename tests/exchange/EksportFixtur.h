#pragma once

// A small school for the export tests: school 1 in 2010-2011 with three pupils in two classes
// (one has left), guardians (one of them dead), groups (one without members) and staff; a
// second school of another type with one pupil, for the municipal statistics.

#include "platform/db/Database.h"

#include <QString>

namespace EksportFixtur {

inline const QString kAr = QStringLiteral("2010-2011");

struct Id {
    qint64 klasse5A = 0;
    qint64 klasse6B = 0;
    qint64 elevAse = 0;
    qint64 gruppeKor = 0;
    qint64 gruppeTom = 0;
};

inline Id Lag(Database& db) {
    Id id;
    db.exec(QStringLiteral("UPDATE Skole SET SkoleNavnNytt = ?, OrgNr = ?, SkoleType = 'GR' "
                           "WHERE Id = 1"),
            {QStringLiteral("Øvre skole"), QStringLiteral("974567890")});
    auto klasse = [&](int trinn, const char* navn, int skole = 1) {
        return db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) "
                           "VALUES (?, ?, ?, ?) RETURNING Id"),
            {kAr, trinn, QString::fromUtf8(navn), skole});
    };
    id.klasse5A = klasse(5, "5A");
    id.klasse6B = klasse(6, "6B");
    const qint64 far = db.insertReturningId(
        QStringLiteral(
            "INSERT INTO Foresatt (Etternavn, Fornavn, Adresse, PostNr, Epost, DagKode, Dag, "
            "KveldKode, Kveld, MobilKode, Mobil, Født, PersonNr, AbbNr, KundeNr, Notat, InternId, "
            "Status, SkoleId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1) "
            "RETURNING Id"),
        {QStringLiteral("Ærlig"), QStringLiteral("Øyvind"), QStringLiteral("Storgata 1"),
         QStringLiteral("0150"), QStringLiteral("oyvind@eks.no"), QStringLiteral("+47"),
         QStringLiteral("22110000"), QStringLiteral("+46"), QStringLiteral("22110001"),
         QStringLiteral("+45"), QStringLiteral("90000001"), QDate(1970, 1, 2),
         QStringLiteral("11111"), QStringLiteral("A1"), QStringLiteral("K1"),
         QStringLiteral("Linje 1\r\nLinje 2"), QStringLiteral("F-1"), QString()});
    const qint64 dod = db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, Status, SkoleId) VALUES (?, ?, "
                       "?, 1) RETURNING Id"),
        {QStringLiteral("Ås"), QStringLiteral("Bjørn"), QStringLiteral("død")});
    auto elev = [&](const QVariantList& verdier) {
        return db.insertReturningId(
            QStringLiteral(
                "INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Kjonn, Adresse, PostNr, "
                "KommuneNr, TelefonKode, Telefon, Mobil, MobilKode, Epost, Merknad, FriTekst1, "
                "FriJaNei1, FriJaNei2, FriJaNei3, Foresatt1Id, Foresatt2Id, AvgiverskoleNavn, "
                "SkoleId) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?) "
                "RETURNING Id"),
            verdier);
    };
    const QVariant ingen;
    id.elevAse = elev({QStringLiteral("Ærlig"),
                       QStringLiteral("Åse Marie"),
                       QDate(2000, 5, 17),
                       QStringLiteral("12345"),
                       QStringLiteral("J"),
                       QStringLiteral("Storgata 1"),
                       QStringLiteral("0150"),
                       QStringLiteral("0301"),
                       QStringLiteral("+47"),
                       QStringLiteral("22334455"),
                       QStringLiteral("99887766"),
                       QStringLiteral("+48"),
                       QStringLiteral("ase@eks.no"),
                       QStringLiteral("Én\r\nTo"),
                       QStringLiteral("Sær"),
                       true,
                       false,
                       false,
                       far,
                       dod,
                       QStringLiteral("Gamle skole"),
                       1});
    const qint64 per = elev({QStringLiteral("Berg"),
                             QStringLiteral("Per"),
                             ingen,
                             QString(),
                             QStringLiteral("G"),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             false,
                             false,
                             true,
                             ingen,
                             ingen,
                             QString(),
                             1});
    const qint64 siri = elev({QStringLiteral("Slutt"),
                              QStringLiteral("Siri"),
                              QDate(1999, 3, 1),
                              QStringLiteral("22222"),
                              QStringLiteral("J"),
                              QStringLiteral("Vei 2"),
                              QStringLiteral("5003"),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              QString(),
                              false,
                              false,
                              false,
                              ingen,
                              ingen,
                              QString(),
                              1});
    auto elevAr = [&](qint64 elev, qint64 klasse, int nr, const char* malform, bool sluttet,
                      int skole = 1) {
        return db.insertReturningId(
            QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Malform, Sluttet, "
                           "SkoleId, SFOPlasstørrelse, SFOStart, SFOKost, SFOModerasjon, "
                           "SFOFirma) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING Id"),
            {elev, kAr, klasse, nr, QString::fromUtf8(malform), sluttet, skole,
             nr == 1 && !sluttet ? QVariant(100) : QVariant(),
             nr == 1 && !sluttet ? QVariant(QDate(2010, 8, 20)) : QVariant(),
             nr == 1 && !sluttet ? QVariant(true) : QVariant(),
             nr == 1 && !sluttet ? QVariant(0.5) : QVariant(),
             nr == 1 && !sluttet ? QVariant(QStringLiteral("Sfo AS")) : QVariant()});
    };
    const qint64 aseAr = elevAr(id.elevAse, id.klasse5A, 1, "BM", false);
    elevAr(per, id.klasse5A, 2, "NN", false);
    elevAr(siri, id.klasse6B, 1, "BM", true);
    id.gruppeKor = db.insertReturningId(
        QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES (?, 'Kor', 1) "
                       "RETURNING Id"),
        {kAr});
    const qint64 korps = db.insertReturningId(
        QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES (?, 'Korps', 1) "
                       "RETURNING Id"),
        {kAr});
    id.gruppeTom = db.insertReturningId(
        QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES (?, 'Tom', 1) "
                       "RETURNING Id"),
        {kAr});
    for (qint64 g : {id.gruppeKor, korps})
        db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) VALUES (?, "
                               "?, 1)"),
                {g, aseAr});
    return id;
}

// A second unit, of type "BA", with one pupil who has meals; it sorts before school 1 by its type,
// not its name.
inline void LagAnnenEnhet(Database& db) {
    db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt, SkoleType) VALUES "
                           "(2, 'Annen', 'Zeta barnehage', 'BA')"));
    const qint64 klasse = db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) VALUES "
                       "(?, 0, 'Blå', 2) RETURNING Id"),
        {kAr});
    const qint64 elev = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES ('Dahl', 'Dina', "
                       "2) RETURNING Id"));
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId, SFOKost) "
                           "VALUES (?, ?, ?, 1, 2, ?)"),
            {elev, kAr, klasse, true});
}

} // namespace EksportFixtur
