/*
 * Fetches the written-exam results and stores them as spring grades for pupils found by identity
 * number. ImporterResultater drives the steps: logon, download, a lookup table of pupils, a flat
 * list of rows from the XML tree, and then the writing, one subject code at a time in a single
 * transaction. Reading and matching touch no grades, so everything that can fail to parse has done
 * so before the transaction starts. A row without a pupil keeps elevArId −1 through the whole path
 * and is passed over when grades are written.
 */
#include "pupils/EksamenResultater.h"

#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/ui/Malform.h"
#include "pupils/Karakterlagring.h"
#include "pupils/PasEksport.h"
#include "pupils/PasKlient.h"
#include "pupils/PasXml.h"

#include <QSqlQuery>
#include <QUrl>

namespace {

QString linje(const ResultatRad& r) {
    return r.navn + QStringLiteral(", ") + r.fagkode + QStringLiteral(", ") + r.karakter;
}

// Encodes a value for the query string, so that a character with a meaning there stays part of the
// value: "A&B" becomes "A%26B".
QString qv(const QString& tekst) {
    return QString::fromUtf8(QUrl::toPercentEncoding(tekst));
}

// The outcome lines of one subject code's results; grades go to the database.
void skrivFag(Database& db, int skoleId, const QString& fagkode, int feltId,
              const QList<ResultatRad>& rader, QStringList& logg) {
    for (const ResultatRad& r : rader) {
        if (r.fagkode != fagkode)
            continue;
        // Tested before the pupil is, so a candidate who did not sit the exam is logged even when
        // no pupil here has the number.
        if (r.status != QStringLiteral("D")) {
            logg << QStringLiteral("Annen status enn deltatt: ") + linje(r) + QStringLiteral(", ") +
                        r.status;
            continue;
        }
        // Passed over without a line, because LesResultater has already logged the missing pupil.
        if (r.elevArId < 0)
            continue;
        const KarakterNokkel nokkel{skoleId, r.elevArId, QStringLiteral("V"), feltId};
        const std::optional<LagretKarakter> lagret = LesLagretKarakter(db, nokkel);
        // A stored row with an empty grade does not count as graded and goes on to be filled.
        if (lagret && !lagret->karakter.isEmpty()) {
            logg << QStringLiteral("Karakter på elev/fag registrert fra før: ") + linje(r);
            continue;
        }
        // An empty result would stand as a stored grade and keep the real one out at the next
        // import.
        if (r.karakter.isEmpty()) {
            logg << QStringLiteral("Ingen karakter i resultatet: ") + linje(r);
            continue;
        }
        // A row that holds only remarks gets its grade; the remarks stay. A grade stored
        // meanwhile on another workstation stays as well.
        try {
            LagreKarakter(db, nokkel, QString(), r.karakter);
        } catch (const DbError& e) {
            // RowChanged concerns this one grade, so it is logged and the loop goes on. Any other
            // database error is passed up and leaves SkrivResultater before its commit, so no
            // grade of the import is kept.
            if (e.kind() != DbError::Kind::RowChanged)
                throw;
            logg << QStringLiteral("Karakter på elev/fag registrert fra før: ") + linje(r);
            continue;
        }
        logg << QStringLiteral("Registrert karakter: ") + linje(r);
    }
}

} // namespace

// NOR1415 is answered without asking the database, so a row for it in FagKoder has no effect.
// SkrivResultater needs a number above zero, so an unknown code (−1) and a code without a field
// (0) are both skipped.
int FinnKarakterId(Database& db, const QString& fagkode) {
    if (fagkode == QStringLiteral("NOR1415"))
        return 4;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT EksSkriftlig FROM FagKoder WHERE Fagkode = ?"), {fagkode});
    if (!q.next())
        return -1;
    return q.value(0).isNull() ? 0 : q.value(0).toInt();
}

QHash<QString, ResultatElev> LesResultatElever(Database& db, int skoleId, const QString& skoleAr) {
    QHash<QString, ResultatElev> ut;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ea.Id, RTRIM(e.Etternavn) || ', ' || RTRIM(e.Fornavn), %1 "
                               "FROM Elev e JOIN ElevAr ea ON ea.ElevId = e.Id JOIN Klasse k ON "
                               "k.Id = ea.KlasseId WHERE e.SkoleId = ? AND ea.SkoleAr = ? AND "
                               "k.KlasseTrinn = 10 ORDER BY e.Etternavn, e.Fornavn, ea.Id")
                    .arg(PasFodselsnrSql(db, QStringLiteral("e"))),
                {skoleId, skoleAr});
    while (q.next()) {
        const QString nr = q.value(2).toString();
        // The first row with a number wins. A pupil with two grade-10 rows in the same year is
        // therefore represented by the one with the lowest ElevAr id, which the query's last sort
        // key decides.
        if (!ut.contains(nr))
            ut.insert(nr, {int(q.value(0).toDouble()), q.value(1).toString()});
    }
    return ut;
}

Resultater LesResultater(const PasXmlNode& rot, const QHash<QString, ResultatElev>& elever,
                         QStringList& logg) {
    Resultater res;
    // Each of the three levels may be missing from the answer; a null pointer then gives an empty
    // loop, not an error.
    const PasXmlNode* eksamener = rot.forste(QStringLiteral("ko:eksamener"));
    for (const PasXmlNode& eks : eksamener ? eksamener->barn : QList<PasXmlNode>()) {
        const QString fagkode = eks.tekstAv(QStringLiteral("ko:Fagkode"));
        // Shortened with the same limit as in the rows below. skrivFag compares the two for
        // equality, so changing one limit without the other would leave long codes with no rows.
        res.fagkoder << PasKutt(fagkode, 12);
        const PasXmlNode* grupper = eks.forste(QStringLiteral("ko:Kandidatgrupper"));
        for (const PasXmlNode& g : grupper ? grupper->barn : QList<PasXmlNode>()) {
            const PasXmlNode* kandidater = g.forste(QStringLiteral("ko:Kandidater"));
            for (const PasXmlNode& c : kandidater ? kandidater->barn : QList<PasXmlNode>()) {
                const QString nr = c.tekstAv(QStringLiteral("ko:Fodselsnr"));
                const QString karakter = c.tekstAv(QStringLiteral("ko:Karakter"));
                ResultatRad r{PasKutt(fagkode, 12),
                              PasKutt(g.tekstAv(QStringLiteral("ko:Navn")), 20),
                              QStringLiteral("Elev ikke funnet!"),
                              PasKutt(nr, 11),
                              PasKutt(c.tekstAv(QStringLiteral("ko:Deltakelsesstatus")), 3),
                              PasKutt(c.tekstAv(QStringLiteral("ko:Kandidatnr")), 10),
                              PasKutt(karakter, 2)};
                // The lookup uses the number as received, not the shortened one in the row, so an
                // overlong number is not matched by its first 11 characters.
                if (const auto e = elever.constFind(nr); e != elever.constEnd()) {
                    r.navn = PasKutt(e->navn, 50);
                    r.elevArId = e->elevArId;
                } else {
                    logg << QStringLiteral("Elev ikke funnet i orv skole: ") + nr +
                                QStringLiteral(", ") + fagkode + QStringLiteral(", ") + karakter;
                }
                res.rader.append(r);
            }
        }
    }
    return res;
}

void SkrivResultater(Database& db, int skoleId, const Resultater& resultater, QStringList& logg) {
    // Lines are held back until the commit. If the transaction fails, the caller's log never
    // claims that a grade was registered.
    QStringList linjer;
    Transaction t(db);
    // A code listed twice is gone through twice; the second pass finds the grades written by the
    // first and leaves them.
    for (const QString& fagkode : resultater.fagkoder) {
        const int feltId = FinnKarakterId(db, fagkode);
        if (feltId > 0)
            skrivFag(db, skoleId, fagkode, feltId, resultater.rader, linjer);
    }
    t.commit();
    logg << linjer;
}

void ImporterResultater(const PasKontekst& k, QStringList& logg) {
    logg.clear();
    QString utfall;
    const bool paLogget = k.klient.LogonPAS2OauthOK(&utfall);
    if (!utfall.isEmpty())
        logg << utfall;
    // Without a logon the import ends here, with the logon's own text as the explanation.
    if (!paLogget)
        return;
    const PasSvar svar =
        k.klient.api("GET", QStringLiteral("/sas/karakteroversikt?orgno=") + qv(k.orgNr) +
                                QStringLiteral("&periodekode=") + qv(EksamensPeriode(k.skoleAr)) +
                                QStringLiteral("&sasBrukerReferanse=") + qv(k.brukernavn));
    if (svar.statuskode != 200) {
        logg << QStringLiteral("----------------------------")
             << QStringLiteral("Nedlasting feilet med kode:") << svar.statuslinje;
        return;
    }
    logg << QStringLiteral("Resultater lastet ned") << QStringLiteral("Oppdaterer karakterer .....")
         << QStringLiteral("----------------------------------------");
    const std::optional<PasXmlNode> rot = LesPasXml(svar.tekst);
    if (!rot || rot->navn.compare(QStringLiteral("html"), Qt::CaseInsensitive) == 0) {
        // A cut-off answer or an error page is no answer without results: nothing is written.
        logg << QStringLiteral("fikk ikke lastet inn xml");
        VisPasMelding(QStringLiteral("fikk ikke lastet inn xml"), true);
        return;
    }
    // Missing pupils are logged directly during the matching, so those lines remain even if the
    // writing below fails.
    const Resultater resultater =
        LesResultater(*rot, LesResultatElever(k.db, k.skoleId, k.skoleAr), logg);
    try {
        SkrivResultater(k.db, k.skoleId, resultater, logg);
    } catch (const DbError& e) {
        const Malform m = malformFraKode(k.aktivMalform);
        logg << e.message()
             << iMalform(m, "Ingen karakterer ble lagret.", "Ingen karakterar vart lagra.");
        VisPasMelding(e.message(), true);
        return;
    }
    logg << QStringLiteral("----------------------------------")
         << QStringLiteral("Oppdatering ferdig!");
}
