/*
 * Gathers the data for a pupil's document: the pupils of a class or one chosen pupil, spring
 * grades, school details and class teachers' names; it also lifts the remark heading out of an
 * HTML template. The rows from lesElever carry the pupil-year and class ids that varkarakterer and
 * klassestyrere take. No results are kept between calls, so each call to a reading function
 * queries the database again.
 */
#include "reports/Grunnskolevitnemal.h"

#include "reports/Dokumentmal.h"
#include "reports/RappSkjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Navn.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace Grunnskolevitnemal {

// Finds the heading only as the last paragraph of the template, with at most the closing body and
// html tags after it; a heading followed by other text stays. Returns the heading as written,
// colon included, or an empty string with the template unchanged.
QString TaUtMerknadstittel(QString& mal) {
    static const QRegularExpression slutt(
        QStringLiteral("<p[^>]*>\\s*(?:<span[^>]*>)?\\s*(Merknad(?:er)?:)\\s*(?:</span>)?\\s*</p>"
                       "(\\s*(?:</body>\\s*)?(?:</html>\\s*)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = slutt.match(mal);
    if (!m.hasMatch())
        return QString();
    const QString tittel = m.captured(1);
    // The closing tags are part of the match, so they are put back and only the paragraph
    // disappears.
    mal.replace(m.capturedStart(), m.capturedLength(), m.captured(2));
    return tittel;
}

// The pupil year's spring grades in grade-field order.
QVector<Karakter> varkarakterer(int elevArId) {
    // The LEFT JOINs keep a grade whose field has no subject; its subject texts are then empty and
    // its subject id 0.
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral(
            "SELECT K.KarakterId, K.Karakter, K.Merknad, Fag.TekstBM, Fag.TekstNN, Fag.Id "
            "FROM ElevKarakter K LEFT JOIN FagKarakter FK ON FK.Id = K.KarakterId "
            "LEFT JOIN Fag ON Fag.Id = FK.FagId "
            "WHERE K.ElevArId = ? AND K.SkoleId = ? AND K.Termin = 'V' "
            "ORDER BY K.KarakterId, K.Id"),
        {elevArId, BrukerTilgang.SkoleId});
    QVector<Karakter> ut;
    while (q.next())
        ut.append({q.value(0).toInt(), q.value(1).toString().trimmed(),
                   q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                   q.value(4).toString().trimmed(), q.value(5).toInt()});
    return ut;
}

Skoledata lesSkole() {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT KommNavn, SkoleLov, RektorId FROM Skole WHERE Id = ?"),
        {BrukerTilgang.SkoleId});
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
            Personalnavn(q.value(2).toInt())};
}

// The class teachers of a class joined by " og ".
QString klassestyrere(int klasseId) {
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT KlasseStyrerId1, KlasseStyrerId2 FROM Klasse WHERE Id = ?"),
        {klasseId});
    if (!q.next())
        return {};
    QStringList navn;
    // Empty names are left out, so a class with one teacher gets that name without a stray "og".
    for (int i = 0; i < 2; ++i)
        if (const QString n = Personalnavn(q.value(i).toInt()); !n.isEmpty())
            navn << n;
    return navn.join(QStringLiteral(" og "));
}

// The pupils of the chosen class (or the one chosen pupil) who have not left, exempt from grades
// or not. Without a class and without a chosen pupil there is no one to print.
QVector<Elevrad> lesElever(const Utvalg& u, bool fritatt) {
    // NULL counts as not left and as not exempt.
    QStringList vilkar{QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"),
                       QStringLiteral("ElevAr.SkoleId = ?"),
                       fritatt
                           ? QStringLiteral("ElevAr.Fritatt = TRUE")
                           : QStringLiteral("(ElevAr.Fritatt IS NULL OR ElevAr.Fritatt = FALSE)")};
    // The values must follow the order of the placeholders: the school first, then the pupil year
    // or the class.
    QVariantList p{BrukerTilgang.SkoleId};
    const int elevAr = u.nokkel(QStringLiteral("VelgElev")).toInt();
    // Needs both the tick and a chosen pupil; a tick alone falls back to the class. A chosen pupil
    // must still meet the conditions above.
    if (u.avkrysset(QStringLiteral("chkEnkeltElev")) && elevAr > 0) {
        vilkar << QStringLiteral("ElevAr.Id = ?");
        p << elevAr;
    } else {
        vilkar << QStringLiteral("ElevAr.KlasseId = ?");
        p << u.nokkel(QStringLiteral("VelgKlasse")).toInt();
    }
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT ElevAr.Id, ElevAr.KlasseId, Elev.Etternavn, Elev.Fornavn, "
                       "Elev.Født, Elev.PersonNr, ElevAr.Malform, ElevAr.Merknad, "
                       "ElevAr.KontaktLererId FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId "
                       "WHERE %1 ORDER BY ElevAr.Nr, Elev.Etternavn, Elev.Fornavn, ElevAr.Id")
            .arg(vilkar.join(QStringLiteral(" AND "))),
        p);
    QVector<Elevrad> ut;
    while (q.next()) {
        Elevrad e;
        e.elevArId = q.value(0).toInt();
        e.klasseId = q.value(1).toInt();
        e.etternavn = q.value(2).toString().trimmed();
        e.fornavn = q.value(3).toString().trimmed();
        const QString dato = Datotekst(q.value(4), QStringLiteral("ddMMyy"));
        // Birth date as six digits, a space, then the personal number: 5 March 2009 starts with
        // 050309.
        e.fodselsnr = dato + u' ' + q.value(5).toString().trimmed();
        e.malform = ElevMalform(q.value(6));
        e.merknad = q.value(7).toString().trimmed();
        e.kontaktlerer = q.value(8).toInt();
        ut.append(e);
    }
    return ut;
}

} // namespace Grunnskolevitnemal
