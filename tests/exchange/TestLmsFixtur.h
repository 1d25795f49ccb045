/*
 * Fills a database with one small school whose rows cover the odd cases: people who have left, a
 * pupil of another school, an empty class, an empty group and texts with characters special to
 * XML. lagSkole writes the postal place and classes first, then pupils, staff and groups, so a row
 * comes after those it names. Ids are fixed so that tests can address rows directly, which means
 * it is meant to run once per database.
 */
#pragma once

#include "platform/db/Database.h"

#include <QDate>

namespace LmsFixtur {

// School 1 in 2010-2011:
//   classes  9301 7A and 9302 7B (level 7), 9303 6A (level 6, nobody in it)
//   pupils   Åse Ås (7A, 050300 12345, with platform login), Bo Berg (7A, left),
//            Dag Dal (7B, no person number, in group Kor), Žofie Ødegård (7B, a name outside
//            ISO-8859-1); a pupil of school 2 in the same year
//   staff    Kari Lærer (contact teacher of 7A, in Kor), Per Slutt (left, contact teacher of 7B)
//   groups   9401 Kor ("Sang & spill"), 9402 Sjakk (empty)
inline void lagSkole(Database& db) {
    // Clears a 9998 row that may exist already, so the insert below leaves just one, named
    // Prøvested.
    db.exec(QStringLiteral("DELETE FROM Poststed WHERE Postnr = '9998'"));
    db.exec(QStringLiteral("INSERT INTO Poststed (Postnr, Poststed) VALUES ('9998', 'Prøvested')"));
    const auto klasse = [&](int id, int trinn, const char* navn) {
        db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) "
                               "VALUES (?, '2010-2011', ?, ?, 1)"),
                {id, trinn, QString::fromUtf8(navn)});
    };
    klasse(9301, 7, "7A");
    klasse(9302, 7, "7B");
    klasse(9303, 6, "6A");
    // Writes a pupil together with the pupil's row for 2010-2011; fodt must be an ISO date, since
    // other text gives an invalid QDate without an error here.
    const auto elev = [&](int id, const char* etternavn, const char* fornavn, const char* fodt,
                          const char* personNr, int klasseId, bool sluttet, int skole) {
        db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, Født, PersonNr, Kjonn, "
                               "PostNr, Adresse, SkoleId) VALUES (?, ?, ?, ?, ?, 'J', '9998', "
                               "'Vei 1', ?)"),
                {id, QString::fromUtf8(etternavn), QString::fromUtf8(fornavn),
                 QDate::fromString(QString::fromUtf8(fodt), Qt::ISODate),
                 QString::fromUtf8(personNr), skole});
        // The year row's id is the pupil's plus 1000: 9503 gets 10503, the id the group membership
        // below relies on.
        db.exec(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, Sluttet, "
                               "SkoleId) VALUES (?, ?, '2010-2011', ?, 1, ?, ?)"),
                {id + 1000, id, klasseId, sluttet, skole});
    };
    elev(9501, "Ås", "Åse", "2000-03-05", "12345", 9301, false, 1);
    elev(9502, "Berg", "Bo", "2000-01-01", "11111", 9301, true, 1);
    elev(9503, "Dal", "Dag", "2001-12-24", "", 9302, false, 1);
    elev(9504, "Ødegård", "Žofie", "2000-07-08", "22222", 9302, false, 1);
    // Class 0 is none of the classes above; the row is there to be kept out of school 1's lists.
    elev(9505, "Annen", "Skole", "2000-07-08", "33333", 0, false, 2);
    // Four of the password's five characters are special in XML, and having a name and password
    // already shows whether filling in leaves them alone.
    db.exec(QStringLiteral("UPDATE Elev SET FronterBruker = 'åseås', FronterPWD = 'p<&\">', "
                           "Epost = 'ase@example.org', Telefon = '11', Mobil = '22' WHERE "
                           "Id = 9501"));
    const auto lerer = [&](int id, const char* fornavn, const char* etternavn, bool sluttet,
                           int kontaktKlasse) {
        db.exec(QStringLiteral("INSERT INTO Lerer (Id, Fornavn, Etternavn, Født, PersonNr, "
                               "Sluttet, SkoleId) VALUES (?, ?, ?, '1970-02-03', '44444', ?, 1)"),
                {id, QString::fromUtf8(fornavn), QString::fromUtf8(etternavn), sluttet});
        // This ties teacher to class for the year before; in 2010-2011 the only tie is the
        // KontaktLerer row.
        db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, SkoleId) VALUES "
                               "('2009-2010', ?, ?, 1)"),
                {kontaktKlasse, id});
        db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                               "VALUES ('2010-2011', ?, ?, 1)"),
                {kontaktKlasse, id});
    };
    lerer(9601, "Kari", "Lærer", false, 9301);
    lerer(9602, "Per", "Slutt", true, 9302);
    db.exec(QStringLiteral("INSERT INTO Gruppe (Id, SkoleAr, Navn, Merknad, SkoleId) VALUES "
                           "(9401, '2010-2011', 'Kor', 'Sang & spill', 1), "
                           "(9402, '2010-2011', 'Sjakk', '', 1)"));
    // A pupil joins a group by year row (10503 is Dag), a teacher by the teacher's own id.
    db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) VALUES "
                           "(9401, 10503, 1)"));
    db.exec(QStringLiteral("INSERT INTO LererGruppe (GruppeId, LererId, SkoleId) VALUES "
                           "(9401, 9601, 1)"));
}

} // namespace LmsFixtur
