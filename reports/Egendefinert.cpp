/*
 * Translates a class list set-up between its stored text and Egenoppsett, and builds the pupil
 * query from it. LesEgenoppsett and SkrivEgenoppsett are a pair and must agree on section headers,
 * field names and flag words. ByggEgensporring combines the catalogue from LesKatalog with a
 * set-up and a filter: catalogue expressions become SQL text, while filter values travel as
 * parameters. The functions for stored set-ups carry the school id into each statement. Everything
 * they work on comes in through the arguments.
 */
#include "reports/Egendefinert.h"

#include "platform/db/Database.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The rows of a section: from its header line to the first empty line, each value keyed by the
// name at the same place of the field-name line.
QList<QHash<QString, QString>> seksjon(const QStringList& linjer, const QString& hode) {
    // Stays empty when the header line is missing or is the last line, so callers can loop over
    // the result without a check.
    QList<QHash<QString, QString>> rader;
    qsizetype i = linjer.indexOf(hode);
    if (i < 0 || i + 1 >= linjer.size())
        return rader;
    const QStringList navn = linjer.at(i + 1).split(u';');
    // Rows start two lines below the header, after the field names. An empty line ends the
    // section, which is why SkrivEgenoppsett puts one after each.
    for (i += 2; i < linjer.size() && !linjer.at(i).isEmpty(); ++i) {
        const QStringList verdier = linjer.at(i).split(u';');
        QHash<QString, QString> rad;
        // Names are stored in lower case, so lookups must use lower case too. A row shorter than
        // the name line lacks the last keys, and those later read as "", 0 or false; surplus
        // values are dropped.
        for (qsizetype k = 0; k < navn.size() && k < verdier.size(); ++k)
            rad.insert(navn.at(k).trimmed().toLower(), verdier.at(k));
        rader << rad;
    }
    return rader;
}

// The value of a "key=value" line, the key matched without regard to case; "" when none.
QString nokkelverdi(const QStringList& linjer, const QString& nokkel) {
    // The "=" is part of the match, so a key cannot match a longer one that begins the same way.
    // All lines are searched, not just [Generelt], and the first hit wins; the value keeps its own
    // case.
    const QString start = nokkel.toLower() + u'=';
    for (const QString& l : linjer)
        if (l.toLower().startsWith(start))
            return l.mid(start.size());
    return {};
}

// A missing or unknown word counts as false.
bool sann(const QString& verdi) {
    return verdi.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

// The words that sann reads back.
QString flagg(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// A line break inside a value would split its row in two, so it is removed: "Navn;\r\nnr" is
// written as "Navn,nr".
QString ren(const QString& verdi) {
    QString v = verdi;
    return v.replace(u';', u',').remove(u'\r').remove(u'\n');
}

} // namespace

Egenoppsett LesEgenoppsett(const QString& tekst) {
    QString t = tekst;
    // Dropping the carriage returns first lets both CR LF and LF texts work, and makes a blank
    // line truly empty, as seksjon needs to find the end of a section.
    const QStringList linjer = t.remove(u'\r').split(u'\n');
    Egenoppsett o;
    o.skrift = nokkelverdi(linjer, QStringLiteral("SkriftType"));
    o.skriftStr = nokkelverdi(linjer, QStringLiteral("SkriftStr"));
    o.hoyde = nokkelverdi(linjer, QStringLiteral("Høyde"));
    // Only this exact word gives landscape.
    o.liggende = nokkelverdi(linjer, QStringLiteral("Papirretning")) == u"Liggende";
    // This flag is a bare line without "=": its presence means true, so nokkelverdi cannot read
    // it.
    o.understrek = linjer.contains(QStringLiteral("UnderstrekGenerelt"));
    for (const auto& r : seksjon(linjer, QStringLiteral("[Oppsett]"))) {
        Egenkolonne k;
        // A missing or unreadable number becomes 0.
        k.id = r.value(QStringLiteral("id")).toInt();
        k.felt = r.value(QStringLiteral("felt"));
        k.tittel = r.value(QStringLiteral("egentittel"));
        k.avstand = r.value(QStringLiteral("avstandvenstre")).toInt();
        k.bredde = r.value(QStringLiteral("bredde")).toInt();
        k.justering = r.value(QStringLiteral("justering"));
        k.fet = sann(r.value(QStringLiteral("fet")));
        k.uthev = sann(r.value(QStringLiteral("uthev")));
        k.understrek = sann(r.value(QStringLiteral("understrek")));
        k.skygge = sann(r.value(QStringLiteral("skygge")));
        k.ramme = sann(r.value(QStringLiteral("ramme")));
        o.kolonner << k;
    }
    for (const auto& r : seksjon(linjer, QStringLiteral("[Sortering]")))
        o.sortering << Egensortering{r.value(QStringLiteral("felt")),
                                     r.value(QStringLiteral("sorter")).toInt(),
                                     r.value(QStringLiteral("retning"))};
    return o;
}

QString SkrivEgenoppsett(const Egenoppsett& o) {
    QStringList l{QStringLiteral("[Generelt]")};
    // Written only when set, because the reader goes by the presence of the line.
    if (o.understrek)
        l << QStringLiteral("UnderstrekGenerelt");
    l << QStringLiteral("SkriftType=") + ren(o.skrift)
      << QStringLiteral("SkriftStr=") + ren(o.skriftStr) << QStringLiteral("Høyde=") + ren(o.hoyde)
      << (o.liggende ? QStringLiteral("Papirretning=Liggende")
                     : QStringLiteral("Papirretning=Stående"))
      << QString();
    // The values of each row below must stand in the order of these names, since the reader pairs
    // them by position. Move a name and its value together.
    l << QStringLiteral("[Oppsett]")
      << QStringLiteral("Id;Felt;EgenTittel;AvstandVenstre;Bredde;Justering;Fet;Uthev;Understrek;"
                        "Skygge;Ramme");
    for (const Egenkolonne& k : o.kolonner)
        l << QStringList{QString::number(k.id),
                         ren(k.felt),
                         ren(k.tittel),
                         QString::number(k.avstand),
                         QString::number(k.bredde),
                         ren(k.justering),
                         flagg(k.fet),
                         flagg(k.uthev),
                         flagg(k.understrek),
                         flagg(k.skygge),
                         flagg(k.ramme)}
                 .join(u';');
    // The empty string first ends the [Oppsett] section; without it the reader would take the sort
    // lines for columns.
    l << QString() << QStringLiteral("[Sortering]") << QStringLiteral("Felt;Sorter;Retning");
    for (const Egensortering& s : o.sortering)
        if (s.felt != kIngenFelt)
            l << ren(s.felt) + u';' + QString::number(s.sorter) + u';' + ren(s.retning);
    // Ends the sort section with an empty line, like the others.
    l << QString();
    return l.join(kCrLf) + kCrLf;
}

Egenoppsett StandardEgenoppsett(const Egenoppsett& generelt) {
    Egenoppsett o = generelt;
    // Only the columns and the sort order are replaced; font, height, orientation and underline
    // stay as they came in.
    o.kolonner.clear();
    auto kolonne = [](int id, const char* felt, const char* tittel, int avstand, int bredde) {
        Egenkolonne k;
        k.id = id;
        k.felt = QString::fromUtf8(felt);
        k.tittel = QString::fromUtf8(tittel);
        k.avstand = avstand;
        k.bredde = bredde;
        k.justering = QStringLiteral("Venstre");
        return k;
    };
    // The three columns take 0+15, 2+40 and 2+25 millimetres, 84 in all, well within the 170 of a
    // portrait page.
    o.kolonner << kolonne(1, "ElevNr", "Nr", 0, 15);
    o.kolonner.first().skygge = true;
    o.kolonner << kolonne(2, "ElevNavn", "Navn", 2, 40) << kolonne(3, "ElevFødt", "Født", 2, 25);
    // The seven remaining slots are present but empty, with no width, so the list has ids 1 to 10
    // throughout.
    for (int id = 4; id <= 10; ++id)
        o.kolonner << kolonne(id, "<Ingen>", "", 0, 0);
    o.sortering = {{QStringLiteral("ElevNavn"), 1, QStringLiteral("Opp")}};
    return o;
}

int Utskriftsbredde(bool liggende) {
    // The long or short side of an A4 sheet less two margins of 20: 297 - 40 = 257 and 210 - 40 =
    // 170. TRapp_046 sets those margins, so the two must change together.
    return liggende ? 257 : 170;
}

int Kolonnebredde(const Egenoppsett& o) {
    int x = 0;
    // Columns without a field count as well if they carry a width, just as the report moves past
    // them when placing the next column.
    for (const Egenkolonne& k : o.kolonner)
        x += k.avstand + k.bredde;
    return x;
}

QString Breddevarsel(const Egenoppsett& o) {
    const int maks = Utskriftsbredde(o.liggende);
    // A sum equal to the width still fits: in portrait 170 gives no warning, 171 does.
    if (Kolonnebredde(o) <= maks)
        return {};
    return QStringLiteral("Summen av Bredde og AvstandVenstre på kolonnene overstiger %1 "
                          "millimeter!\n\nDet kan føre til feil i visning av rapporten og bør "
                          "derfor rettes på.")
        .arg(maks);
}

QList<Katalogfelt> LesKatalog(Database& db) {
    QList<Katalogfelt> ut;
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT Felt, EgenTittel, AvstandVenstre, Bredde, Justering, SqlSortering, SorterÆØÅ "
        "FROM OppsettRapportStandardverdier WHERE Kode = 1 ORDER BY Felt"));
    // The values are taken by position, so the SELECT list and the members of Katalogfelt must
    // keep the same order.
    while (q.next())
        ut << Katalogfelt{q.value(0).toString().trimmed(),
                          q.value(1).toString().trimmed(),
                          q.value(2).toInt(),
                          q.value(3).toInt(),
                          q.value(4).toString().trimmed(),
                          q.value(5).toString().trimmed(),
                          q.value(6).toBool()};
    return ut;
}

bool Gruppefelt(const QString& felt) {
    return felt.contains(u"gruppe", Qt::CaseInsensitive);
}

void VelgFelt(Egenkolonne& k, const QString& felt, const QList<Katalogfelt>& katalog) {
    k.felt = felt;
    // Handled before the catalogue is searched, so the slot ends up blank whatever values the
    // catalogue has for this name.
    if (felt == kIngenFelt) {
        k.tittel.clear();
        k.avstand = 0;
        k.bredde = 0;
        k.justering.clear();
        return;
    }
    // A name that is not in the catalogue changes only the field and leaves title and measures as
    // they were. Bold, italic, shading and the other flags are not touched. Should a name occur
    // twice, the last entry wins.
    for (const Katalogfelt& f : katalog) {
        if (f.felt == felt) {
            k.tittel = f.tittel;
            k.avstand = f.avstand;
            k.bredde = f.bredde;
            k.justering = f.justering;
        }
    }
}

namespace {

// The pointer refers into the caller's list and is valid only while that list lives unchanged;
// null when the name is unknown.
const Katalogfelt* finnFelt(const QList<Katalogfelt>& katalog, const QString& felt) {
    for (const Katalogfelt& f : katalog)
        if (f.felt == felt)
            return &f;
    return nullptr;
}

// The two special names stand for no column and for an empty box, so they have no expression to
// select or sort by.
bool dataFelt(const QString& felt) {
    return felt != kIngenFelt && felt != kRuteFelt;
}

// A catalogue name is an alias of the query: letters and digits only, quoted so that both
// engines keep its case.
QString alias(const QString& felt) {
    // The Unicode option lets \w match letters such as the "ø" in "ElevFødt"; without it only
    // ASCII letters would pass. One name that fails stops the whole query with an exception.
    static const QRegularExpression gyldig(QStringLiteral("^\\w+$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    if (!gyldig.match(felt).hasMatch())
        throw std::invalid_argument("invalid catalogue field name: " + felt.toStdString());
    return u'"' + felt + u'"';
}

QString rekkefolge(const QList<Katalogfelt>& katalog, const Egenoppsett& o, bool sorterNorsk) {
    // Sorts a copy, so the set-up keeps its own row order. The sort is stable: rows with the same
    // number apply in the order they are listed.
    QList<Egensortering> rader = o.sortering;
    std::stable_sort(
        rader.begin(), rader.end(),
        [](const Egensortering& a, const Egensortering& b) { return a.sorter < b.sorter; });
    QStringList nokler;
    for (const Egensortering& s : rader) {
        // Sort rows for a special name, an unknown field or a field without an expression are
        // skipped without a message.
        const Katalogfelt* f = dataFelt(s.felt) ? finnFelt(katalog, s.felt) : nullptr;
        if (!f || f->uttrykk.isEmpty())
            continue;
        // With Norwegian sorting "Aasen" is compared as "åsen", so it sorts under "å" and not at
        // the front.
        const QString nokkel =
            sorterNorsk && f->norsk
                ? QStringLiteral("replace(lower(%1), 'aa', 'å') COLLATE norsk").arg(f->uttrykk)
                : f->uttrykk;
        // An empty value is the smallest on every engine (the engines disagree otherwise).
        const bool ned = s.retning == u"Ned";
        // Each sort row gives two keys. Ascending, "IS NULL DESC" puts the nulls first;
        // descending, plain "IS NULL" puts them last. The null test must come before the value, or
        // it would have no effect.
        nokler << QStringLiteral("(%1) IS NULL%2")
                      .arg(f->uttrykk, ned ? QString() : QStringLiteral(" DESC"))
               << nokkel + (ned ? QStringLiteral(" DESC") : QString());
    }
    // The pupil year last, so that ties print in the same order on every engine.
    nokler << QStringLiteral("ElevAr.Id");
    // The list holds at least ElevAr.Id, so ORDER BY is valid even without sort rows.
    return nokler.join(QStringLiteral(", "));
}

} // namespace

Egensporring ByggEgensporring(const QList<Katalogfelt>& katalog, const Egenoppsett& o,
                              const Egenfilter& filter, bool sorterNorsk) {
    Egensporring s;
    // Any one of the three reasons is enough. The group tables are joined only on need, because a
    // pupil year with two rows in ElevGruppe comes out as two rows here.
    s.medGrupper = filter.gruppeId > 0;
    for (const Egenkolonne& k : o.kolonner)
        s.medGrupper = s.medGrupper || (dataFelt(k.felt) && Gruppefelt(k.felt));
    for (const Egensortering& r : o.sortering)
        s.medGrupper = s.medGrupper || Gruppefelt(r.felt);

    QStringList kolonner;
    // Without the join a group expression would name a table that is not in the query, so those
    // fields must be left out together with it.
    for (const Katalogfelt& f : katalog)
        if (dataFelt(f.felt) && !f.uttrykk.isEmpty() && (s.medGrupper || !Gruppefelt(f.felt)))
            kolonner << f.uttrykk + QStringLiteral(" AS ") + alias(f.felt);
    // The left joins keep pupils who lack a guardian, postal place, municipality or contact
    // teacher. A pupil year and a class are required.
    QString fra = QStringLiteral(" FROM Elev INNER JOIN ElevAr ON ElevAr.ElevId = Elev.Id"
                                 " INNER JOIN Klasse ON Klasse.Id = ElevAr.KlasseId"
                                 " LEFT JOIN Skole ON Skole.Id = Elev.SkoleId"
                                 " LEFT JOIN Poststed ON Poststed.Postnr = Elev.PostNr"
                                 " LEFT JOIN Kommune ON Kommune.KommuneNr = Elev.KommuneNr"
                                 " LEFT JOIN Foresatt F1 ON F1.Id = Elev.Foresatt1Id"
                                 " LEFT JOIN Foresatt F2 ON F2.Id = Elev.Foresatt2Id"
                                 " LEFT JOIN Poststed Poststed_1 ON Poststed_1.Postnr = F1.PostNr"
                                 " LEFT JOIN Poststed Poststed_2 ON Poststed_2.Postnr = F2.PostNr"
                                 " LEFT JOIN Lerer ON Lerer.Id = ElevAr.KontaktLererId");
    if (s.medGrupper)
        fra += QStringLiteral(" LEFT JOIN ElevGruppe ON ElevGruppe.ElevArId = ElevAr.Id"
                              " LEFT JOIN Gruppe ON Gruppe.Id = ElevGruppe.GruppeId");
    QStringList vilkar{QStringLiteral("(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE)"),
                       QStringLiteral("ElevAr.SkoleId = ?"), QStringLiteral("Skole.Id = ?"),
                       QStringLiteral("ElevAr.SkoleAr = ?")};
    // Must follow the order of the question marks above; the school id stands twice because two
    // conditions use it.
    s.parametre = {filter.skoleId, filter.skoleId, filter.skoleAr};
    // Adds a condition and its value in one step, so that the markers and the parameters stay in
    // the same order.
    auto legg = [&](const char* tekst, const QVariant& verdi) {
        vilkar << QString::fromUtf8(tekst);
        s.parametre << verdi;
    };
    if (filter.klasseId > 0)
        legg("ElevAr.KlasseId = ?", filter.klasseId);
    // Tests whether a level is chosen and not its value, so level 0 also filters; the ids use 0
    // for no choice.
    if (filter.trinn)
        legg("Klasse.KlasseTrinn = ?", *filter.trinn);
    // Can rely on ElevGruppe being joined, since a chosen group has already set medGrupper.
    if (filter.gruppeId > 0)
        legg("ElevGruppe.GruppeId = ?", filter.gruppeId);
    if (filter.lererId > 0)
        legg("Lerer.Id = ?", filter.lererId);
    s.sql = QStringLiteral("SELECT ") + kolonner.join(QStringLiteral(", ")) + fra +
            QStringLiteral(" WHERE ") + vilkar.join(QStringLiteral(" AND ")) +
            QStringLiteral(" ORDER BY ") + rekkefolge(katalog, o, sorterNorsk);
    return s;
}

QList<LagretOppsett> HentLagredeOppsett(Database& db, int skoleId) {
    QList<LagretOppsett> ut;
    // The id settles the order of set-ups with the same title.
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Tittel, Oppsett FROM OppsettRapport "
                                         "WHERE SkoleId = ? ORDER BY Tittel, Id"),
                          {skoleId});
    while (q.next())
        ut << LagretOppsett{q.value(0).toLongLong(), q.value(1).toString().trimmed(),
                            q.value(2).toString()};
    return ut;
}

qint64 LeggTilOppsett(Database& db, int skoleId, const QString& tittel, const QString& tekst) {
    // The title is cut to 60 characters, as in EndreOppsettTittel. The result is the new row's id.
    return db.insertReturningId(QStringLiteral("INSERT INTO OppsettRapport (Tittel, Oppsett, "
                                               "SkoleId) VALUES (?, ?, ?) RETURNING Id"),
                                {tittel.left(60), tekst, skoleId});
}

void LagreOppsettTekst(Database& db, int skoleId, qint64 id, const QString& tekst) {
    // With an id from another school the condition matches no row, and nothing is reported back.
    db.exec(QStringLiteral("UPDATE OppsettRapport SET Oppsett = ? WHERE Id = ? AND SkoleId = ?"),
            {tekst, id, skoleId});
}

void EndreOppsettTittel(Database& db, int skoleId, qint64 id, const QString& tittel) {
    db.exec(QStringLiteral("UPDATE OppsettRapport SET Tittel = ? WHERE Id = ? AND SkoleId = ?"),
            {tittel.left(60), id, skoleId});
}

void SlettOppsett(Database& db, int skoleId, qint64 id) {
    db.exec(QStringLiteral("DELETE FROM OppsettRapport WHERE Id = ? AND SkoleId = ?"),
            {id, skoleId});
}
