#include "exchange/Skolefusjon.h"

#include "core/shared/Brukervern.h"
#include "core/shared/UDataDef.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderSteg.h"
#include "platform/db/BulkInsert.h"
#include "platform/db/Database.h"
#include "platform/db/WrittenRows.h"
#include "schema/TemplateWriter.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Skolefusjon {

QString Arbeidsmappe(const QString& dataMappe) {
    return QDir(dataMappe).filePath(QString::fromUtf8(kArbeidsmappe));
}

QVector<Skole> Skoler(Database& kilde) {
    QVector<Skole> ut;
    QSqlQuery q =
        kilde.exec(QStringLiteral("SELECT Id, SkoleNavnNytt FROM Skole ORDER BY SkoleNavnNytt"));
    while (q.next())
        ut.append({q.value(0).toInt(), q.value(1).toString()});
    return ut;
}

Sporring Forhandsvisning(Liste liste, int skoleId, bool alleSkoler) {
    QString tabell = QStringLiteral("Elev");
    QString felt = QStringLiteral("Etternavn, Fornavn");
    if (liste == Liste::Personale) {
        tabell = QStringLiteral("Lerer");
    } else if (liste == Liste::Klasser) {
        tabell = QStringLiteral("Klasse");
        felt = QStringLiteral("SkoleAr, KlasseTrinn, KlasseNavn");
    }
    Sporring s;
    s.sql = QStringLiteral("SELECT %1 FROM %2").arg(felt, tabell);
    if (!alleSkoler) {
        s.sql += QStringLiteral(" WHERE SkoleId = ?");
        s.verdier << skoleId;
    }
    s.sql += QStringLiteral(" ORDER BY ") + felt;
    return s;
}

QString LesVersjon(Database& kilde, int skoleId) {
    try {
        const QVariant v = kilde.scalar(QStringLiteral("SELECT ProgramVersjon FROM System"));
        if (!v.isNull())
            return v.toString().trimmed();
    } catch (const DbError&) {
        // An installation without the table keeps its version in the school's row.
    }
    try {
        return kilde
            .scalar(QStringLiteral("SELECT ProgramVersjon FROM Skole WHERE Id = ?"), {skoleId})
            .toString()
            .trimmed();
    } catch (const DbError&) {
        return {};
    }
}

namespace {

// A reference field and the table whose old ids it holds.
struct Omkobling {
    const char* felt;
    const char* via;
};

// One table to copy: the fields taken by name, the references turned as the row is written,
// those turned after a later table has been copied, and whether its old ids are remembered.
struct Tabell {
    const char* navn;
    const char* felt;
    QVector<Omkobling> omkobling = {};
    QVector<Omkobling> senere = {};
    bool husk = false;
};

// A reference of a copied row that can only be turned once its table has been copied.
struct Utsatt {
    QString tabell;
    QString felt;
    QString via;
    qint64 nyId;
    qint64 gammel;
};

// Rows of a table written per bulk write: a few round trips for a school, and what is held
// waiting stays small.
constexpr int kBunke = 5000;

// The name of the unpacked database where it is attached to the target's connection.
const QString kVedlagt = QStringLiteral("fusjonskilde");

qint64 somId(const QVariant& v) {
    return v.isNull() ? 0 : qRound64(v.toDouble());
}

// One column of a table's copy: the target's field, and for a reference the old-to-new map it
// is turned through as the row is written, or the table whose copy turns it later.
struct Kolonne {
    FieldDef felt;
    bool naa = false;
    QString via{};
    QHash<qint64, qint64> kart{};
    QString senere{};
};

class Fusjon {
public:
    Fusjon(Database& kilde, Database& maal, int skoleId, const Logg& logg)
        : m_kilde(kilde), m_maal(maal), m_skoleId(skoleId), m_logg(logg) {}

    int nySkoleId() const { return m_nySkole; }
    Database& maal() { return m_maal; }

    // The new school's row: every listed field of the old school's row.
    void lagSkole(const Tabell& t) {
        const QVector<Kolonne> k = kolonner(t);
        QSqlQuery q = m_kilde.exec(QStringLiteral("SELECT Id, %1 FROM %2 WHERE Id = ?")
                                       .arg(utvalg(k), QString::fromUtf8(t.navn)),
                                   {m_skoleId});
        if (!q.next())
            throw DbError(QStringLiteral("Skolen finnes ikke i backupen."));
        QVector<Utsatt> utsatt;
        const QVariantList rad = radverdier(t, k, q, utsatt);
        m_nySkole = static_cast<int>(m_maal.insertReturningId(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING Id")
                .arg(QString::fromUtf8(t.navn), navn(k), plasser(k.size())),
            rad));
        leggTilUtsatt(utsatt, {m_nySkole});
    }

    // The unpacked database is attached to the target's connection as `kVedlagt` (a file
    // engine): a table whose stored values the copy would write unchanged is then copied by
    // the engine itself.
    void brukVedlagt() { m_vedlagt = true; }

    // Copies every row of the old school; returns how many.
    int kopier(const Tabell& t) {
        const QString tabell = QString::fromUtf8(t.navn);
        const QVector<Kolonne> k = kolonner(t);
        // A settings table of one row per school has no id of its own.
        const bool medId = m_maal.tableInfo(tabell).field(QStringLiteral("Id")) &&
                           m_kilde.tableInfo(tabell).field(QStringLiteral("Id"));
        const bool trengerId = medId && (t.husk || !t.senere.isEmpty());
        const QSet<qint64> fantes = trengerId ? skolensIder(tabell) : QSet<qint64>();
        QVector<Utsatt> utsatt;
        QVector<qint64> gamle;
        qsizetype antall = 0;
        if (medId && t.senere.isEmpty() && lagretSomSkrevet(tabell, k)) {
            antall = kopierSamlet(tabell, k, trengerId ? &gamle : nullptr);
        } else {
            gamle = kopierRadvis(t, tabell, k, medId, utsatt);
            antall = gamle.size();
        }
        if (trengerId) {
            const QVector<qint64> nye = nyeIder(tabell, fantes, gamle.size());
            leggTilUtsatt(utsatt, nye);
            if (t.husk) {
                QHash<qint64, qint64>& kart = m_kart[tabell];
                for (qsizetype i = 0; i < gamle.size(); ++i)
                    kart.insert(gamle[i], nye[i]);
            }
        }
        return static_cast<int>(antall);
    }

    // Drops the maps' work tables (inside the transaction: a rollback drops them as well).
    void ryddKart() {
        for (const QString& t : std::as_const(m_kartTabeller))
            m_maal.exec(QStringLiteral("DROP TABLE %1").arg(t));
        m_kartTabeller.clear();
    }

    // Turns the deferred references into table `via`, now that its rows have been copied.
    void kobleSenere(const QString& via) {
        const QHash<qint64, qint64> kart = m_kart.value(via);
        QVector<QPair<QString, QVector<QVariantList>>> oppdateringer;
        for (const Utsatt& u : std::as_const(m_utsatt)) {
            const auto ny = kart.constFind(u.gammel);
            if (u.via != via || ny == kart.constEnd())
                continue;
            // unchecked: re-points references of rows the merge just copied, in its transaction
            const QString sql =
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(u.tabell, u.felt);
            if (oppdateringer.isEmpty() || oppdateringer.constLast().first != sql)
                oppdateringer.append({sql, {}});
            oppdateringer.last().second.append({*ny, u.nyId});
        }
        for (const auto& [sql, rader] : std::as_const(oppdateringer))
            m_maal.execMany(sql, rader);
    }

    void logg(const QString& linje) const {
        if (m_logg)
            m_logg(linje);
    }

private:
    // The rows read one by one, each value converted to the target's field and the references
    // turned through the maps, and written in bulk writes of kBunke rows (COPY where the engine
    // has it); returns the old ids in the order written.
    QVector<qint64> kopierRadvis(const Tabell& t, const QString& tabell, const QVector<Kolonne>& k,
                                 bool medId, QVector<Utsatt>& utsatt) {
        const QStringList kolonner = feltnavn(k) << QStringLiteral("SkoleId");
        QSqlQuery q = m_kilde.exec(
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE SkoleId = ? "
                           "ORDER BY %1")
                .arg(medId ? QStringLiteral("Id") : QStringLiteral("NULL"), utvalg(k), tabell),
            {m_skoleId});
        // The new ids are read back afterwards, in the order the rows were written.
        QVector<QVariantList> bunke;
        const auto skriv = [&] {
            m_maal.copyRows(tabell, kolonner, bunke.size(),
                            [&bunke](qsizetype rad) { return bunke[rad]; });
            bunke.clear();
        };
        QVector<qint64> gamle;
        while (q.next()) {
            const qsizetype forUtsatt = utsatt.size();
            QVariantList rad = radverdier(t, k, q, utsatt);
            rad << m_nySkole;
            for (qsizetype i = forUtsatt; i < utsatt.size(); ++i)
                utsatt[i].nyId = gamle.size(); // the row's place until its id is known
            gamle << somId(q.value(0));
            bunke.append(rad);
            if (bunke.size() >= kBunke)
                skriv();
        }
        if (!bunke.isEmpty())
            skriv();
        return gamle;
    }

    // The rows copied by one INSERT … SELECT from the attached database, the references turned
    // through the maps' work tables; returns how many. `gamle` (when given) gets the old ids in
    // the order written, as kopierRadvis gives them.
    qsizetype kopierSamlet(const QString& tabell, const QVector<Kolonne>& k,
                           QVector<qint64>* gamle) {
        QStringList utvalg;
        for (const Kolonne& c : k)
            utvalg << (c.naa && !c.kart.isEmpty()
                           ? QStringLiteral("COALESCE((SELECT m.Ny FROM %1 m WHERE m.Gammel = "
                                            "s.%2), s.%2)")
                                 .arg(kartTabell(c.via, c.kart), c.felt.name)
                           : QStringLiteral("s.") + c.felt.name);
        if (gamle) {
            QSqlQuery q =
                m_maal.exec(QStringLiteral("SELECT Id FROM %1.%2 WHERE SkoleId = ? ORDER BY Id")
                                .arg(kVedlagt, tabell),
                            {m_skoleId});
            while (q.next())
                *gamle << somId(q.value(0));
        }
        const int skrevet =
            m_maal
                .exec(QStringLiteral("INSERT INTO %1 (%2, SkoleId) SELECT %3, ? FROM %4.%1 s "
                                     "WHERE s.SkoleId = ? ORDER BY s.Id")
                          .arg(tabell, navn(k), utvalg.join(QStringLiteral(", ")), kVedlagt),
                      {m_nySkole, m_skoleId})
                .numRowsAffected();
        if (gamle && skrevet != gamle->size())
            throw DbError(QStringLiteral("Ny rad fikk ingen id."), DbError::Kind::General, tabell);
        return skrevet;
    }

    // The map of table `via` as a work table of the connection, made at its first use.
    QString kartTabell(const QString& via, const QHash<qint64, qint64>& kart) {
        const QString navn = QStringLiteral("Fusjonskart") + via;
        if (m_kartTabeller.contains(navn))
            return navn;
        m_maal.exec(QStringLiteral("CREATE TEMP TABLE %1 (Gammel INTEGER PRIMARY KEY, Ny INTEGER)")
                        .arg(navn));
        m_kartTabeller.insert(navn);
        BulkInsert rader(m_maal, navn, {QStringLiteral("Gammel"), QStringLiteral("Ny")});
        for (auto i = kart.cbegin(); i != kart.cend(); ++i)
            rader.add({i.key(), i.value()});
        rader.flush();
        return navn;
    }

    // True when the attached database holds every value of the school's rows of `tabell` as
    // kopierRadvis would write it: a value it would convert, or refuse, leaves the table to it.
    bool lagretSomSkrevet(const QString& tabell, const QVector<Kolonne>& k) {
        if (!m_vedlagt)
            return false;
        QStringList avvik;
        for (const Kolonne& c : k)
            avvik << QStringLiteral("(s.%1 IS NOT NULL AND NOT (%2))")
                         .arg(c.felt.name, somSkrevet(c, QStringLiteral("s.") + c.felt.name));
        return m_maal
            .scalar(QStringLiteral("SELECT 1 FROM %1.%2 s WHERE s.SkoleId = ? AND (%3) LIMIT 1")
                        .arg(kVedlagt, tabell, avvik.join(QStringLiteral(" OR "))),
                    {m_skoleId})
            .isNull();
    }

    // The condition that the stored value `v` of column `c` is what Schema::convertValue makes
    // of it, and how the file engine stores that: an integer in the range of int, a number, 0
    // or 1 for yes/no, a valid date as yyyy-mm-dd, a text without trailing spaces within the
    // width in UTF-16 units (no character outside the BMP), its bytes valid UTF-8 (the copy
    // replaces others) and in composed form (as every text is written). A reference turned through
    // a map must be a whole number, as the map's keys are. A time is always converted.
    static QString somSkrevet(const Kolonne& c, const QString& v) {
        QString vilkar;
        switch (c.felt.type) {
        case FieldType::AutoInc:
        case FieldType::Integer:
        case FieldType::ShortInt:
            vilkar = QStringLiteral("typeof(@) = 'integer' AND @ BETWEEN -2147483648 AND "
                                    "2147483647");
            break;
        case FieldType::Double:
            vilkar = QStringLiteral("typeof(@) = 'real' OR (typeof(@) = 'integer' AND @ BETWEEN "
                                    "-9007199254740991 AND 9007199254740991)");
            break;
        case FieldType::Logical:
            vilkar = QStringLiteral("typeof(@) = 'integer' AND @ IN (0, 1)");
            break;
        case FieldType::Date:
            vilkar = QStringLiteral("typeof(@) = 'text' AND @ = date(@) AND @ >= '0001-01-01'");
            break;
        case FieldType::Time:
            return QStringLiteral("FALSE");
        case FieldType::Character:
        case FieldType::CiString:
            vilkar = QStringLiteral("typeof(@) = 'text' AND gyldig_utf8(@) AND NOT ikke_nfc(@) "
                                    "AND substr(@, -1) <> ' ' AND length(@) <= %1 AND NOT @ GLOB "
                                    "'*[%2-%3]*'")
                         .arg(c.felt.width)
                         .arg(QString::fromUcs4(U"\U00010000"), QString::fromUcs4(U"\U0010FFFF"));
            break;
        case FieldType::Memo:
            vilkar = QStringLiteral("typeof(@) = 'text' AND gyldig_utf8(@) AND NOT ikke_nfc(@)");
            break;
        case FieldType::Binary:
            vilkar = QStringLiteral("typeof(@) = 'blob'");
            break;
        }
        if (c.naa)
            vilkar = QStringLiteral("@ = round(@) AND (") + vilkar + u')';
        return vilkar.replace(u'@', v);
    }

    // The listed fields that both databases have (an older installation may lack a later one;
    // it then stays empty here), each with what turns it.
    QVector<Kolonne> kolonner(const Tabell& t) const {
        const QString navn = QString::fromUtf8(t.navn);
        const TableDef& fra = m_kilde.tableInfo(navn);
        const TableDef& til = m_maal.tableInfo(navn);
        if (fra.fields.isEmpty() || til.fields.isEmpty())
            throw DbError(QStringLiteral("Tabellen %1 finnes ikke.").arg(navn),
                          DbError::Kind::NoSuchTable);
        QVector<Kolonne> ut;
        for (const QString& f : QString::fromUtf8(t.felt).split(u' ', Qt::SkipEmptyParts)) {
            if (!fra.field(f) || !til.field(f))
                continue;
            Kolonne k{*til.field(f)};
            for (const Omkobling& o : t.omkobling)
                if (f.compare(QString::fromUtf8(o.felt), Qt::CaseInsensitive) == 0) {
                    k.naa = true;
                    k.via = QString::fromUtf8(o.via);
                    k.kart = m_kart.value(QString::fromUtf8(o.via));
                }
            for (const Omkobling& o : t.senere)
                if (f.compare(QString::fromUtf8(o.felt), Qt::CaseInsensitive) == 0)
                    k.senere = QString::fromUtf8(o.via);
            ut << k;
        }
        return ut;
    }

    static QStringList feltnavn(const QVector<Kolonne>& k) {
        QStringList ut;
        for (const Kolonne& c : k)
            ut << c.felt.name;
        return ut;
    }

    static QString navn(const QVector<Kolonne>& k) {
        return feltnavn(k).join(QStringLiteral(", "));
    }

    // The columns as the source is read: a stored text that is no valid UTF-8 as its bytes,
    // which the conversion decodes with U+FFFD for every byte that is none. (The engine's own
    // decoding would let a lone byte 0x80–0xBF through as the control character of that
    // number, and a sequence cut short as some other letter.)
    static QString utvalg(const QVector<Kolonne>& k) {
        QStringList ut;
        for (const Kolonne& c : k) {
            const FieldType t = c.felt.type;
            const bool tekst =
                t == FieldType::Character || t == FieldType::CiString || t == FieldType::Memo;
            ut << (tekst ? QStringLiteral("CASE WHEN typeof(%1) = 'text' AND NOT gyldig_utf8(%1) "
                                          "THEN CAST(%1 AS BLOB) ELSE %1 END")
                               .arg(c.felt.name)
                         : c.felt.name);
        }
        return ut.join(QStringLiteral(", "));
    }

    static QString plasser(qsizetype n) {
        return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", "));
    }

    static QVariant verdi(const FieldDef& felt, const QVariant& v) {
        QVariant ut;
        QString hvorfor;
        if (!Schema::convertValue(felt, v, &ut, &hvorfor))
            throw DbError(QStringLiteral("Feltet %1 kan ikke tas med: %2").arg(felt.name, hvorfor),
                          DbError::Kind::Validation);
        return ut;
    }

    // The values of the source row `q` for the columns `k`, references turned where their rows
    // are copied already; the others that must wait are added to `utsatt`.
    static QVariantList radverdier(const Tabell& t, const QVector<Kolonne>& k, const QSqlQuery& q,
                                   QVector<Utsatt>& utsatt) {
        QVariantList rad;
        rad.reserve(k.size() + 1);
        for (int i = 0; i < k.size(); ++i) {
            const Kolonne& c = k[i];
            QVariant v = verdi(c.felt, q.value(i + 1));
            if (!v.isNull() && c.naa) {
                if (const auto ny = c.kart.constFind(somId(v)); ny != c.kart.constEnd())
                    v = verdi(c.felt, *ny);
            } else if (!v.isNull() && !c.senere.isEmpty()) {
                utsatt.append({QString::fromUtf8(t.navn), c.felt.name, c.senere, 0, somId(v)});
            }
            rad << v;
        }
        return rad;
    }

    // The ids of the rows of `tabell` that already have the new school's id (an earlier school
    // of that id may have left rows behind); normally none.
    QSet<qint64> skolensIder(const QString& tabell) {
        QSet<qint64> ut;
        QSqlQuery q = m_maal.exec(QStringLiteral("SELECT Id FROM %1 WHERE SkoleId = ?").arg(tabell),
                                  {m_nySkole});
        while (q.next())
            ut.insert(q.value(0).toLongLong());
        return ut;
    }

    // The ids the rows just written got, in the order they were written: both engines number
    // new rows upwards.
    QVector<qint64> nyeIder(const QString& tabell, const QSet<qint64>& fantes, qsizetype antall) {
        QVector<qint64> ut;
        ut.reserve(antall);
        QSqlQuery q = m_maal.exec(
            QStringLiteral("SELECT Id FROM %1 WHERE SkoleId = ? ORDER BY Id").arg(tabell),
            {m_nySkole});
        while (q.next())
            if (const qint64 id = q.value(0).toLongLong(); !fantes.contains(id))
                ut << id;
        if (ut.size() != antall || (antall > 0 && ut.constFirst() <= 0))
            throw DbError(QStringLiteral("Ny rad fikk ingen id."), DbError::Kind::General, tabell);
        return ut;
    }

    // Keeps the deferred references of the rows just written, each with its row's new id
    // (`nyId` holds the row's place until then).
    void leggTilUtsatt(QVector<Utsatt>& utsatt, const QVector<qint64>& nye) {
        for (Utsatt& u : utsatt) {
            u.nyId = nye.value(u.nyId);
            m_utsatt.append(u);
        }
    }

    Database& m_kilde;
    Database& m_maal;
    int m_skoleId;
    int m_nySkole = 0;
    const Logg& m_logg;
    QHash<QString, QHash<qint64, qint64>> m_kart;
    QVector<Utsatt> m_utsatt;
    bool m_vedlagt = false;
    QSet<QString> m_kartTabeller;
};

// The field lists of the copy, table by table. Fields not named stay empty in the new rows.
const Tabell kSkole{
    "Skole",
    "SkoleNavn SkoleNavnNytt SkoleAr Termin KommNr KommNavn KommOrgNr KommPrefix SkolePrefix "
    "KommEpost KommTlf KommFax KommAdr KommPostNr OrgNr GsiId VIGOId RektorId SkoleType Malform "
    "StartHjelp ProgramVersjon Diskett AntDiskett SporLagre FaktAdresse KontaktPerson Epost "
    "Telefon Telefax Kode SkoleLov NorskSortering BildeMappe Adresse PostNr SystemLasKarakter "
    "LmsId LmsBruker LmsPassord LmsURL ElevFriTekst1Tittel ElevFriTekst2Tittel "
    "ElevFriTekst3Tittel ElevFriJaNei1Tittel ElevFriJaNei2Tittel ElevFriJaNei3Tittel "
    "LererFriTekst1Tittel LererFriTekst2Tittel LererFriTekst3Tittel LererFriJaNei1Tittel "
    "LererFriJaNei2Tittel LererFriJaNei3Tittel KlasseFriTekst1Tittel KlasseFriTekst2Tittel "
    "KommuneOmrade Pedagogikk StdRapportGruppeId",
    {},
    {{"RektorId", "Lerer"}, {"StdRapportGruppeId", "RapportGruppe"}}};

const Tabell kForesatt{"Foresatt",
                       "Type Etternavn Fornavn Født PersonNr Adresse PostNr Dag DagKode Epost "
                       "Notat Kveld KveldKode Mobil MobilKode AbbNr KundeNr Status InternID",
                       {},
                       {},
                       true};

const Tabell kElev{
    "Elev",
    "Etternavn Fornavn Født PersonNr Adresse PostNr Telefon TelefonKode Epost Merknad "
    "Foresatt1Navn Foresatt1Dag Foresatt1Kveld Foresatt1Notat Foresatt2Navn Foresatt2Dag "
    "Foresatt2Kveld Foresatt2Notat BildeFil Foresatt1Adresse Foresatt1PostNr Foresatt2Adresse "
    "Foresatt2PostNr Foresatt1Epost Foresatt2Epost Kjonn Foresatt1Mobil Foresatt2Mobil "
    "KommuneNr Mobil MobilKode LmsBruker LmsPassord Foresatt1Født Foresatt1PersonNr "
    "Foresatt1AbbNr Foresatt1KundeNr Foresatt2Født Foresatt2PersonNr Foresatt2AbbNr "
    "Foresatt2KundeNr Foresatt1Id Foresatt2Id StartDato SluttDato TidlSkoler FriTekst1 FriTekst2 "
    "FriTekst3 FriJaNei1 FriJaNei2 FriJaNei3 VitnemalNr AvgiverskoleOrgnr AvgiverskoleNavn "
    "IkkeOffentlig ForesatteSkilt FronterBruker FronterPWD TilVIGO Parorende ParorendeOffentlig "
    "InternID",
    {{"Foresatt1Id", "Foresatt"}, {"Foresatt2Id", "Foresatt"}},
    {},
    true};

// The password hash goes with the readable password field, so staff keep their logons.
const Tabell kLerer{
    "Lerer",
    "Etternavn Fornavn Sluttet Adresse PostNr Født Kode Telefon TelefonKode Epost Mobil MobilKode "
    "Merknad PersonNr Initialer BildeFil Brukernavn Passord PassordHash Utskrifter Karakter "
    "Grunnlagsdata System FagEgenRediger FagAlleVis FagAlleRediger KlasseEgenRediger "
    "KlasseAlleVis KlasseAlleRediger GrunnlagsdataRediger Oppsett Eksamen StartDato SluttDato "
    "FriTekst1 FriTekst2 FriTekst3 FriJaNei1 FriJaNei2 FriJaNei3 OffEpost FronterBruker "
    "FronterPWD InternID Personale Skrivebeskytt Pedagogisk RapportGruppeId",
    {},
    {{"RapportGruppeId", "RapportGruppe"}},
    true};

const Tabell kRom{"Rom", "Kode Navn Merknad IkkeBruk", {}, {}, true};

const Tabell kKlasse{"Klasse",
                     "SkoleAr KlasseTrinn KlasseNavn KlasseStyrerId1 KlasseStyrerId2 BildeMappe "
                     "RomId KarakterIdLast BildeNavnKode BildeType Læreplan FriTekst1 FriTekst2",
                     {{"KlasseStyrerId1", "Lerer"}, {"KlasseStyrerId2", "Lerer"}, {"RomId", "Rom"}},
                     {},
                     true};

const Tabell kElevAr{
    "ElevAr",
    "ElevId SkoleAr KlasseId Nr Fritatt Merknad Term1Merknad Term2Merknad Term1FravTimer "
    "Term2FravTimer Term1FravDager Term2FravDager Malform Sluttet KontaktLererId "
    "SFOPlasstørrelse SFOStart SFOEndret SFOSlutt SFOKost SFOModerasjon SFOFirma MerknadVedlegg "
    "MerknadOverfort Permisjon FravDagerTrinn8 FravTimerTrinn8 PermisjonTrinn8 FravDagerTrinn9 "
    "FravTimerTrinn9 PermisjonTrinn9",
    {{"ElevId", "Elev"}, {"KlasseId", "Klasse"}, {"KontaktLererId", "Lerer"}},
    {},
    true};

const Tabell kGruppe{"Gruppe",
                     "SkoleAr Navn Merknad TittelMerknad TittelMerknad2 TittelMerknad3 TilLMS "
                     "Fagkode FagId",
                     {},
                     {},
                     true};

const Tabell kElevGruppe{"ElevGruppe",
                         "GruppeId ElevArId Merknad Nr Merknad2 Merknad3",
                         {{"GruppeId", "Gruppe"}, {"ElevArId", "ElevAr"}}};
const Tabell kLererGruppe{"LererGruppe",
                          "GruppeId LererId Merknad Nr Merknad2 Merknad3",
                          {{"GruppeId", "Gruppe"}, {"LererId", "Lerer"}}};
const Tabell kForesattGruppe{"ForesattGruppe",
                             "GruppeId ForesattId Merknad Nr Merknad2 Merknad3",
                             {{"GruppeId", "Gruppe"}, {"ForesattId", "Foresatt"}}};

const Tabell kOppsett[] = {
    {"FagVis", "FagId Vis"},
    {"OppsettEtikett",
     "AntKolonner MargTopp MargVenstre AvstandHorisontalt AvstandVertikalt LappBredde LappHøyde "
     "MargIndreTopp MargIndreVenstre MargIndreHøyre Melding VisRamme FontStørrelse FontFet "
     "MargIndreBunn"},
    {"OppsettFlyttemelding", "BrukAdressat BrukPersonNr BrukMerknad Underskrift"},
    {"OppsettFlyttemeldingSide", "Navn Adressat ToppVenstre ToppHoyre Innledning Bunn Sortering"},
};
const Tabell kOppsettRapport{"OppsettRapport", "Tittel Oppsett"};
const Tabell kSkoleAr{"SkoleAr", "SkoleAr SistEndret SistApnet GodkjentTerm1 GodkjentTerm2"};
const Tabell kLererAr{"LererAr",
                      "SkoleAr KlasseId LererId FagId",
                      {{"LererId", "Lerer"}, {"KlasseId", "Klasse"}},
                      {},
                      true};
const Tabell kElevFlyttemelding{"ElevFlyttemelding",
                                "ElevArId FlytteDato StartetDato SluttetDato NyAdresse NyPostNr "
                                "NyKommune NySkole Merknad",
                                {{"ElevArId", "ElevAr"}}};
const Tabell kElevKarakter{"ElevKarakter",
                           "ElevArId Termin KarakterId Karakter Merknad LererMerknad StpTermin "
                           "LererMerknadKode",
                           {{"ElevArId", "ElevAr"}}};
const Tabell kElevMerknad{"ElevMerknad", "ElevArId Merknad Kode", {{"ElevArId", "ElevAr"}}};
const Tabell kElevProsjekt{
    "ElevProsjekt", "ElevArId Termin OverordnetTema DelTema", {{"ElevArId", "ElevAr"}}};
const Tabell kKontaktLerer{
    "KontaktLerer", "SkoleAr KlasseId LererId", {{"LererId", "Lerer"}, {"KlasseId", "Klasse"}}};
const Tabell kRapportGruppe{"RapportGruppe", "Navn TillatEksport", {}, {}, true};
const Tabell kRapportGruppeRad{
    "RapportGruppeRad", "RapportGruppeId RapportId", {{"RapportGruppeId", "RapportGruppe"}}};

QString tall(int n, const char* tekst) {
    return QString::number(n) + QString::fromUtf8(tekst);
}

// The copy itself, inside the caller's transaction.
void fusjoner(Fusjon& f, const Framdrift& steg) {
    f.lagSkole(kSkole);
    f.logg(tall(f.kopier(kForesatt), " foresatte er importert.."));
    f.logg(tall(f.kopier(kElev), " elever er importert.."));
    steg(2);
    f.logg(tall(f.kopier(kLerer), " personale importert.."));
    // The logon would take a user of all schools of the same name in their place.
    for (const QString& l : Brukervern::gjorBrukernavnLedige(f.maal(), f.nySkoleId()))
        f.logg(l);
    steg(3);
    f.logg(tall(f.kopier(kRom), " rom importert.."));
    steg(4);
    f.logg(tall(f.kopier(kKlasse), " klasser importert.."));
    f.kobleSenere(QStringLiteral("Lerer"));
    steg(5);
    f.kopier(kElevAr);
    f.logg(QStringLiteral("Importerte elever knyttet til sine trinn.."));
    f.logg(tall(f.kopier(kGruppe), " grupper importert.."));
    steg(6);
    for (const Tabell* t : {&kElevGruppe, &kLererGruppe, &kForesattGruppe}) {
        f.kopier(*t);
        f.logg(QStringLiteral("Har lagt gruppemedlemmene i riktige grupper.."));
    }
    steg(7);
    for (const Tabell& t : kOppsett)
        f.kopier(t);
    // An installation without report set-ups of its own still merges; a savepoint keeps the
    // failed copy out of the transaction.
    try {
        Transaction sp(f.maal());
        f.kopier(kOppsettRapport);
        sp.commit();
        f.logg(QStringLiteral("Importert diverse systeminnstillinger.."));
    } catch (const DbError& e) {
        if (e.databaseItselfFailed())
            throw;
        f.logg(QStringLiteral(
            "Fant ingen egne rapportoppsett. Andre systeminnstillinger importert ok."));
    }
    steg(8);
    f.logg(tall(f.kopier(kSkoleAr), " skoleår importert.."));
    steg(9);
    f.kopier(kLererAr);
    f.logg(QStringLiteral("Faglærere knyttet til sine fag.."));
    steg(10);
    f.logg(tall(f.kopier(kElevFlyttemelding), " flyttemeldinger importert.."));
    steg(11);
    f.logg(tall(f.kopier(kElevKarakter), " karakterer importert.."));
    steg(12);
    f.kopier(kElevMerknad);
    f.logg(QStringLiteral("Importert elevenes merknader.."));
    f.kopier(kElevProsjekt);
    f.logg(QStringLiteral("Importert elevenes prosjekt.."));
    steg(13);
    f.kopier(kKontaktLerer);
    f.logg(QStringLiteral("Importert kontaktlærere.."));
    steg(14);
    const int grupper = f.kopier(kRapportGruppe);
    f.kopier(kRapportGruppeRad);
    f.logg(tall(grupper, " rapportgrupper er importert.."));
    f.kobleSenere(QStringLiteral("RapportGruppe"));
    steg(15);
}

// The unpacked database attached to the target's connection while the merge runs, where the
// engine attaches files and no transaction is open (attaching wants none).
class Vedlegg {
public:
    Vedlegg(Database& maal, const QString& fil) : m_maal(maal) {
        if (!maal.dialect().attachesFiles() || maal.transactionDepth() > 0)
            return;
        maal.dialect().attach(maal, fil, kVedlagt);
        m_vedlagt = true;
    }
    ~Vedlegg() {
        if (!m_vedlagt || !m_maal.isOpen() || m_maal.transactionDepth() > 0)
            return;
        try {
            m_maal.dialect().detach(m_maal, kVedlagt);
        } catch (const DbError&) {
            // The connection keeps it until it closes; nothing else reads it.
        }
    }
    Vedlegg(const Vedlegg&) = delete;
    Vedlegg& operator=(const Vedlegg&) = delete;
    bool vedlagt() const { return m_vedlagt; }

private:
    Database& m_maal;
    bool m_vedlagt = false;
};

ConnectionParams kildeParametre(const QString& mappe) {
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = mappe;
    return p;
}

// Brings the unpacked database up to this program's schema. False when it can't be opened.
bool oppgrader(const QString& mappe, const QString& versjon, const Logg& logg) {
    logg(QStringLiteral("Oppgraderer importdatabasen..."));
    TFRM_OppgraderDb form;
    try {
        form.KobleTil(kildeParametre(mappe));
    } catch (const DbError&) {
        return false;
    }
    form.Oppgrader(versjon);
    logg(QStringLiteral("- Oppgradert databasestruktur"));
    form.OppgraderData();
    logg(QStringLiteral("- Oppgradert data"));
    form.dbSystem.close();
    return true;
}

} // namespace

Resultat ImporterSkole(const QString& arbeidsmappe, int skoleId, Database& maal, Malform malform,
                       const Logg& logg, const Framdrift& framdrift) {
    const Logg skriv = [&logg](const QString& s) {
        if (logg)
            logg(s);
    };
    const Framdrift steg = [&framdrift](int n) {
        if (framdrift)
            framdrift(n);
    };
    Resultat r;
    steg(1);
    skriv(QStringLiteral("Importen starter.."));
    try {
        QString versjon;
        {
            Database kilde;
            kilde.open(kildeParametre(arbeidsmappe));
            versjon = LesVersjon(kilde, skoleId);
        }
        if (!OppgraderSteg::Ventende(versjon).isEmpty() &&
            !oppgrader(arbeidsmappe, versjon, skriv)) {
            r.feil = QStringLiteral("Feil ved tilkobling av database..");
            return r;
        }
        Database kilde;
        kilde.open(kildeParametre(arbeidsmappe));
        Fusjon f(kilde, maal, skoleId, skriv);
        WrittenRows skrevet;
        {
            // Detached before the statistics, which would take in every attached file.
            const Vedlegg vedlegg(maal, kildeParametre(arbeidsmappe).sqliteFile());
            if (vedlegg.vedlagt())
                f.brukVedlagt();
            // Another workstation saving a row is waited for, as an interactive save would.
            InteractiveWait vent(maal);
            Transaction t(maal);
            const WrittenRows vedStart = rowsWritten(maal);
            fusjoner(f, steg);
            f.ryddKart();
            skrevet = rowsWritten(maal, vedStart);
            t.commit();
        }
        // A school's rows more: the planner should know them where they change a plan.
        updateStatistics(maal, skrevet);
        r.ok = true;
        r.nySkoleId = f.nySkoleId();
    } catch (const DbError& e) {
        r.feil = e.message();
        skriv(iMalform(malform, "Importen stoppet: %1", "Importen stoppa: %1").arg(e.message()));
        skriv(iMalform(malform, "Ingenting er lagt inn i databasen.",
                       "Ingenting er lagt inn i databasen."));
    }
    return r;
}

} // namespace Skolefusjon
