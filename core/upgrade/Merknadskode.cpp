#include "core/upgrade/Merknadskode.h"

#include "core/upgrade/FRMOppgraderDb.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

#include <array>

namespace {

struct StandardMerknad {
    const char* prefiks; // the first 20 characters of the remark, or all of a shorter one
    const char* kode;
};

// Bokmål first, then Nynorsk; the first equal prefix wins.
const std::array<StandardMerknad, 31> kStandardMerknader{{
    {"Fulgt opplæring fra ", "VMM01"}, {"Fritak fra opplæring", "VMM02"},
    {"Eleven er fritatt fr", "VMM03"}, {"Eksamen avlyst, jf. ", "VMM04"},
    {"Eksamen annullert, j", "VMM13"}, {"[PTV0008]", "PTV0008"},
    {"[PTV0010]", "PTV0010"},          {"Fritatt fra opplærin", "FAM01"},
    {"Fritatt for vurderin", "FAM02"}, {"Jf. vedlegg", "FAM03"},
    {"Eksamen annullert", "FAM04"},    {"Individuell opplærin", "FAM05"},
    {"1. termin - 8. årstr", "FAM06"}, {"1. termin - 9. årstr", "FAM07"},
    {"1. termin - 10. årst", "FAM08"}, {"2. termin - 8. årstr", "FAM09"},
    {"2. termin - 9. årstr", "FAM10"}, {"Ikke karaktergrunnla", "FAM21"},
    {"Eksamen ikke avlagt", "FAM29"},  {"Følgt opplæring frå ", "VMM01"},
    {"Fritak frå opplæring", "VMM02"}, {"Eleven er friteken f", "VMM03"},
    {"Friteken frå opplæri", "FAM01"}, {"Friteken for vurderi", "FAM02"},
    {"1. termin - 8. årsst", "FAM06"}, {"1. termin - 9. årsst", "FAM07"},
    {"1. termin - 10. årss", "FAM08"}, {"2. termin - 8. årsst", "FAM09"},
    {"2. termin - 9. årsst", "FAM10"}, {"Ikkje karaktergrunnl", "FAM21"},
    {"Eksamen ikkje avlagt", "FAM29"},
}};

constexpr int kPrefiksLengde = 20;

struct ElevArMerknad {
    QVariant id;
    QVariant skoleId;
    QString merknad;
};

QVector<ElevArMerknad> lesUflyttedeMerknader(Database& db) {
    // An empty memo counts as none, as the old engine stored it.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Id, SkoleId, Merknad FROM ElevAr WHERE Merknad IS NOT NULL AND "
                       "Merknad <> ? AND (MerknadOverfort = FALSE OR MerknadOverfort IS NULL) "
                       "ORDER BY Id"),
        {QStringLiteral("")});
    QVector<ElevArMerknad> rader;
    while (q.next())
        rader << ElevArMerknad{q.value(0), q.value(1), q.value(2).toString()};
    return rader;
}

// Reads inside a savepoint, so that a failed read leaves an enclosing transaction usable.
template <typename Lesing> bool lesTrygt(Database& db, Lesing lesing) {
    try {
        Transaction t(db);
        lesing();
        t.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

// An empty text is stored as such, not as NULL.
QString tekst(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

QVariant somHeltall(const QVariant& v) {
    return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(v.toInt());
}

} // namespace

QVector<QPair<QString, QString>> StandardMerknader() {
    QVector<QPair<QString, QString>> ut;
    for (const StandardMerknad& m : kStandardMerknader)
        ut.append({QString::fromUtf8(m.prefiks), QString::fromUtf8(m.kode)});
    return ut;
}

QString FinnMerknadKode(const QString& merknad) {
    const QString prefiks = merknad.left(kPrefiksLengde);
    for (const StandardMerknad& m : kStandardMerknader)
        if (prefiks == QString::fromUtf8(m.prefiks))
            return QString::fromUtf8(m.kode);
    return {};
}

QStringList DelMerknad(const QString& merknad) {
    static const QRegularExpression linjeskift(QStringLiteral("\r\n|\n"));
    QStringList deler = merknad.split(linjeskift);
    if (deler.size() > 1 && deler.last().isEmpty())
        deler.removeLast();
    return deler;
}

bool FlyttElevArMerknader(Database& db) {
    QVector<ElevArMerknad> elevAr;
    if (!lesTrygt(db, [&] { elevAr = lesUflyttedeMerknader(db); })) {
        VisOppgraderMelding(QStringLiteral("Får ikke overført elevmerknader (sql1)..."));
        return false;
    }
    if (!lesTrygt(db, [&] { db.exec(QStringLiteral("SELECT Id FROM ElevMerknad LIMIT 1")); })) {
        VisOppgraderMelding(QStringLiteral("Får ikke overført elevmerknader (sql2)..."));
        return false;
    }
    QVector<QVariantList> nyeRader;
    QVector<QVariantList> flyttet;
    for (const ElevArMerknad& e : elevAr) {
        for (const QString& del : DelMerknad(e.merknad))
            nyeRader << QVariantList{somHeltall(e.id), somHeltall(e.skoleId),
                                     tekst(FinnMerknadKode(del)), tekst(del)};
        flyttet << QVariantList{e.id};
    }
    Transaction t(db);
    db.execMany(QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Kode, Merknad) "
                               "VALUES (?, ?, ?, ?)"),
                nyeRader);
    db.execMany(QStringLiteral("UPDATE ElevAr SET MerknadOverfort = TRUE WHERE Id = ?"), flyttet);
    t.commit();
    return true;
}

void FyllMerknadKode(Database& db) {
    QVector<QVariantList> koder;
    {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT Id, Merknad FROM ElevKarakter WHERE Merknad IS "
                                   "NOT NULL AND Merknad <> ? ORDER BY Id"),
                    {QStringLiteral("")});
        while (q.next())
            koder << QVariantList{tekst(FinnMerknadKode(q.value(1).toString())), q.value(0)};
    }
    Transaction t(db);
    db.execMany(QStringLiteral("UPDATE ElevKarakter SET MerknadKode = ? WHERE Id = ?"), koder);
    t.commit();
}
