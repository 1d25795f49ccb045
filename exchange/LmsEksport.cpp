/*
 * Fetches the pupils and staff of one school as learning-platform users, stores their user names
 * and passwords, and writes them with classes, groups and memberships to an XML file. Selections
 * are built as SQL fragments with their bound values and appended to two base queries, one for
 * pupils and one for staff, which serve both the person list and the member lists. In the XML,
 * persons are identified by birth number and units by name, and memberships refer to them by those
 * same texts. Saving compares against the values first read, so that changes made by others in the
 * meantime are reported instead of overwritten.
 */
#include "exchange/LmsEksport.h"

#include "core/shared/Filer.h"
#include "core/shared/UDataDef.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/sys/WholeFile.h"
#include "platform/text/NorDate.h"
#include "platform/text/NorwegianText.h"
#include "platform/text/XmlSkriver.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

// A part of a WHERE clause with its bound values, in the order of its placeholders.
struct Vilkar {
    // Every part starts with " AND ", so the text can only follow an existing condition; when
    // nothing was added it is empty and leaves the query as it was.
    QString sql;
    QVariantList verdier;
    void legg(const QString& del, const QVariantList& v = {}) {
        sql += QStringLiteral(" AND ") + del;
        verdier += v;
    }
};

// The %1 is the alias of the table holding Sluttet: `ea` for pupils, where leaving belongs to the
// school year, and `p` for staff. NULL counts as not having left; a plain comparison with FALSE
// would drop those rows.
const QString kIkkeSluttet = QStringLiteral("(%1.Sluttet IS NULL OR %1.Sluttet = FALSE)");

// The pupil ids of a group of the school and year (through the pupil's school year).
const QString kElevIGruppe = QStringLiteral(
    "SELECT ga.ElevId FROM ElevGruppe eg JOIN ElevAr ga ON ga.Id = eg.ElevArId JOIN Gruppe g ON "
    "g.Id = eg.GruppeId WHERE eg.GruppeId = ? AND g.SkoleId = ? AND g.SkoleAr = ?");
// The staff ids of a group of the school and year.
const QString kLererIGruppe =
    QStringLiteral("SELECT lg.LererId FROM LererGruppe lg JOIN Gruppe g ON g.Id = lg.GruppeId "
                   "WHERE lg.GruppeId = ? AND g.SkoleId = ? AND g.SkoleAr = ?");

// Ids from 0 up are real choices; a negative one stands for a special choice and adds no
// condition.
bool erVerdi(int valg) {
    return valg >= 0;
}

// The values for the three placeholders of kElevIGruppe and kLererIGruppe, in their order. As the
// group's own school and year are tested too, a group id from another school or year selects
// nobody.
QVariantList gruppeVerdier(const TLmsKontekst& k, int gruppeId) {
    return {gruppeId, k.SkoleId, k.SkoleAr};
}

// The selection on pupils: `ea` the pupil year, `e` the pupil, `k` the pupil's class.
Vilkar elevUtvalg(const TLmsKontekst& k, const TLmsUtvalg& u) {
    // The fragments use the aliases `ea`, `k` and `p` from the FROM clause of hentElever and work
    // only inside that query. A level condition also leaves out pupils without a class, since
    // their `k` columns are NULL.
    Vilkar v;
    if (u.Trinn >= 0)
        v.legg(QStringLiteral("k.KlasseTrinn = ?"), {u.Trinn});
    if (erVerdi(u.KlasseId))
        v.legg(QStringLiteral("ea.KlasseId = ?"), {u.KlasseId});
    if (erVerdi(u.GruppeId))
        v.legg(QStringLiteral("p.Id IN (") + kElevIGruppe + u')', gruppeVerdier(k, u.GruppeId));
    return v;
}

// The selection on staff `l`: the level and class through the classes of the year where the
// member is contact teacher, the group through the member's own groups.
Vilkar lererUtvalg(const TLmsKontekst& k, const TLmsUtvalg& u) {
    Vilkar v;
    if (u.Trinn >= 0 || erVerdi(u.KlasseId)) {
        // Level and class are gathered inside one EXISTS, so that one and the same class must meet
        // both. As two separate conditions, a contact teacher for 3A and 5B would match level 5
        // together with class 3A.
        Vilkar klasse;
        if (u.Trinn >= 0)
            klasse.legg(QStringLiteral("kk.KlasseTrinn = ?"), {u.Trinn});
        if (erVerdi(u.KlasseId))
            klasse.legg(QStringLiteral("kk.Id = ?"), {u.KlasseId});
        // The school and year are bound before the values in `klasse`, because its text is
        // appended after their two placeholders.
        v.legg(QStringLiteral("EXISTS (SELECT 1 FROM KontaktLerer kl JOIN Klasse kk ON kk.Id = "
                              "kl.KlasseId WHERE kl.LererId = p.Id AND kk.SkoleId = ? AND "
                              "kk.SkoleAr = ?") +
                   klasse.sql + u')',
               QVariantList{k.SkoleId, k.SkoleAr} + klasse.verdier);
    }
    if (erVerdi(u.GruppeId))
        v.legg(QStringLiteral("p.Id IN (") + kLererIGruppe + u')', gruppeVerdier(k, u.GruppeId));
    return v;
}

// lesPerson reads these columns by position, 0 to 12, so the order here and the indexes there must
// be changed together. The pupil query adds Kjonn after them as number 13.
const QString kPersonKolonner = QStringLiteral(
    "p.Id, p.Fornavn, p.Etternavn, p.Født, p.PersonNr, p.FronterBruker, p.FronterPWD, p.Epost, "
    "p.Telefon, p.Mobil, p.Adresse, p.PostNr, ps.Poststed");

QString tekst(const QSqlQuery& q, int i) {
    return q.value(i).toString().trimmed();
}

TLmsPerson lesPerson(const QSqlQuery& q, LmsType type) {
    TLmsPerson p;
    p.Type = type;
    p.Id = q.value(0).toInt();
    p.Fornavn = tekst(q, 1);
    p.Etternavn = tekst(q, 2);
    p.Fodt = q.value(3).toDate();
    p.PersonNr = tekst(q, 4);
    p.Brukernavn = tekst(q, 5);
    p.Passord = tekst(q, 6);
    // The user name and password are also kept exactly as read, untrimmed and with NULL as NULL,
    // because LagreLmsBrukere hands them on as the old values the row is expected to hold.
    p.LestBrukernavn = q.value(5);
    p.LestPassord = q.value(6);
    p.Epost = tekst(q, 7);
    p.Telefon = tekst(q, 8);
    p.Mobil = tekst(q, 9);
    p.Adresse = tekst(q, 10);
    p.PostNr = tekst(q, 11);
    p.Poststed = tekst(q, 12);
    // Only the pupil query selects this column; for staff Kjonn stays empty.
    if (type == LmsType::Elev)
        p.Kjonn = tekst(q, 13);
    return p;
}

// Adds the rows of `q`, one per person (a pupil with two school years counts once).
void leggTil(QSqlQuery& q, LmsType type, QVector<TLmsPerson>& ut) {
    // The set lives for one query only: pupil 7 and staff member 7 are different people and come
    // from separate calls, so both are kept. The first row read for an id is the one that counts.
    QSet<int> sett;
    while (q.next()) {
        TLmsPerson p = lesPerson(q, type);
        if (!sett.contains(p.Id)) {
            sett.insert(p.Id);
            ut << p;
        }
    }
}

// Orders by last name, then first name, then user name; a later field is looked at only when the
// earlier ones compare equal.
bool navnFor(const TLmsPerson& a, const TLmsPerson& b) {
    if (const int c = NorwegianText::compare(a.Etternavn, b.Etternavn))
        return c < 0;
    if (const int c = NorwegianText::compare(a.Fornavn, b.Fornavn))
        return c < 0;
    return NorwegianText::compare(a.Brukernavn, b.Brukernavn) < 0;
}

// `ekstra` holds the caller's own condition, such as membership of one class, and `v` the user's
// selection. Their values are bound in the order their texts are appended, after the school and
// year. The class and post town are left-joined, so a pupil lacking either still comes along
// unless a condition asks for it.
QVector<TLmsPerson> hentElever(Database& db, const TLmsKontekst& k, const Vilkar& ekstra,
                               const Vilkar& v) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ") + kPersonKolonner +
            QStringLiteral(", p.Kjonn FROM ElevAr ea JOIN Elev p ON p.Id = ea.ElevId "
                           "LEFT JOIN Klasse k ON k.Id = ea.KlasseId LEFT JOIN Poststed ps ON "
                           "ps.Postnr = p.PostNr WHERE ea.SkoleId = ? "
                           "AND ea.SkoleAr = ? AND ") +
            kIkkeSluttet.arg(QStringLiteral("ea")) + ekstra.sql + v.sql,
        QVariantList{k.SkoleId, k.SkoleAr} + ekstra.verdier + v.verdier);
    QVector<TLmsPerson> ut;
    leggTil(q, LmsType::Elev, ut);
    return ut;
}

// EXISTS instead of a join gives one row per staff member however many LererAr rows there are. The
// base query has a single placeholder, the school id, so only that is bound ahead of `ekstra` and
// `v`.
QVector<TLmsPerson> hentLerere(Database& db, const TLmsKontekst& k, const Vilkar& ekstra,
                               const Vilkar& v) {
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ") + kPersonKolonner +
                    QStringLiteral(" FROM Lerer p LEFT JOIN Poststed ps ON ps.Postnr = p.PostNr"
                                   " WHERE EXISTS (SELECT 1 FROM LererAr la WHERE "
                                   "la.LererId = p.Id AND la.SkoleId = ?) AND ") +
                    kIkkeSluttet.arg(QStringLiteral("p")) + ekstra.sql + v.sql,
                QVariantList{k.SkoleId} + ekstra.verdier + v.verdier);
    QVector<TLmsPerson> ut;
    leggTil(q, LmsType::Lerer, ut);
    return ut;
}

QVector<TLmsPerson> sortert(QVector<TLmsPerson> v) {
    // A stable sort keeps people with equal names and user names in the order the query gave them.
    std::stable_sort(v.begin(), v.end(), navnFor);
    return v;
}

} // namespace

TLmsKontekst TLmsKontekst::Gjeldende() {
    // Copies the program's current school, year and version together with the time into one value,
    // so an export works from one fixed set. The `::` picks the global ProgVersjon over the member
    // of the same name.
    return {BrukerTilgang.SkoleId, AktivtSkoleAr, AktivtSkolenavn, ::ProgVersjon,
            QDateTime::currentDateTime()};
}

// Six date digits followed by the personal number: 5 March 2012 and "12345" give "05031212345". An
// invalid date gives no digits, leaving the personal number alone. The result is the person's id
// in the XML, both in the person element and in the member lists.
QString LmsFodselsNr(const QDate& fodt, const QString& personNr) {
    return fodt.toString(QStringLiteral("ddMMyy")) + personNr.trimmed();
}

QString TLmsPerson::Navn() const {
    return Fornavn.trimmed() + u' ' + Etternavn.trimmed();
}

QString TLmsPerson::FodselsNr() const {
    return LmsFodselsNr(Fodt, PersonNr);
}

QVector<TLmsPerson> HentLmsPersoner(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u) {
    // Pupils come first and staff after them, each part sorted by itself. There is no extra
    // condition here; the member lists use that argument to narrow the same queries.
    return sortert(hentElever(db, k, {}, elevUtvalg(k, u))) +
           sortert(hentLerere(db, k, {}, lererUtvalg(k, u)));
}

namespace {

// The columns whose value differs from the one read (compared as shown: trimmed).
QVector<ColumnChange> endringer(const TLmsPerson& p) {
    // A stored "abc " read as "abc" is no change, and neither is NULL read as empty, so merely
    // loading and saving doesn't touch the row. A real change carries the untrimmed stored value
    // as the old one.
    QVector<ColumnChange> ut;
    if (p.Brukernavn != p.LestBrukernavn.toString().trimmed())
        ut << ColumnChange{QStringLiteral("FronterBruker"), p.LestBrukernavn, p.Brukernavn};
    if (p.Passord != p.LestPassord.toString().trimmed())
        ut << ColumnChange{QStringLiteral("FronterPWD"), p.LestPassord, p.Passord};
    return ut;
}

} // namespace

// Returns false when the database fails; the rows in `rader` and the list `endretAvAndre` are then
// left as they were. True means the transaction was committed, though perhaps not for everyone:
// the names of people whose rows couldn't be updated as unchanged are put in `endretAvAndre`,
// while the others are stored.
bool LagreLmsBrukere(Database& db, QVector<TLmsPerson>& rader, QStringList* endretAvAndre) {
    // Points into `rader`, which must not grow or shrink before the loop after the commit has used
    // the pointers.
    QVector<TLmsPerson*> skrevet;
    QStringList endret;
    try {
        Transaction t(db);
        for (TLmsPerson& p : rader) {
            const QString tabell =
                p.Type == LmsType::Elev ? QStringLiteral("Elev") : QStringLiteral("Lerer");
            if (updateIfUnchanged(db, tabell, QStringLiteral("Id"), p.Id, endringer(p)))
                skrevet << &p;
            else
                endret << p.Navn();
        }
        t.commit();
    } catch (const std::exception&) {
        return false;
    }
    // Only what was committed counts as read; the rows stay where they are, so that a caller
    // holding one of them keeps it.
    for (TLmsPerson* p : std::as_const(skrevet)) {
        // The saved values become the new basis for comparison, so a second save of the same rows
        // finds nothing to change until they are edited again.
        p->LestBrukernavn = p->Brukernavn;
        p->LestPassord = p->Passord;
    }
    if (endretAvAndre)
        *endretAvAndre = endret;
    return true;
}

QSet<QString> LagredeLmsBrukernavn(Database& db) {
    QSet<QString> ut;
    // Names are collected from pupils and staff of all schools in the database, since nothing
    // narrows the query. They are put in lower case because LagLmsBrukernavn looks its candidates
    // up that way.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT FronterBruker FROM Elev WHERE FronterBruker IS NOT NULL UNION "
                       "SELECT FronterBruker FROM Lerer WHERE FronterBruker IS NOT NULL"));
    while (q.next())
        ut.insert(q.value(0).toString().trimmed().toLower());
    return ut;
}

QString LagLmsBrukernavn(const QString& fornavn, const QString& etternavn,
                         const QSet<QString>& brukt) {
    // Three letters of each name: Kari Hansen gives "KarHan". If that is taken the counter is
    // appended to the candidate so far, giving "KarHan1" and then "KarHan12". The candidate grows
    // each round, so the search ends. `brukt` must hold lower-case names, and a caller making
    // several names has to add each new one to it before the next call.
    QString kandidat = fornavn.trimmed().left(3) + etternavn.trimmed().left(3);
    for (int teller = 1; brukt.contains(kandidat.toLower()); ++teller)
        kandidat += QString::number(teller);
    return kandidat;
}

QString LagLmsPassord() {
    static const QString tegn = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789!?-_/");
    QString ut;
    // Eight characters drawn one by one from the 41 in `tegn`; bounded gives 0 to 40, so the index
    // always fits. The numbers come from the operating system's generator and not from a seeded
    // sequence that could be repeated.
    for (int i = 0; i < 8; ++i)
        ut += tegn.at(int(QRandomGenerator::system()->bounded(quint32(tegn.size()))));
    return ut;
}

// ---- The XML file ----

namespace {

const QString kSkjema = QStringLiteral("fronterstructure1.0");

// The pair of source text and id that identifies a person or group. A reference elsewhere in the
// file must repeat both exactly, which is why `kildeTekst` is passed through all the writers.
void kilde(XmlSkriver& x, const QString& kildeTekst, const QString& id) {
    x.start("sourcedid");
    x.element("source", kildeTekst);
    x.element("id", id);
    x.slutt("sourcedid");
}

void relasjon(XmlSkriver& x, const QString& kildeTekst, const QString& til) {
    x.start("relationship", {{"relation", QStringLiteral("1")}});
    kilde(x, kildeTekst, til);
    x.element("label", QString());
    x.slutt("relationship");
}

// `id` doubles as the name that children and memberships refer to, and `forelder` must be the id
// of another group element, or of the group itself at the top. `kort` may be empty; the element is
// still written. `medStatus` decides only whether the recstatus attribute is included.
void gruppe(XmlSkriver& x, const QString& kildeTekst, const QString& id, int niva,
            const QString& type, const QString& kort, const QString& forelder, bool medStatus) {
    if (medStatus)
        x.start("group", {{"recstatus", QStringLiteral("1")}});
    else
        x.start("group");
    kilde(x, kildeTekst, id);
    x.start("grouptype");
    x.element("scheme", kSkjema);
    x.element("typevalue", type, {{"level", QString::number(niva)}});
    x.slutt("grouptype");
    x.start("description");
    x.element("short", kort);
    x.slutt("description");
    relasjon(x, kildeTekst, forelder);
    x.slutt("group");
}

void person(XmlSkriver& x, const QString& kildeTekst, const TLmsPerson& p, bool medBrukerPass) {
    x.start("person", {{"recstatus", QStringLiteral("1")}});
    kilde(x, kildeTekst, p.FodselsNr());
    // User name and password go into the file only when the caller asks for them; without them the
    // person is still identified by the birth number above.
    if (medBrukerPass)
        x.element("userid", p.Brukernavn,
                  {{"password", p.Passord}, {"pwdencryptiontype", QStringLiteral("4")}});
    x.start("name");
    x.element("fn", p.Navn());
    x.start("n");
    x.element("family", p.Etternavn);
    x.element("given", p.Fornavn);
    x.slutt("n");
    x.slutt("name");
    x.start("demographics");
    // Empty for staff, as lesPerson fills Kjonn for pupils only.
    x.element("gender", p.Kjonn);
    x.element("bday", formatNorwegianDate(p.Fodt));
    x.slutt("demographics");
    x.element("email", p.Epost);
    x.element("tel", p.Telefon, {{"teltype", QStringLiteral("1")}});
    x.element("tel", p.Mobil, {{"teltype", QStringLiteral("2")}});
    x.start("adr");
    x.element("street", p.Adresse);
    x.element("locality", p.Poststed);
    x.element("pcode", p.PostNr);
    x.slutt("adr");
    x.element("systemrole", QString(), {{"systemroletype", QStringLiteral("User")}});
    x.element("institutionrole", QString(),
              {{"primaryrole", QStringLiteral("No")},
               {"institutionroletype",
                p.Type == LmsType::Elev ? QStringLiteral("Student") : QStringLiteral("Staff")}});
    x.slutt("person");
}

// `id` must be the id given to gruppe for the same unit, and the members are the keys from
// FodselsNr that person writes. An empty list gives a membership element without members.
void medlemskap(XmlSkriver& x, const QString& kildeTekst, const QString& id,
                const QStringList& medlemmer) {
    x.start("membership");
    kilde(x, kildeTekst, id);
    for (const QString& m : medlemmer) {
        x.start("member");
        kilde(x, kildeTekst, m);
        x.element("idtype", QStringLiteral("1"));
        x.start("role", {{"recstatus", QStringLiteral("1")}});
        x.element("status", QStringLiteral("1"));
        x.slutt("role");
        x.slutt("member");
    }
    x.slutt("membership");
}

// A class or a group of the export. Classes have no remark, so hentKlasser leaves Merknad empty.
struct Enhet {
    int Id;
    QString Navn, Merknad;
};

QVector<Enhet> hentKlasser(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u) {
    // "None" chosen means no classes at all in the file, while other choices that are no id leave
    // the query without a class condition.
    if (u.KlasseId == kLmsIngen)
        return {};
    Vilkar v;
    if (u.Trinn >= 0)
        v.legg(QStringLiteral("KlasseTrinn = ?"), {u.Trinn});
    if (erVerdi(u.KlasseId))
        v.legg(QStringLiteral("Id = ?"), {u.KlasseId});
    // A chosen group doesn't limit which classes are listed; it limits their members, through the
    // selection klasseMedlemmer passes on.
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND "
                                         "SkoleAr = ?") +
                              v.sql + QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn, Id"),
                          QVariantList{k.SkoleId, k.SkoleAr} + v.verdier);
    QVector<Enhet> ut;
    while (q.next())
        ut.append({q.value(0).toInt(), tekst(q, 1), {}});
    return ut;
}

QVector<Enhet> hentGrupper(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u) {
    if (u.GruppeId == kLmsIngen)
        return {};
    Vilkar v;
    if (erVerdi(u.GruppeId))
        v.legg(QStringLiteral("Id = ?"), {u.GruppeId});
    // Level and class don't narrow the groups, so a group may come out with an empty member list
    // when none of its members fit the selection.
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Navn, Merknad FROM Gruppe WHERE SkoleId = ? "
                                         "AND SkoleAr = ?") +
                              v.sql + QStringLiteral(" ORDER BY Navn, Id"),
                          QVariantList{k.SkoleId, k.SkoleAr} + v.verdier);
    QVector<Enhet> ut;
    while (q.next())
        ut.append({q.value(0).toInt(), tekst(q, 1), q.value(2).toString()});
    return ut;
}

// The person keys of the members, each once, in key order.
QStringList nokler(const QVector<TLmsPerson>& personer) {
    QStringList ut;
    for (const TLmsPerson& p : personer)
        ut << p.FodselsNr();
    ut.sort();
    ut.removeDuplicates();
    return ut;
}

QStringList klasseMedlemmer(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u, int id) {
    // The class condition is added on top of the user's selection in the same queries
    // HentLmsPersoner uses, so the members are drawn from the persons being exported. Staff belong
    // to a class through being its contact teacher in the year.
    Vilkar elev;
    elev.legg(QStringLiteral("ea.KlasseId = ?"), {id});
    Vilkar lerer;
    lerer.legg(QStringLiteral("EXISTS (SELECT 1 FROM KontaktLerer km WHERE km.LererId = p.Id AND "
                              "km.KlasseId = ? AND km.SkoleAr = ?)"),
               {id, k.SkoleAr});
    return nokler(hentElever(db, k, elev, elevUtvalg(k, u)) +
                  hentLerere(db, k, lerer, lererUtvalg(k, u)));
}

QStringList gruppeMedlemmer(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u, int id) {
    // Pupils are matched on the pupil year `ea.Id`, because ElevGruppe ties a group to a school
    // year of the pupil and not to the pupil; staff are tied to the group directly.
    Vilkar elev;
    elev.legg(QStringLiteral("ea.Id IN (SELECT ElevArId FROM ElevGruppe WHERE GruppeId = ?)"),
              {id});
    Vilkar lerer;
    lerer.legg(QStringLiteral("p.Id IN (SELECT LererId FROM LererGruppe WHERE GruppeId = ?)"),
               {id});
    return nokler(hentElever(db, k, elev, elevUtvalg(k, u)) +
                  hentLerere(db, k, lerer, lererUtvalg(k, u)));
}

// The top of the group tree: the school, which names itself as its parent, and under it the two
// collecting groups. The texts "Klasser" and "Grupper" are their ids, and LagLmsXml uses the same
// texts as parents for the classes and groups, so they must be changed in both places.
void fellesGrupper(XmlSkriver& x, const QString& s, const QString& skole) {
    gruppe(x, s, skole, 1, QStringLiteral("1"), skole, skole, false);
    for (const QString& navn : {QStringLiteral("Klasser"), QStringLiteral("Grupper")})
        gruppe(x, s, navn, 0, QStringLiteral("1"), navn, skole, false);
}

} // namespace

QByteArray LagLmsXml(Database& db, const TLmsKontekst& k, const TLmsUtvalg& u, bool medBrukerPass) {
    const QVector<Enhet> grupper = hentGrupper(db, k, u);
    const QVector<Enhet> klasser = hentKlasser(db, k, u);
    // Sorted once more as a whole, since HentLmsPersoner gives pupils and staff as two sorted
    // parts; in the file they are mixed by name.
    const QVector<TLmsPerson> personer = sortert(HentLmsPersoner(db, k, u));
    // Entry i of each list belongs to entry i of `klasser` or `grupper`; the loops writing
    // memberships rely on that. All reading from the database is finished before the first element
    // is written.
    QVector<QStringList> klasseLister, gruppeLister;
    for (const Enhet& e : klasser)
        klasseLister << klasseMedlemmer(db, k, u, e.Id);
    for (const Enhet& e : grupper)
        gruppeLister << gruppeMedlemmer(db, k, u, e.Id);

    // The source text includes the program version and is part of every id pair in the file, so it
    // is made once and used throughout.
    const QString s = QStringLiteral("Orv Skole v") + k.ProgVersjon;
    XmlSkriver x;
    x.start("enterprise");
    x.start("properties");
    x.element("datasource", s);
    x.element("target", QStringLiteral("Fronter_building"));
    x.element("type", QStringLiteral("full:import:orv skole:fronter"));
    x.element("datetime", formatNorwegianDate(k.Tidspunkt.date()) + u' ' +
                              k.Tidspunkt.time().toString(QStringLiteral("HH:mm:ss")));
    x.slutt("properties");
    // Persons come first, then the groups from the top of the tree downwards, and memberships
    // last, so that what a membership refers to has already been written.
    for (const TLmsPerson& p : personer)
        person(x, s, p, medBrukerPass);
    fellesGrupper(x, s, k.Skolenavn);
    for (const Enhet& e : klasser)
        gruppe(x, s, e.Navn, 2, QStringLiteral("2"), QString(), QStringLiteral("Klasser"), true);
    for (const Enhet& e : grupper)
        gruppe(x, s, e.Navn, 2, QStringLiteral("2"), e.Merknad, QStringLiteral("Grupper"), true);
    for (qsizetype i = 0; i < klasser.size(); ++i)
        medlemskap(x, s, klasser[i].Navn, klasseLister[i]);
    for (qsizetype i = 0; i < grupper.size(); ++i)
        medlemskap(x, s, grupper[i].Navn, gruppeLister[i]);
    x.slutt("enterprise");
    return x.ferdig();
}

void SkrivLmsFil(const QString& filnavn, const QByteArray& innhold) {
    QString grunn;
    // The text is tested before the file is opened for writing, so malformed XML leaves whatever
    // is already stored under that name untouched. `grunn` receives the reason, here and from the
    // write below, and ends up in the FilFeil thrown.
    if (!XmlSkriver::velformet(innhold, &grunn))
        throw FilFeil(QStringLiteral("Filen ") + filnavn +
                      QStringLiteral(" er ikke lagret: XML-teksten er ugyldig (") + grunn +
                      QStringLiteral(")."));
    if (!writeWholeFile(filnavn, innhold, &grunn))
        throw FilFeil(grunn);
}
