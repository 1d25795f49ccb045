// How long the pupil-file import takes: a ";" file of 1,000 and of 10,000 pupils (25 a class,
// each with a birth date, a personal number and two guardians that siblings share) into the
// template database, on SQLite and, when a server is configured, on PostgreSQL (10,000 there
// only without --quick); and 1,000 pupils into school 1 of a large generated database (SQLite,
// --stor <Skole.db>, never written: every run works on a copy). Each figure stands beside the
// same row work in plain SQL (look-ups in memory, one prepared INSERT a table) done in the same
// run on a fresh copy of the same database. Run:
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/elevimport_bench
//       [--stor build/bench-data/stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "TestDb.h"
#include "exchange/Elevimport.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Elevimport;

namespace {

QString fil(int antall, const QString& ar) {
    QStringList linjer{QStringLiteral(
        "Skoleår;Klassetrinn;Klassenavn;Nr;Etternavn;Fornavn;Født;Personnr;Adresse;Postnr;"
        "Foresatt1Navn;Foresatt1Mobil;Foresatt2Navn;Foresatt2Mobil;Merknad")};
    for (int n = 0; n < antall; ++n) {
        const int klasse = n / 25;
        const int trinn = 1 + klasse % 10;
        const int familie = n / 2; // two siblings a family
        linjer << QStringLiteral("%1;%2;%2-%3;%4;Ås%5;Åse;%6;%7;Storgata %5;0150;"
                                 "Øyvind Ås%5;9%8;Eva Ås%5;4%8;Første linje/nandre")
                      .arg(ar)
                      .arg(trinn)
                      .arg(klasse / 10 + 1)
                      .arg(n % 25 + 1)
                      .arg(familie)
                      .arg(QDate(2000, 1, 1).addDays(n % 3650).toString(QStringLiteral("ddMMyyyy")))
                      .arg(10000 + n)
                      .arg(1000000 + familie);
    }
    return linjer.join(QStringLiteral("\r\n"));
}

// A fresh database for each run: a copy of a SQLite file, or a new PostgreSQL database made
// from the template.
class Fersk {
public:
    Fersk(ServerKind kind, const QString& kilde) : m_kind(kind), m_kilde(kilde) {}
    void lag() {
        m_db.reset();
        m_mappe.reset();
        m_scratch.reset();
        if (m_kind == ServerKind::Remote) {
            m_scratch =
                std::make_unique<TestDb::Scratch>(m_kind, TestDb::Scratch::Content::Template);
            return;
        }
        m_mappe = std::make_unique<QTemporaryDir>();
        ConnectionParams p;
        p.dataFolder = m_mappe->path();
        if (!QFile::copy(m_kilde, p.sqliteFile())) {
            std::fprintf(stderr, "elevimport_bench: cannot copy %s\n", qPrintable(m_kilde));
            std::exit(1);
        }
        m_db = std::make_unique<Database>();
        m_db->open(p);
    }
    Database& db() { return m_scratch ? m_scratch->db() : *m_db; }

private:
    ServerKind m_kind;
    QString m_kilde;
    std::unique_ptr<TestDb::Scratch> m_scratch;
    std::unique_ptr<QTemporaryDir> m_mappe;
    std::unique_ptr<Database> m_db;
};

QSqlQuery forbered(Database& db, const QString& sql) {
    QSqlQuery q(db.connection());
    if (!q.prepare(sql))
        throw DbError(q.lastError().text());
    return q;
}

QVariant kjor(QSqlQuery& q, const QVariantList& verdier) {
    for (int i = 0; i < verdier.size(); ++i)
        q.bindValue(i, verdier[i]);
    if (!q.exec())
        throw DbError(q.lastError().text());
    const QVariant id = q.next() ? q.value(0) : QVariant();
    q.finish();
    return id;
}

QString tekst(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// The import's row work in plain SQL: the school's pupils and guardians read once into memory,
// the classes found or made, then per row the pupil and its new guardians inserted (a pupil
// found updated) and its pupil year inserted, each statement prepared once.
Resultat grunnlinje(Database& db, const Forhandsvisning& kilde, const Skolekontekst& skole) {
    Resultat r;
    Transaction t(db);
    QHash<QString, int> klasser;
    for (const TKlasser& k : kilde.klasser) {
        QVariant id =
            db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleId = ? AND "
                                     "SkoleAr = ? AND KlasseTrinn = ? AND KlasseNavn = ?"),
                      {skole.skoleId, k.SkoleAr, k.KlasseTrinn, k.Navn});
        if (id.isNull()) {
            ++r.nyeKlasser;
            id = db.insertReturningId(QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, "
                                                     "KlasseNavn, SkoleId) VALUES (?, ?, ?, ?) "
                                                     "RETURNING Id"),
                                      {k.SkoleAr, k.KlasseTrinn, k.Navn, skole.skoleId});
        }
        klasser.insert(k.Navn, id.toInt());
    }
    QHash<QString, int> elever, foresatte;
    QSqlQuery les = db.exec(QStringLiteral("SELECT Id, Født, PersonNr FROM Elev WHERE SkoleId = ?"),
                            {skole.skoleId});
    while (les.next())
        elever.insert(les.value(1).toString() + u'|' + les.value(2).toString(),
                      les.value(0).toInt());
    les = db.exec(
        QStringLiteral("SELECT Id, Fornavn, Etternavn, Mobil FROM Foresatt WHERE SkoleId = ?"),
        {skole.skoleId});
    while (les.next())
        foresatte.insert(les.value(1).toString() + u'|' + les.value(2).toString() + u'|' +
                             les.value(3).toString(),
                         les.value(0).toInt());
    les.finish();
    const char* elevKolonner = "Etternavn = ?, Fornavn = ?, Født = ?, PersonNr = ?, Adresse = ?, "
                               "PostNr = ?, Merknad = ?, Kjonn = ?, TilVIGO = ?, Foresatt1Id = ?, "
                               "Foresatt2Id = ?";
    QSqlQuery nyElev = forbered(
        db, QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, PostNr, "
                           "Merknad, Kjonn, TilVIGO, Foresatt1Id, Foresatt2Id, SkoleId) VALUES (?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING Id"));
    QSqlQuery endreElev = forbered(
        db, QStringLiteral("UPDATE Elev SET %1 WHERE Id = ?").arg(QString::fromUtf8(elevKolonner)));
    QSqlQuery nyForesatt =
        forbered(db, QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, Mobil, "
                                    "Type, SkoleId) VALUES (?, ?, ?, 1, ?) "
                                    "RETURNING Id"));
    QSqlQuery nyttElevAr = forbered(
        db, QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, Nr, Malform, "
                           "Term1FravTimer, Term2FravTimer, Term1FravDager, Term2FravDager) VALUES "
                           "(?, ?, ?, ?, ?, '', 0, 0, 0, 0)"));
    for (const QStringList& rad : kilde.rader) {
        QVariantList foresatt;
        for (int navn : {13, 18}) {
            const int mobil = navn == 13 ? 25 : 26;
            const int mellom = rad[navn].indexOf(u' ');
            const QString fornavn = rad[navn].left(mellom), etternavn = rad[navn].mid(mellom + 1);
            const QString nokkel = fornavn + u'|' + etternavn + u'|' + rad[mobil];
            int id = foresatte.value(nokkel);
            if (!id) {
                ++r.nyeForesatte;
                id = kjor(nyForesatt, {fornavn, etternavn, rad[mobil], skole.skoleId}).toInt();
                foresatte.insert(nokkel, id);
            }
            foresatt << id;
        }
        const QDate fodt = QDate::fromString(rad[7], QStringLiteral("ddMMyyyy"));
        const QString nokkel = fodt.toString(Qt::ISODate) + u'|' + rad[8];
        QVariantList verdier{rad[5],
                             rad[6],
                             fodt,
                             rad[8],
                             tekst(rad[9]),
                             tekst(rad[10]),
                             QString(rad[36]).replace(QStringLiteral("/n"), QStringLiteral("\n")),
                             QStringLiteral("J"),
                             true,
                             foresatt[0],
                             foresatt[1]};
        int elev = elever.value(nokkel);
        if (elev) {
            ++r.oppdaterteElever;
            kjor(endreElev, verdier << elev);
        } else {
            ++r.nyeElever;
            elev = kjor(nyElev, verdier << skole.skoleId).toInt();
            elever.insert(nokkel, elev);
        }
        ++r.nyeElevAr;
        kjor(nyttElevAr, {elev, rad[1], klasser.value(rad[3]), skole.skoleId, rad[4].toDouble()});
    }
    t.commit();
    return r;
}

QString telling(const Resultat& r) {
    return QStringLiteral("%1 classes, %2 pupils new, %3 found, %4 guardians, %5 pupil years")
        .arg(r.nyeKlasser)
        .arg(r.nyeElever)
        .arg(r.oppdaterteElever)
        .arg(r.nyeForesatte)
        .arg(r.nyeElevAr);
}

void maal(const QString& motor, ServerKind kind, const QString& database, const QString& kildefil,
          int antall, int runder, const QString& mal) {
    Fersk fersk(kind, kildefil);
    fersk.lag();
    const QString ar =
        fersk.db().scalar(QStringLiteral("SELECT SkoleAr FROM Skole WHERE Id = 1")).toString();
    const Skolekontekst skole{1, ar, Malform::Bokmal};
    const Forhandsvisning kilde = LesTekst(fil(antall, ar), InitDataArray(Malform::Bokmal, ar), ar);
    const Valg valg = StartValg(kilde.felt);
    Resultat program, grunn;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            Forhandsvisning k = kilde;
            program = OverforData(fersk.db(), k, valg, skole, {});
        },
        [&] { grunn = grunnlinje(fersk.db(), kilde, skole); }, [&] { fersk.lag(); });
    if (telling(program) != telling(grunn)) {
        std::fprintf(stderr, "elevimport_bench %s %s: the import gave %s, the baseline %s\n",
                     qPrintable(motor), qPrintable(database), qPrintable(telling(program)),
                     qPrintable(telling(grunn)));
        std::exit(1);
    }
    Benchtall::skriv(QStringLiteral("pupil-file import, %1 rows").arg(antall), motor, database, p,
                     mal);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumenter = app.arguments();
    const bool rask = argumenter.contains(QStringLiteral("--quick"));
    const qsizetype storArg = argumenter.indexOf(QStringLiteral("--stor"));
    const QString stor =
        storArg > 0 && storArg + 1 < argumenter.size() ? argumenter[storArg + 1] : QString();
    const QString mal = TestDb::templateFile();
    const QString sqlite = QStringLiteral("sqlite"), pg = QStringLiteral("postgresql");
    const QString tmpl = QStringLiteral("template");
    try {
        maal(sqlite, ServerKind::Local, tmpl, mal, 1000, rask ? 3 : 5, {});
        maal(sqlite, ServerKind::Local, tmpl, mal, 10000, rask ? 1 : 3,
             QStringLiteral("goal <= 2 s, <= 3x plain SQL, <= 12x the 1,000 rows"));
        if (!stor.isEmpty())
            maal(sqlite, ServerKind::Local, QStringLiteral("large"), stor, 1000, rask ? 3 : 5, {});
        if (TestDb::postgresConfigured()) {
            maal(pg, ServerKind::Remote, tmpl, mal, 1000, rask ? 3 : 5,
                 QStringLiteral("goal <= 2 s"));
            if (!rask)
                maal(pg, ServerKind::Remote, tmpl, mal, 10000, 3, {});
        }
    } catch (const DbError& feil) {
        std::fprintf(stderr, "elevimport_bench: %s\n", qPrintable(feil.message()));
        return 1;
    }
    return 0;
}
