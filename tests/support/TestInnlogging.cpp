#include "TestInnlogging.h"

#include "TestFiles.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace TestInnlogging {

namespace {

// The settings file of the scratch program folder: the server keys for REMOTE, and a start
// page that answers at once that it isn't there, so no test reaches the network.
void skrivInnstillinger(const TestDb::Scratch& s) {
    QString ini = QStringLiteral("[Startside]\nAdresse=http://127.0.0.1:1/startside\n");
    if (s.params().kind == ServerKind::Remote)
        ini += QStringLiteral("[Server]\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\nPassord=%5\n")
                   .arg(s.params().host)
                   .arg(s.params().port)
                   .arg(s.params().database, s.params().user, s.params().password);
    TestFiles::write(s.folder() + QStringLiteral("/OrvSkole.ini"), ini.toUtf8());
}

void kopierRettigheter(const QSqlRecord& rad) {
    const auto rett = [&](const char* felt) { return rad.value(QString::fromUtf8(felt)).toBool(); };
    TBrukerTilgang& b = BrukerTilgang;
    b.Utskrifter = rett("Utskrifter");
    b.Karakter = rett("Karakter");
    b.Grunnlagsdata = rett("Grunnlagsdata");
    b.Oppsett = rett("Oppsett");
    b.System = rett("System");
    b.Eksamen = rett("Eksamen");
    b.Fronter = rett("FronterVis");
    b.Personale = rett("Personale");
    b.FagEgenRediger = rett("FagEgenRediger");
    b.FagAlleVis = rett("FagAlleVis");
    b.FagAlleRediger = rett("FagAlleRediger");
    b.KlasseEgenRediger = rett("KlasseEgenRediger");
    b.KlasseAlleVis = rett("KlasseAlleVis");
    b.KlasseAlleRediger = rett("KlasseAlleRediger");
    b.GrunnlagsdataRediger = rett("GrunnlagsdataRediger");
    b.Skrivebeskytt = rett("Skrivebeskytt");
    b.RapportGruppe = rad.value(QStringLiteral("RapportGruppeId")).toInt();
}

QVector<TSkole> skoler(Database& db) {
    QVector<TSkole> ut;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Id, SkoleNavnNytt FROM Skole ORDER BY SkoleNavnNytt"));
    while (q.next())
        ut.append({q.value(0).toInt(), q.value(1).toString()});
    return ut;
}

} // namespace

Innlogget::Innlogget(ServerKind kind) : m_db(kind, TestDb::Scratch::Content::Template) {
    pekPaa();
}

Innlogget::Innlogget(const QString& sqliteFile) : m_db(sqliteFile) {
    pekPaa();
}

Innlogget::Innlogget(const TestDb::Scratch::ServerCopy& kilde) : m_db(kilde) {
    pekPaa();
}

void Innlogget::pekPaa() {
    NullstillGlobaleData();
    ExeMappe = m_db.folder() + u'/';
    DataMappeSti = m_db.folder();
    ServerType = m_db.params().kind;
    skrivInnstillinger(m_db);
}

Innlogget::~Innlogget() {
    FrigiSkjemaer();
    TFRM_Hoved::SettProgramSlutt({});
    delete DM_Skjema;
    NullstillGlobaleData();
}

void Innlogget::loggPaa(int lererId, int skoleId) {
    ProgNavn = QString::fromUtf8(kProgNavn);
    ProgVersjon = QString::fromUtf8(kProgVersjon);
    ProgDato = QString::fromUtf8(kProgDato);
    SettFarger(24);
    QSqlQuery q = db().exec(QStringLiteral("SELECT * FROM Lerer WHERE Id = ?"), {lererId});
    QVERIFY2(q.next(), "no such staff row");
    const QSqlRecord rad = q.record();
    BrukerTilgang.BrukerId = lererId;
    BrukerTilgang.Navn = rad.value(QStringLiteral("Fornavn")).toString() + u' ' +
                         rad.value(QStringLiteral("Etternavn")).toString();
    BrukerTilgang.BrukerNavn = rad.value(QStringLiteral("Brukernavn")).toString();
    BrukerTilgang.SkoleId = skoleId;
    kopierRettigheter(rad);
    const QVector<TSkole> alle = skoler(db());
    const bool alleSkoler = rad.value(QStringLiteral("SkoleId")).toInt() == 0;
    BrukerTilgang.Superbruker =
        alleSkoler || (alle.size() == 1 && (BrukerTilgang.System || BrukerTilgang.Oppsett));
    for (const TSkole& s : alle)
        if (alleSkoler || s.Id == skoleId)
            BrukerTilgang.arSkole.append(s);
    db().exec(QStringLiteral("UPDATE Skole SET StartHjelp = FALSE"));
    InitGlobaleData(db());
    StartOK = true;
    DM_Skjema = new TDM_Skjema;
    DM_Skjema->Opprett();
}

TFRM_Hoved& Innlogget::hovedvindu() {
    TFRM_Hoved::SettProgramSlutt([this] { ++m_avsluttet; });
    auto* hoved = qobject_cast<TFRM_Hoved*>(OpprettSkjema(QStringLiteral("FRM_Hoved")));
    Q_ASSERT(hoved);
    hoved->show();
    return *hoved;
}

} // namespace TestInnlogging
