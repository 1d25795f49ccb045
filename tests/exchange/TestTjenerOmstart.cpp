#include "TestTjenerOmstart.h"
#include "EgenTjener.h"
#include "TestMain.h"
#include "admin/grunnlagsdata/Gruppedata.h"
#include "admin/grunnlagsdata/Personaledata.h"
#include "exchange/Elevimport.h"
#include "platform/data/Dataset.h"
#include "pupils/Karakterlagring.h"
#include "pupils/Klasseoverforing.h"
#include "reports/Egendefinert.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

SKOLE_TEST(TestTjenerOmstart);

namespace {

const QString kAr = QStringLiteral("2010-2011");

std::unique_ptr<EgenTjener>& tjener() {
    static std::unique_ptr<EgenTjener> t;
    return t;
}

void importer(Database& db, const QString& klasse, const QString& etternavn) {
    Elevimport::Forhandsvisning kilde = Elevimport::LesTekst(
        QStringLiteral("Klassenavn;Etternavn\r\n%1;%2\r\n").arg(klasse, etternavn),
        Elevimport::InitDataArray(Malform::Bokmal, kAr), kAr);
    Elevimport::OverforData(db, kilde, Elevimport::StartValg(kilde.felt), {1, kAr, Malform::Bokmal},
                            [](const QString&) {});
}

QString antaller(Database& db) {
    QStringList ut;
    for (const char* tabell : {"Klasse", "Elev", "ElevAr", "ElevKarakter"})
        ut << QStringLiteral("%1 %2").arg(
            QString::fromUtf8(tabell),
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(tabell)))
                .toString());
    return ut.join(QStringLiteral(", "));
}

// One of the program's writes; `gang` (1, 2) makes each run write something new.
using Skriving = void (*)(Database& db, int gang);

void karakter(Database& db, int gang) {
    const int elevAr = db.scalar(QStringLiteral("SELECT MIN(Id) FROM ElevAr")).toInt();
    LagreKarakter(db, {1, elevAr, QStringLiteral("H"), gang}, QString(), QStringLiteral("4"));
}

void import(Database& db, int gang) {
    importer(db, QStringLiteral("8A"), QStringLiteral("Etternavn%1").arg(gang));
}

void overforing(Database& db, int gang) {
    TKlassevalg valg;
    valg.fraSkoleAr = QStringLiteral("%1-%2").arg(2009 + gang).arg(2010 + gang);
    valg.tilSkoleAr = QStringLiteral("%1-%2").arg(2010 + gang).arg(2011 + gang);
    valg.skoleId = 1;
    TKlasseoverforing(db, valg).OverforKlasser();
}

// The user is told once, in Norwegian, that nothing was stored.
void erNorskTapt(const DbError& e) {
    QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
    QVERIFY2(
        e.message().startsWith(QStringLiteral("Forbindelsen til databasetjeneren ble brutt")) ||
            e.message().startsWith(QStringLiteral("Får ikke kontakt med databasetjeneren")),
        qPrintable(e.message()));
    for (const char* engelsk : {"server", "FATAL", "terminating", "Feil fra databasen"})
        QVERIFY2(!e.message().contains(QString::fromUtf8(engelsk)), qPrintable(e.message()));
}

} // namespace

void TestTjenerOmstart::initTestCase() {
    if (!EgenTjener::finnes())
        QSKIP("needs PostgreSQL's initdb and pg_ctl");
    tjener() = std::make_unique<EgenTjener>();
    QVERIFY(tjener()->kjorer());
}

void TestTjenerOmstart::cleanupTestCase() {
    tjener().reset();
}

void TestTjenerOmstart::skrivingOverOmstart_data() {
    QTest::addColumn<quintptr>("skriving_");
    QTest::addColumn<QString>("stopp");
    const auto rad = [](const char* navn, Skriving s, const char* stopp) {
        QTest::newRow(navn) << quintptr(s) << QString::fromUtf8(stopp);
    };
    rad("grade, fast stop", karakter, "fast");
    rad("grade, immediate stop", karakter, "immediate");
    rad("import, immediate stop", import, "immediate");
    rad("rollover, fast stop", overforing, "fast");
}

void TestTjenerOmstart::skrivingOverOmstart() {
    QFETCH(quintptr, skriving_);
    QFETCH(QString, stopp);
    const auto skriving = reinterpret_cast<Skriving>(skriving_);
    EgenTjener& t = *tjener();
    Database db;
    db.open(t.nyDatabase(true));
    importer(db, QStringLiteral("8A"), QStringLiteral("Først"));

    // Restarted while the workstation sat idle: its first write goes through.
    t.stopp(stopp.toUtf8().constData());
    t.start();
    skriving(db, 1);
    const QString etterForste = antaller(db);

    // Away during the write: one failure, in Norwegian.
    t.stopp(stopp.toUtf8().constData());
    int feil = 0;
    try {
        skriving(db, 2);
    } catch (const DbError& e) {
        ++feil;
        erNorskTapt(e);
    }
    QCOMPARE(feil, 1);
    QCOMPARE(db.transactionDepth(), 0);
    t.start();
    // The user has read the message (the program waited for him) and saves again: at once.
    QTest::qWait(20);
    QCOMPARE(antaller(db), etterForste);
    skriving(db, 2);
    QVERIFY(antaller(db) != etterForste);
}

void TestTjenerOmstart::brukerskrivingEtterOmstart_data() {
    QTest::addColumn<QString>("skriving");
    QTest::addColumn<QString>("stopp");
    // The user's writes whose first statement was the write itself, and a row saved from a
    // list (the checked update).
    for (const char* skriving :
         {"ny ansatt", "eget oppsett lagret", "eget oppsett omdøpt", "eget oppsett slettet",
          "gruppemedlemmer slettet", "rad i en liste lagret"})
        for (const char* stopp : {"fast", "immediate"})
            QTest::addRow("%s, %s", skriving, stopp)
                << QString::fromUtf8(skriving) << QString::fromUtf8(stopp);
}

// The server restarted while the program stood idle: the user's next write is stored at the
// first try, with no message.
void TestTjenerOmstart::brukerskrivingEtterOmstart() {
    QFETCH(QString, skriving);
    QFETCH(QString, stopp);
    EgenTjener& t = *tjener();
    Database db;
    db.open(t.nyDatabase(true));
    const qint64 oppsett = LeggTilOppsett(db, 1, QStringLiteral("Mitt"), QStringLiteral("gml"));
    db.exec(QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES (?, 'Kor', 1)"),
            {kAr});
    const QVariant gruppe = db.scalar(QStringLiteral("SELECT MAX(Id) FROM Gruppe"));
    Gruppedata::leggIGruppe(db, Gruppedata::Lerere, gruppe, {1}, 1);
    const QVariant medlem = db.scalar(QStringLiteral("SELECT MAX(Id) FROM LererGruppe"));
    Dataset liste;
    liste.setDatabase(&db);
    liste.setSql(QStringLiteral("SELECT * FROM Lerer WHERE Id = 1"));
    liste.setBaseTable(QStringLiteral("Lerer"));
    liste.open();
    // The template holds set-ups of its own: the one made here is read by its id.
    const auto tilstand = [&db, oppsett] {
        QStringList ut;
        for (const char* sql : {"SELECT COUNT(*) FROM Lerer", "SELECT COUNT(*) FROM LererGruppe",
                                "SELECT COUNT(*) FROM OppsettRapport WHERE Id = ?",
                                "SELECT MIN(Tittel) FROM OppsettRapport WHERE Id = ?",
                                "SELECT MIN(Oppsett) FROM OppsettRapport WHERE Id = ?",
                                "SELECT Fornavn FROM Lerer WHERE Id = 1"}) {
            const QString tekst = QString::fromUtf8(sql);
            ut << db.scalar(tekst, tekst.contains(u'?') ? QVariantList{oppsett} : QVariantList{})
                      .toString()
                      .trimmed();
        }
        return ut;
    };
    const QStringList for_ = tilstand();

    t.stopp(stopp.toUtf8().constData());
    t.start();
    if (skriving == u"ny ansatt") {
        Personaledata::leggTil(db, 1);
    } else if (skriving == u"eget oppsett lagret") {
        LagreOppsettTekst(db, 1, oppsett, QStringLiteral("ny"));
    } else if (skriving == u"eget oppsett omdøpt") {
        EndreOppsettTittel(db, 1, oppsett, QStringLiteral("Omdøpt"));
    } else if (skriving == u"eget oppsett slettet") {
        SlettOppsett(db, 1, oppsett);
    } else if (skriving == u"gruppemedlemmer slettet") {
        Gruppedata::slettMedlemmer(db, Gruppedata::Lerere, {medlem});
    } else {
        liste.edit();
        liste.setValue(QStringLiteral("Fornavn"), QStringLiteral("Endret"));
        liste.post();
    }
    QStringList forventet = for_;
    if (skriving == u"ny ansatt")
        forventet[0] = QString::number(for_[0].toInt() + 1);
    else if (skriving == u"gruppemedlemmer slettet")
        forventet[1] = QStringLiteral("0");
    else if (skriving == u"eget oppsett slettet")
        forventet[2] = forventet[3] = forventet[4] = QString();
    else if (skriving == u"eget oppsett lagret")
        forventet[4] = QStringLiteral("ny");
    else if (skriving == u"eget oppsett omdøpt")
        forventet[3] = QStringLiteral("Omdøpt");
    else
        forventet[5] = QStringLiteral("Endret");
    if (skriving == u"eget oppsett slettet")
        forventet[2] = QStringLiteral("0");
    QCOMPARE(tilstand(), forventet);
}

// "Resett DB" while the server is away fails once; once it is back, it connects at once, even
// right after an automatic attempt of the same moment failed.
void TestTjenerOmstart::resettDb() {
    EgenTjener& t = *tjener();
    Database db;
    db.open(t.nyDatabase(true));
    importer(db, QStringLiteral("8A"), QStringLiteral("Først"));
    const QString for_ = antaller(db);
    t.stopp("immediate");
    try {
        db.reconnect();
        QFAIL("connected to a stopped server");
    } catch (const DbError& e) {
        erNorskTapt(e);
    }
    QVERIFY_THROWS_EXCEPTION(DbError, antaller(db)); // an automatic attempt, failed
    t.start();
    db.reconnect();
    QCOMPARE(antaller(db), for_);
    import(db, 1);
    QVERIFY(antaller(db) != for_);
}

// The one pause: after an automatic attempt failed, the rest of the same handler fails at once,
// even when the server is back by then; once the program's loop has run (the user has read the
// message), the next statement connects at once.
void TestTjenerOmstart::pauseOnlyWithinHandler() {
    EgenTjener& t = *tjener();
    Database db;
    db.open(t.nyDatabase(true));
    const QString for_ = antaller(db);
    t.stopp("immediate");
    QVERIFY_THROWS_EXCEPTION(DbError, antaller(db));
    QElapsedTimer siden;
    siden.start();
    t.start();
    try {
        antaller(db);
        if (siden.elapsed() < Database::kReconnectPauseMs)
            QFAIL("tried again in the handler whose attempt failed");
    } catch (const DbError& e) {
        erNorskTapt(e);
    }
    QTest::qWait(1);
    QCOMPARE(antaller(db), for_);
}
