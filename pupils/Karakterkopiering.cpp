#include "pupils/Karakterkopiering.h"

#include "core/shared/Datoer.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

namespace {

constexpr int kNaturOgMiljo = 18;
constexpr int kNaturfag = 105;
constexpr int kValgfag = 155;

// Runs one statement of an operation; a failure becomes KopiFeil with the statement.
QSqlQuery kjor(Database& db, const QString& sql, const QVariantList& verdier) {
    try {
        return db.exec(sql, verdier);
    } catch (const DbError& e) {
        throw KopiFeil{sql, e};
    }
}

// Runs `gjor` in one transaction; a failure rolls everything back before it leaves.
template <typename F> int iTransaksjon(Database& db, const F& gjor) {
    try {
        Transaction t(db);
        const int n = gjor();
        t.commit();
        return n;
    } catch (const DbError& e) {
        // Beginning or committing failed.
        throw KopiFeil{QStringLiteral("COMMIT"), e};
    }
}

// The school year the source grades of an elective target come from; empty for other targets.
QString valgfagKildeAr(const KopiKlasse& k, int mal) {
    if (mal == 157 || mal == 158)
        return SkoleArTekst(k.skoleAr, -2);
    if (mal == 159 || mal == 160)
        return SkoleArTekst(k.skoleAr, -1);
    return {};
}

// One source row per pupil year (the newest, should the pupil have two years of the same school
// year): a second row would clash with the unique key and stop the whole copy. The grades are
// reached through the class's pupil years only: the term and the field are compared as
// expressions, so that no planner walks their indexes (half of all grades share a term, a
// field is in every class) instead of the pupil-year index, with statistics or without.
QString kopiSql(bool sammeElevAr) {
    const QString kilde = sammeElevAr
                              ? QStringLiteral("e2.Id = ea.Id")
                              : QStringLiteral("e2.ElevId = ea.ElevId AND e2.SkoleAr || '' = ?");
    return QStringLiteral(
               "INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, StpTermin, "
               "SkoleId) SELECT ea.Id, ?, ?, k.Karakter, k.StpTermin, ea.SkoleId FROM ElevAr ea "
               "JOIN ElevKarakter k ON k.Id = (SELECT MAX(k2.Id) FROM ElevAr e2 JOIN "
               "ElevKarakter k2 ON k2.ElevArId = e2.Id WHERE %1 AND k2.Termin || '' = ? AND "
               "k2.KarakterId + 0 = ? AND (COALESCE(k2.Karakter, '') <> '' OR "
               "COALESCE(k2.StpTermin, '') <> '')) WHERE ea.KlasseId = ? AND NOT EXISTS "
               "(SELECT 1 FROM ElevKarakter g WHERE g.ElevArId = ea.Id AND g.Termin || '' = ? "
               "AND g.KarakterId + 0 = ?)")
        .arg(kilde);
}

int kopierFag(Database& db, const KopiKlasse& k, int kilde, int mal, bool valgfag) {
    if (mal == 0)
        mal = kilde;
    QString kildeAr;
    QString kildeTermin;
    QString nyTermin;
    if (valgfag) {
        kildeAr = valgfagKildeAr(k, mal);
        if (kildeAr.isEmpty())
            return 0;
        kildeTermin = QStringLiteral("V");
        nyTermin = k.termin;
    } else if (k.termin != u"V") {
        kildeAr = SkoleArTekst(k.skoleAr, -1);
        kildeTermin = QStringLiteral("V");
        nyTermin = QStringLiteral("H");
    } else {
        kildeTermin = QStringLiteral("H");
        nyTermin = QStringLiteral("V");
    }
    QVariantList v{nyTermin, mal};
    if (!kildeAr.isEmpty())
        v << kildeAr;
    v << kildeTermin << kilde << k.klasseId << nyTermin << mal;
    return kjor(db, kopiSql(kildeAr.isEmpty()), v).numRowsAffected();
}

} // namespace

bool TerminGodkjentNa(Database& db, int skoleId, const QString& skoleAr, const QString& termin) {
    const QString kolonne =
        termin == u"V" ? QStringLiteral("GodkjentTerm2") : QStringLiteral("GodkjentTerm1");
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM SkoleAr WHERE SkoleAr = ? AND SkoleId = ? ORDER BY Id")
            .arg(kolonne),
        {skoleAr, skoleId});
    return q.next() && q.value(0).toBool();
}

int KopierFag(Database& db, const KopiKlasse& k, int kilde, int mal, bool valgfag) {
    return iTransaksjon(db, [&] { return kopierFag(db, k, kilde, mal, valgfag); });
}

int KopierValgfagTidligereAr(Database& db, const KopiKlasse& k) {
    return iTransaksjon(db, [&] {
        return kopierFag(db, k, 155, 157, true) + kopierFag(db, k, 156, 158, true) +
               kopierFag(db, k, 155, 159, true) + kopierFag(db, k, 156, 160, true);
    });
}

int OverforNaturTilNaturfag(Database& db, const KopiKlasse& k) {
    return iTransaksjon(db, [&] {
        // unchecked: copies grades of the class inside the transaction that just read them
        return kjor(db,
                    QStringLiteral(
                        "UPDATE ElevKarakter SET KarakterId = ? WHERE KarakterId = ? AND "
                        "Termin = ? AND ElevArId IN (SELECT Id FROM ElevAr WHERE KlasseId = ? AND "
                        "SkoleAr = ?) AND NOT EXISTS (SELECT 1 FROM ElevKarakter g WHERE "
                        "g.ElevArId = ElevKarakter.ElevArId AND g.Termin = ElevKarakter.Termin "
                        "AND g.KarakterId = ?)"),
                    {kNaturfag, kNaturOgMiljo, k.termin, k.klasseId, k.skoleAr, kNaturfag})
            .numRowsAffected();
    });
}

std::optional<QString> NyttValgfagNavn(const QVector<NyttValgfag>& tabell, const QString& navn) {
    for (const NyttValgfag& r : tabell) {
        if (navn == r.gammeltBM || navn == r.gammeltNN)
            return navn == r.gammeltBM ? r.nyttBM : r.nyttNN;
        if (navn == r.nyttBM)
            return r.nyttBM;
        if (navn == r.nyttNN)
            return r.nyttNN;
    }
    return std::nullopt;
}

int KonverterValgfag(Database& db, const KopiKlasse& k) {
    return iTransaksjon(db, [&] {
        QVector<NyttValgfag> tabell;
        const QString lesNye = QStringLiteral(
            "SELECT NyttNavnBM, NyttNavnNN, GammeltNavnBM, GammeltNavnNN FROM NyeValgfag");
        QSqlQuery nye = kjor(db, lesNye, {});
        while (nye.next())
            tabell.append({nye.value(0).toString(), nye.value(1).toString(),
                           nye.value(2).toString(), nye.value(3).toString()});
        const QString lesValgfag = QStringLiteral(
            "SELECT k.Id, k.Karakter FROM ElevKarakter k JOIN ElevAr ea ON ea.Id = k.ElevArId "
            "WHERE ea.KlasseId = ? AND k.Termin = ? AND k.KarakterId = ? ORDER BY k.Id");
        QSqlQuery q = kjor(db, lesValgfag, {k.klasseId, k.termin, kValgfag});
        QVector<std::pair<qint64, QString>> endringer;
        while (q.next()) {
            const QString navn = q.value(1).toString();
            const std::optional<QString> nytt =
                navn.isEmpty() ? std::nullopt : NyttValgfagNavn(tabell, navn);
            if (nytt && *nytt != navn)
                endringer.append({q.value(0).toLongLong(), *nytt});
        }
        // unchecked: copies grades of the class inside the transaction that just read them
        const QString skriv = QStringLiteral("UPDATE ElevKarakter SET Karakter = ? WHERE Id = ?");
        for (const auto& [id, navn] : endringer)
            kjor(db, skriv, {navn, id});
        return int(endringer.size());
    });
}

void SettElevFritatt(Database& db, int elevArId, bool fritatt) {
    // unchecked: sets the exemption the user chose; a truth value set to that loses nothing
    const QString sql = QStringLiteral("UPDATE ElevAr SET Fritatt = ? WHERE Id = ?");
    kjor(db, sql, {fritatt, elevArId});
}

bool SporOmFritak(bool erFritatt, const QString& skoleAr) {
    return !erFritatt && skoleAr >= QStringLiteral("2014-2015");
}

// ---- Texts of the copy entries ----------------------------------------------------------------

namespace {

struct Par {
    const char* bm;
    const char* nn;
    QString i(Malform m) const { return iMalform(m, bm, nn); }
};

struct Kopiledd {
    Kopivalg valg;
    int felt;
    Par tittelHost, tittelVar, avslag, sporsmalHost, sporsmalVar, ferdigHost, ferdigVar;
};

// The phrases differ from entry to entry in small ways (blanks, "valg"/"val", one caption per
// term); they are kept exactly as users know them.
const Kopiledd kKopiledd[] = {
    {Kopivalg::Musikk,
     0,
     {"Kopiere musikkarakteren", "Kopiere musikkarakteren"},
     {"Kopiere musikkarakteren", "Kopiere musikkarakteren"},
     {"Musikkarakterene kan ikke oppdateres!", "Musikkarakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere musikkarakteren for ", "Vil du kopiere musikkarakteren for"},
     {"Vil du kopiere musikkarakteren for", "Vil du kopiere musikkarakteren for"},
     {"Alle musikkarakterene for klassen er", "Alle musikkarakterane for klassen er"},
     {"Alle musikkarakterene for klassen er", "Alle musikkarakterane for klassen er"}},
    {Kopivalg::Heimkunnskap,
     22,
     {"Kopiere heimkunnskapkarakteren", "Kopiere heimkunnskapkarakteren"},
     {"Kopiere heimkunnskapkarakteren", "Kopiere heimkunnskapkarakteren"},
     {"Heimkunnskapkarakteren kan ikke oppdateres!",
      "Heimkunnskapkarakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere heimkunnskapkarakteren for ", "Vil du kopiere heimkunnskapkarakteren for"},
     {"Vil du kopiere heimkunnskapkarakteren for", "Vil du kopiere heimkunnskapkarakteren for"},
     {"Alle heimkunnskapkarakterene for klassen er", "Alle heimkunnskapkarakterane for klassen er"},
     {"Alle heimkunnskapkarakterene for klassen er",
      "Alle heimkunnskapkarakterane for klassen er"}},
    {Kopivalg::MatOgHelse,
     0,
     {"Kopiere mat og helse karakteren", "Kopiere mat og helse karakteren"},
     {"Kopiere mat og helse karakteren", "Kopiere mat og helse karakteren"},
     {"Mat og helse karakteren kan ikke oppdateres!",
      "Mat og helse karakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere mat og helse karakteren for ", "Vil du kopiere mat og helse karakteren for"},
     {"Vil du kopiere mat og helse karakteren for", "Vil du kopiere mat og helse karakteren for"},
     {"Alle mat og helse karakterene for klassen er",
      "Alle mat og helse karakterane for klassen er"},
     {"Alle mat og helse karakterene for klassen er",
      "Alle mat og helse karakterane for klassen er"}},
    {Kopivalg::Kunst,
     20,
     {"Kopiere kunst og håndverk karakteren", "Kopiere kunst og handverk karakteren"},
     {"Kopiere kunst og håndverk karakteren", "Kopiere kunst og handverk karakteren"},
     {"Kunst og håndverk karakteren kan ikke oppdateres!",
      "Kunst og handverk karakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere kunst og håndverk karakteren for ",
      "Vil du kopiere kunst og handverk karakteren for"},
     {"Vil du kopiere kunst og håndverk karakteren for",
      "Vil du kopiere kunst og handverk karakteren for"},
     {"Alle kunst og håndverk karakterene for klassen er",
      "Alle kunst og handverk karakterane for klassen er"},
     {"Alle kunst og håndverk karakterene for klassen er",
      "Alle kunst og handverk karakterane for klassen er"}},
    {Kopivalg::Fremmedsprak,
     101,
     {"Kopiere språkvalg", "Kopiere språkval"},
     {"Kopiere språkvalgkarakteren", "Kopiere språkvalkarakteren"},
     {"Språkvalgkarakterene kan ikke oppdateres!", "Språkvalkarakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere språkvalg for ", "Vil du kopiere språkval for"},
     {"Vil du kopiere språkvalgkarakteren for", "Vil du kopiere språkvalkarakteren for"},
     {"Alle språkvalg for klassen er", "Alle språkval for klassen er"},
     {"Alle språkvalgkarakterene for klassen er", "Alle språkvalkarakterane for klassen er"}},
    {Kopivalg::Valgfag,
     0,
     {"Kopiere valgfag", "Kopiere valfag"},
     {"Kopiere valgfag", "Kopiere valfag"},
     {"Valgfagskarakterene kan ikke oppdateres!", "Valfagskarakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere valgfag for ", "Vil du kopiere valfag for"},
     {"Vil du kopiere valgfagene for", "Vil du kopiere valfaga for"},
     {"Alle valgfagene for klassen er", "Alle valfaga for klassen er"},
     {"Alle valgfagene for klassen er", "Alle valfaga for klassen er"}},
    {Kopivalg::Programfag,
     109,
     {"Kopiere programfagkarakteren", "Kopiere programfagkarakteren"},
     {"Kopiere programfagkarakteren", "Kopiere programfagkarakteren"},
     {"Programfagkarakteren kan ikke oppdateres!", "Programfagkarakterane kan ikkje oppdaterast!"},
     {"Vil du kopiere programfagkarakteren for ", "Vil du kopiere programfagkarakteren for"},
     {"Vil du kopiere programfagkarakteren for", "Vil du kopiere programfagkarakteren for"},
     {"Alle programfagkarakterene for klassen er", "Alle programfagkarakterane for klassen er"},
     {"Alle programfagkarakterene for klassen er", "Alle programfagkarakterane for klassen er"}},
    {Kopivalg::Tilvalgsfag,
     47,
     {"Kopiere tilvalsfaget", "Kopiere tilvalsfaget"},
     {"Kopiere tilvalgsfaget", "Kopiere tilvalsfaget"},
     {"Tilvalgsfagene kan ikke oppdateres!", "Tilvalsfaga kan ikkje oppdaterast!"},
     {"Vil du kopiere tilvalgsfagene for alle", "Vil du kopiere tilvalsfag for alle"},
     {"Vil du kopiere tilvalgsfagene for alle", "Vil du kopiere tilvalsfag for alle"},
     {"Alle tilvalsfagene for klassen er", "Alle tilvalsfaga for klassen er"},
     {"Alle tilvalgsfagene for klassen er", "Alle tilvalsfaga for klassen er"}},
};

const Kopiledd& ledd(Kopivalg valg) {
    for (const Kopiledd& l : kKopiledd)
        if (l.valg == valg)
            return l;
    return kKopiledd[0];
}

} // namespace

int Kopifelt(Kopivalg valg) {
    return ledd(valg).felt;
}

Kopitekster KopiMeldinger(Kopivalg valg, Malform m, const QString& termin, const QString& skoleAr) {
    const Kopiledd& l = ledd(valg);
    const bool host = termin != u"V";
    // The option subject's question already ends its first line with "alle".
    const QString alle = valg == Kopivalg::Tilvalgsfag ? QString() : QStringLiteral("alle ");
    const QString elevene = alle + iMalform(m, "elevene i klassen", "elevane i klassen");
    const QString forrige = SkoleArTekst(skoleAr, -1);
    Kopitekster t;
    t.tittel = (host ? l.tittelHost : l.tittelVar).i(m);
    t.avslag = QStringLiteral("Protokollen er låst.\n") + l.avslag.i(m);
    if (host) {
        const QString tilHost = iMalform(m, "til høst ", "til haust ");
        const QString blank = valg == Kopivalg::Tilvalgsfag ? QStringLiteral(" ") : QString();
        t.sporsmal = l.sporsmalHost.i(m) + u'\n' + elevene + iMalform(m, " fra vår ", " frå vår ") +
                     forrige + u'\n' + blank + tilHost + skoleAr + u'?';
        const QString ferdigBlank = valg == Kopivalg::Musikk ? QString() : QStringLiteral(" ");
        t.avslutning = l.ferdigHost.i(m) + u'\n' +
                       iMalform(m, "kopiert fra vår ", "kopiert frå vår ") + forrige + u'\n' +
                       ferdigBlank + tilHost + skoleAr + u'!';
    } else {
        t.sporsmal = l.sporsmalVar.i(m) + u'\n' + elevene +
                     iMalform(m, " fra høst til vår?", " frå haust til vår?");
        t.avslutning = l.ferdigVar.i(m) + u'\n' +
                       iMalform(m, "kopiert fra høst til vår!", "kopiert frå haust til vår!");
    }
    return t;
}
