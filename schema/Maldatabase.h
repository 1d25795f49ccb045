#pragma once

// Brings a template database's tables into a school database (both files of the LOCAL
// engine): user tables are created only where missing (with the template's rows), so an update
// never touches a school's own data; reference tables get the template's rows in place of their
// own, after the fields the catalogue knows and the database still lacks have been added.
// Everything happens in one transaction that the caller commits at the end, so a failure
// leaves the database as it was. The installer runs it over the installed database; a restore
// runs it over the restored copy, so that a backup never brings old reference rows back.

#include "platform/db/Database.h"

#include <QString>

#include <memory>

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
    void opprettFraMal(const QString& tabell);
    void opprettManglendeIndekser(const QString& tabell);
    void leggTilManglendeFelt(const QString& tabell);
    void erstattRader(const QString& tabell);
    QStringList kolonner(const QString& skjema, const QString& tabell);

    Database m_db;
    std::unique_ptr<Transaction> m_transaksjon;
    QString m_feil;
};

// Replaces the reference tables of the database in `dataMappe` with those of `malFil`, every
// one or none (one transaction). Empty when done, else the reason.
QString ErstattReferansetabeller(const QString& dataMappe, const QString& malFil);
