// What the user of the grade book waits for: a 30-pupil class with about 150 grade columns, every
// field graded in both terms, chosen in the class chooser until the grid is painted, and a grade
// typed into a cell with Tab after it until its row is stored; beside them the class read and
// the book shown again. On the template and on a copy of the generated municipality
// (--stor <Skole.db>, never written; there also without planner statistics), on SQLite and,
// when the tests' server is configured, on PostgreSQL (the municipality there when start_bench
// has made it). Each figure stands beside the same rows read or written by one plain statement
// (and, where the program paints, the same window painted). Run offscreen:
//   QT_QPA_PLATFORM=offscreen SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/karakter_bench
//       [--stor build/bench-data/sqlite-stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "TestInnlogging.h"
#include "TestTaster.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMKarakter.h"
#include "pupils/Karakterprotokoll.h"

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

#include <array>
#include <cstdio>
#include <memory>

namespace {

const QString kAar = QStringLiteral("2015-2016");
const QString kTermin = QStringLiteral("V");
// The field the bench types into: the first of the made-up subjects' grade fields.
constexpr int kFelt = 91000;
const QString kKolonne = QStringLiteral("KarakterGridF91000");
const QString kFeltnavn = QStringLiteral("F91000");
constexpr double kMaalMs = 100;

// Ten made-up subjects of five fields each, all on the grade list 1-6; with the reference
// subjects of a year they bring the grid to about 150 grade columns.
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

// Two classes of 30 pupils, each pupil graded in every field the year has, in both terms;
// their ids.
std::array<qint64, 2> fyll(Database& db) {
    fleireFag(db);
    db.exec(QStringLiteral("UPDATE FagVis SET Vis = TRUE"));
    QVector<int> felt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM FagKarakter WHERE (Skoleår = '-' OR "
                                         "Skoleår <= ?) AND (TilSkoleår = '-' OR TilSkoleår >= ?)"),
                          {kAar, kAar});
    while (q.next())
        felt << q.value(0).toInt();
    Transaction t(db);
    std::array<qint64, 2> klasser{};
    for (int i = 0; i < 2; ++i) {
        const qint64 klasse = db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                           "VALUES (?, ?, 10, 1) RETURNING Id"),
            {kAar, QStringLiteral("Benk %1").arg(QChar(u'A' + i))});
        klasser[i] = klasse;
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
    return klasser;
}

QString motorAv(Database& db) {
    return db.kind() == ServerKind::Local ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
}

// The floor of a read: the class's pupils with their grades of the term in one set-based
// statement by the class and pupil-year indexes; the grades of a field the grid shows, counted.
int settbasert(Database& db, const GradeLayout& layout, qint64 klasseId) {
    int rader = 0;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ElevAr.Id, Elev.Etternavn, Elev.Fornavn, k.KarakterId, k.Karakter "
                       "FROM ElevAr JOIN Elev ON Elev.Id = CAST(ElevAr.ElevId AS INTEGER) LEFT "
                       "JOIN ElevKarakter k "
                       "ON k.ElevArId = ElevAr.Id AND k.Termin || '' = ? WHERE ElevAr.KlasseId = "
                       "? AND (ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY "
                       "ElevAr.Nr, Elev.Etternavn"),
        {kTermin, klasseId});
    while (q.next())
        rader += !q.value(3).isNull() && layout.kolonneForFelt(q.value(3).toInt()) >= 0 ? 1 : 0;
    return rader;
}

// The grade book logged on and shown on one database, active as after a click on it, with the
// bench's classes; the rows of the bench measured on it.
class Protokoll {
public:
    Protokoll(TestInnlogging::Innlogget& inn, const QString& hvor, int runder)
        : m_inn(inn), m_hvor(hvor), m_runder(runder) {
        m_klasser = fyll(inn.db());
        m_inn.loggPaa();
        AktivtSkoleAr = kAar;
        AktivTermin = kTermin;
        AktivSkoleType = QStringLiteral("GR");
        AktivMalform = QStringLiteral("BM");
        m_layout = GradeLayout::les(db(), {1, kAar, QStringLiteral("GR")});
        m_skjema = std::make_unique<TFRM_Karakter>();
        m_skjema->resize(1200, 700);
        m_skjema->show();
        const double forste = Benchtall::maal([&] {
            m_skjema->FormShow();
            mal();
        });
        velg(m_klasser[0]);
        m_skjema->Sider->setCurrentIndex(TFRM_Karakter::SideFag);
        m_skjema->activateWindow(); // after the progress window of the class read
        if (!QTest::qWaitForWindowActive(m_skjema.get()))
            std::printf("!! %s: the grade book's window did not become active\n", qPrintable(hvor));
        const double gulv = Benchtall::maal([&] {
            (void)settbasert(db(), m_layout, klasse());
            mal();
        });
        Benchtall::skriv(QStringLiteral("grade book, first show, painted (%1 columns)")
                             .arg(grid().columns().size() - 7),
                         motor(), hvor, {forste, gulv}, QStringLiteral("once; no goal"), kGulvLes);
    }
    ~Protokoll() { m_skjema.reset(); }

    Database& db() { return m_inn.db(); }
    QString motor() { return motorAv(db()); }
    GridView& grid() { return *m_skjema->KarakterGridView; }
    qint64 klasse() const { return m_skjema->CB_Klasse->currentData().toLongLong(); }
    qint64 denAndre() const { return klasse() == m_klasser[0] ? m_klasser[1] : m_klasser[0]; }
    void velg(qint64 klasse) {
        m_skjema->CB_Klasse->setCurrentIndex(m_skjema->CB_Klasse->findData(int(klasse)));
    }

    // The events the change left (layout, the cursor's return) handled, then the whole window
    // painted as the screen gets it.
    void mal() {
        QCoreApplication::processEvents();
        m_skjema->repaint();
    }

    // A class chosen in the chooser (the other one each time) until the grid is painted, beside
    // the same class read by one statement and the window painted.
    void velgKlasse() {
        const Benchtall::Par p = Benchtall::alternerende(
            m_runder,
            [&] {
                velg(denAndre());
                mal();
            },
            [&] {
                (void)settbasert(db(), m_layout, denAndre());
                mal();
            });
        if (m_skjema->dxMemGrid.rowCount() != 30)
            std::printf("!! %s: the grade book shows %d pupils\n", qPrintable(m_hvor),
                        m_skjema->dxMemGrid.rowCount());
        Benchtall::skriv(QStringLiteral("grade book, choose a 30-pupil class, painted"), motor(),
                         m_hvor, p, Benchtall::grenseMaal(p.program, kMaalMs, QStringLiteral("ms")),
                         kGulvLes);
    }

    // A grade typed on the first pupil's cell of the field with Tab after it, until it is stored,
    // beside the same row updated by one statement; 3 and 5 in turn, so that every run writes.
    void skrivKarakter() {
        int nr = 0, feil = 0, videre = 0;
        QString sist;
        // By the pupil-year index, as the grade book finds its rows: without statistics a planner
        // may walk the term's or the field's index instead, which no floor should.
        const QString sql = QStringLiteral(
            "UPDATE ElevKarakter SET Karakter = ? WHERE ElevArId = ? AND Termin || '' = ? AND "
            "KarakterId + 0 = ?");
        const auto elevAr = [&] {
            return m_skjema->dxMemGrid.valueAt(0, QStringLiteral("ElevArID"));
        };
        const Benchtall::Par p = Benchtall::alternerende(
            m_runder,
            [&] {
                sist = QString::number(nr++ % 2 ? 5 : 3);
                TestTaster::skrivICelle(grid(), 0, kKolonne, sist, Qt::Key_Tab);
                QCoreApplication::processEvents();
            },
            [&] {
                db().exec(sql, {sist, elevAr(), kTermin, kFelt});
            },
            {},
            [&] {
                // Tab went on to the next cell and opened it; Escape leaves it as it was.
                videre += grid().currentField() != kFeltnavn ? 1 : 0;
                if (grid().isEditing())
                    TestTaster::tast({}, Qt::Key_Escape);
                const QString lagret =
                    db().scalar(QStringLiteral("SELECT Karakter FROM ElevKarakter WHERE "
                                               "ElevArId = ? AND Termin = ? AND KarakterId = ?"),
                                {elevAr(), kTermin, kFelt})
                        .toString();
                feil += lagret != sist ? 1 : 0;
            });
        if (feil || videre < 2 * m_runder)
            std::printf(
                "!! %s: %d grades typed were not stored, Tab left the cell %d times of %d\n",
                qPrintable(m_hvor), feil, videre / 2, m_runder);
        Benchtall::skriv(QStringLiteral("grade book, type a grade + Tab, stored"), motor(), m_hvor,
                         p, Benchtall::grenseMaal(p.program, kMaalMs, QStringLiteral("ms")),
                         QStringLiteral("UPDATE"));
    }

    // The grade book's read of one class (pupils, projects, grades of the term) beside the
    // floor; the grade rows counted equal.
    void lesKlasse() {
        KlasseUtvalg u;
        u.klasseId = int(klasse());
        u.skoleAr = kAar;
        u.termin = kTermin;
        int programRader = 0, sqlRader = 0;
        const Benchtall::Par p = Benchtall::alternerende(
            m_runder,
            [&] {
                programRader = 0;
                for (const ElevRad& e : KlasseSnapshot::les(db(), m_layout, u).elever)
                    programRader += int(e.karakterer.size());
            },
            [&] { sqlRader = settbasert(db(), m_layout, u.klasseId); });
        if (programRader != sqlRader)
            std::printf("!! %s: the grade book read %d grades, plain SQL %d\n", qPrintable(m_hvor),
                        programRader, sqlRader);
        Benchtall::skriv(QStringLiteral("grade book, read a class (%1 grades)").arg(programRader),
                         motor(), m_hvor, p, Benchtall::faktorMaal(p));
    }

    // The open book shown again on the class (as after a school, year or term change) until it
    // is painted, beside the class read by one statement and the window painted.
    void visIgjen() {
        const qint64 valgt = klasse();
        const Benchtall::Par p = Benchtall::alternerende(
            m_runder,
            [&] {
                m_skjema->FormShow();
                mal();
            },
            [&] {
                (void)settbasert(db(), m_layout, valgt);
                mal();
            });
        if (klasse() != valgt)
            std::printf("!! %s: the grade book shows another class\n", qPrintable(m_hvor));
        Benchtall::skriv(QStringLiteral("grade book, shown again, painted"), motor(), m_hvor, p,
                         Benchtall::grenseMaal(p.program, kMaalMs, QStringLiteral("ms")), kGulvLes);
    }

    void alle() {
        velgKlasse();
        skrivKarakter();
        lesKlasse();
        visIgjen();
    }

    void settHvor(const QString& hvor) { m_hvor = hvor; }

private:
    inline static const QString kGulvLes = QStringLiteral("SQL+paint");
    TestInnlogging::Innlogget& m_inn;
    QString m_hvor;
    int m_runder;
    std::array<qint64, 2> m_klasser{};
    GradeLayout m_layout;
    std::unique_ptr<TFRM_Karakter> m_skjema;
};

void maalPaa(TestInnlogging::Innlogget& inn, const QString& hvor, int runder,
             bool utenStatistikkForst) {
    Protokoll p(inn, hvor, runder);
    if (utenStatistikkForst) {
        Benchtall::utenStatistikk(inn.db());
        p.settHvor(hvor + QStringLiteral(", no stats"));
        p.alle();
        inn.db().updateStatistics();
        p.settHvor(hvor);
    }
    p.alle();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Benchtall::sporSakte();
    const auto [stor, rask] = Benchtall::lesValg(argc, argv);
    const int runder = rask ? 3 : 9;
    const QString mal = QStringLiteral("template"), kommune = QStringLiteral("large");
    try {
        {
            TestInnlogging::Innlogget inn(ServerKind::Local);
            maalPaa(inn, mal, runder, false);
        }
        if (!stor.isEmpty()) {
            TestInnlogging::Innlogget inn(stor);
            maalPaa(inn, kommune, runder, true);
        }
        if (TestDb::postgresConfigured()) {
            TestInnlogging::Innlogget inn(ServerKind::Remote);
            maalPaa(inn, mal, runder, false);
        }
        if (const QString pg = Benchtall::pgKommune(rask); !pg.isEmpty()) {
            TestInnlogging::Innlogget inn(TestDb::Scratch::ServerCopy{pg});
            inn.db().updateStatistics();
            maalPaa(inn, kommune, runder, false);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "karakter_bench: %s\n%s\n", qPrintable(e.message()),
                     qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
