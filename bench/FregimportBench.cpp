// How long the population-register import takes: a file of 10,000 and of 100,000 lines (10,000
// only with --quick), every one of the 20 columns filled (a child, two guardians with their
// names written "Etternavn, Fornavn", dates as ddmmyyyy), read and stored into ImportFreg of
// the template database, on SQLite and, when a server is configured, on PostgreSQL. Beside it
// the floor: the file read and each line split plainly once, the same rows written in one
// transaction into the table made anew, by one INSERT prepared once (SQLite) or one COPY
// (PostgreSQL). Both runs' rows are compared equal, value by value, after the first of each.
// The memory the import adds is printed under its 100,000 lines (the 10,000 with --quick).
// Run:
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/fregimport_bench [--quick]

#include "Benchtall.h"
#include "Pgkopi.h"
#include "TestDb.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "exchange/FregImport.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <malloc.h>

namespace {

const QString kKolonner = QStringLiteral(
    "Etternavn, Fornavn, Fødselsdato, Personnummer, Adresse, Postnummer, Krets, Status, "
    "Foresatt1Født, Foresatt1Personnr, Foresatt1Etternavn, Foresatt1Fornavn, Foresatt1Adresse, "
    "Foresatt1Postnr, Foresatt1Telefon, Foresatt2Født, Foresatt2Personnr, Foresatt2Etternavn, "
    "Foresatt2Fornavn, Foresatt2Adresse, Foresatt2Postnr, Foresatt2Telefon");

// The file's header: the register's own column order.
const QString kHode = QStringLiteral(
    "Etternavn;Fornavn;Fødselsdato;Personnummer;Adresse;Postnummer;Krets;Status;Foresatt1Født;"
    "Foresatt1Personnr;Foresatt1Navn;Foresatt1Adresse;Foresatt1Postnr;Foresatt2Født;"
    "Foresatt2Personnr;Foresatt2Navn;Foresatt2Adresse;Foresatt2Postnr;Foresatt1Telefon;"
    "Foresatt2Telefon");

QString dato(int dager) {
    return QDate(1975, 1, 1).addDays(dager).toString(QStringLiteral("ddMMyyyy"));
}

QByteArray fil(int linjer) {
    QStringList ut{kHode};
    ut.reserve(linjer + 1);
    for (int n = 0; n < linjer; ++n) {
        const int familie = n / 2; // two siblings a family
        ut << QStringLiteral("Ås%1;Åse Kari;%2;%3;Storgata %1;0150;Nordre;Bosatt;%4;%5;Ås%1, "
                             "Øyvind;Storgata %1;0150;%6;%7;Ærlig%1, Eva Marie;Fjordveien %1;"
                             "5003;9%8;4%8")
                  .arg(familie)
                  .arg(dato(9000 + n % 3650))
                  .arg(10000000 + n)
                  .arg(dato(familie % 7300))
                  .arg(20000000 + familie)
                  .arg(dato(365 + familie % 7300))
                  .arg(30000000 + familie)
                  .arg(1000000 + familie);
    }
    return ut.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// A ddmmyyyy date, or a null date.
QVariant lesDato(const QString& tekst) {
    const QDate d = QDate::fromString(tekst, QStringLiteral("ddMMyyyy"));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

// "Etternavn, Fornavn" as last and first name.
void navn(const QString& tekst, QVariantList& ut) {
    const qsizetype komma = tekst.indexOf(u',');
    ut << tekst.left(komma).trimmed() << tekst.mid(komma + 1).trimmed();
}

// The floor: the file read plainly, each line split once, the rows written in one transaction
// into the table made anew, by one prepared INSERT or one COPY. The rows written.
qint64 grunnlinje(Database& db, const QString& filnavn) {
    QFile f(filnavn);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fregimport_bench: can't read %s", qPrintable(filnavn));
    const QStringList linjer = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    QVector<QVariantList> rader;
    rader.reserve(linjer.size());
    for (qsizetype i = 1; i < linjer.size(); ++i) {
        if (linjer[i].isEmpty())
            continue;
        const QStringList d = linjer[i].split(u';');
        QVariantList v{d[0], d[1], lesDato(d[2]), d[3],          d[4],
                       d[5], d[6], d[7],          lesDato(d[8]), d[9]};
        navn(d[10], v);
        v << d[11] << d[12] << d[18] << lesDato(d[13]) << d[14];
        navn(d[15], v);
        v << d[16] << d[17] << d[19];
        rader << v;
    }
    Transaction t(db);
    db.exec(QStringLiteral("DROP TABLE ImportFreg"));
    db.forgetTableInfo();
    LagImportFregTabell(db);
    if (db.kind() == ServerKind::Remote)
        Benchtall::kopierInn(db, QStringLiteral("ImportFreg"), kKolonner, rader);
    else
        db.execMany(QStringLiteral("INSERT INTO ImportFreg (%1) VALUES (%2)")
                        .arg(kKolonner, QStringList(22, QStringLiteral("?")).join(u',')),
                    rader);
    t.commit();
    return rader.size();
}

// Every stored row of ImportFreg, its values by type, without the id.
QStringList lagret(Database& db) {
    QStringList ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM ImportFreg ORDER BY Id").arg(kKolonner));
    while (q.next()) {
        QStringList rad;
        for (int i = 0; i < q.record().count(); ++i)
            rad << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        ut << rad.join(u'|');
    }
    return ut;
}

void maal(const char* motor, ServerKind kind, int linjer, int runder, bool minne) {
    QTemporaryDir mappe;
    const QString filnavn = mappe.filePath(QStringLiteral("freg.txt"));
    QFile f(filnavn);
    if (!f.open(QIODevice::WriteOnly) || f.write(fil(linjer)) < 0)
        qFatal("fregimport_bench: can't write %s", qPrintable(filnavn));
    f.close();
    TestDb::Scratch s(kind, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    ImporterFregLinjer(db, {kHode});
    qint64 programRader = 0, grunnRader = 0;
    QStringList programLagret, grunnLagret;
    double topp = 0, for_ = 0;
    int kjort = 0;
    const Benchtall::Par p = Benchtall::alternerende(
        runder, [&] { programRader = ImporterFregLinjer(db, LesFregFil(filnavn)); },
        [&] { grunnRader = grunnlinje(db, filnavn); },
        [&] {
            if (kjort % 2 == 0) {
                // The heap's free memory goes back to the system, so that what the run
                // allocates shows as growth.
                malloc_trim(0);
                Benchtall::toppFraNa();
                for_ = Benchtall::iBrukMiB();
            }
        },
        [&] {
            if (kjort % 2 == 0)
                topp = std::max(topp, Benchtall::toppMiB() - for_);
            // Untimed: the first run of each stores what the other does.
            if (kjort == 0)
                programLagret = lagret(db);
            if (kjort == 1)
                grunnLagret = lagret(db);
            ++kjort;
        });
    if (programRader != grunnRader || programLagret != grunnLagret ||
        programLagret.size() != linjer) {
        std::fprintf(stderr,
                     "fregimport_bench %s: the import stored %lld rows, the floor %lld; they "
                     "differ\n",
                     motor, static_cast<long long>(programRader),
                     static_cast<long long>(grunnRader));
        std::exit(1);
    }
    Benchtall::skriv(QStringLiteral("population-register import, %1 lines").arg(linjer),
                     QString::fromUtf8(motor), QStringLiteral("template"), p,
                     Benchtall::faktorMaal(p, Benchtall::kFaktor,
                                           kind == ServerKind::Remote ? QStringLiteral("COPY")
                                                                      : QStringLiteral("1 INSERT")),
                     kind == ServerKind::Remote ? QStringLiteral("COPY")
                                                : QStringLiteral("1 INSERT"));
    if (minne)
        Benchtall::skrivMinne(QStringLiteral("  memory the import adds"), QString::fromUtf8(motor),
                              QStringLiteral("template"), topp, linjer);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Benchtall::sporSakte();
    const Benchtall::Valg v = Benchtall::lesValg(argc, argv);
    try {
        for (const auto& [motor, kind] : {std::pair{"sqlite", ServerKind::Local},
                                          std::pair{"postgresql", ServerKind::Remote}}) {
            if (kind == ServerKind::Remote && !TestDb::postgresConfigured())
                continue;
            maal(motor, kind, 10000, v.rask ? 3 : 5, v.rask);
            if (!v.rask)
                maal(motor, kind, 100000, 3, true);
        }
    } catch (const DbError& feil) {
        std::fprintf(stderr, "fregimport_bench: %s\n%s\n", qPrintable(feil.message()),
                     qPrintable(feil.detail()));
        return 1;
    } catch (const FregFeil& feil) {
        std::fprintf(stderr, "fregimport_bench: %s\n", qPrintable(feil.tekst()));
        return 1;
    }
    return 0;
}
