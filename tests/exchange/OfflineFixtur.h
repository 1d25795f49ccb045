#pragma once

// A school for the offline grade-entry file: school 1 in 2010-2011 (type GR, org. no.
// 987654321) where only the test subjects show, and teacher 9601 Kari Lærer with the rights a
// test gives.
//
//   subjects   9002 Matte (sorting 10, any curriculum), 9001 Norsk (20, LK),
//              9004 Annen (30, R97), 9003 Gammel (ended 2008-2009)
//   fields     9103 Matte; 9101 and 9102 (final assessment only) Norsk; 9104 Matte from 2012
//   lists      901 "1", "2"; 902 "G" (twice, other years), "NG" (type VO only)
//   classes    9303 6A; 9301 7A (LK, Kari is contact teacher); 9302 7B (LK)
//   Kari       teaches Norsk in 7A and Matte in 7B
//   pupils     9501 Ås, Åse in 7A (remarks, absence, project, grades, diploma remark 9701);
//              9502 Berg, Bo in 7A, left; 9503 Dal, Dag in 7B (grade G in Matte)
//   school 2   pupil year 9504, which no file of school 1 may touch

#include "exchange/OfflineKarakterfil.h"

#include "platform/db/Database.h"

#include <QDateTime>
#include <QStringList>

namespace OfflineFixtur {

namespace detalj {

inline void fag(Database& db, int id, const char* skjerm, int sortering, const char* til,
                const char* plan) {
    db.exec(QStringLiteral("INSERT INTO Fag (Id, TekstBM, TekstNN, SkjermBM, SkjermNN, Sortering, "
                           "SkoleType, SkoleAr, TilSkoleAr, Læreplan) VALUES (?, ?, ?, ?, ?, ?, "
                           "'GR', '-', ?, ?)"),
            {id, QString::fromUtf8(skjerm), QString::fromUtf8(skjerm), QString::fromUtf8(skjerm),
             QString::fromUtf8(skjerm) + QStringLiteral(" nn"), sortering, QString::fromUtf8(til),
             QString::fromUtf8(plan)});
    db.exec(QStringLiteral("DELETE FROM FagVis WHERE FagId = ?"), {id});
    db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, TRUE, 1)"), {id});
}

inline void felt(Database& db, int id, int fagId, int sortering, bool avgang, int liste,
                 const char* fra) {
    db.exec(QStringLiteral("INSERT INTO FagKarakter (Id, FagId, Sortering, BareAvgang, "
                           "TillatMerknad, FeltType, FeltStorrelse, BreddeSkjerm, TekstJustering, "
                           "EditType, ValgListeId, SkjermBM, SkjermNN, Skoleår, TilSkoleår) VALUES "
                           "(?, ?, ?, ?, TRUE, 'Tekst', 10, 40, 'C', 'Valg', ?, ?, ?, ?, '-')"),
            {id, fagId, sortering, avgang, liste, QStringLiteral("F%1").arg(id),
             QStringLiteral("F%1 nn").arg(id), QString::fromUtf8(fra)});
}

inline void verdi(Database& db, int id, int liste, const char* v, int sortering, const char* fra,
                  const char* type) {
    db.exec(QStringLiteral("INSERT INTO Valgliste (Id, ListeId, Verdi, TekstBM, TekstNN, "
                           "Sortering, Skoleår, TilSkoleår, SkoleType) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, '-', ?)"),
            {id, liste, QString::fromUtf8(v), QString::fromUtf8(v) + QStringLiteral(" bm"),
             QString::fromUtf8(v) + QStringLiteral(" nn"), sortering, QString::fromUtf8(fra),
             QString::fromUtf8(type)});
}

inline void klasse(Database& db, int id, int trinn, const char* navn) {
    db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleAr, KlasseTrinn, KlasseNavn, Læreplan, "
                           "SkoleId) VALUES (?, '2010-2011', ?, ?, 'LK', 1)"),
            {id, trinn, QString::fromUtf8(navn)});
}

inline void elev(Database& db, int id, const char* etternavn, const char* fornavn, int klasseId,
                 bool sluttet, int skole = 1) {
    db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES (?, ?, ?, "
                           "?)"),
            {id - 100, QString::fromUtf8(etternavn), QString::fromUtf8(fornavn), skole});
    db.exec(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, Sluttet, "
                           "SkoleId) VALUES (?, ?, '2010-2011', ?, 1, ?, ?)"),
            {id, id - 100, klasseId, sluttet, skole});
}

} // namespace detalj

// Teacher 9601 gets the rights named (columns of Lerer).
inline void lagSkole(Database& db, const QStringList& rettigheter) {
    db.exec(QStringLiteral("UPDATE FagVis SET Vis = FALSE WHERE SkoleId = 1"));
    db.exec(QStringLiteral("UPDATE Skole SET OrgNr = '987654321' WHERE Id = 1"));
    db.exec(QStringLiteral("DELETE FROM VitnemalMerknad"));
    db.exec(QStringLiteral("INSERT INTO VitnemalMerknad (Id, Kode, MerknadBM, MerknadNN) VALUES "
                           "(9801, 'T01', ?, 'Nynorsk tekst')"),
            {QStringLiteral("Første linje\nandre linje")});
    detalj::fag(db, 9001, "Norsk", 20, "-", "LK");
    detalj::fag(db, 9002, "Matte", 10, "-", "-");
    detalj::fag(db, 9003, "Gammel", 5, "2008-2009", "-");
    detalj::fag(db, 9004, "Annen", 30, "-", "R97");
    detalj::felt(db, 9101, 9001, 1, false, 901, "-");
    detalj::felt(db, 9102, 9001, 2, true, 901, "-");
    detalj::felt(db, 9103, 9002, 1, false, 902, "-");
    detalj::felt(db, 9104, 9002, 2, false, 902, "2012-2013");
    detalj::verdi(db, 9201, 901, "1", 1, "-", "-");
    detalj::verdi(db, 9202, 901, "2", 2, "-", "-");
    detalj::verdi(db, 9203, 902, "G", 1, "-", "-");
    detalj::verdi(db, 9204, 902, "G", 2, "2009-2010", "-");
    detalj::verdi(db, 9205, 902, "NG", 3, "-", "VO");
    detalj::klasse(db, 9301, 7, "7A");
    detalj::klasse(db, 9302, 7, "7B");
    detalj::klasse(db, 9303, 6, "6A");
    db.exec(QStringLiteral("INSERT INTO Lerer (Id, Fornavn, Etternavn, Brukernavn, PassordHash, "
                           "Sluttet, SkoleId) VALUES (9601, 'Kari', 'Lærer', 'kari', "
                           "'pbkdf2-sha256$1$c2FsdA==$a2V5', FALSE, 1)"));
    for (const QString& rett : rettigheter)
        db.exec(QStringLiteral("UPDATE Lerer SET %1 = TRUE WHERE Id = 9601").arg(rett));
    db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) VALUES "
                           "('2010-2011', 9301, 9601, 1)"));
    db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                           "VALUES ('2010-2011', 9301, 9601, 9001, 1), ('2010-2011', 9302, 9601, "
                           "9002, 1)"));
    detalj::elev(db, 9501, "Ås", "Åse", 9301, false);
    detalj::elev(db, 9502, "Berg", "Bo", 9301, true);
    detalj::elev(db, 9503, "Dal", "Dag", 9302, false);
    detalj::elev(db, 9504, "Annen", "Skole", 0, false, 2);
    db.exec(QStringLiteral("UPDATE ElevAr SET Nr = 2 WHERE Id = 9502"));
    db.exec(QStringLiteral("UPDATE ElevAr SET Merknad = ?, Term2Merknad = ?, Term2FravTimer = 3, "
                           "Term2FravDager = 2.5, Permisjon = 1 WHERE Id = 9501"),
            {QStringLiteral("Linje én\nLinje to"), QStringLiteral("Flink; jobber godt")});
    db.exec(QStringLiteral("INSERT INTO ElevProsjekt (ElevArId, Termin, OverordnetTema, DelTema, "
                           "SkoleId) VALUES (9501, 'V', 'Vann', 'Regn', 1)"));
    db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, "
                           "Merknad, MerknadKode, LererMerknad, SkoleId) VALUES (9501, 'V', 9101, "
                           "'4', '', 'K1', ?, 1), (9501, 'H', 9101, '3', '', '', '', 1), (9503, "
                           "'V', 9103, 'G', '', '', '', 1)"),
            {QStringLiteral("Første\nandre")});
    db.exec(QStringLiteral("INSERT INTO ElevMerknad (Id, ElevArId, SkoleId, Kode, Merknad) VALUES "
                           "(9701, 9501, 1, 'VMM01', 'Fulgt opplæring')"));
}

// The export of school 1, 2010-2011, written form BM, at 1 March 2011 12:00.
inline TLumoUttak uttak(const QString& termin) {
    return {1,
            QStringLiteral("Min skole"),
            QStringLiteral("2010-2011"),
            termin,
            QStringLiteral("BM"),
            QStringLiteral("GR"),
            QDateTime(QDate(2011, 3, 1), QTime(12, 0, 0))};
}

// The rows of a section of `liste` (after its column line, up to the first empty line).
inline QStringList rader(const QStringList& liste, const QString& seksjon) {
    QStringList ut;
    const qsizetype start = liste.indexOf(seksjon);
    for (qsizetype i = start + 2; start >= 0 && i < liste.size() && !liste[i].isEmpty(); ++i)
        ut << liste[i];
    return ut;
}

} // namespace OfflineFixtur
