#include "exchange/FregImport.h"

#include "core/upgrade/OppgraderTabeller.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace {

const QStringList kKolonner{QStringLiteral("Etternavn"),
                            QStringLiteral("Fornavn"),
                            QStringLiteral("Fødselsdato"),
                            QStringLiteral("Personnummer"),
                            QStringLiteral("Adresse"),
                            QStringLiteral("Postnummer"),
                            QStringLiteral("Krets"),
                            QStringLiteral("Status"),
                            QStringLiteral("Foresatt1Født"),
                            QStringLiteral("Foresatt1Personnr"),
                            QStringLiteral("Foresatt1Etternavn"),
                            QStringLiteral("Foresatt1Fornavn"),
                            QStringLiteral("Foresatt1Adresse"),
                            QStringLiteral("Foresatt1Postnr"),
                            QStringLiteral("Foresatt1Telefon"),
                            QStringLiteral("Foresatt2Født"),
                            QStringLiteral("Foresatt2Personnr"),
                            QStringLiteral("Foresatt2Etternavn"),
                            QStringLiteral("Foresatt2Fornavn"),
                            QStringLiteral("Foresatt2Adresse"),
                            QStringLiteral("Foresatt2Postnr"),
                            QStringLiteral("Foresatt2Telefon")};

// Lines a bulk write stores: a 100,000-line file in a hundred writes, its progress told as
// often.
constexpr int kLinjerPerSkriv = 1000;

FregFeil linjefeil(int linjeNr, const DbError& e) {
    return FregFeil(QStringLiteral("Linje %1 i filen kan ikke lagres: %2\nIngen data er importert.")
                        .arg(linjeNr)
                        .arg(e.message()));
}

// A bulk write the database refused names no line: the lines are stored one at a time, as one
// statement each, until the one it refuses, which is named; all of it is rolled back. A failure
// no single line explains is the bulk write's own.
[[noreturn]] void navngiLinje(Database& db, const QStringList& linjer, const QVector<tData>& felt,
                              const DbError& feil) {
    const QString settInn =
        QStringLiteral("INSERT INTO ImportFreg (%1) VALUES (%2)")
            .arg(kKolonner.join(QStringLiteral(", ")),
                 QStringList(kKolonner.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    Transaction proeve(db);
    for (int i = 1; i < linjer.size(); ++i) {
        try {
            db.exec(settInn, FregVerdier(linjer.at(i), felt));
        } catch (const DbError& e) {
            throw linjefeil(i + 1, e);
        }
    }
    throw feil;
}

// Drops the old table and makes it again at the catalogue's layout.
void nyTabell(Database& db) {
    try {
        if (db.hasTable(QStringLiteral("ImportFreg")))
            db.exec(QStringLiteral("DROP TABLE ImportFreg"));
    } catch (const DbError& e) {
        throw FregFeil(QStringLiteral("fikk ikke fjernet eksisterende folkeregisterdata\n") +
                       e.message());
    }
    db.forgetTableInfo();
    LagImportFregTabell(db);
}

} // namespace

int ImporterFregLinjer(Database& db, const QStringList& linjer,
                       const std::function<void(int)>& fremdrift) {
    SjekkFregOppsett(linjer);
    // The column numbers are found anew for every file: a column the previous file had and
    // this one lacks must come out empty.
    QVector<tData> felt = InitDataArray();
    LesKolonner(linjer.front(), felt);
    Transaction t(db);
    nyTabell(db);
    // Every line split once, the lines written by bulk writes of kLinjerPerSkriv lines. The
    // progress is told between them, never inside one: what runs while it waits may use the
    // connection.
    try {
        for (int fra = 1; fra < linjer.size(); fra += kLinjerPerSkriv) {
            const int til = int(std::min<qsizetype>(linjer.size(), fra + kLinjerPerSkriv));
            db.copyRows(QStringLiteral("ImportFreg"), kKolonner, til - fra,
                        [&](qsizetype rad) { return FregVerdier(linjer.at(fra + rad), felt); });
            if (fremdrift)
                fremdrift(til - 1);
        }
    } catch (const DbError& e) {
        // A full disk, a read-only database or a lost server is no line's fault.
        if (e.databaseItselfFailed())
            throw;
        navngiLinje(db, linjer, felt, e);
    }
    t.commit();
    return int(linjer.size() - 1);
}
