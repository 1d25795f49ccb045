// How fast the grade book opens a class: a 30-pupil class with about 150 grade columns, every
// field graded, on the template; and the class read of the grade book on a large generated
// database (--stor <Skole.db>, read only), beside the same rows read in plain SQL. Run offscreen:
//   QT_QPA_PLATFORM=offscreen SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/karakter_bench
//       [--stor build/bench-data/stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "TestInnlogging.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMKarakter.h"
#include "pupils/Karakterprotokoll.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>

#include <cstdio>
#include <functional>

namespace {

const QString kAar = QStringLiteral("2015-2016");

double millis(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(const char* what, double ms) {
    std::printf("%-52s %9.1f ms\n", what, ms);
}

// Two classes of 30 pupils, each pupil graded in every field the year has.
// The reference subjects of a year give about 100 grade fields; ten made-up subjects of five
// fields each bring the grid to about 150.
void fleireFag(Database& db) {
    for (int fag = 9100; fag < 9110; ++fag) {
        db.exec(QStringLiteral("INSERT INTO Fag (Id, SkoleAr, TilSkoleAr, SkoleType, KlasseTrinn, "
                               "SkjermBM, SkjermNN, Sortering, Læreplan) VALUES (?, '-', '-', "
                               "'GR', 0, ?, ?, ?, '-')"),
                {fag, QStringLiteral("Fag %1").arg(fag), QStringLiteral("Fag %1").arg(fag), fag});
        db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, TRUE, 1)"),
                {fag});
        for (int i = 0; i < 5; ++i)
            db.exec(QStringLiteral("INSERT INTO FagKarakter (Id, FagId, Sortering, FeltType, "
                                   "FeltStorrelse, BreddeSkjerm, EditType, ValgListeId, SkjermBM, "
                                   "SkjermNN, Skoleår, TilSkoleår) VALUES (?, ?, ?, 'Tekst', 10, "
                                   "40, 'Valg', 1, 'St.p.', 'St.p.', '-', '-')"),
                    {fag * 10 + i, fag, i});
    }
}

void fyll(Database& db) {
    fleireFag(db);
    db.exec(QStringLiteral("UPDATE FagVis SET Vis = TRUE"));
    QVector<int> felt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM FagKarakter WHERE (Skoleår = '-' OR "
                                         "Skoleår <= ?) AND (TilSkoleår = '-' OR TilSkoleår >= ?)"),
                          {kAar, kAar});
    while (q.next())
        felt << q.value(0).toInt();
    Transaction t(db);
    for (const char* navn : {"10A", "10B"}) {
        const qint64 klasse = db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                           "VALUES (?, ?, 10, 1) RETURNING Id"),
            {kAar, QString::fromUtf8(navn)});
        QVector<QVariantList> karakterer;
        for (int nr = 1; nr <= 30; ++nr) {
            const qint64 elev = db.insertReturningId(
                QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, 'Kari', "
                               "1) RETURNING Id"),
                {QStringLiteral("Elev%1").arg(nr)});
            const qint64 elevAr = db.insertReturningId(
                QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId) "
                               "VALUES (?, ?, ?, ?, 1) RETURNING Id"),
                {elev, kAar, klasse, nr});
            for (int f : felt)
                karakterer << QVariantList{elevAr, QStringLiteral("H"), f,
                                           QString::number(nr % 6 + 1)};
        }
        db.execMany(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                                   "Karakter, SkoleId) VALUES (?, ?, ?, ?, 1)"),
                    karakterer);
    }
    t.commit();
}

// The grade book's read of one class (pupils, projects, grades of the term) beside the same
// pupil and grade rows read in plain SQL by the pupil-year index; the grade rows counted equal.
void klasselesing(Database& db, const QString& hvor, int klasseId, const QString& ar, int runder) {
    const QString termin = QStringLiteral("V");
    const GradeLayout layout = GradeLayout::les(db, {1, ar, QStringLiteral("GR")});
    KlasseUtvalg u;
    u.klasseId = klasseId;
    u.skoleAr = ar;
    u.termin = termin;
    int programRader = 0, sqlRader = 0;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            programRader = 0;
            for (const ElevRad& e : KlasseSnapshot::les(db, layout, u).elever)
                programRader += int(e.karakterer.size());
        },
        [&] {
            sqlRader = 0;
            QStringList ider;
            QSqlQuery elever = db.exec(
                QStringLiteral("SELECT ElevAr.Id, Elev.Etternavn FROM ElevAr JOIN Elev ON Elev.Id "
                               "= ElevAr.ElevId WHERE ElevAr.KlasseId = ? AND (ElevAr.Sluttet IS "
                               "NULL OR ElevAr.Sluttet = FALSE)"),
                {klasseId});
            while (elever.next())
                ider << elever.value(0).toString();
            if (ider.isEmpty())
                return;
            // By the pupil-year index, one pupil year at a time; the term is checked here.
            for (const QString& id : ider) {
                QSqlQuery k = db.exec(QStringLiteral("SELECT KarakterId, Karakter, Termin FROM "
                                                     "ElevKarakter WHERE ElevArId = ?"),
                                      {id.toInt()});
                while (k.next())
                    sqlRader += k.value(2).toString() == termin &&
                                        layout.kolonneForFelt(k.value(0).toInt()) >= 0
                                    ? 1
                                    : 0;
            }
        });
    if (programRader != sqlRader)
        std::printf("!! %s: the grade book read %d grades, plain SQL %d\n", qPrintable(hvor),
                    programRader, sqlRader);
    Benchtall::skriv(QStringLiteral("grade book, read a class (%1 grades)").arg(programRader),
                     db.kind() == ServerKind::Local ? QStringLiteral("sqlite")
                                                    : QStringLiteral("postgresql"),
                     hvor, p, QStringLiteral("goal <= 100 ms, <= 2x template"));
}

// The largest year-10 class of school 1 with spring grades in the large database.
void storDatabase(const QString& fil, int runder) {
    ConnectionParams c;
    c.kind = ServerKind::Local;
    c.dataFolder = QFileInfo(fil).absolutePath();
    Database db;
    db.open(c);
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT Klasse.Id, Klasse.SkoleAr, COUNT(*) FROM Klasse JOIN ElevAr ON ElevAr.KlasseId = "
        "Klasse.Id WHERE Klasse.SkoleId = 1 AND Klasse.KlasseTrinn = 10 AND EXISTS (SELECT 1 "
        "FROM ElevKarakter WHERE ElevKarakter.ElevArId = ElevAr.Id AND ElevKarakter.Termin = 'V') "
        "GROUP BY Klasse.Id, Klasse.SkoleAr ORDER BY COUNT(*) DESC, Klasse.Id LIMIT 1"));
    if (!q.next()) {
        std::printf("no year-10 class with spring grades in %s\n", qPrintable(fil));
        return;
    }
    klasselesing(db, QStringLiteral("large"), q.value(0).toInt(), q.value(1).toString(), runder);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    TestInnlogging::Innlogget inn(ServerKind::Local);
    fyll(inn.db());
    inn.loggPaa();
    AktivtSkoleAr = kAar;
    AktivTermin = QStringLiteral("H");
    AktivSkoleType = QStringLiteral("GR");
    AktivMalform = QStringLiteral("BM");
    TFRM_Karakter skjema;
    skjema.resize(1200, 700);
    skjema.show();
    GridView& grid = *skjema.KarakterGridView;
    report("first show (grids drawn up, class 10A loaded)", millis([&] { skjema.FormShow(); }));
    int karakterkolonner = 0;
    for (int c : grid.shownColumns())
        karakterkolonner += grid.columns()[c].field.startsWith(u'F') ? 1 : 0;
    std::printf("%-52s %9d\n", "grade columns in the grid", int(grid.columns().size()) - 7);
    std::printf("%-52s %9d\n", "grade columns shown", karakterkolonner);
    std::printf("%-52s %9d\n", "pupils", skjema.dxMemGrid.rowCount());
    report("paint the grade grid", millis([&] { (void)grid.table()->viewport()->grab(); }));
    report("choose the other class", millis([&] {
               skjema.CB_Klasse->setCurrentIndex(1 - skjema.CB_Klasse->currentIndex());
           }));
    report("refresh the class", millis([&] { skjema.K_FriskOppDataClick(); }));
    AktivTermin = QStringLiteral("V");
    report("show again after a term change", millis([&] { skjema.FormShow(); }));
    report("edit toggle (write access re-applied)", millis([&] { skjema.Skrivetilgang(); }));

    const auto [stor, rask] = Benchtall::lesValg(argc, argv);
    const int runder = rask ? 3 : 9;
    QSqlQuery klasse = inn.db().exec(
        QStringLiteral("SELECT Id FROM Klasse WHERE SkoleAr = ? ORDER BY Id LIMIT 1"), {kAar});
    if (klasse.next()) {
        inn.db().exec(QStringLiteral("UPDATE ElevKarakter SET Termin = 'V'"));
        klasselesing(inn.db(), QStringLiteral("template"), klasse.value(0).toInt(), kAar, runder);
    }
    if (!stor.isEmpty())
        storDatabase(stor, runder);
    return 0;
}
