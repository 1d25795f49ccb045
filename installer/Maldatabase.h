#pragma once

// Brings the template's tables into an existing school database: user tables are created
// only where missing (with the template's rows), so an update never touches a school's own
// data; reference tables get the template's rows in place of their own. Everything happens in
// one transaction that the caller commits at the end, so a failure leaves the database as it
// was.

#include "platform/db/Database.h"

#include <QString>

class Maldatabase {
public:
    // Opens the database in `dataMappe` and attaches the template file. Throws DbError.
    Maldatabase(const QString& dataMappe, const QString& malFil);
    ~Maldatabase();
    Maldatabase(const Maldatabase&) = delete;
    Maldatabase& operator=(const Maldatabase&) = delete;

    // Each step runs in a savepoint: a failure undoes that table only and returns false,
    // with the reason in feil().
    bool Brukertabell(const QString& tabell);
    bool Systemtabell(const QString& tabell);
    // Makes every step permanent. Throws DbError.
    void Fullfor();

    QString feil() const { return m_feil; }

private:
    bool steg(const QString& tabell, bool erstatt);
    bool finnes(const QString& skjema, const QString& tabell);
    void opprettFraMal(const QString& tabell);
    void opprettManglendeIndekser(const QString& tabell);
    void erstattRader(const QString& tabell);
    QStringList kolonner(const QString& skjema, const QString& tabell);

    Database m_db;
    std::unique_ptr<Transaction> m_transaksjon;
    QString m_feil;
};
