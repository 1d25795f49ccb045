#include "pupils/Gruppeoverforing.h"

#include "platform/db/Database.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Grade fields whose codes do not change with the level (electives and the like).
bool beholderKode(int karakterId) {
    return karakterId == 156 || karakterId == 158 || karakterId == 160;
}
constexpr int kSisteTrinn = 10;

// Valid in a school year: "-" is open; school years compare as text.
const char* const kGyldig = "(TilSkoleår = '-' OR TilSkoleår >= ?) AND (Skoleår = '-' OR "
                            "Skoleår <= ?)";

QString gyldig(const QString& skoleAr, const QString& pedagogikk, QVariantList& verdier) {
    QString sql = QString::fromUtf8(kGyldig);
    verdier << skoleAr << skoleAr;
    if (!pedagogikk.isEmpty()) {
        sql += QStringLiteral(" AND (Pedagogikk = ? OR Pedagogikk IS NULL)");
        verdier << pedagogikk;
    }
    return sql;
}

bool tom(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QString tekst(const QSqlRecord& r, const char* felt) {
    return r.value(QString::fromUtf8(felt)).toString().trimmed();
}

} // namespace

int FinnAntallAr(const QString& fraSkoleAr, const QString& tilSkoleAr) {
    return tilSkoleAr.left(4).toInt() - fraSkoleAr.left(4).toInt();
}

QString FinnNyFagkode(Database& db, const QString& gammelKode, const QString& fraSkoleAr,
                      const QString& tilSkoleAr, const QString& pedagogikk) {
    QVariantList verdier{gammelKode};
    QString sql = QStringLiteral("SELECT KarakterId, Årstrinn, KarakterVerdiVilkår, VilkårType, "
                                 "SamiskNivå, KarakterVerdiFelt FROM FagKoder WHERE Fagkode = ? "
                                 "AND ") +
                  gyldig(fraSkoleAr, pedagogikk, verdier) +
                  QStringLiteral(" ORDER BY Årstrinn, KarakterId");
    QSqlQuery gammel = db.exec(sql, verdier);
    if (!gammel.next())
        return gammelKode;
    const QSqlRecord r = gammel.record();
    const int karakterId = r.value(0).toInt();
    const int trinn = r.value(1).toInt();
    if (karakterId <= 0 || beholderKode(karakterId) || trinn >= kSisteTrinn)
        return gammelKode;

    verdier = {karakterId, trinn + FinnAntallAr(fraSkoleAr, tilSkoleAr)};
    sql =
        QStringLiteral("SELECT Fagkode FROM FagKoder WHERE KarakterId = ? AND Årstrinn = ? AND ") +
        gyldig(tilSkoleAr, pedagogikk, verdier);
    // The grade conditions of the old code that are set must hold for the new one too.
    for (int i = 2; i <= 5; ++i) {
        if (tom(r.value(i)))
            continue;
        sql += QStringLiteral(" AND %1 = ?").arg(r.fieldName(i));
        verdier << r.value(i);
    }
    const QVariant ny = db.scalar(sql + QStringLiteral(" ORDER BY Fagkode"), verdier);
    return ny.toString().trimmed();
}

TGruppeoverforing::TGruppeoverforing(Database& db, TGruppevalg valg)
    : m_db(db), m_valg(std::move(valg)) {}

QVector<int> TGruppeoverforing::Overfor(const QVector<TGruppekopi>& kopier) {
    QVector<int> mal;
    Transaction t(m_db);
    lesNyttAr();
    for (const TGruppekopi& kopi : kopier)
        mal << OverforGruppe(kopi);
    t.commit();
    return mal;
}

// The pupils of the school with a pupil year in the target year that is not marked as left.
void TGruppeoverforing::lesNyttAr() {
    m_elevArNyttAr.clear();
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT ElevId, Id FROM ElevAr WHERE SkoleId = ? AND "
                                           "SkoleAr = ? AND COALESCE(Sluttet, FALSE) = FALSE "
                                           "ORDER BY Id DESC"),
                            {m_valg.skoleId, m_valg.tilSkoleAr});
    // Read from the last row to the first: the first row of a pupil is the one kept.
    while (q.next())
        m_elevArNyttAr.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
}

int TGruppeoverforing::OverforGruppe(const TGruppekopi& kopi) {
    const int mal = kopi.malId > 0 ? kopi.malId : lagGruppe(kopi.kildeId, kopi.nyttNavn);
    kopierElever(kopi.kildeId, mal);
    kopierLerere(kopi.kildeId, mal);
    return mal;
}

// A new group of the target year with the source group's fields, its level moved on by the
// years between and its subject code replaced by the code of that level.
int TGruppeoverforing::lagGruppe(int kildeId, const QString& nyttNavn) {
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT Navn, Merknad, TittelMerknad, TittelMerknad2, "
                                           "TittelMerknad3, TilLMS, Fagkode, Fagnavn, "
                                           "Klassetrinn FROM Gruppe WHERE Id = ? AND SkoleId = ?"),
                            {kildeId, m_valg.skoleId});
    if (!q.next())
        throw DbError(QStringLiteral("Gruppen som skulle kopieres, finnes ikke lenger."));
    const QSqlRecord r = q.record();
    QString fagkode = tekst(r, "Fagkode");
    if (!fagkode.isEmpty())
        fagkode =
            FinnNyFagkode(m_db, fagkode, m_valg.fraSkoleAr, m_valg.tilSkoleAr, m_valg.pedagogikk);
    // A group without a level stays without one.
    const QVariant trinn = r.value(QStringLiteral("Klassetrinn"));
    const QVariant nyttTrinn =
        trinn.isNull()
            ? QVariant()
            : QVariant(trinn.toInt() + FinnAntallAr(m_valg.fraSkoleAr, m_valg.tilSkoleAr));
    const QString navn = nyttNavn.isEmpty() ? tekst(r, "Navn") : nyttNavn;
    return int(m_db.insertReturningId(
        QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, Merknad, TittelMerknad, "
                       "TittelMerknad2, TittelMerknad3, SkoleId, TilLMS, Klassetrinn, Fagnavn, "
                       "Fagkode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING Id"),
        {m_valg.tilSkoleAr, navn, r.value(QStringLiteral("Merknad")),
         r.value(QStringLiteral("TittelMerknad")), r.value(QStringLiteral("TittelMerknad2")),
         r.value(QStringLiteral("TittelMerknad3")), m_valg.skoleId,
         r.value(QStringLiteral("TilLMS")), nyttTrinn, r.value(QStringLiteral("Fagnavn")),
         fagkode.isEmpty() ? QVariant() : QVariant(fagkode)}));
}

// Each pupil of the source group who has a pupil year in the target year joins the target group
// with that pupil year and the three remarks; the number is not copied.
void TGruppeoverforing::kopierElever(int kildeId, int malId) {
    kopierMedlemmer("ElevGruppe", "ElevArId",
                    QStringLiteral("SELECT ea.ElevId, eg.Merknad, eg.Merknad2, eg.Merknad3 FROM "
                                   "ElevGruppe eg JOIN ElevAr ea ON ea.Id = eg.ElevArId WHERE "
                                   "eg.GruppeId = ? AND eg.SkoleId = ? ORDER BY eg.Id"),
                    kildeId, malId, [this](const QVariant& elev) {
                        return m_elevArNyttAr.value(elev.toLongLong());
                    });
}

void TGruppeoverforing::kopierLerere(int kildeId, int malId) {
    kopierMedlemmer("LererGruppe", "LererId",
                    QStringLiteral("SELECT LererId, Merknad, Merknad2, Merknad3 FROM LererGruppe "
                                   "WHERE GruppeId = ? AND SkoleId = ? ORDER BY Id"),
                    kildeId, malId,
                    [](const QVariant& lerer) { return lerer.isNull() ? 0 : lerer.toLongLong(); });
}

// `les` gives the source group's members (a key and the three remarks); `nokkelFor` turns the
// key into the target's member key, 0 for a member passed over. A member the target group holds
// already is not added again.
void TGruppeoverforing::kopierMedlemmer(const char* tabell, const char* nokkel, const QString& les,
                                        int kildeId, int malId,
                                        const std::function<qint64(const QVariant&)>& nokkelFor) {
    const QString tabellen = QString::fromUtf8(tabell);
    const QString nokkelen = QString::fromUtf8(nokkel);
    QSet<qint64> har;
    QSqlQuery q = m_db.exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE GruppeId = ?").arg(nokkelen, tabellen), {malId});
    while (q.next())
        har.insert(q.value(0).toLongLong());
    q = m_db.exec(les, {kildeId, m_valg.skoleId});
    while (q.next()) {
        const qint64 medlem = nokkelFor(q.value(0));
        if (medlem <= 0 || har.contains(medlem))
            continue;
        m_db.exec(QStringLiteral("INSERT INTO %1 (GruppeId, %2, Merknad, Merknad2, Merknad3, "
                                 "SkoleId) VALUES (?, ?, ?, ?, ?, ?)")
                      .arg(tabellen, nokkelen),
                  {malId, medlem, q.value(1), q.value(2), q.value(3), m_valg.skoleId});
        har.insert(medlem);
    }
}
