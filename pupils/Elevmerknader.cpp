#include "pupils/Elevmerknader.h"

#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/text/LineBreaks.h"
#include "platform/text/WholeNumber.h"

#include <QSet>
#include <QSqlQuery>

namespace {

struct Felt {
    const char* felt;
    const char* host; // the column in the autumn; the spring's has "Term2" for "Term1"
    bool tall;
};

// The remark grid's fields that take input.
const Felt kFelt[] = {
    {"LererMerknad", "Term1Merknad", false},
    {"MerknadVedlegg", "MerknadVedlegg", false},
    {"FravDager", "Term1FravDager", true},
    {"FravTimer", "Term1FravTimer", true},
    {"Permisjon", "Permisjon", true},
    {"FravDagerTrinn8", "FravDagerTrinn8", true},
    {"FravTimerTrinn8", "FravTimerTrinn8", true},
    {"PermisjonTrinn8", "PermisjonTrinn8", true},
    {"FravDagerTrinn9", "FravDagerTrinn9", true},
    {"FravTimerTrinn9", "FravTimerTrinn9", true},
    {"PermisjonTrinn9", "PermisjonTrinn9", true},
};

// The absence of the pupil's first year in a class of grade `trinn`; zeros when there is none.
Fravar fravarITrinn(Database& db, const QVariant& elevId, int trinn) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COALESCE(ElevAr.Term1FravDager, 0) + "
                       "COALESCE(ElevAr.Term2FravDager, 0), COALESCE(ElevAr.Term1FravTimer, 0) + "
                       "COALESCE(ElevAr.Term2FravTimer, 0), COALESCE(ElevAr.Permisjon, 0) FROM "
                       "ElevAr JOIN Klasse ON Klasse.Id = ElevAr.KlasseId WHERE ElevAr.ElevId = ? "
                       "AND Klasse.KlasseTrinn = ? ORDER BY ElevAr.SkoleAr, ElevAr.Id LIMIT 1"),
        {elevId, trinn});
    if (!q.next())
        return {};
    return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
}

// The term remark's column: Term1Merknad in the autumn, else Term2Merknad.
QString termMerknad(const QString& termin) {
    return termin == u"H" ? QStringLiteral("Term1Merknad") : QStringLiteral("Term2Merknad");
}

// Whether a stored value is what a cell showing `vist` was read from: a text exactly, its line
// breaks read alike and NULL as the empty text; a number exactly as read (the cell shows it as a
// whole number, so 2.4 and 2 both show "2"), NULL only as NULL.
bool viserLagret(const QVariant& lagret, bool tall, const QVariant& vist) {
    if (!tall)
        return LineBreaks::same(lagret.toString(), vist.toString());
    if (lagret.isNull() || vist.isNull())
        return lagret.isNull() == vist.isNull();
    return lagret.toDouble() == vist.toDouble();
}

} // namespace

std::optional<ElevArKolonne> ElevArKolonneFor(const QString& felt, const QString& termin) {
    for (const Felt& f : kFelt) {
        if (felt.compare(QString::fromUtf8(f.felt), Qt::CaseInsensitive) != 0)
            continue;
        QString kolonne = QString::fromUtf8(f.host);
        if (termin != u"H")
            kolonne.replace(QStringLiteral("Term1"), QStringLiteral("Term2"));
        return ElevArKolonne{kolonne, f.tall};
    }
    return std::nullopt;
}

std::optional<QVariant> ElevArVerdi(const ElevArKolonne& kolonne, const QString& tekst) {
    if (!kolonne.tall) // an emptied remark is an empty text, not a null
        return QVariant(tekst.isNull() ? QStringLiteral("") : tekst);
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QVariant(0);
    const std::optional<int> tall = readWholeNumber(t);
    if (!tall || *tall < 0)
        return std::nullopt;
    return QVariant(*tall);
}

bool HarElevMerknad(bool trinn10Var, const QString& merknad, const QString& lererMerknad) {
    if (trinn10Var && !merknad.trimmed().isEmpty())
        return true;
    return !lererMerknad.trimmed().isEmpty();
}

std::optional<FravarTidligere> OverforFravar(Database& db, int elevArId) {
    Transaction t(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT ElevAr.ElevId, Klasse.KlasseTrinn FROM ElevAr "
                                         "LEFT JOIN Klasse ON Klasse.Id = ElevAr.KlasseId WHERE "
                                         "ElevAr.Id = ?"),
                          {elevArId});
    if (!q.next())
        return std::nullopt;
    const QVariant elevId = q.value(0);
    const int trinn = int(q.value(1).toDouble());
    FravarTidligere ut;
    ut.trinn8 = fravarITrinn(db, elevId, 8);
    // unchecked: sums computed from the earlier years' rows, not a value the user typed
    QString sql = QStringLiteral(
        "UPDATE ElevAr SET FravDagerTrinn8 = ?, FravTimerTrinn8 = ?, PermisjonTrinn8 = ?");
    QVariantList param{ut.trinn8.dager, ut.trinn8.timer, ut.trinn8.permisjon};
    if (trinn == 10) {
        ut.trinn9 = fravarITrinn(db, elevId, 9);
        sql += QStringLiteral(", FravDagerTrinn9 = ?, FravTimerTrinn9 = ?, PermisjonTrinn9 = ?");
        param << ut.trinn9->dager << ut.trinn9->timer << ut.trinn9->permisjon;
    }
    db.exec(sql + QStringLiteral(" WHERE Id = ?"), param << elevArId);
    t.commit();
    return ut;
}

int LeggTilEksamenAvlyst(Database& db, int skoleId, const QVector<int>& elevArIder,
                         const QString& tekst) {
    Transaction t(db);
    QSet<int> har;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ElevArId FROM ElevMerknad WHERE SkoleId = ? AND Kode = ?"),
                {skoleId, kEksamenAvlystKode});
    while (q.next())
        har.insert(int(q.value(0).toDouble()));
    QVector<QVariantList> nye;
    for (const int id : elevArIder)
        if (!har.contains(id)) {
            har.insert(id);
            nye << QVariantList{id, skoleId, kEksamenAvlystKode, tekst};
        }
    if (!nye.isEmpty())
        db.execMany(QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Kode, Merknad) "
                                   "VALUES (?, ?, ?, ?)"),
                    nye);
    t.commit();
    return int(nye.size());
}

std::optional<ElevArMerknader> LesElevArMerknader(Database& db, int elevArId,
                                                  const QString& termin) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1, MerknadVedlegg FROM ElevAr WHERE Id = ?")
                              .arg(termMerknad(termin)),
                          {elevArId});
    if (!q.next())
        return std::nullopt;
    return ElevArMerknader{q.value(0), q.value(1)};
}

void LagreElevArMerknader(Database& db, int elevArId, const QString& termin,
                          const ElevArMerknader& lest, const QString& lererMerknad,
                          const std::optional<QString>& vedlegg) {
    QVector<ColumnChange> endringer;
    const auto endre = [&](const QString& kolonne, const QVariant& fra, const QString& til) {
        if (!LineBreaks::same(til, fra.toString()))
            endringer << ColumnChange{kolonne, fra, til};
    };
    endre(termMerknad(termin), lest.lererMerknad, lererMerknad);
    if (vedlegg)
        endre(QStringLiteral("MerknadVedlegg"), lest.vedlegg, *vedlegg);
    updateOrRefuse(db, QStringLiteral("ElevAr"), QStringLiteral("Id"), elevArId, endringer);
}

void LagreElevArCelle(Database& db, int elevArId, const QString& skoleAr,
                      const ElevArKolonne& kolonne, const QVariant& vist, const QVariant& verdi) {
    SqlDialect::requireValidName(kolonne.kolonne);
    Transaction t(db);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM ElevAr WHERE Id = ? AND SkoleAr = ?").arg(kolonne.kolonne),
        {elevArId, skoleAr});
    if (!q.next() || !viserLagret(q.value(0), kolonne.tall, vist))
        throw rowChangedError();
    updateOrRefuse(db, QStringLiteral("ElevAr"), QStringLiteral("Id"), elevArId,
                   {{kolonne.kolonne, q.value(0), verdi}});
    t.commit();
}

void LagreProsjektTema(Database& db, int skoleId, int elevArId, const QString& termin,
                       const QString& kolonne, const QString& verdi, const QString& vist,
                       const std::function<void()>& mellom) {
    const bool hoved = kolonne.compare(QStringLiteral("OverordnetTema"), Qt::CaseInsensitive) == 0;
    const QString k = hoved ? QStringLiteral("OverordnetTema") : QStringLiteral("DelTema");
    const QString annenKolonne =
        hoved ? QStringLiteral("DelTema") : QStringLiteral("OverordnetTema");
    const QString v = verdi.left(hoved ? kOverordnetTemaLengde : kDelTemaLengde);
    Transaction t(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, OverordnetTema, DelTema FROM ElevProsjekt "
                                         "WHERE ElevArId = ? AND Termin = ? AND SkoleId = ? "
                                         "ORDER BY Id"),
                          {elevArId, termin, skoleId});
    const bool funnet = q.next();
    const QVariant lest = funnet ? q.value(hoved ? 1 : 2) : QVariant();
    if (!viserLagret(lest, false, vist))
        throw rowChangedError();
    if (mellom)
        mellom();
    if (!funnet) {
        // One row per pupil year and term: a row another workstation made meanwhile refuses.
        if (!v.trimmed().isEmpty() &&
            !insertIfAbsent(db, QStringLiteral("ElevProsjekt"),
                            {QStringLiteral("ElevArId"), QStringLiteral("Termin"),
                             QStringLiteral("SkoleId"), k},
                            {elevArId, termin, skoleId, v}))
            throw rowChangedError();
        t.commit();
        return;
    }
    const QVariant id = q.value(0);
    const QVariant annen = q.value(hoved ? 2 : 1);
    if (v.trimmed().isEmpty() && annen.toString().trimmed().isEmpty())
        deleteOrRefuse(db, QStringLiteral("ElevProsjekt"), QStringLiteral("Id"), id,
                       {{k, lest}, {annenKolonne, annen}});
    else
        updateOrRefuse(db, QStringLiteral("ElevProsjekt"), QStringLiteral("Id"), id,
                       {{k, lest, v}});
    t.commit();
}
