// How fast the grade book opens a class: a 30-pupil class with about 150 grade columns, every
// field graded in both terms, on the template and on a copy of a large generated database
// (--stor <Skole.db>, never written), there without and with planner statistics. The form's
// show and the class read stand beside the same pupils and grades read by one set-based
// statement. Run offscreen:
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

// Returns the first class's id.
qint64 fyll(Database& db) {
    fleireFag(db);
    db.exec(QStringLiteral("UPDATE FagVis SET Vis = TRUE"));
    QVector<int> felt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM FagKarakter WHERE (Skoleår = '-' OR "
                                         "Skoleår <= ?) AND (TilSkoleår = '-' OR TilSkoleår >= ?)"),
                          {kAar, kAar});
    while (q.next())
        felt << q.value(0).toInt();
    Transaction t(db);
    qint64 forste = 0;
    for (const char* navn : {"10A", "10B"}) {
        const qint64 klasse = db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                           "VALUES (?, ?, 10, 1) RETURNING Id"),
            {kAar, QString::fromUtf8(navn)});
        forste = forste ? forste : klasse;
        QVector<QVariantList> karakterer;
        for (int nr = 1; nr <= 30; ++nr) {
            const qint64 elevAr = Benchtall::nyElev(db, klasse, kAar, nr);
            for (const char* termin : {"H", "V"})
                for (int f : felt)
                    karakterer << QVariantList{elevAr, QString::fromUtf8(termin), f,
                                               QString::number(nr % 6 + 1)};
        }
        db.execMany(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                                   "Karakter, SkoleId) VALUES (?, ?, ?, ?, 1)"),
                    karakterer);
    }
    t.commit();
    return forste;
}

const QString kTermin = QStringLiteral("V");

QString motorAv(Database& db) {
    return db.kind() == ServerKind::Local ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
}

// The baseline: the class's pupils with their grades of the term in one set-based statement by
// the class and pupil-year indexes; the grades of a field the grid shows, counted.
int settbasert(Database& db, const GradeLayout& layout, qint64 klasseId) {
    int rader = 0;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ElevAr.Id, Elev.Etternavn, Elev.Fornavn, k.KarakterId, k.Karakter "
                       "FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId LEFT JOIN ElevKarakter k "
                       "ON k.ElevArId = ElevAr.Id AND k.Termin || '' = ? WHERE ElevAr.KlasseId = "
                       "? AND (ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY "
                       "ElevAr.Nr, Elev.Etternavn"),
        {kTermin, klasseId});
    while (q.next())
        rader += !q.value(3).isNull() && layout.kolonneForFelt(q.value(3).toInt()) >= 0 ? 1 : 0;
    return rader;
}

// The grade book's read of one class (pupils, projects, grades of the term) beside the
// baseline; the grade rows counted equal.
void klasselesing(Database& db, const QString& hvor, qint64 klasseId, int runder) {
    const GradeLayout layout = GradeLayout::les(db, {1, kAar, QStringLiteral("GR")});
    KlasseUtvalg u;
    u.klasseId = int(klasseId);
    u.skoleAr = kAar;
    u.termin = kTermin;
    int programRader = 0, sqlRader = 0;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            programRader = 0;
            for (const ElevRad& e : KlasseSnapshot::les(db, layout, u).elever)
                programRader += int(e.karakterer.size());
        },
        [&] { sqlRader = settbasert(db, layout, klasseId); });
    if (programRader != sqlRader)
        std::printf("!! %s: the grade book read %d grades, plain SQL %d\n", qPrintable(hvor),
                    programRader, sqlRader);
    Benchtall::skriv(QStringLiteral("grade book, read a class (%1 grades)").arg(programRader),
                     motorAv(db), hvor, p, QStringLiteral("goal <= 3x plain SQL"));
}

// The open grade book shown again on the class (as after a school, year or term change),
// beside the baseline.
void visning(TFRM_Karakter& skjema, Database& db, const QString& hvor, qint64 klasseId,
             int runder) {
    const GradeLayout layout = GradeLayout::les(db, {1, kAar, QStringLiteral("GR")});
    skjema.CB_Klasse->setCurrentIndex(skjema.CB_Klasse->findData(int(klasseId)));
    const Benchtall::Par p = Benchtall::alternerende(
        runder, [&] { skjema.FormShow(); }, [&] { (void)settbasert(db, layout, klasseId); });
    if (skjema.CB_Klasse->currentData().toLongLong() != klasseId)
        std::printf("!! %s: the grade book shows another class\n", qPrintable(hvor));
    Benchtall::skriv(
        QStringLiteral("grade book, show a %1-pupil class").arg(skjema.dxMemGrid.rowCount()),
        motorAv(db), hvor, p, QStringLiteral("goal <= 100 ms"));
}

void logPaa(TestInnlogging::Innlogget& inn) {
    inn.loggPaa();
    AktivtSkoleAr = kAar;
    AktivTermin = kTermin;
    AktivSkoleType = QStringLiteral("GR");
    AktivMalform = QStringLiteral("BM");
}

// The same two classes added to a copy of the large generated database, shown and read there
// without planner statistics (as generated) and with them.
void storDatabase(const QString& fil, int runder) {
    TestInnlogging::Innlogget inn(fil);
    const qint64 klasse = fyll(inn.db());
    logPaa(inn);
    TFRM_Karakter skjema;
    skjema.resize(1200, 700);
    skjema.show();
    skjema.FormShow();
    Benchtall::utenStatistikk(inn.db());
    visning(skjema, inn.db(), QStringLiteral("large, no stats"), klasse, runder);
    klasselesing(inn.db(), QStringLiteral("large, no stats"), klasse, runder);
    inn.db().updateStatistics();
    visning(skjema, inn.db(), QStringLiteral("large"), klasse, runder);
    klasselesing(inn.db(), QStringLiteral("large"), klasse, runder);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto [stor, rask] = Benchtall::lesValg(argc, argv);
    const int runder = rask ? 3 : 9;
    TestInnlogging::Innlogget inn(ServerKind::Local);
    const qint64 klasse = fyll(inn.db());
    logPaa(inn);
    AktivTermin = QStringLiteral("H");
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
    AktivTermin = kTermin;
    report("show again after a term change", millis([&] { skjema.FormShow(); }));
    report("edit toggle (write access re-applied)", millis([&] { skjema.Skrivetilgang(); }));
    visning(skjema, inn.db(), QStringLiteral("template"), klasse, runder);
    klasselesing(inn.db(), QStringLiteral("template"), klasse, runder);
    if (!stor.isEmpty())
        storDatabase(stor, runder);
    return 0;
}
