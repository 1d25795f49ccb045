#include "core/startup/Databasesjekk.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The first row's value of `felt`; false when the table can't be read or has no such field.
bool forsteVerdi(Database& db, const QString& tabell, const QString& felt, QString* verdi,
                 bool* harRad) {
    try {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM ") + tabell);
        *harRad = q.next();
        const int i = q.record().indexOf(felt);
        if (i < 0)
            return false;
        if (*harRad)
            *verdi = q.value(i).toString().trimmed();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

Databasesjekk SjekkSkoledatabase(Database& db) {
    Databasesjekk s;
    bool rad = false;
    if (!forsteVerdi(db, QStringLiteral("System"), QStringLiteral("ProgramVersjon"), &s.versjon,
                     &rad) ||
        !rad || s.versjon.isEmpty()) {
        s.problem = QStringLiteral("Ingen tilgang til sjekktabell");
        return s;
    }
    if (!forsteVerdi(db, QStringLiteral("Skole"), QStringLiteral("Malform"), &s.malform,
                     &s.harSkole)) {
        s.problem = QStringLiteral("Korrupt eller feil database");
        return s;
    }
    QString kode;
    try {
        db.exec(QStringLiteral("SELECT * FROM Verifiser"));
    } catch (const DbError&) {
        s.problem = QStringLiteral("Ingen tilgang til sjekktabell");
        return s;
    }
    if (!forsteVerdi(db, QStringLiteral("Verifiser"), QStringLiteral("Kode"), &kode, &rad)) {
        s.problem = QStringLiteral("Korrupt eller feil systembase");
        return s;
    }
    if (kode != u"System")
        s.problem = QStringLiteral("Feil systembase");
    return s;
}
