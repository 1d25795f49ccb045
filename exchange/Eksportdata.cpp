#include "exchange/Eksportdata.h"

#include "exchange/Tegnsett.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/sys/WholeFile.h"
#include "platform/text/Encoding.h"
#include "platform/text/NorDate.h"
#include "pupils/Elevbilde.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace Eksport {

namespace {

QString u8(const char* tekst) {
    return QString::fromUtf8(tekst);
}

Kolonne kol(const char* felt, const char* bokmal, const char* overskrift,
            FieldType type = FieldType::Character, bool vist = true,
            const char* nynorsk = nullptr) {
    const QString bm = bokmal ? u8(bokmal) : u8(felt);
    return {u8(felt), bm, nynorsk ? u8(nynorsk) : bm, overskrift ? u8(overskrift) : bm, type, vist};
}

// The fifteen columns of guardian n, as the pupil grid shows them.
void leggTilForesatt(QVector<Kolonne>& k, int n) {
    const QString f = QStringLiteral("Foresatt%1").arg(n);
    const QString nn = QStringLiteral("Føresett%1").arg(n);
    auto c = [&](const QString& felt, const QString& bm, const QString& ny,
                 FieldType type = FieldType::Character, bool vist = true) {
        k.append({f + felt, f + bm, ny.isEmpty() ? f + bm : nn + ny, f + bm, type, vist});
    };
    c(QStringLiteral("Navn"), QStringLiteral("Navn"), QStringLiteral("Namn"));
    c(QStringLiteral("FødselsNr"), QStringLiteral("FNr"), {});
    c(QStringLiteral("Adresse"), QStringLiteral("Adresse"), QStringLiteral("Adresse"));
    c(QStringLiteral("PostNr"), QStringLiteral("Postnr"), QStringLiteral("Postnr"));
    c(QStringLiteral("Poststed"), QStringLiteral("Poststed"), QStringLiteral("Poststad"));
    c(QStringLiteral("DagKode"), QStringLiteral("DagKode"), {});
    c(QStringLiteral("Dag"), QStringLiteral("TlfDag"), QStringLiteral("TlfDag"));
    c(QStringLiteral("Epost"), QStringLiteral("Epost"), QStringLiteral("Epost"));
    c(QStringLiteral("KveldKode"), QStringLiteral("KveldKode"), {});
    c(QStringLiteral("Kveld"), QStringLiteral("TlfKveld"), QStringLiteral("TlfKveld"));
    c(QStringLiteral("MobilKode"), QStringLiteral("MobilKode"), {});
    c(QStringLiteral("Mobil"), QStringLiteral("Mobil"), QStringLiteral("Mobil"));
    c(QStringLiteral("Notat"), QStringLiteral("Merknad"), QStringLiteral("Merknad"),
      FieldType::Memo, false);
    c(QStringLiteral("Abbnr"), QStringLiteral("Abb.nr."), {});
    c(QStringLiteral("Kundenr"), QStringLiteral("Kundenr."), {});
}

QVector<Kolonne> lagElevkolonner() {
    const FieldType D = FieldType::Date;
    const FieldType B = FieldType::Logical;
    const FieldType N = FieldType::Double;
    QVector<Kolonne> k{
        kol("KlasseNavn", "Klasse", "Klassenavn"),
        kol("Nr", nullptr, "Nummer", N),
        kol("Etternavn", "Etternavn", "Etternavn", FieldType::Character, true, "Etternamn"),
        kol("Fornavn", "Fornavn", "Fornavn", FieldType::Character, true, "Fornamn"),
        kol("Navn", nullptr, "Navn", FieldType::Character, false),
        kol("NavnSnudd", nullptr, "NavnSnudd", FieldType::Character, false),
        kol("Født", "Født", "Fødselsdato", D, true, "Fødd"),
        kol("PersonNr", "Personnr.", "Personnummer"),
        kol("FodselsNr", "Fødselsnummer", "Fødselsnummer", FieldType::Character, false),
        kol("Kjonn", "Kjønn", "Kjønn"),
        kol("Malform", "Målform", "Målform"),
        kol("adresse", "Adresse", "Adresse"),
        kol("PostNr", "Postnr.", "Postnummer"),
        kol("ElevPoststed", "Poststed", "Poststed", FieldType::Character, true, "Poststad"),
        kol("KommuneNr", "Kommunenr.", "Kommunenummer"),
        kol("Kommune", nullptr, "Kommune"),
        kol("telefonkode", nullptr, "telefonkode"),
        kol("Telefon", "Telefon", "Telefon"),
        kol("Mobil", "Mobil", "Mobil"),
        kol("mobilkode", nullptr, "mobilkode"),
        kol("Epost", "E-post", "Epost"),
        kol("merknad", "Elevmerknad", "Elevmerknad", FieldType::Memo, false),
        kol("Grupper", nullptr, "Grupper"),
        kol("SFOStorrelse", nullptr, "SFOStorrelse", N),
        kol("SFOStartDato", nullptr, "SFOStartDato", D),
        kol("SFOEndretDato", nullptr, "SFOEndretDato", D),
        kol("SFOSluttDato", nullptr, "SFOSluttDato", D),
        kol("SFOKost", nullptr, "SFOKost", B),
        kol("SFOModerasjon", nullptr, "SFOModerasjon", N),
        kol("SFOFirma", nullptr, "SFOFirma"),
    };
    leggTilForesatt(k, 1);
    leggTilForesatt(k, 2);
    k << kol("FriTekst1", "Fritekst1", "FriTekst1") << kol("FriTekst2", "Fritekst2", "FriTekst2")
      << kol("FriTekst3", "Fritekst3", "FriTekst3") << kol("FriJaNei1", nullptr, "FriJaNei1", B)
      << kol("FriJaNei2", nullptr, "FriJaNei2", B) << kol("FriJaNei3", nullptr, "FriJaNei3", B)
      << kol("SkoleNavn", "Skolenavn", "SkoleNavn")
      << kol("SkoleOrgNr", "Skolens org.nr.", "SkoleOrgNr")
      << kol("AvgiverskoleNavn", "Avgiverskole", "Avgiverskole")
      << kol("AvgiverskoleOrgNr", "Avgiverskolens org.nr.", "AvgiverskolensOrgNr")
      << kol("Parorende", nullptr, "Parorende") << kol("StartDato", nullptr, "StartDato", D)
      << kol("SluttDato", nullptr, "SluttDato", D) << kol("ElevInternId", nullptr, "ElevInternId")
      << kol("Foresatt1InternId", nullptr, "Foresatt1InternId")
      << kol("Foresatt2InternId", nullptr, "Foresatt2InternId")
      << kol("Foresatt1Født", nullptr, "Foresatt1Født", D)
      << kol("Foresatt1Personnr", nullptr, "Foresatt1Personnr")
      << kol("Foresatt2Født", nullptr, "Foresatt2Født", D)
      << kol("Foresatt2Personnr", nullptr, "Foresatt2Personnr");
    return k;
}

// The guardian part of the pupil statement: guardian n's columns under the grid's names.
QString foresattKolonner(int n) {
    return QStringLiteral("f%1.Etternavn AS F%1Etternavn, f%1.Fornavn AS F%1Fornavn, "
                          "f%1.Adresse AS Foresatt%1Adresse, f%1.PostNr AS Foresatt%1PostNr, "
                          "p%1.Poststed AS Foresatt%1Poststed, f%1.DagKode AS Foresatt%1DagKode, "
                          "f%1.Dag AS Foresatt%1Dag, f%1.Epost AS Foresatt%1Epost, "
                          "f%1.KveldKode AS Foresatt%1KveldKode, f%1.Kveld AS Foresatt%1Kveld, "
                          "f%1.MobilKode AS Foresatt%1MobilKode, f%1.Mobil AS Foresatt%1Mobil, "
                          "f%1.Notat AS Foresatt%1Notat, f%1.AbbNr AS Foresatt%1Abbnr, "
                          "f%1.KundeNr AS Foresatt%1Kundenr, f%1.InternId AS Foresatt%1InternId, "
                          "f%1.Født AS Foresatt%1Født, f%1.PersonNr AS Foresatt%1Personnr, ")
        .arg(n);
}

// The outer join of guardian n and the guardian's post place; without `visPassive` a guardian
// who is passive or dead is not joined, so the guardian's columns stay empty.
QString foresattJoin(int n, bool visPassive, QVariantList& verdier) {
    QString sql = QStringLiteral(" LEFT JOIN Foresatt f%1 ON f%1.Id = e.Foresatt%1Id").arg(n);
    if (!visPassive) {
        sql += QStringLiteral(" AND COALESCE(f%1.Status, '') NOT IN (?, ?)").arg(n);
        verdier << QStringLiteral("passiv") << QStringLiteral("død");
    }
    return sql + QStringLiteral(" LEFT JOIN Poststed p%1 ON p%1.Postnr = f%1.PostNr").arg(n);
}

QString trimEnd(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// "Etternavn, Fornavn" of a guardian; empty when the row has none.
QString foresattNavn(const QVariant& etternavnet, const QVariant& fornavnet) {
    const QString etternavn = trimEnd(etternavnet.toString());
    const QString fornavn = fornavnet.toString();
    if (etternavn.isEmpty() && fornavn.isEmpty())
        return {};
    return etternavn + QStringLiteral(", ") + fornavn;
}

char16_t siffer(int n) {
    return char16_t(u'0' + n);
}

// A date's day, month and year, when its year has four digits: such a date is written digit by
// digit, without reading a format for every value (a file has a few dates a pupil). Another goes
// through QDate::toString.
bool fireSifretAr(const QDate& dato, int& dag, int& maned, int& ar) {
    dato.getDate(&ar, &maned, &dag);
    return dato.isValid() && ar >= 1000 && ar <= 9999;
}

// "dd.MM.yyyy", as QDate::toString writes it.
QString datoTekst(const QDate& dato) {
    int dag = 0, maned = 0, ar = 0;
    if (!fireSifretAr(dato, dag, maned, ar))
        return dato.toString(QStringLiteral("dd.MM.yyyy"));
    const char16_t tegn[10] = {siffer(dag / 10),   siffer(dag % 10),      u'.',
                               siffer(maned / 10), siffer(maned % 10),    u'.',
                               siffer(ar / 1000),  siffer(ar / 100 % 10), siffer(ar / 10 % 10),
                               siffer(ar % 10)};
    return QString(reinterpret_cast<const QChar*>(tegn), 10);
}

// "ddMMyy", as QDate::toString writes it.
QString kortDato(const QDate& dato) {
    int dag = 0, maned = 0, ar = 0;
    if (!fireSifretAr(dato, dag, maned, ar))
        return dato.toString(QStringLiteral("ddMMyy"));
    const char16_t tegn[6] = {siffer(dag / 10),   siffer(dag % 10),     siffer(maned / 10),
                              siffer(maned % 10), siffer(ar / 10 % 10), siffer(ar % 10)};
    return QString(reinterpret_cast<const QChar*>(tegn), 6);
}

// A number with up to 15 significant digits and a decimal comma. A whole one (most: a pupil's
// number) is written as the integer it is, which is what the 15 digits give, without the
// floating-point formatting.
QString talltekst(double tall) {
    if (tall == std::trunc(tall) && std::abs(tall) < 1e15)
        return QString::number(qint64(tall));
    return QString::number(tall, 'g', 15).replace(u'.', u',');
}

// A field of a memory table that a fill sets on every row: its place is looked up once.
class Felt {
public:
    explicit Felt(QString navn = {}) : m_navn(std::move(navn)) {}
    void sett(Minnerad& rad, const QVariant& verdi) {
        if (m_plass < 0)
            m_plass = rad.indexOf(m_navn);
        if (m_plass < 0)
            rad.sett(m_navn, verdi); // refused: no such field
        else
            rad.sett(m_plass, verdi);
    }

private:
    QString m_navn;
    int m_plass = -1;
};

} // namespace

QDate Dato(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    return parseIsoDate(v.toString());
}

QString StatusVilkar(Status status) {
    switch (status) {
    case Status::Aktive:
        return QStringLiteral(" AND COALESCE(ea.Sluttet, FALSE) = FALSE");
    case Status::Sluttet:
        return QStringLiteral(" AND ea.Sluttet = TRUE");
    case Status::Alle:
        break;
    }
    return {};
}

const QVector<Kolonne>& Elevkolonner() {
    static const QVector<Kolonne> k = lagElevkolonner();
    return k;
}

QVector<GridColumn> Gridkolonner(const QVector<Kolonne>& kolonner, Malform malform) {
    QVector<GridColumn> ut;
    for (const Kolonne& k : kolonner) {
        GridColumn c(k.felt, k.tekst(malform));
        c.visible = k.vist;
        c.readOnly = true;
        if (k.type == FieldType::Logical)
            c.editor = GridEditor::Check;
        ut << c;
    }
    return ut;
}

QVector<FieldDef> Felter(const QVector<Kolonne>& kolonner) {
    QVector<FieldDef> ut{{QStringLiteral("Id"), FieldType::Integer}};
    for (const Kolonne& k : kolonner)
        ut.append({k.felt, k.type, 0, {}});
    return ut;
}

QString ElevFra(bool visPassive, QVariantList& verdier) {
    QString sql = QStringLiteral(
        " FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId JOIN Klasse k ON k.Id = ea.KlasseId"
        " LEFT JOIN Poststed p ON p.Postnr = e.PostNr");
    sql += foresattJoin(1, visPassive, verdier) + foresattJoin(2, visPassive, verdier);
    return sql + QStringLiteral(" LEFT JOIN Kommune ko ON ko.KommuneNr = e.KommuneNr"
                                " LEFT JOIN Skole s ON s.Id = e.SkoleId");
}

QString ElevdataSql(const Elevutvalg& utvalg, QVariantList& verdier) {
    verdier.clear();
    QString sql = QStringLiteral(
        "SELECT ea.Id, k.KlasseNavn, ea.Nr, e.Etternavn, e.Fornavn, e.Født, e.PersonNr, e.Kjonn, "
        "ea.Malform, e.Adresse AS adresse, e.PostNr, p.Poststed AS ElevPoststed, e.KommuneNr, "
        "ko.KommuneNavn AS Kommune, e.TelefonKode AS telefonkode, e.Telefon, e.Mobil, "
        "e.MobilKode AS mobilkode, e.Epost, e.Merknad AS merknad, "
        "ea.SFOPlasstørrelse AS SFOStorrelse, ea.SFOStart AS SFOStartDato, "
        "ea.SFOEndret AS SFOEndretDato, ea.SFOSlutt AS SFOSluttDato, ea.SFOKost, "
        "ea.SFOModerasjon, ea.SFOFirma, ");
    sql += foresattKolonner(1) + foresattKolonner(2);
    sql += QStringLiteral(
        "e.FriTekst1, e.FriTekst2, e.FriTekst3, e.FriJaNei1, e.FriJaNei2, e.FriJaNei3, "
        "s.SkoleNavnNytt AS SkoleNavn, s.OrgNr AS SkoleOrgNr, e.AvgiverskoleNavn, "
        "e.AvgiverskoleOrgnr AS AvgiverskoleOrgNr, e.Parorende, e.StartDato, e.SluttDato, "
        "e.InternID AS ElevInternId");
    sql += ElevFra(utvalg.visPassive, verdier) +
           QStringLiteral(" WHERE ea.SkoleId = ? AND ea.SkoleAr = ?");
    verdier << utvalg.skoleId << utvalg.skoleAr;
    if (utvalg.klasseId > 0) {
        sql += QStringLiteral(" AND ea.KlasseId = ?");
        verdier << utvalg.klasseId;
    } else if (utvalg.trinn >= 0) {
        sql += QStringLiteral(" AND k.KlasseTrinn = ?");
        verdier << utvalg.trinn;
    }
    sql += StatusVilkar(utvalg.status);
    if (utvalg.gruppeId > 0) {
        sql += QStringLiteral(" AND ea.Id IN (SELECT ElevArId FROM ElevGruppe WHERE GruppeId = ?)");
        verdier << utvalg.gruppeId;
    }
    return sql +
           QStringLiteral(" ORDER BY k.KlasseTrinn, k.KlasseNavn, ea.Nr, e.Etternavn, e.Fornavn");
}

QHash<qint64, QString> ElevGrupper(Database& db, int skoleId, const QString& skoleAr) {
    // The school's groups of the year and their members. Only the year's pupil years are looked
    // up in it (the pupil rows are of the same school and year), so a member's pupil year needs
    // no join: joined, its id of another type than the pupil years' key made the server read
    // every pupil year of every school.
    QSqlQuery q = db.exec(QStringLiteral("SELECT eg.ElevArId, g.Navn FROM Gruppe g "
                                         "JOIN ElevGruppe eg ON eg.GruppeId = g.Id "
                                         "WHERE g.SkoleId = ? AND g.SkoleAr = ? "
                                         "ORDER BY eg.ElevArId, g.Navn"),
                          {skoleId, skoleAr});
    QHash<qint64, QString> ut;
    while (q.next()) {
        QString& grupper = ut[q.value(0).toLongLong()];
        if (!grupper.isEmpty())
            grupper += u',';
        grupper += q.value(1).toString();
    }
    return ut;
}

Rad::Rad(const QSqlQuery& q) : m_q(q) {
    const QSqlRecord kolonner = q.record();
    for (int i = 0; i < kolonner.count(); ++i)
        if (const QString navn = kolonner.fieldName(i).toLower(); !m_plass.contains(navn))
            m_plass.insert(navn, i); // of two of the same name, the first
    // The names as the query spells them, so that most look-ups need no lower-casing.
    for (int i = 0; i < kolonner.count(); ++i)
        if (const QString navn = kolonner.fieldName(i); !m_plass.contains(navn))
            m_plass.insert(navn, m_plass.value(navn.toLower()));
    m_verdier.resize(kolonner.count());
}

void Rad::les() {
    for (int i = 0; i < m_verdier.size(); ++i)
        m_verdier[i] = m_q.value(i);
}

const QVariant& Rad::value(int kolonne) const {
    static const QVariant ingen;
    return kolonne >= 0 && kolonne < m_verdier.size() ? m_verdier[kolonne] : ingen;
}

QVariant Rad::value(const QString& navn) const {
    return value(indexOf(navn));
}

int Rad::indexOf(const QString& navn) const {
    const auto i = m_plass.constFind(navn);
    return i != m_plass.constEnd() ? *i : m_plass.value(navn.toLower(), -1);
}

void Minnerad::sett(const QString& felt, const QVariant& verdi) {
    const int i = indexOf(felt);
    if (i < 0)
        throw DbError(QStringLiteral("Tabellen har ikke feltet %1").arg(felt),
                      DbError::Kind::NoSuchColumn);
    sett(i, verdi);
}

int Minnerad::indexOf(const QString& felt) const {
    return m_mem.fieldIndex(felt);
}

void FyllMinnetabell(Dataset& mem, const QVector<FieldDef>& felter, Database& db,
                     const QString& sql, const QVariantList& verdier,
                     const std::function<void(Minnerad&, const Rad&)>& beregn) {
    mem.close();
    mem.defineFields(felter);
    mem.open();
    QSqlQuery q = db.exec(sql, verdier);
    Rad rad(q);
    // Each field's column in the query and its place in the memory table, found once.
    QVector<QPair<int, int>> plass;
    for (const FieldDef& f : felter)
        if (const int i = rad.indexOf(f.name); i >= 0)
            plass.append({i, mem.fieldIndex(f.name)});
    const qsizetype antall = mem.fields().size();
    mem.disableControls();
    while (q.next()) {
        rad.les();
        QVector<QVariant> ny(antall);
        for (const auto& [kolonne, felt] : std::as_const(plass))
            ny[felt] = rad.value(kolonne);
        if (beregn) {
            Minnerad minnerad(mem, ny);
            beregn(minnerad, rad);
        }
        mem.appendRead(std::move(ny));
    }
    mem.first();
    mem.enableControls();
}

void LesElevdata(Database& db, const Elevutvalg& utvalg, const QHash<qint64, QString>& grupper,
                 Dataset& mem) {
    QVariantList verdier;
    const QString sql = ElevdataSql(utvalg, verdier);
    Felt navn(QStringLiteral("Navn")), navnSnudd(QStringLiteral("NavnSnudd")),
        fodselsNr(QStringLiteral("FodselsNr")), grupperFelt(QStringLiteral("Grupper"));
    // Guardian n's name and birth number, and the query's columns they are made of.
    struct Foresatt {
        Felt navn, fodselsNr;
        QString etternavn, fornavn, fodt, personNr;
        int kolonne[4] = {-1, -1, -1, -1}; // of the four names before
    };
    Foresatt foresatt[2];
    for (int n = 1; n <= 2; ++n) {
        const QString f = QStringLiteral("Foresatt%1").arg(n);
        const QString kort = QStringLiteral("F%1").arg(n);
        foresatt[n - 1] = {
            Felt(f + QStringLiteral("Navn")),   Felt(f + QStringLiteral("FødselsNr")),
            kort + QStringLiteral("Etternavn"), kort + QStringLiteral("Fornavn"),
            f + QStringLiteral("Født"),         f + QStringLiteral("Personnr")};
    }
    // The pupil's columns the derived fields are made of, found at the first row.
    enum { Fornavn, Etternavn, Fodt, PersonNr, Id };
    int kolonne[5] = {-2};
    FyllMinnetabell(mem, Felter(Elevkolonner()), db, sql, verdier, [&](Minnerad& ds, const Rad& r) {
        if (kolonne[0] == -2) {
            const char* navnene[] = {"Fornavn", "Etternavn", "Født", "PersonNr", "Id"};
            for (int i = 0; i < 5; ++i)
                kolonne[i] = r.indexOf(QString::fromUtf8(navnene[i]));
            for (Foresatt& f : foresatt) {
                const QString* navnene[] = {&f.etternavn, &f.fornavn, &f.fodt, &f.personNr};
                for (int i = 0; i < 4; ++i)
                    f.kolonne[i] = r.indexOf(*navnene[i]);
            }
        }
        const QString fornavn = r.value(kolonne[Fornavn]).toString().trimmed();
        const QString etternavn = r.value(kolonne[Etternavn]).toString().trimmed();
        navn.sett(ds, fornavn + u' ' + etternavn);
        navnSnudd.sett(ds, etternavn + QStringLiteral(", ") + fornavn);
        fodselsNr.sett(
            ds, Fodselsnummer(Dato(r.value(kolonne[Fodt])), r.value(kolonne[PersonNr]).toString()));
        grupperFelt.sett(ds, grupper.value(r.value(kolonne[Id]).toLongLong()));
        for (Foresatt& f : foresatt) {
            f.navn.sett(ds, foresattNavn(r.value(f.kolonne[0]), r.value(f.kolonne[1])));
            f.fodselsNr.sett(ds, FodselsnummerMedPersonNr(Dato(r.value(f.kolonne[2])),
                                                          r.value(f.kolonne[3]).toString()));
        }
    });
}

QString Fodselsnummer(const QDate& fodt, const QString& personNr) {
    if (!fodt.isValid())
        return {};
    return kortDato(fodt) + personNr;
}

QString FodselsnummerMedPersonNr(const QDate& fodt, const QString& personNr) {
    return personNr.trimmed().isEmpty() ? QString() : Fodselsnummer(fodt, personNr);
}

// ---- The exchange file ---------------------------------------------------------------------

QString Filverdi(const QVariant& verdi, FieldType type) {
    if (verdi.isNull())
        return {};
    QString ut;
    switch (type) {
    case FieldType::Date:
        ut = datoTekst(Dato(verdi));
        break;
    case FieldType::Logical:
        ut = verdi.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case FieldType::Double:
        ut = talltekst(verdi.toDouble());
        break;
    default:
        ut = verdi.toString();
    }
    // Every line break, also a lone LF as the program's own text fields store it: the
    // pupil-file import splits lines at CR, LF and CR LF alike, so a break left in a value
    // would cut the pupil's line in two and make a second, bogus pupil of its end. The file has
    // no quoting either: a ";" in a value is written "," so the line keeps its columns.
    if (ut.contains(u'\r') || ut.contains(u'\n'))
        ut.replace(QStringLiteral("\r\n"), QStringLiteral("/n"))
            .replace(u'\r', QStringLiteral("/n"))
            .replace(u'\n', QStringLiteral("/n"));
    return ut.replace(u';', u',');
}

namespace {

// Appends a value to a line of the file as Filverdi writes it. A text without line breaks, most
// of a file, is copied straight into the line, its ";" turned there.
void leggTilFilverdi(QString& linje, const QVariant& verdi, FieldType type) {
    const bool tekst = type != FieldType::Date && type != FieldType::Logical &&
                       type != FieldType::Double && verdi.metaType().id() == QMetaType::QString;
    if (!tekst) {
        linje += Filverdi(verdi, type);
        return;
    }
    const QString& t = *static_cast<const QString*>(verdi.constData());
    bool semikolon = false;
    for (const QChar c : t) {
        if (c == u'\r' || c == u'\n') {
            linje += Filverdi(verdi, type);
            return;
        }
        semikolon = semikolon || c == u';';
    }
    const qsizetype fra = linje.size();
    linje += t;
    if (semikolon)
        std::replace(linje.begin() + fra, linje.end(), QChar(u';'), QChar(u','));
}

// The exchange header of a grid column: the pupil table's header for its field, else the
// caption, else the field.
QString overskrift(const GridColumn& c) {
    for (const Kolonne& k : Elevkolonner())
        if (k.felt == c.field)
            return k.overskrift;
    return c.caption.isEmpty() ? c.field : c.caption;
}

} // namespace

QString FinnHeaderTekst(const GridView& grid) {
    QStringList felt;
    for (int c : grid.shownColumns())
        felt << overskrift(grid.columns().at(c));
    return felt.isEmpty() ? QString() : QStringLiteral("Skoleår;") + felt.join(u';');
}

QStringList LagOrvSkoleStreng(const GridView& grid, const QString& skoleAr) {
    QStringList linjer{FinnHeaderTekst(grid)};
    const Dataset* ds = grid.dataset();
    // The dataset's field of each shown column (-1: none), its type and whether the row holds
    // its value (a calculated one is asked for), found once.
    struct Skrevet {
        int i;
        FieldType type;
        bool holdt;
    };
    QVector<Skrevet> felter;
    for (int c : grid.shownColumns()) {
        const int i = ds ? ds->fieldIndex(grid.columns().at(c).field) : -1;
        if (i < 0)
            felter.append({i, FieldType::Character, false});
        else
            felter.append({i, ds->fields().at(i).type, !ds->fields().at(i).calculated});
    }
    const QVector<int> rader = grid.rowsInViewOrder();
    linjer.reserve(rader.size() + 1);
    qsizetype lengde = 0; // the last line's: the next is room for as much
    for (int rad : rader) {
        if (felter.isEmpty()) {
            linjer << QString();
            continue;
        }
        QString linje;
        linje.reserve(lengde);
        linje += skoleAr;
        const QVector<QVariant>& holdt = ds->heldValues(rad);
        for (const Skrevet& f : std::as_const(felter)) {
            linje += u';';
            if (f.holdt && f.i < holdt.size())
                leggTilFilverdi(linje, holdt[f.i], f.type);
            else if (f.i >= 0)
                leggTilFilverdi(linje, ds->valueAt(rad, f.i), f.type);
        }
        lengde = linje.size();
        linjer << linje;
    }
    return linjer;
}

bool LagOrvSkoleFil(const QString& fil, const QStringList& linjer, QString* feil,
                    QStringList* endret) {
    // Each line encoded straight into the file's bytes: no copy of the whole file as text.
    qsizetype lengde = 0;
    for (const QString& linje : linjer)
        lengde += linje.size() + 2;
    QByteArray bytes;
    bytes.reserve(lengde);
    for (const QString& linje : linjer)
        bytes.append(encodeWindows1252(linje)).append("\r\n", 2);
    if (!writeWholeFile(fil, bytes, feil))
        return false;
    if (endret)
        *endret = EndredeNavn(linjer);
    return true;
}

// ---- Photo company ------------------------------------------------------------------------

QString Bildenavn(int kode, const QString& type, qint64 id, const QString& fornavn,
                  const QString& etternavn, const QDate& fodt, const QString& personNr) {
    QString navn;
    switch (kode) {
    case 1:
        navn = fornavn + u' ' + etternavn;
        break;
    case 2:
        navn = etternavn + u' ' + fornavn;
        break;
    case 3:
        navn = QString::number(id) + u'-' + etternavn;
        break;
    case 4:
        navn = Idkortnummer(fodt, personNr);
        break;
    default:
        return {};
    }
    return navn + u'.' + type;
}

const QVector<Kolonne>& Fotokolonner() {
    static const QVector<Kolonne> k{
        kol("KlasseNavn", "Klasse", nullptr),
        kol("Nr", nullptr, nullptr, FieldType::Double),
        kol("Bildenavn", "Bildenavn", nullptr, FieldType::Character, true, "Biletenamn"),
        kol("Etternavn", "Etternavn", nullptr, FieldType::Character, true, "Etternamn"),
        kol("Fornavn", "Fornavn", nullptr, FieldType::Character, true, "Fornamn"),
        kol("Født", nullptr, nullptr, FieldType::Date, true, "Fødd"),
        kol("PersonNr", "Personnr.", nullptr),
        kol("Adresse", nullptr, nullptr),
        kol("PostNr", "Postnr", nullptr),
        kol("ElevPoststed", "Poststed", nullptr, FieldType::Character, true, "Poststad"),
        kol("Kommune", nullptr, nullptr),
        kol("Telefon", nullptr, nullptr),
        kol("Epost", nullptr, nullptr),
        kol("Malform", "Målform", nullptr),
        kol("F1Navn", "Foresatt1Navn", nullptr, FieldType::Character, true, "Føresett1Namn"),
        kol("Adresse_1", "Foresatt1Adresse", nullptr),
        kol("PostNr_1", "Foresatt1Postnr", nullptr, FieldType::Character, true, "Føresett1Postnr"),
        kol("Foresatt1Poststed", "Foresatt1 Poststed", nullptr),
        kol("Foresatt1Mobil_1", "Foresatt1Mobil", nullptr),
        kol("Foresatt1Epost_1", "Foresatt1Epost", nullptr),
        kol("F2Navn", "Foresatt2Navn", nullptr, FieldType::Character, true, "Føresett2Namn"),
        kol("Adresse_2", "Foresatt2Adresse", nullptr),
        kol("PostNr_2", "Foresatt2Postnr", nullptr, FieldType::Character, true, "Føresett2Postnr"),
        kol("Foresatt2Poststed", "Foresatt2 Poststed", nullptr),
        kol("Foresatt2Mobil_1", "Foresatt2Mobil", nullptr),
        kol("Foresatt2Epost_1", "Foresatt2Epost", nullptr),
    };
    return k;
}

void LesFotodata(Database& db, int skoleId, const QString& skoleAr, int klasseId, int trinn,
                 int bildekode, const QString& bildetype, Dataset& mem) {
    QString sql = QStringLiteral(
        "SELECT e.Id, k.KlasseNavn, ea.Nr, e.Etternavn, e.Fornavn, e.Født, e.PersonNr, "
        "e.Adresse, e.PostNr, p.Poststed AS ElevPoststed, ko.KommuneNavn AS Kommune, e.Telefon, "
        "e.Epost, ea.Malform, f1.Fornavn AS F1Fornavn, f1.Etternavn AS F1Etternavn, "
        "f1.Adresse AS Adresse_1, f1.PostNr AS PostNr_1, p1.Poststed AS Foresatt1Poststed, "
        "f1.Mobil AS Foresatt1Mobil_1, f1.Epost AS Foresatt1Epost_1, f2.Fornavn AS F2Fornavn, "
        "f2.Etternavn AS F2Etternavn, f2.Adresse AS Adresse_2, f2.PostNr AS PostNr_2, "
        "p2.Poststed AS Foresatt2Poststed, f2.Mobil AS Foresatt2Mobil_1, "
        "f2.Epost AS Foresatt2Epost_1");
    QVariantList verdier;
    sql += ElevFra(true, verdier) + QStringLiteral(" WHERE ea.SkoleId = ? AND ea.SkoleAr = ?") +
           StatusVilkar(Status::Aktive);
    verdier << skoleId << skoleAr;
    if (klasseId > 0) {
        sql += QStringLiteral(" AND ea.KlasseId = ?");
        verdier << klasseId;
    } else if (trinn >= 0) {
        sql += QStringLiteral(" AND k.KlasseTrinn = ?");
        verdier << trinn;
    }
    sql += QStringLiteral(" ORDER BY k.KlasseTrinn, k.KlasseNavn, ea.Nr, e.Etternavn, e.Fornavn");
    FyllMinnetabell(mem, Felter(Fotokolonner()), db, sql, verdier, [&](Minnerad& ds, const Rad& r) {
        auto tekst = [&](const char* felt) { return r.value(QString::fromUtf8(felt)).toString(); };
        ds.sett(QStringLiteral("Bildenavn"),
                Bildenavn(bildekode, bildetype, r.value(0).toLongLong(), tekst("Fornavn"),
                          tekst("Etternavn"), Dato(r.value(QStringLiteral("Født"))),
                          tekst("PersonNr")));
        for (int n = 1; n <= 2; ++n) {
            const QString fn = r.value(QStringLiteral("F%1Fornavn").arg(n)).toString().trimmed();
            const QString en = r.value(QStringLiteral("F%1Etternavn").arg(n)).toString().trimmed();
            ds.sett(QStringLiteral("F%1Navn").arg(n),
                    fn.isEmpty() && en.isEmpty() ? QString() : fn + u' ' + en);
        }
    });
}

// ---- Staff ---------------------------------------------------------------------------------

const QVector<Kolonne>& Personalkolonner() {
    static const QVector<Kolonne> k{
        kol("Etternavn", nullptr, nullptr, FieldType::Character, true, "Etternamn"),
        kol("Fornavn", nullptr, nullptr, FieldType::Character, true, "Fornamn"),
        kol("Sluttet", nullptr, nullptr, FieldType::Logical, true, "Slutta"),
        kol("Adresse", nullptr, nullptr),
        kol("PostNr", "Postnr", nullptr, FieldType::Integer),
        kol("PostSted", nullptr, nullptr, FieldType::Character, true, "Poststad"),
        kol("Fodt", "Født", nullptr, FieldType::Character, true, "Fødd"),
        kol("PersonNr", "Personnr", nullptr, FieldType::Integer),
        kol("Fodselsnr", "Fødselsnr", nullptr),
        kol("Kode", nullptr, nullptr),
        kol("Initialer", nullptr, nullptr, FieldType::Character, true, "Initialar"),
        kol("Telefon", nullptr, nullptr),
        kol("Epost", nullptr, nullptr),
        kol("OffEpost", "PrivEpost", nullptr),
        kol("Mobil", nullptr, nullptr),
        kol("StartDato", "Startdato", nullptr, FieldType::Date),
        kol("SluttDato", "Sluttdato", nullptr, FieldType::Date),
        kol("FriTekst1", "Fritekst1", nullptr),
        kol("FriTekst2", "Fritekst2", nullptr),
        kol("FriTekst3", "Fritekst3", nullptr),
        kol("FriJaNei1", nullptr, nullptr, FieldType::Logical),
        kol("FriJaNei2", nullptr, nullptr, FieldType::Logical),
        kol("FriJaNei3", nullptr, nullptr, FieldType::Logical),
        kol("Klasser", nullptr, nullptr),
        kol("Merknad", nullptr, nullptr, FieldType::Memo),
    };
    return k;
}

void LesPersonal(Database& db, int skoleId, const QString& skoleAr, bool medSluttet, Dataset& mem) {
    // The classes of each staff member in the year: as contact teacher and by year rows.
    QMap<qint64, QStringList> klasser;
    QSqlQuery kq = db.exec(
        QStringLiteral("SELECT x.LererId, k.KlasseNavn FROM (SELECT LererId, KlasseId FROM "
                       "KontaktLerer WHERE SkoleId = ? AND SkoleAr = ? UNION SELECT LererId, "
                       "KlasseId FROM LererAr WHERE SkoleId = ? AND SkoleAr = ?) x "
                       "JOIN Klasse k ON k.Id = x.KlasseId ORDER BY x.LererId, k.KlasseTrinn, "
                       "k.KlasseNavn"),
        {skoleId, skoleAr, skoleId, skoleAr});
    while (kq.next()) {
        QStringList& liste = klasser[kq.value(0).toLongLong()];
        const QString navn = kq.value(1).toString();
        if (!liste.contains(navn))
            liste << navn;
    }
    QString sql = QStringLiteral(
        "SELECT l.Id, l.Etternavn, l.Fornavn, l.Sluttet, l.Adresse, l.PostNr, "
        "p.Poststed AS PostSted, l.Født, l.PersonNr, l.Kode, l.Initialer, l.Telefon, l.Epost, "
        "l.OffEpost, l.Mobil, l.StartDato, l.SluttDato, l.FriTekst1, l.FriTekst2, l.FriTekst3, "
        "l.FriJaNei1, l.FriJaNei2, l.FriJaNei3, l.Merknad FROM Lerer l "
        "LEFT JOIN Poststed p ON p.Postnr = l.PostNr WHERE l.SkoleId = ?");
    if (!medSluttet)
        sql += QStringLiteral(" AND COALESCE(l.Sluttet, FALSE) = FALSE");
    sql += QStringLiteral(" ORDER BY l.Etternavn, l.Fornavn");
    FyllMinnetabell(
        mem, Felter(Personalkolonner()), db, sql, {skoleId}, [&](Minnerad& ds, const Rad& r) {
            const QDate fodt = Dato(r.value(QStringLiteral("Født")));
            if (fodt.isValid()) {
                ds.sett(QStringLiteral("Fodt"), formatNorwegianDate(fodt));
                ds.sett(
                    QStringLiteral("Fodselsnr"),
                    Fodselsnummer(fodt, r.value(QStringLiteral("PersonNr")).toString().left(5)));
            }
            ds.sett(QStringLiteral("Klasser"),
                    klasser.value(r.value(0).toLongLong()).join(QStringLiteral(", ")));
        });
}

// ---- Correction scheme ----------------------------------------------------------------------

QVector<QStringList> Korreksjonsrader(Database& db, int skoleId, const QString& skoleAr,
                                      int klasseId) {
    QString sql = QStringLiteral(
        "SELECT e.Født, e.PersonNr, e.Etternavn, e.Fornavn, e.Adresse, e.PostNr, "
        "CASE WHEN COALESCE(ko.KommuneNavn, '') <> '' THEN ko.KommuneNr ELSE kp.KommuneNr END, "
        "CASE WHEN COALESCE(ko.KommuneNavn, '') <> '' THEN ko.KommuneNavn ELSE kp.KommuneNavn "
        "END FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId JOIN Klasse k ON k.Id = ea.KlasseId "
        "LEFT JOIN Kommune ko ON ko.KommuneNr = e.KommuneNr "
        "LEFT JOIN Poststed p ON p.Postnr = e.PostNr "
        "LEFT JOIN Kommune kp ON kp.KommuneNr = p.KommuneNr "
        "WHERE ea.SkoleId = ? AND ea.SkoleAr = ?");
    QVariantList verdier{skoleId, skoleAr};
    if (klasseId > 0) {
        sql += QStringLiteral(" AND ea.KlasseId = ?");
        verdier << klasseId;
    }
    sql += QStringLiteral(" ORDER BY k.KlasseTrinn, k.KlasseNavn, e.Etternavn, e.Fornavn");
    QSqlQuery q = db.exec(sql, verdier);
    QVector<QStringList> ut;
    while (q.next())
        ut.append({FodselsnummerMedPersonNr(Dato(q.value(0)), q.value(1).toString()),
                   q.value(2).toString().trimmed() + QStringLiteral(", ") +
                       q.value(3).toString().trimmed(),
                   q.value(4).toString(), q.value(5).toString(), q.value(6).toString(),
                   q.value(7).toString(), QString()});
    return ut;
}

QString Korreksjonstekst(const QVector<QStringList>& rader) {
    QString ut;
    for (const QStringList& rad : rader) {
        for (const QString& celle : rad)
            ut += celle + u'\t';
        ut += u'\n';
    }
    return ut;
}

} // namespace Eksport
