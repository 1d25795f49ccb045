#pragma once

// What the settings pages read and write beside their datasets: the statements and the
// functions that run them, without widgets, so that each rule can be tried without a form.

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Database;
class Dataset;

// ---- Users and their rights -------------------------------------------------------------------

// Points `ds` at the school's staff with their rights, by name (writing to Lerer); the column
// `passordkolonne` is the password as the grid shows it.
void VelgTilgang(Dataset& ds, int skoleId, const QString& passordkolonne);

// ---- Report groups ------------------------------------------------------------------------------

// A report group of a school: its key as stored and its name.
struct Rapportgruppe {
    QVariant id;
    QString navn;
};

// The school's report groups, in the order the database gives them.
QList<Rapportgruppe> LesRapportgrupper(Database& db, int skoleId);

// ---- The protocol locks of a school year ------------------------------------------------------

// A school year's row of the locks as it was read: its key and both locks as stored.
struct Protokollas {
    QVariant id;
    QVariant term1;
    QVariant term2;
};

// The locks of the school's year `skoleAr`; none when the year has no row.
std::optional<Protokollas> LesProtokollas(Database& db, int skoleId, const QString& skoleAr);

// Writes the locks that differ from `lest`, only while the row still holds what was read.
// False, with nothing written, when another user changed the row meanwhile.
bool LagreProtokollas(Database& db, const Protokollas& lest, bool term1, bool term2);

// ---- School years, labels and free fields ------------------------------------------------------

// Registers the school year `ar` for the school, both locks open. False, with nothing written,
// when the school has the year already.
bool LeggTilSkoleAr(Database& db, int skoleId, const QString& ar);

// Points `ds` at the school's label settings row (writing to OppsettEtikett, keyed by SkoleId).
void VelgEtikettoppsett(Dataset& ds, int skoleId);

// Points `ds` at the titles of the free fields of pupils, staff and classes in the school row
// (writing to Skole): "<table>FriTekst<n>Tittel" and "<table>FriJaNei<n>Tittel".
void VelgFrifelttitler(Dataset& ds, int skoleId);

// ---- The offline grade file ---------------------------------------------------------------------

// Points `ds` at the school's staff still working there, by name: Id and Navn ("Etternavn,
// Fornavn").
void VelgLumolerere(Dataset& ds, int skoleId);
// The school's organisation number as stored.
QString SkolensOrgNr(Database& db, int skoleId);
