// How long the export dialog's exchange files take: for every school, the pupil rows of its
// current year read into the pupil grid, the file's lines built from the grid and the file
// written, beside the plain SELECT of the same rows with every column of every row read and
// written as a file of the same kind (lines in the Windows code page, replaced whole). On a copy
// of a large generated database (SQLite, --stor <Skole.db>, never written; its first four
// schools with --quick; and PostgreSQL's generated municipality when start_bench has made it) and
// on a template database with 1,000 pupils in 40 classes (SQLite, and PostgreSQL when SKOLE_TEST_PG
// names a server). And the export dialog as the user meets it (opened, its pupil grid painted, the
// exchange file written) on the template with no pupils and with the 1,000, and on school 1 of each
// large database, beside the same SELECT. Medians of alternating runs. Run headless with the
// template database:
//   QT_QPA_PLATFORM=offscreen SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/eksport_bench
//       [--stor build/bench-data/stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "TestDb.h"
#include "TestInnlogging.h"
#include "core/shared/UDataDef.h"
#include "exchange/Eksportdata.h"
#include "exchange/FRMEksport.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/sys/WholeFile.h"
#include "platform/text/Encoding.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

using namespace Eksport;

namespace {

const QString kAr = QStringLiteral("2010-2011");

// 40 classes of 25 pupils, each pupil with two guardians of its own.
void fyll(Database& db) {
    Transaction t(db);
    for (int k = 0; k < 40; ++k) {
        const qint64 klasse = db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) VALUES "
                           "(?, ?, ?, 1) RETURNING Id"),
            {kAr, 1 + k / 4, QStringLiteral("%1%2").arg(1 + k / 4).arg(QChar(u'A' + k % 4))});
        for (int nr = 1; nr <= 25; ++nr) {
            qint64 foresatt[2];
            for (qint64& f : foresatt)
                f = db.insertReturningId(
                    QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, Mobil, Født, "
                                   "PersonNr, SkoleId) VALUES ('Ås', 'Øyvind', '99887766', ?, "
                                   "'12345', 1) RETURNING Id"),
                    {QDate(1975, 1, 1 + nr)});
            const qint64 elev = db.insertReturningId(
                QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, "
                               "PostNr, Merknad, Foresatt1Id, Foresatt2Id, SkoleId) VALUES "
                               "('Ås', 'Åse', ?, '54321', 'Storgata 1', '0150', ?, ?, ?, 1) "
                               "RETURNING Id"),
                {QDate(2005, 1 + nr % 12, 1 + nr), QStringLiteral("Første\nandre"), foresatt[0],
                 foresatt[1]});
            db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId) "
                                   "VALUES (?, ?, ?, ?, 1)"),
                    {elev, kAr, klasse, nr});
        }
    }
    db.exec(QStringLiteral("UPDATE Skole SET SkoleAr = ? WHERE Id = 1"), {kAr});
    t.commit();
}

struct Skole {
    int id;
    QString ar;
};

QVector<Skole> skoler(Database& db, int hoyst) {
    QVector<Skole> ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, SkoleAr FROM Skole ORDER BY Id"));
    while (q.next() && ut.size() < hoyst)
        ut.append({q.value(0).toInt(), q.value(1).toString()});
    return ut;
}

Elevutvalg utvalg(const Skole& s) {
    Elevutvalg u;
    u.skoleId = s.id;
    u.skoleAr = s.ar;
    return u;
}

// The program's path: every school's exchange file, as the export dialog writes it. Returns the
// pupil rows.
qint64 eksportfiler(Database& db, const QVector<Skole>& liste, const QString& mappe) {
    qint64 rader = 0;
    for (const Skole& s : liste) {
        Dataset elever;
        LesElevdata(db, utvalg(s), ElevGrupper(db, s.id, s.ar), elever);
        GridView grid;
        grid.setDataset(&elever);
        grid.setColumns(Gridkolonner(Elevkolonner(), Malform::Bokmal));
        const QStringList linjer = LagOrvSkoleStreng(grid, s.ar);
        QString feil;
        if (!LagOrvSkoleFil(QDir(mappe).filePath(QStringLiteral("ElevData%1.orv").arg(s.id)),
                            linjer, &feil))
            qFatal("%s", qPrintable(feil));
        rader += elever.rowCount();
        if (linjer.size() != elever.rowCount() + 1)
            qFatal("eksport_bench: %lld lines for %d rows", static_cast<long long>(linjer.size()),
                   elever.rowCount());
    }
    return rader;
}

// The baseline: the same SELECT of every school, every column of every row read as text and
// written as the program writes its file: a line of the values joined by ";" for each row,
// ended by CR LF, in the Windows code page, the file replaced whole.
qint64 sporringer(Database& db, const QVector<Skole>& liste, const QString& mappe) {
    qint64 rader = 0;
    for (const Skole& s : liste) {
        QVariantList verdier;
        const QString sql = ElevdataSql(utvalg(s), verdier);
        QSqlQuery q = db.exec(sql, verdier);
        const int kolonner = q.record().count();
        QByteArray fil;
        QString linje;
        while (q.next()) {
            linje = s.ar;
            for (int c = 0; c < kolonner; ++c)
                linje.append(u';').append(q.value(c).toString());
            fil += encodeWindows1252(linje);
            fil += "\r\n";
            ++rader;
        }
        QString feil;
        if (!writeWholeFile(QDir(mappe).filePath(QStringLiteral("Grunnlinje%1.orv").arg(s.id)), fil,
                            &feil))
            qFatal("%s", qPrintable(feil));
    }
    return rader;
}

void mal(Database& db, const QString& motor, const QString& database, int hoyst, int runder) {
    const QVector<Skole> liste = skoler(db, hoyst);
    QTemporaryDir mappe;
    qint64 program = -1, grunnlinje = -2;
    const Benchtall::Par p = Benchtall::alternerende(
        runder, [&] { program = eksportfiler(db, liste, mappe.path()); },
        [&] { grunnlinje = sporringer(db, liste, mappe.path()); });
    if (program != grunnlinje) {
        std::fprintf(stderr, "eksport_bench: %lld rows, the SELECTs %lld\n",
                     static_cast<long long>(program), static_cast<long long>(grunnlinje));
        std::exit(1);
    }
    Benchtall::skriv(
        QStringLiteral("export files, %1 schools, %2 pupils").arg(liste.size()).arg(program), motor,
        database, p, Benchtall::faktorMaal(p, Benchtall::kFaktor, QStringLiteral("the SELECTs")));
}

// The dialog as the user meets it: opened, the pupil grid painted, the pupil page written as
// the exchange file ("Kopi til Orv Skole" once the file is chosen).
void dialog(Database& db, const QString& motor, const QString& database, int runder) {
    const QVector<Skole> liste = skoler(db, 1);
    // The school year the school opens on, as the main window chooses it at the logon.
    if (!liste.isEmpty())
        AktivtSkoleAr = liste.first().ar;
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("ElevData.orv"));
    qint64 program = -1, grunnlinje = -2;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            TFRM_Eksport f;
            f.FormShow();
            f.show();
            f.DBGEksportElevDataView->table()->viewport()->repaint();
            QString feil;
            if (!f.LagOrvSkoleFil(fil, &feil))
                qFatal("eksport_bench: %s", qPrintable(feil));
            program = f.sqlEksportElevData.rowCount();
        },
        [&] { grunnlinje = sporringer(db, liste, mappe.path()); });
    if (program != grunnlinje) {
        std::fprintf(stderr, "eksport_bench: the dialog shows %lld rows, the SELECT %lld\n",
                     static_cast<long long>(program), static_cast<long long>(grunnlinje));
        std::exit(1);
    }
    Benchtall::skriv(
        QStringLiteral("export dialog, open + paint + file, %1 pupils").arg(program), motor,
        database, p,
        program > 0 ? Benchtall::faktorMaal(p, Benchtall::kFaktor, QStringLiteral("the SELECT"))
                    : Benchtall::grenseMaal(p.program, 150, QStringLiteral("ms")));
}

void mal(ServerKind kind, const QString& motor, int runder) {
    TestInnlogging::Innlogget inn(kind);
    inn.db().exec(QStringLiteral("UPDATE Skole SET SkoleAr = ? WHERE Id = 1"), {kAr});
    inn.loggPaa();
    const QString tmpl = QStringLiteral("template");
    dialog(inn.db(), motor, tmpl, runder);
    fyll(inn.db());
    inn.loggPaa();
    mal(inn.db(), motor, tmpl, 1, runder);
    dialog(inn.db(), motor, tmpl, runder);
}

// A logged-on copy of a large database (so that nothing the bench does reaches it): every
// school's files, then the dialog on school 1.
void malStor(TestInnlogging::Innlogget& inn, const QString& motor, bool quick, int runder) {
    inn.loggPaa();
    const QString stor = QStringLiteral("large");
    mal(inn.db(), motor, stor, quick ? 4 : 1000, runder);
    dialog(inn.db(), motor, stor, runder);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    const bool quick = a.contains(QStringLiteral("--quick"));
    const int runder = quick ? 3 : 7;
    QString stor;
    if (const qsizetype i = a.indexOf(QStringLiteral("--stor")); i >= 0 && i + 1 < a.size())
        stor = a.at(i + 1);
    try {
        if (!stor.isEmpty()) {
            if (!QFileInfo::exists(stor))
                qFatal("eksport_bench: no database %s", qPrintable(stor));
            TestInnlogging::Innlogget inn(stor);
            malStor(inn, QStringLiteral("sqlite"), quick, runder);
        }
        mal(ServerKind::Local, QStringLiteral("sqlite"), runder);
        if (TestDb::postgresConfigured())
            mal(ServerKind::Remote, QStringLiteral("postgresql"), runder);
        if (const QString kommune = Benchtall::pgKommune(quick); !kommune.isEmpty()) {
            TestInnlogging::Innlogget inn(TestDb::Scratch::ServerCopy{kommune});
            malStor(inn, QStringLiteral("postgresql"), quick, runder);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "eksport_bench: %s\n%s\n", qPrintable(e.message()),
                     qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
