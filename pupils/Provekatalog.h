#pragma once

// The directorate's catalogue of national tests as the tests form reads it, the display texts
// of its codes, and the test groups made from one of its tests.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>

#include <optional>

class Database;

// One test of the catalogue; texts are cut to the catalogue's widths.
struct Katalogprove {
    QString Type;      // test kind, "NP"
    QString Ferdighet; // skill, "LES"
    QString Sprak;
    int TrinnFra = 0;
    int TrinnTil = 0;
    QDate GjennomforingStart, GjennomforingStopp, PameldingStart, PameldingStopp;
    QString Kode;
    bool ErUtproving = false;
    QString Ar;
    QString Beskrivelse;

    // "5. - 7." for a span of levels, else "5.".
    QString Trinn() const;
};

// The catalogue in the answer of the test service; nothing, with the reason in `feil`, when
// the answer can't be read, has no list of tests, or holds a date that can't be read.
std::optional<QVector<Katalogprove>> LesProvekatalog(const QByteArray& xml, QString* feil);

// "NP - Nasjonal prøve"; an unknown code gives the code followed by a blank.
QString ProvetypeTekst(const QString& kode);
// "LES - Lesing"; an unknown code gives the code followed by a blank.
QString FerdighetTekst(const QString& kode);

// The group's information text: kind, skill, registration and test periods, description and
// the trial mark, on lines of their own.
QString Gruppeinfo(const QString& type, const QString& ferdighet, const QDate& pameldingStart,
                   const QDate& pameldingStopp, const QDate& gjennomforingStart,
                   const QDate& gjennomforingStopp, const QString& beskrivelse, bool utproving);

// Makes test groups of the current school and school year from `prove` (nothing chosen: one
// group of empty values), in one transaction. With `perKlasse` one group per class of the
// test's first level, each holding the class's pupils who have not left; otherwise one group
// without pupils. Gives the id of the group made last, -1 when none was made.
int OpprettProvegrupper(Database& db, const std::optional<Katalogprove>& prove, bool perKlasse);
