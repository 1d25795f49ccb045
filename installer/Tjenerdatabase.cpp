#include "installer/Tjenerdatabase.h"

#include "installer/Nyttelast.h"
#include "platform/sys/IniFile.h"
#include "schema/ServerSettings.h"
#include "schema/TemplateData.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace Tjenerdatabase {

namespace {

// The template's rows, read from a copy: opening the carried file would change it.
QVector<TableRows> malensRader(const QString& malFil) {
    QTemporaryDir kopi;
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = kopi.path();
    if (!kopi.isValid() || !QFile::copy(malFil, p.sqliteFile()))
        throw DbError(QStringLiteral("Finner ikke maldatabasen %1").arg(malFil));
    Database mal;
    mal.open(p);
    return Schema::readTemplateRows(mal);
}

QString navn(const ConnectionParams& p) {
    return QStringLiteral("«%1» på %2").arg(p.database, p.host);
}

} // namespace

ConnectionParams Tilkobling(const QString& installasjonsMappe) {
    ConnectionParams p = Schema::serverConnection(
        IniFile::load(installasjonsMappe + QString::fromUtf8(Nyttelast::kInnstillingsfil)));
    // Look before anything is made in a database that may not be ours.
    p.prepareOnOpen = false;
    return p;
}

Resultat SkrivMal(const QString& installasjonsMappe, const QString& malFil) {
    const ConnectionParams p = Tilkobling(installasjonsMappe);
    try {
        Database db;
        db.open(p);
        if (Schema::databaseContent(db) == Schema::DatabaseContent::School)
            return {Utfall::Fantes, QStringLiteral("Databasen %1 er allerede en database for "
                                                   "Orv Skole; programmet oppgraderer den "
                                                   "ved neste pålogging.")
                                        .arg(navn(p))};
        Schema::writeTemplate(db, malensRader(malFil));
        return {Utfall::Skrevet,
                QStringLiteral("Maldatabasen er skrevet i databasen %1.").arg(navn(p))};
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::Validation)
            return {Utfall::Avvist, e.message()}; // says itself that nothing was written
        const QString punktum = e.message().endsWith(u'.') ? QString() : QStringLiteral(".");
        return {Utfall::Avvist,
                e.message() + punktum +
                    QStringLiteral(" Ingenting er skrevet i databasen på tjeneren.")};
    } catch (const std::exception& e) {
        return {Utfall::Avvist, QString::fromStdString(e.what())};
    }
}

} // namespace Tjenerdatabase
