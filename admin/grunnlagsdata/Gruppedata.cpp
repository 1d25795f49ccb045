/*
 * Builds the statements for a school's groups and their members, and runs the writes on them. The
 * three member kinds share their functions: the kind is an index into kArt, which gives the table
 * and key column put into the SQL text, while values are bound. Adding, moving and copying ask
 * harMedlem first, inside the same transaction, so that a member already in the group isn't
 * entered again. The count in slettTomGruppe follows the filters of the reading statements, and
 * they must change together.
 */
#include "admin/grunnlagsdata/Gruppedata.h"

#include "core/shared/Kommaliste.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace Gruppedata {

namespace {

// The grade field of the elective subjects' codes and of the language and optional subjects'.
constexpr int kValgfag = 156;
constexpr int kSprakTilvalg = 107;

// Groups with a pupil member of the chosen class or level in the year (the class filter).
const char* const kGrupperMedElev =
    "Id IN (SELECT eg.GruppeId FROM ElevGruppe eg JOIN ElevAr ea ON ea.Id = eg.ElevArId "
    "JOIN Klasse k ON k.Id = ea.KlasseId WHERE ea.SkoleId = ? AND k.SkoleAr = ? AND %1)";

// A member table and the column that names the member.
struct Art {
    const char* tabell;
    const char* nokkel;
};
// Indexed by Medlem, so the order must follow Elever, Foresatte, Lerere; index 1 gives
// ForesattGruppe and ForesattId.
const Art kArt[] = {
    {"ElevGruppe", "ElevArId"}, {"ForesattGruppe", "ForesattId"}, {"LererGruppe", "LererId"}};

// 3 gives "?, ?, ?". 0 gives an empty string, and IN () isn't standard SQL, which is why
// lagreElevvalg treats an empty list apart.
QString plasser(qsizetype antall) {
    QStringList ut;
    for (qsizetype i = 0; i < antall; ++i)
        ut << QStringLiteral("?");
    return ut.join(QStringLiteral(", "));
}

} // namespace

QString gruppeSql(const Gruppefilter& f, QVariantList& verdier) {
    QStringList vilkar{QStringLiteral("SkoleAr = ?"), QStringLiteral("SkoleId = ?")};
    verdier = {f.skoleAr, f.skoleId};
    if (f.klasse.isValid() || f.trinn.isValid()) {
        vilkar << QString::fromUtf8(kGrupperMedElev)
                      .arg(f.klasse.isValid() ? QStringLiteral("k.Id = ?")
                                              : QStringLiteral("k.KlasseTrinn = ?"));
        // School comes before year here, the reverse of the first two values, because
        // kGrupperMedElev names them in that order. Class 12 in 2024 at school 3 gives 2024, 3, 3,
        // 2024, 12. A class wins over a level.
        verdier << f.skoleId << f.skoleAr << (f.klasse.isValid() ? f.klasse : f.trinn);
    }
    const Visning v = f.visning;
    if (v == IkkeFaggrupper)
        vilkar << QStringLiteral("COALESCE(Fagkode, '') = ''");
    if (v == KunValgfag || v == KunSprakTilvalg)
        vilkar << QStringLiteral("COALESCE(TilLMS, FALSE) = TRUE");
    // Relies on the order of Visning, where the subject views start at AlleFaggrupper. A chosen
    // subject code replaces the view's own condition on Fagkode, but the TilLMS condition above
    // still holds. The first two views ignore `fag`.
    if (v >= AlleFaggrupper && !f.fag.isEmpty()) {
        vilkar << QStringLiteral("Fagkode = ?");
        verdier << f.fag;
    } else if (v == AlleFaggrupper) {
        vilkar << QStringLiteral("COALESCE(Fagkode, '') <> ''");
    } else if (v == KunValgfag || v == KunSprakTilvalg) {
        vilkar << QStringLiteral("Fagkode IN (SELECT Fagkode FROM FagKoder WHERE KarakterId = ?)");
        verdier << (v == KunValgfag ? kValgfag : kSprakTilvalg);
    }
    return QStringLiteral("SELECT * FROM Gruppe WHERE %1 ORDER BY COALESCE(Navn, '') COLLATE "
                          "norsk, Id")
        .arg(vilkar.join(QStringLiteral(" AND ")));
}

QString klasserSql(bool medTrinn) {
    return QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND SkoleAr = ? "
                          "%1 ORDER BY COALESCE(KlasseTrinn, 0), "
                          "COALESCE(KlasseNavn, '') COLLATE norsk")
        .arg(medTrinn ? QStringLiteral("AND KlasseTrinn = ?") : QString());
}

bool slettTomGruppe(Database& db, const QVariant& id, const QVector<ColumnValue>& lest) {
    Transaction t(db);
    // Pupils who have left and guardian rows without a guardian don't count, but every LererGruppe
    // row does, also for staff who have left. A group whose only member is a departed pupil gives
    // 0 + 0 + 0 and can go.
    const int medlemmer =
        db.scalar(
              QStringLiteral("SELECT (SELECT COUNT(*) FROM ElevGruppe eg JOIN ElevAr ea ON ea.Id = "
                             "eg.ElevArId WHERE eg.GruppeId = ? AND COALESCE(ea.Sluttet, FALSE) = "
                             "FALSE) + (SELECT COUNT(*) FROM ForesattGruppe fg JOIN Foresatt f ON "
                             "f.Id = fg.ForesattId WHERE fg.GruppeId = ?) + (SELECT COUNT(*) FROM "
                             "LererGruppe WHERE GruppeId = ?)"),
              {id, id, id})
            .toInt();
    if (medlemmer != 0)
        return false;
    // The group row goes first: if it no longer holds `lest`, the error leaves the function before
    // any member row is touched.
    deleteOrRefuse(db, QStringLiteral("Gruppe"), QStringLiteral("Id"), id, lest);
    // unchecked: the hidden members of the group just deleted, in the same transaction
    for (const char* tabell : {"ElevGruppe", "ForesattGruppe", "LererGruppe"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE GruppeId = ?").arg(QString::fromUtf8(tabell)),
                {id});
    t.commit();
    return true;
}

// ---- Members ------------------------------------------------------------------------------------

QString medlemstabell(Medlem art) {
    return QString::fromUtf8(kArt[art].tabell);
}

QString medlemsnokkel(Medlem art) {
    return QString::fromUtf8(kArt[art].nokkel);
}

// The left join keeps a pupil year without a class, with KlasseNavn null. Rows without a number
// sort as 0, and eg.Id settles equal names.
QString lesEleverSql() {
    return QStringLiteral(
        "SELECT eg.Id, eg.ElevArId, eg.Nr, e.Etternavn, e.Fornavn, e.Født, eg.Merknad, "
        "eg.Merknad2, eg.Merknad3, k.KlasseNavn, ea.KlasseId FROM ElevGruppe eg "
        "JOIN ElevAr ea ON ea.Id = eg.ElevArId JOIN Elev e ON e.Id = ea.ElevId "
        "LEFT JOIN Klasse k ON k.Id = ea.KlasseId "
        "WHERE eg.GruppeId = ? AND COALESCE(ea.Sluttet, FALSE) = FALSE "
        "ORDER BY COALESCE(eg.Nr, 0), COALESCE(e.Etternavn, '') COLLATE norsk, "
        "COALESCE(e.Fornavn, '') COLLATE norsk, eg.Id");
}

QString lesForesatteSql() {
    return QStringLiteral(
        "SELECT fg.Id, fg.ForesattId, fg.Nr, f.Etternavn, f.Fornavn, f.Født, fg.Merknad, "
        "fg.Merknad2, fg.Merknad3 FROM ForesattGruppe fg JOIN Foresatt f ON f.Id = fg.ForesattId "
        "WHERE fg.GruppeId = ? ORDER BY COALESCE(fg.Nr, 0), COALESCE(f.Etternavn, '') COLLATE "
        "norsk, COALESCE(f.Fornavn, '') COLLATE norsk, fg.Id");
}

// No join to Lerer, so rows of staff who have left come too.
QString lesLerereSql() {
    return QStringLiteral(
        "SELECT * FROM LererGruppe WHERE GruppeId = ? ORDER BY COALESCE(Nr, 0), Id");
}

QString velgLererSql() {
    return QStringLiteral("SELECT Id, %1 AS Navn FROM Lerer WHERE SkoleId = ? AND "
                          "COALESCE(Sluttet, FALSE) = FALSE ORDER BY COALESCE(Etternavn, '') "
                          "COLLATE norsk, COALESCE(Fornavn, '') COLLATE norsk")
        .arg(EtternavnFornavnSql());
}

// For Elever, `nokkel` is the id of a pupil year (ElevAr), not of the pupil.
bool harMedlem(Database& db, Medlem art, const QVariant& gruppe, const QVariant& nokkel) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GruppeId = ? AND %2 = ?")
                         .arg(medlemstabell(art), medlemsnokkel(art)),
                     {gruppe, nokkel})
               .toInt() > 0;
}

// Only the difference is written, so pupils who stay keep their row with its number and notes:
// members 1, 2, 3 and the choice 2, 3, 4 delete 1 and add 4. The delete covers also the rows of
// pupils who have left, unless `ider` holds them.
void lagreElevvalg(Database& db, const QVariant& gruppe, const QVariantList& ider) {
    Transaction t(db);
    // unchecked: stores the membership choice the user made, in one transaction
    if (ider.isEmpty())
        db.exec(QStringLiteral("DELETE FROM ElevGruppe WHERE GruppeId = ?"), {gruppe});
    else
        // unchecked: stores the membership choice the user made, in one transaction
        db.exec(QStringLiteral("DELETE FROM ElevGruppe WHERE GruppeId = ? AND ElevArId NOT "
                               "IN (%1)")
                    .arg(plasser(ider.size())),
                QVariantList{gruppe} + ider);
    // The new row takes its school from the pupil year, so an id without an ElevAr row adds
    // nothing.
    for (const QVariant& id : ider)
        if (!harMedlem(db, Elever, gruppe, id))
            db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) "
                                   "SELECT ?, Id, SkoleId FROM ElevAr WHERE Id = ?"),
                    {gruppe, id});
    t.commit();
}

// The check runs anew for each key and sees rows added just before in the same transaction, so a
// key listed twice goes in once.
void leggIGruppe(Database& db, Medlem art, const QVariant& gruppe, const QVariantList& nokler,
                 const QVariant& skoleId) {
    Transaction t(db);
    for (const QVariant& nokkel : nokler)
        if (!harMedlem(db, art, gruppe, nokkel))
            db.exec(QStringLiteral("INSERT INTO %1 (GruppeId, %2, SkoleId) VALUES (?, ?, ?)")
                        .arg(medlemstabell(art), medlemsnokkel(art)),
                    {gruppe, nokkel, skoleId});
    t.commit();
}

// A moved row keeps its id, number and notes, as only GruppeId changes. `mal` must differ from the
// rows' own group: there harMedlem would find the row itself, and the row would be deleted.
void flyttMedlemmer(Database& db, Medlem art, const QVariant& mal,
                    const QVector<Medlemsrad>& rader) {
    Transaction t(db);
    for (const Medlemsrad& rad : rader) {
        // unchecked: moves the members the user chose and confirmed
        if (harMedlem(db, art, mal, rad.nokkel))
            db.exec(QStringLiteral("DELETE FROM %1 WHERE Id = ?").arg(medlemstabell(art)),
                    {rad.id});
        else
            // unchecked: moves the members the user chose and confirmed
            db.exec(
                QStringLiteral("UPDATE %1 SET GruppeId = ? WHERE Id = ?").arg(medlemstabell(art)),
                {mal, rad.id});
    }
    t.commit();
}

// Makes new rows and leaves the source rows alone. The number and the second and third notes
// aren't carried over.
void kopierMedlemmer(Database& db, Medlem art, const QVariant& mal,
                     const QVector<Medlemsrad>& rader, const QVariant& skoleId) {
    Transaction t(db);
    for (const Medlemsrad& rad : rader)
        if (!harMedlem(db, art, mal, rad.nokkel))
            db.exec(QStringLiteral("INSERT INTO %1 (SkoleId, GruppeId, %2, Merknad) "
                                   "VALUES (?, ?, ?, ?)")
                        .arg(medlemstabell(art), medlemsnokkel(art)),
                    {skoleId, mal, rad.nokkel, rad.merknad});
    t.commit();
}

// `ider` are the Id values of the member rows, not the keys that name the members.
void slettMedlemmer(Database& db, Medlem art, const QVariantList& ider) {
    // unchecked: deletes the members the user chose and confirmed
    db.exec(QStringLiteral("DELETE FROM %1 WHERE Id IN (%2)")
                .arg(medlemstabell(art), plasser(ider.size())),
            ider);
}

} // namespace Gruppedata
