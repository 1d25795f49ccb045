#include "admin/Tabellpakking.h"

#include "core/shared/UProgKode1.h"
#include "platform/db/Database.h"
#include "platform/sys/Heartbeat.h"
#include "schema/Catalogue.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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

} // namespace

QStringList AndreKlienter(const QString& dataMappe) {
    QStringList andre;
    if (dataMappe.isEmpty())
        return andre;
    const QDir mappe(QDir(dataMappe).filePath(QStringLiteral("Klienter")));
    const QDateTime grense = QDateTime::currentDateTimeUtc().addSecs(-kLevendeKlientSekunder);
    const QString meg = Heartbeat::clientName();
    for (const QFileInfo& fil : mappe.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (fil.fileName() != meg && fil.lastModified().toUTC() >= grense)
            andre << fil.fileName();
    }
    return andre;
}

QString PakkeStoppTekst(const QString& tabell) {
    return QStringLiteral("Kan ikke reindeksere databasen. Sjekk at ingen andre er innlogget i "
                          "OrvSkole og prøv igjen!\nStoppet på tabellen ") +
           tabell;
}

Pakkeresultat PakkTabeller(Database& db, const QString& dataMappe, const QStringList& tabeller,
                           const Pakkevarsler& varsler) {
    Pakkeresultat resultat;
    for (const QString& navn : tabeller) {
        const QString tabell = visningsnavn(navn);
        si(varsler.logg, QStringLiteral("Pakker tabell: ") + tabell);
        try {
            sikreEksklusiv(dataMappe);
            db.pack(tabell);
            resultat.pakket << tabell;
        } catch (const IkkeEksklusiv&) {
            resultat.stoppetPaa = tabell;
        } catch (const DbError& e) {
            SkrivLogg(
                QStringLiteral("Pakking av %1 feilet: %2 %3").arg(tabell, e.message(), e.detail()),
                1);
            resultat.stoppetPaa = tabell;
        } catch (const std::exception& e) {
            si(varsler.melding, QString::fromUtf8(e.what()));
            continue;
        }
        if (resultat.stoppet()) {
            si(varsler.melding, PakkeStoppTekst(tabell));
            break;
        }
    }
    return resultat;
}
