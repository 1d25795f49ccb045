#include "admin/Tabellpakking.h"

#include "core/shared/UProgKode1.h"
#include "platform/db/Database.h"
#include "platform/sys/Heartbeat.h"
#include "schema/Catalogue.h"

#include <exception>

namespace {

// Another client runs: packing under it would fail half-way or wait on its locks.
class IkkeEksklusiv : public std::exception {};

void sikreEksklusiv(const QString& dataMappe) {
    if (!AndreKlienter(dataMappe).isEmpty())
        throw IkkeEksklusiv();
}

// The table's name as the catalogue spells it (PostgreSQL lists names in lower case).
QString visningsnavn(const QString& tabell) {
    const TableDef* def = Schema::Catalogue::instance().table(tabell);
    return def ? def->name : tabell;
}

void si(const std::function<void(const QString&)>& til, const QString& tekst) {
    if (til)
        til(tekst);
}

// The first table's step also packs the file as a whole where the engine does that.
void pakk(Database& db, const QString& tabell, bool forste) {
    SqlDialect::requireValidName(tabell);
    QStringList setninger = db.dialect().tablePackStatements(tabell);
    if (forste)
        setninger = db.dialect().databasePackStatements() + setninger;
    for (const QString& s : setninger)
        db.exec(s);
}

} // namespace

QStringList AndreKlienter(const QString& dataMappe) {
    return Heartbeat::liveClients(dataMappe);
}

QString PakkeStoppTekst(const QString& tabell, const QString& grunn) {
    const QString stoppet = QStringLiteral("\nStoppet på tabellen ") + tabell;
    if (!grunn.isEmpty())
        return QStringLiteral("Kan ikke reindeksere databasen. ") + grunn + stoppet;
    return QStringLiteral("Kan ikke reindeksere databasen. Sjekk at ingen andre er innlogget i "
                          "OrvSkole og prøv igjen!") +
           stoppet;
}

namespace {

// The reason to tell beside the stop: others logged on is the likely one, unless the database
// itself said otherwise (a full disk, a read-only file, a lost server).
QString pakkegrunn(const DbError& e) {
    return e.databaseItselfFailed() && e.kind() != DbError::Kind::Busy ? e.message() : QString();
}

} // namespace

Pakkeresultat PakkTabeller(Database& db, const QString& dataMappe, const QStringList& tabeller,
                           const Pakkevarsler& varsler) {
    Pakkeresultat resultat;
    QString grunn;
    if (db.transactionDepth() > 0)
        throw DbError(QStringLiteral("Tabeller kan ikke pakkes midt i en transaksjon."));
    for (qsizetype i = 0; i < tabeller.size(); ++i) {
        const QString tabell = visningsnavn(tabeller[i]);
        si(varsler.logg, QStringLiteral("Pakker tabell: ") + tabell);
        try {
            sikreEksklusiv(dataMappe);
            pakk(db, tabell, i == 0);
            resultat.pakket << tabell;
            if (varsler.framdrift)
                varsler.framdrift(int(i + 1), int(tabeller.size()));
        } catch (const IkkeEksklusiv&) {
            resultat.stoppetPaa = tabell;
        } catch (const DbError& e) {
            SkrivLogg(
                QStringLiteral("Pakking av %1 feilet: %2 %3").arg(tabell, e.message(), e.detail()),
                1);
            resultat.stoppetPaa = tabell;
            grunn = pakkegrunn(e);
        } catch (const std::exception& e) {
            si(varsler.melding, QString::fromUtf8(e.what()));
            continue;
        }
        if (resultat.stoppet()) {
            si(varsler.melding, PakkeStoppTekst(tabell, grunn));
            break;
        }
    }
    if (!resultat.pakket.isEmpty())
        db.updateStatistics();
    return resultat;
}
