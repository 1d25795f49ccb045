#include "core/shared/Dataoppslag.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Logg.h"
#include "core/shared/ProgKodeFelles.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/text/NorDate.h"
#include "schema/Catalogue.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

TDM_Skjema& progkode::dataModul() {
    if (!DM_Skjema)
        throw DbError(QStringLiteral("Datamodulen er ikke opprettet."), DbError::Kind::NotOpen);
    return *DM_Skjema;
}

namespace {

using progkode::dataModul;

Database& databaseAv(Dataset& sporring) {
    if (!sporring.database())
        sporring.setDatabase(&dataModul().dbData);
    return *sporring.database();
}

// Closes the query and gives it a new statement; a filter left by earlier use goes.
void nyttUtsagn(Dataset& sporring, const QString& sql, const QVariantList& verdier) {
    sporring.close();
    sporring.clearFilter();
    databaseAv(sporring);
    sporring.setSql(sql, verdier);
}

// The scratch query with a new read-only statement, opened.
Dataset& aapneSqlRun(const QString& sql, const QVariantList& verdier) {
    Dataset& sporring = dataModul().sqlRun;
    nyttUtsagn(sporring, sql, verdier);
    sporring.setBaseTable(QString());
    sporring.open();
    return sporring;
}

// One field of the first row of a statement on the scratch query ("" without rows).
QString enVerdi(const QString& sql, const QVariantList& verdier, const QString& felt) {
    Dataset& sporring = aapneSqlRun(sql, verdier);
    const QString verdi = sporring.valueAt(0, felt).toString();
    sporring.close();
    return verdi;
}

QString hoyreTrimmet(QString tekst) {
    while (!tekst.isEmpty() && tekst.back().isSpace())
        tekst.chop(1);
    return tekst;
}

// Birth dates come as m/d/yyyy from the duplicate checks; the other written forms are read too.
QDate lesFodselsdato(const QString& tekst) {
    const QString trimmet = tekst.trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate dato = QDate::fromString(trimmet, QString::fromUtf8(format));
        if (dato.isValid())
            return dato;
    }
    return parseNorwegianDate(trimmet);
}

// The integers of a comma-separated list (empty parts skipped); nothing when any other part
// is not an integer, so that the list can only ever become bound values.
std::optional<QVariantList> lesIdListe(const QString& liste) {
    QVariantList ider;
    for (const QString& del : liste.split(u',', Qt::SkipEmptyParts)) {
        if (del.trimmed().isEmpty())
            continue;
        bool ok = false;
        const qlonglong id = del.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        ider << id;
    }
    return ider;
}

QString sporsmalstegn(qsizetype antall) {
    QStringList tegn(antall, QStringLiteral("?"));
    return tegn.join(QStringLiteral(", "));
}

QString eposterAv(const QVariantList& elevIder, int hvilke) {
    const QString sql = QStringLiteral("SELECT F1.Epost AS Epost1, F2.Epost AS Epost2 FROM Elev "
                                       "LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id "
                                       "LEFT JOIN Foresatt F2 ON F2.Id = Elev.Foresatt2Id "
                                       "WHERE Elev.Id IN (%1) AND (COALESCE(F1.Epost, '') <> '' OR "
                                       "COALESCE(F2.Epost, '') <> '') ORDER BY Elev.Id")
                            .arg(sporsmalstegn(elevIder.size()));
    QStringList felt;
    if (hvilke == 1 || hvilke == 3)
        felt << QStringLiteral("Epost1");
    if (hvilke == 2 || hvilke == 3)
        felt << QStringLiteral("Epost2");
    Dataset& sporring = aapneSqlRun(sql, elevIder);
    QString tekst;
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        for (const QString& f : felt) {
            const QString adresse = sporring.valueAt(rad, f).toString().trimmed();
            if (adresse.contains(u'@'))
                tekst += adresse + u';';
        }
    sporring.close();
    return tekst;
}

} // namespace

int UtforSql(const QString& sql, const QVariantList& verdier) {
    try {
        Dataset& sporring = dataModul().sqlRun;
        nyttUtsagn(sporring, sql, verdier);
        QSqlQuery resultat = databaseAv(sporring).exec(sql, verdier);
        return resultat.isSelect() ? 0 : std::max(0, resultat.numRowsAffected());
    } catch (const DbError& feil) {
        VisSqlFeil(sql, feil);
        return 0;
    }
}

void VisSqlFeil(const QString& sql, const DbError& feil) {
    SkrivLogg(QStringLiteral("UtforSql: ") + feil.message() + u' ' + feil.detail(), 1);
    VisMeldingBoks(QStringLiteral("Det skjedde en feil under kjøring av spørringen: \n\n") + sql,
                   ProgNavn, mbStopp);
}

QString RomNavn(int romId) {
    return enVerdi(QStringLiteral("SELECT Navn FROM Rom WHERE Id = ?"), {romId},
                   QStringLiteral("Navn"));
}

QString KlasseLereplan(int klasseId) {
    return enVerdi(QStringLiteral("SELECT Læreplan FROM Klasse WHERE Id = ?"), {klasseId},
                   QStringLiteral("Læreplan"));
}

bool PersonFinnes(const QString& tabell, const QString& personNr, const QString& fodt) {
    // The name goes into the statement text, so only the catalogue's spelling of a known
    // table is ever used.
    const TableDef* def = Schema::Catalogue::instance().table(tabell);
    if (!def)
        return false;
    if (!def->field(QStringLiteral("Født")) || !def->field(QStringLiteral("PersonNr"))) {
        VisMeldingBoks(QStringLiteral("Valgt tabell inneholder ikke felt for fødselsnummer!"),
                       ProgNavn, mbAdvarsel);
        return false;
    }
    const QDate dato = lesFodselsdato(fodt);
    if (!dato.isValid())
        return false;
    try {
        const QString sql =
            QStringLiteral("SELECT COUNT(*) AS Antall FROM %1 WHERE Født = ? AND PersonNr = ?")
                .arg(def->name);
        return enVerdi(sql, {dato, personNr}, QStringLiteral("Antall")).toInt() > 0;
    } catch (const DbError&) {
        return false;
    }
}

QString HentKontaktlerere(int elevArId, int klasseId, bool initialer, bool medSluttet) {
    QString sql = QStringLiteral("SELECT Lerer.Fornavn, Lerer.Etternavn, Lerer.Initialer ");
    sql += elevArId > 0 ? QStringLiteral("FROM ElevAr JOIN Lerer ON Lerer.Id = "
                                         "ElevAr.KontaktLererId WHERE ElevAr.Id = ?")
                        : QStringLiteral("FROM KontaktLerer JOIN Lerer ON Lerer.Id = "
                                         "KontaktLerer.LererId WHERE KontaktLerer.KlasseId = ?");
    if (!medSluttet)
        sql += QStringLiteral(" AND COALESCE(Lerer.Sluttet, FALSE) = FALSE");
    sql += QStringLiteral(" ORDER BY Lerer.Etternavn, Lerer.Fornavn");
    Dataset& sporring = aapneSqlRun(sql, {elevArId > 0 ? elevArId : klasseId});
    QStringList lerere;
    for (int rad = 0; rad < sporring.rowCount(); ++rad) {
        const auto felt = [&](const char* navn) {
            return sporring.valueAt(rad, QString::fromUtf8(navn)).toString();
        };
        lerere << (initialer
                       ? felt("Initialer").trimmed()
                       : (hoyreTrimmet(felt("Fornavn")) + u' ' + felt("Etternavn")).trimmed());
    }
    sporring.close();
    return lerere.join(QStringLiteral(", "));
}

QString ForesattEposter(const QString& elevIder, int hvilke, bool tilUtklippstavle) {
    const std::optional<QVariantList> ider = lesIdListe(elevIder);
    if (!ider || ider->isEmpty())
        return {};
    QString tekst;
    try {
        tekst = eposterAv(*ider, hvilke);
    } catch (const DbError&) {
        return {};
    }
    if (tilUtklippstavle)
        QGuiApplication::clipboard()->setText(tekst);
    return tekst;
}

namespace {

// One diploma remark as the grade book and the diploma list show it.
QString merknadLinje(const QVariant& kode, const QVariant& merknad) {
    return kode.toString() + QStringLiteral(": ") + merknad.toString() + u'.';
}

} // namespace

QString HentElevMerknader(Dataset& sporring, int elevArId) {
    nyttUtsagn(sporring, QStringLiteral("SELECT * FROM ElevMerknad WHERE ElevArId = ? ORDER BY Id"),
               {elevArId});
    sporring.open();
    QStringList merknader;
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        merknader << merknadLinje(sporring.valueAt(rad, QStringLiteral("Kode")),
                                  sporring.valueAt(rad, QStringLiteral("Merknad")));
    return merknader.join(u'\n');
}

QHash<int, QString> HentKlassensElevMerknader(Database& db, int klasseId, const QString& skoleAr) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ElevMerknad.ElevArId, ElevMerknad.Kode, ElevMerknad.Merknad FROM "
                       "ElevMerknad JOIN ElevAr ON ElevAr.Id = ElevMerknad.ElevArId WHERE "
                       "ElevAr.SkoleAr = ? AND ElevAr.KlasseId = ? ORDER BY ElevMerknad.Id"),
        {skoleAr, klasseId});
    QHash<int, QStringList> linjer;
    while (q.next())
        linjer[int(q.value(0).toDouble())] << merknadLinje(q.value(1), q.value(2));
    QHash<int, QString> merknader;
    for (auto it = linjer.cbegin(); it != linjer.cend(); ++it)
        merknader.insert(it.key(), it.value().join(u'\n'));
    return merknader;
}
