#include "exchange/FregImport.h"

#include "core/upgrade/OppgraderTabeller.h"
#include "platform/db/Database.h"

namespace {

const QString kSettInn = QStringLiteral(
    "INSERT INTO ImportFreg (Etternavn, Fornavn, Fødselsdato, Personnummer, Adresse, "
    "Postnummer, Krets, Status, Foresatt1Født, Foresatt1Personnr, Foresatt1Etternavn, "
    "Foresatt1Fornavn, Foresatt1Adresse, Foresatt1Postnr, Foresatt1Telefon, Foresatt2Født, "
    "Foresatt2Personnr, Foresatt2Etternavn, Foresatt2Fornavn, Foresatt2Adresse, "
    "Foresatt2Postnr, Foresatt2Telefon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?)");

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
    for (int i = 1; i < linjer.size(); ++i) {
        if (fremdrift)
            fremdrift(i);
        try {
            db.exec(kSettInn, FregVerdier(linjer.at(i), felt));
        } catch (const DbError& e) {
            throw FregFeil(QStringLiteral("Linje %1 i filen kan ikke lagres: %2\nIngen data er "
                                          "importert.")
                               .arg(i + 1)
                               .arg(e.message()));
        }
    }
    t.commit();
    return int(linjer.size() - 1);
}
