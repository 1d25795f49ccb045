// The grade file and the leaving-pupils file for the county admission office. Everything is read
// first and the file is written in one go at the end (writeWholeFile), so a failure part-way
// never leaves a file the office could take for a whole one.

#include "reports/Opptaksfiler.h"

#include "platform/ui/Malform.h"
#include "reports/Opptak.h"
#include "reports/Opptaksformat.h"
#include "reports/Opptakspapir.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/Personnummer.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/BusyCursor.h"

#include <QDir>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// These are values of ElevKarakter.KarakterId, which Karakterrad carries as felt. For the rows
// named here the Karakter column holds a choice, a name or a mark that belongs in another record.
// An elective's grade row has the number one above its name row: 155 goes with 156, 157 with 158
// and 159 with 160.
constexpr int kOrden = 51;
constexpr int kOppforsel = 52;
constexpr int kSamiskNiva = 110;
constexpr int kSamiskType = 122;
constexpr int kSprak = 101;
constexpr int kValgfagNavn[] = {155, 157, 159};
// Choices, titles, order and conduct: never a grade record of their own.
constexpr int kIkkeKarakter[] = {45, 47, 51, 52, 101, 109, 110, 122, 155, 157, 159};

Database& db() {
    return DM_Skjema->dbData;
}

// A NULL column comes out as an empty string, so callers test with isEmpty and need no null check
// of their own.
QString tekst(const QSqlQuery& q, int kolonne) {
    return q.value(kolonne).toString().trimmed();
}

// Gives dates as eight digits, so 15 June 2021 is 20210615. LagreKlasseData takes an empty result
// to mean that no date is registered.
QString datoFelt(const QVariant& verdi) {
    return Datotekst(verdi, QStringLiteral("yyyyMMdd"));
}

// The current school's values the files need.
struct Skoleverdier {
    QString vigoId;
    QString fylkeNr;
    QString malform;
};

Skoleverdier lesSkole() {
    Skoleverdier s;
    QSqlQuery q =
        db().exec(QStringLiteral("SELECT VIGOId, KommNr, Malform FROM Skole WHERE Id = ?"),
                  {BrukerTilgang.SkoleId});
    // A school without a row keeps three empty values; skrivOpptaksfil then lets sjekkVIGOId judge
    // the empty id before anything else is read.
    if (!q.next())
        return s;
    s.vigoId = tekst(q, 0);
    s.malform = tekst(q, 2);
    const QString kommNr = tekst(q, 1);
    QSqlQuery k =
        db().exec(QStringLiteral("SELECT FylkeNr FROM Kommune WHERE KommuneNr = ?"), {kommNr});
    if (!kommNr.isEmpty() && k.next())
        s.fylkeNr = tekst(k, 0);
    return s;
}

// False (and the user told how to fix it) when the school has no usable VIGO id.
bool sjekkVIGOId(const QString& vigoId) {
    if (GyldigVIGOId(vigoId))
        return true;
    VisMeldingBoks(QString::fromUtf8("Denne rapporten krever at du har fylt ut VIGO-Id korrekt!\n"
                                     "Den finner du under Skolen, flipp Generelt.\n"
                                     "Henvend deg til Inntakskontoret i fylket for å få din "
                                     "VIGO-Id!"),
                   ProgNavn, mbAdvarsel);
    return false;
}

QString mappeUtenSkille(const QString& mappe) {
    QString m = mappe.trimmed();
    // Filsted::sti puts a separator between folder and name, so those at the end are cut first:
    // "/srv/ut//" becomes "/srv/ut". The size test leaves a lone "/" standing, since cutting it
    // would turn the root into an empty path.
    while (m.size() > 1 && (m.endsWith(u'/') || m.endsWith(u'\\')))
        m.chop(1);
    return m;
}

// Writes the whole file or, on failure, nothing (an existing file keeps its old content).
void skrivFil(const QString& sti, const QStringList& linjer) {
    QString grunn;
    // Throwing here leaves skrivOpptaksfil before its closing message, so the user is not told of
    // a file that was never written.
    if (!writeWholeFile(sti, Opptaksbytes(linjer), &grunn))
        throw FilFeil(grunn);
}

// Reads four neighbouring columns from `forste` on, in the order PersonNr, Dnr, FiktivId, Født. A
// SELECT that feeds this function must keep them together and in that order.
QString personId(const QSqlQuery& q, int forste) {
    return LagPersonId(tekst(q, forste), tekst(q, forste + 1), tekst(q, forste + 2),
                       Datoverdi(q.value(forste + 3)));
}

// "Skoleår '-' or not after the year, TilSkoleår '-' or not before it" of one table.
QString gyldigI(const QString& fra, const QString& til) {
    // Holds two placeholders, both for the school year, so each use needs the year twice in the
    // parameter list. Years are compared as text, which works because they all have the form
    // "2014-2015". NULL and '-' both mean no limit on that side.
    return QStringLiteral("(COALESCE(%1, '-') = '-' OR %1 <= ?) AND (COALESCE(%2, '-') = '-' OR "
                          "%2 >= ?)")
        .arg(fra, til);
}

// ---- Subject codes ---------------------------------------------------------------------------

struct Fagkode {
    QString kode;
    int karakterId = 0;
    int eksSkriftlig = 0;
    int eksMuntlig = 0;
    QString vilkarType;
    QString vilkar;
    QString vilkarNN;
};

// The level-10 subject codes valid in `skoleAr`; by pedagogy from 2014-2015. The table has no
// order of its own: its unique key gives the same order on both engines.
std::vector<Fagkode> lesFagkoder(const QString& skoleAr) {
    QString sql = QStringLiteral("SELECT Fagkode, KarakterId, EksSkriftlig, EksMuntlig, "
                                 "VilkårType, KarakterVerdiVilkår, KarakterVerdiVilkårNN FROM "
                                 "FagKoder WHERE Årstrinn = 10 AND ") +
                  gyldigI(QStringLiteral("Skoleår"), QStringLiteral("TilSkoleår"));
    QVariantList p{skoleAr, skoleAr};
    // The test is on the active year, not on `skoleAr`: the 2019-2020 codes fetched during
    // 2020-2021 are filtered by pedagogy too. The extra placeholder comes last in the SQL, so its
    // value is appended after the two years.
    if (AktivtSkoleAr >= QStringLiteral("2014-2015")) {
        sql += QStringLiteral(" AND (COALESCE(Pedagogikk, '') = '' OR Pedagogikk = ?)");
        p << AktivPedagogikk;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" ORDER BY Fagkode, KarakterId"), p);
    std::vector<Fagkode> koder;
    while (q.next())
        koder.push_back({tekst(q, 0), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                         tekst(q, 4), tekst(q, 5), tekst(q, 6)});
    return koder;
}

// The grade-field column a code is found by for a grade type.
int feltFor(const Fagkode& k, const QString& type) {
    // "st" looks in KarakterId and "sp" in EksSkriftlig; every other type, "mp" among them, falls
    // through to EksMuntlig.
    if (type == QStringLiteral("st"))
        return k.karakterId;
    return type == QStringLiteral("sp") ? k.eksSkriftlig : k.eksMuntlig;
}

// One grade row of a pupil.
struct Karakterrad {
    int felt = 0;
    // Kept as stored, without trimming. Depending on felt it is a grade or the text of a choice,
    // so readers trim and change case as they need.
    QString karakter;
    QString type;
    QString merknadKode;
    QString merknad;
    // The new name of the elective whose old name stands in karakter; empty when NyeValgfag has no
    // such name.
    QString nyttNavn;
};

// What the grade records of one pupil are built from.
struct Kompetanse {
    int samiskNiva = 0;
    QString samiskType;
    QString sprak; // lower case
    // Lower-case names from fields 155, 157 and 159, in that order; HentFagkode finds the index
    // from the number of the grade field.
    QString valgfag[3];
    // False when the elective is the same subject as another one that is kept; the grade row 158
    // (or 160 for distinkt159) is then left out.
    bool distinkt157 = true;
    bool distinkt159 = true;
};

// Builds the records of the grade file for one run. The constructor loads the subject codes once,
// then lag goes class by class through LagreKlasseData, which appends finished records to
// m_linjer. The active school year is read from a global both here and in the queries, so it must
// not change while the object is in use. Calling lag twice would repeat the records, as m_linjer
// is not emptied.
class Karakterfil {
public:
    explicit Karakterfil(const Skoleverdier& skole)
        : m_skole(skole), m_skoleAr(SkoleArSiffer(AktivtSkoleAr)),
          m_koder(lesFagkoder(AktivtSkoleAr)) {
        // In these two years HentFagkode looks some electives up among the 2019-2020 codes. In
        // other years the list stays empty and is not consulted.
        if (AktivtSkoleAr == QStringLiteral("2020-2021") ||
            AktivtSkoleAr == QStringLiteral("2021-2022"))
            m_koder2019 = lesFagkoder(QStringLiteral("2019-2020"));
    }

    QStringList lag();

private:
    // One pupil with the values already in the shape the records want: dates as digits, absence
    // summed, the written form as one capital letter.
    struct Elev {
        int elevArId = 0;
        QString personId;
        QString navn;
        QString kurs;
        QString startDato;
        QString sluttDato;
        bool sluttet = false;
        int dager = 0;
        int timer = 0;
        QString malform;
        QString vedlegg;
    };

    void LagreKlasseData(int klasseId, const QString& klasseNavn);
    std::vector<Elev> InitSqlElev(int klasseId);
    std::vector<Karakterrad> InitSqlKarakter(int elevArId);
    QString ElevLinje(const Elev& e) const;
    QString ElevKursLinje(const Elev& e, const QString& klasseNavn, const QString& orden,
                          const QString& oppforsel) const;
    QStringList VitnemalMerknadLinjer(const Elev& e) const;
    QString VedleggLinjer(const Elev& e, const QString& klasseNavn) const;
    QStringList KompetansebevisLinjer(const Elev& e, const std::vector<Karakterrad>& rader);
    QString HentFagkode(int felt, const QString& type, const Kompetanse& k) const;
    QStringList HentKarakter(const Elev& e, const QString& fagkode, const Karakterrad& rad,
                             const QString& type) const;
    QStringList start(const QString& tag, const Elev& e, int antall) const;

    const Skoleverdier m_skole;
    const QString m_skoleAr;
    const std::vector<Fagkode> m_koder;
    std::vector<Fagkode> m_koder2019;
    QStringList m_linjer;
};

QStringList Karakterfil::lag() {
    QSqlQuery q =
        db().exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND "
                                 "SkoleAr = ? AND KlasseTrinn = 10 ORDER BY Id"),
                  {BrukerTilgang.SkoleId, AktivtSkoleAr});
    // The classes are copied out first, so this query is finished before LagreKlasseData runs its
    // own queries for each of them.
    std::vector<std::pair<int, QString>> klasser;
    while (q.next())
        klasser.emplace_back(q.value(0).toInt(), q.value(1).toString());
    for (const auto& [id, navn] : klasser)
        LagreKlasseData(id, navn);
    return m_linjer;
}

std::vector<Karakterfil::Elev> Karakterfil::InitSqlElev(int klasseId) {
    QSqlQuery q = db().exec(
        QStringLiteral("SELECT ElevAr.Id, Elev.PersonNr, Elev.Dnr, Elev.FiktivId, Elev.Født, "
                       "Elev.Etternavn, Elev.Fornavn, Elev.StartDato, Elev.SluttDato, Elev.fvo, "
                       "ElevAr.Sluttet, ElevAr.Term1FravDager, ElevAr.Term2FravDager, "
                       "ElevAr.Permisjon, ElevAr.Term1FravTimer, ElevAr.Term2FravTimer, "
                       "ElevAr.Malform, ElevAr.MerknadVedlegg FROM ElevAr JOIN Elev ON Elev.Id "
                       "= ElevAr.ElevId WHERE ElevAr.KlasseId = ? AND Elev.TilVIGO = TRUE "
                       "ORDER BY ElevAr.Nr, %1")
            .arg(Navnenokkel()),
        {klasseId});
    std::vector<Elev> elever;
    while (q.next()) {
        Elev e;
        e.elevArId = q.value(0).toInt();
        // Columns 1 to 4 are the identity columns personId expects; changing the SELECT list
        // shifts these and all the indexes below.
        e.personId = personId(q, 1);
        e.navn = Personnavn(q.value(5), q.value(6));
        e.startDato = datoFelt(q.value(7));
        e.sluttDato = datoFelt(q.value(8));
        // A school of type GR has one fixed course code; in other schools the pupil's fvo flag
        // chooses between the two codes.
        if (AktivSkoleType == QStringLiteral("GR"))
            e.kurs = QStringLiteral("GSGSK0----");
        else
            e.kurs =
                q.value(9).toBool() ? QStringLiteral("GSGSK0MV--") : QStringLiteral("GSGSK0VO--");
        e.sluttet = q.value(10).toBool();
        // Both terms' days minus the days of leave, never below zero: 3 + 4 - 2 gives 5, while 1 +
        // 0 - 2 gives 0. Leave is not taken from the hours.
        e.dager = std::max(0, Heltall(q.value(11)) + Heltall(q.value(12)) - Heltall(q.value(13)));
        e.timer = Heltall(q.value(14)) + Heltall(q.value(15));
        e.malform = ElevMalform(q.value(16)).left(1).toUpper();
        e.vedlegg = q.value(17).toString();
        elever.push_back(e);
    }
    // Those who have left come first in each class.
    std::stable_partition(elever.begin(), elever.end(), [](const Elev& e) { return e.sluttet; });
    return elever;
}

void Karakterfil::LagreKlasseData(int klasseId, const QString& klasseNavn) {
    // A pupil's records go out together and in a fixed order: $EL, $EK, then any $VM, one $VL and
    // the $KL records. Pupils who have left get only the first two, and their grades are not read
    // at all.
    for (const Elev& e : InitSqlElev(klasseId)) {
        if (e.sluttet) {
            if (e.sluttDato.isEmpty())
                VisMeldingBoks(
                    QStringLiteral("Eleven ") + e.navn + u' ' +
                        QString::fromUtf8(
                            "er registrert som sluttet, men det er ikke angitt sluttdato. \n"
                            "- Gå inn i skjermbildet Skole\n"
                            "- velg elevens klasse\n"
                            "- sett kryss i feltet \"Vis de som har sluttet\" øverst og "
                            "dobbelklikk på eleveen\n"
                            "- Registrer Sluttdato i fanen Ekstra opplysninger. \n"
                            "Lag fil på nytt."),
                    ProgNavn, mbAdvarsel);
            // Reached with or without a leaving date: the warning does not stop the run, and
            // without a date that field is written empty.
            m_linjer << ElevLinje(e) << ElevKursLinje(e, klasseNavn, {}, {});
            continue;
        }
        const std::vector<Karakterrad> rader = InitSqlKarakter(e.elevArId);
        QString orden, oppforsel;
        // Order and conduct belong in the $EK record, so they are picked out here;
        // KompetansebevisLinjer passes over the same two rows.
        for (const Karakterrad& r : rader) {
            if (r.felt == kOrden)
                orden = r.karakter.trimmed().toUpper();
            else if (r.felt == kOppforsel)
                oppforsel = r.karakter.trimmed().toUpper();
        }
        const QStringList karakterer = KompetansebevisLinjer(e, rader);
        // A pupil with no grade record and neither order nor conduct is left out entirely, even
        // when there are remarks or an attachment.
        if (karakterer.isEmpty() && orden.isEmpty() && oppforsel.isEmpty())
            continue;
        m_linjer << ElevLinje(e) << ElevKursLinje(e, klasseNavn, orden, oppforsel)
                 << VitnemalMerknadLinjer(e) << VedleggLinjer(e, klasseNavn) << karakterer;
    }
}

// Fills the five leading fields shared by $EK, $VM, $VL and $KL. `antall` is the record's full
// length and must be at least five; callers then set the rest by index.
QStringList Karakterfil::start(const QString& tag, const Elev& e, int antall) const {
    QStringList f = TommePost(antall);
    f[0] = tag;
    f[1] = e.personId;
    f[2] = m_skoleAr;
    f[3] = m_skole.vigoId;
    f[4] = e.kurs;
    return f;
}

QString Karakterfil::ElevLinje(const Elev& e) const {
    QStringList f = TommePost(10);
    f[0] = QStringLiteral("$EL");
    f[1] = e.personId;
    return Opptakspost(f);
}

QString Karakterfil::ElevKursLinje(const Elev& e, const QString& klasseNavn, const QString& orden,
                                   const QString& oppforsel) const {
    QStringList f = start(QStringLiteral("$EK"), e, 24);
    f[5] = klasseNavn.left(8);
    f[6] = e.startDato;
    // The leaving date and "AS" are set only for those who have left; field 11 then says "S"
    // instead of "B".
    if (e.sluttet) {
        f[7] = e.sluttDato;
        f[8] = QStringLiteral("AS");
    }
    f[10] = QStringLiteral("VM");
    f[11] = e.sluttet ? QStringLiteral("S") : QStringLiteral("B");
    f[12] = QString::number(e.dager);
    f[13] = QString::number(e.timer);
    f[14] = orden;
    f[15] = oppforsel;
    f[18] = e.malform;
    return Opptakspost(f);
}

QStringList Karakterfil::VitnemalMerknadLinjer(const Elev& e) const {
    QSqlQuery q = db().exec(QStringLiteral("SELECT Kode FROM ElevMerknad WHERE ElevArId = ? AND "
                                           "SkoleId = ? ORDER BY Id"),
                            {e.elevArId, BrukerTilgang.SkoleId});
    QStringList linjer;
    // One $VM record for each remark row, in the order of their Id; a pupil without remarks adds
    // nothing.
    while (q.next()) {
        QStringList f = start(QStringLiteral("$VM"), e, 8);
        f[5] = tekst(q, 0);
        linjer << Opptakspost(f);
    }
    return linjer;
}

QString Karakterfil::VedleggLinjer(const Elev& e, const QString& klasseNavn) const {
    QStringList f = start(QStringLiteral("$VL"), e, 8);
    // The reference is up to five characters of the class name followed by the last five of the
    // person id: class "10A" and an id ending in 12345 give "10A12345".
    f[5] = klasseNavn.left(5) + e.personId.right(5);
    f[6] = QStringLiteral("VV");
    f[7] = Vedleggstekst(e.vedlegg);
    return Opptakspost(f);
}

std::vector<Karakterrad> Karakterfil::InitSqlKarakter(int elevArId) {
    // A column name picked by the school's written form, never a value.
    const QString nyttNavn = malformFraKode(m_skole.malform) == Malform::Nynorsk
                                 ? QStringLiteral("NyttNavnNN")
                                 : QStringLiteral("NyttNavnBM");
    QString sql =
        QStringLiteral(
            "SELECT ElevKarakter.KarakterId, ElevKarakter.Karakter, FagKarakter.KarType, "
            "ElevKarakter.MerknadKode, ElevKarakter.Merknad, (SELECT MIN(NyeValgfag.%1) FROM "
            "NyeValgfag WHERE NyeValgfag.GammeltNavnBM = ElevKarakter.Karakter OR "
            "NyeValgfag.GammeltNavnNN = ElevKarakter.Karakter) FROM ElevKarakter "
            "JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId "
            "JOIN FagKarakter ON FagKarakter.Id = ElevKarakter.KarakterId "
            "JOIN Fag ON Fag.Id = FagKarakter.FagId WHERE ElevKarakter.ElevArId = ? AND "
            "ElevKarakter.SkoleId = ? AND ElevKarakter.Termin = ? AND ElevAr.SkoleAr = ? AND "
            "ElevAr.SkoleId = ? AND COALESCE(Fag.Læreplan, '-') IN ('LK06', '-') AND "
            "Fag.SkoleType = 'GR' AND Fag.Id NOT IN (58, 69, 70) AND ")
            .arg(nyttNavn) +
        gyldigI(QStringLiteral("Fag.SkoleAr"), QStringLiteral("Fag.TilSkoleAr")) +
        QStringLiteral(" AND ") +
        gyldigI(QStringLiteral("FagKarakter.Skoleår"), QStringLiteral("FagKarakter.TilSkoleår"));
    if (AktivtSkoleAr == QStringLiteral("2007-2008"))
        sql += QStringLiteral(" AND Fag.Id NOT IN (27, 56, 63, 79)");
    sql += QStringLiteral(" ORDER BY Fag.Sortering, Fag.Id, FagKarakter.Sortering, FagKarakter.Id");
    // The values must follow the placeholders: pupil, school, term, year and school, then the year
    // four times, twice for each of the two gyldigI conditions. The additions for 2007-2008 and
    // the ORDER BY carry no placeholders.
    QSqlQuery q = db().exec(sql, {elevArId, BrukerTilgang.SkoleId, AktivTermin, AktivtSkoleAr,
                                  BrukerTilgang.SkoleId, AktivtSkoleAr, AktivtSkoleAr,
                                  AktivtSkoleAr, AktivtSkoleAr});
    std::vector<Karakterrad> rader;
    while (q.next())
        rader.push_back({q.value(0).toInt(), q.value(1).toString(), tekst(q, 2).toLower(),
                         tekst(q, 3), tekst(q, 4), tekst(q, 5)});
    return rader;
}

QStringList Karakterfil::KompetansebevisLinjer(const Elev& e,
                                               const std::vector<Karakterrad>& rader) {
    // The rows are gone through twice. The first pass gathers the choices (Sami level and type,
    // language, electives), because a grade row may be sorted ahead of the choice that decides its
    // subject code. The second pass makes the records.
    Kompetanse k;
    QString stored[3], nytt[3];
    for (const Karakterrad& r : rader) {
        if (r.felt == kSamiskNiva)
            k.samiskNiva = Heltall(r.karakter.trimmed());
        else if (r.felt == kSamiskType)
            k.samiskType = r.karakter.trimmed();
        else if (r.felt == kSprak)
            k.sprak = r.karakter.trimmed().toLower();
        for (int i = 0; i < 3; ++i)
            if (r.felt == kValgfagNavn[i]) {
                stored[i] = r.karakter.trimmed().toLower();
                nytt[i] = r.nyttNavn.toLower();
            }
    }
    // An elective taken again under its new name is one subject, written once.
    const auto sammenlign = [&](int i) {
        // The name an elective is compared by: the new name if there is one that differs,
        // otherwise the stored one. The first elective is always compared by its stored name.
        return i > 0 && !nytt[i].isEmpty() && nytt[i] != stored[i] ? nytt[i] : stored[i];
    };
    const QString navn155 = sammenlign(0), navn157 = sammenlign(1), navn159 = sammenlign(2);
    // If 155 holds "b" and 157 holds "a", whose new name is "b", then navn157 equals navn155 and
    // row 158 is dropped. When only 157 and 159 agree, 158 goes and 160 stays; when all three
    // agree, only 156 is left.
    k.distinkt159 = navn159 != navn155;
    k.distinkt157 = navn157 != navn155 && navn157 != navn159;
    // The codes are looked up by the stored name; the new name serves the comparison only.
    for (int i = 0; i < 3; ++i)
        k.valgfag[i] = stored[i];

    // The language choice is matched by its last word ("Fordypning i engelsk" is "engelsk").
    const QString sprakord = k.sprak.section(u' ', -1);
    const bool praktisk =
        AktivtSkoleAr >= QStringLiteral("2021-2022") && AktivPedagogikk == QStringLiteral("g");

    QStringList linjer;
    QStringList post;
    QString postKode;
    // Moves the open record, if any, to the result. It has to run before `post` is given a new
    // record and once more after the loop, or the last subject would be lost.
    const auto avslutt = [&]() {
        if (!post.isEmpty())
            linjer << Opptakspost(post);
        post.clear();
    };
    for (const Karakterrad& r : rader) {
        if (std::find(std::begin(kIkkeKarakter), std::end(kIkkeKarakter), r.felt) !=
                std::end(kIkkeKarakter) ||
            (r.felt == 158 && !k.distinkt157) || (r.felt == 160 && !k.distinkt159))
            continue;
        QString type = r.type;
        // The type "mp_a" exists only inside this function and HentKarakter, where it moves the
        // grade from position 11 to 12 and changes the form from "M" to "MP". It is set on a copy,
        // so the row keeps its own type.
        if (praktisk && type == QStringLiteral("mp") &&
            (r.felt == 11 || r.felt == 106 || r.felt == 127 ||
             (r.felt == 103 && sprakord == QStringLiteral("arbeidslivsfag")) ||
             sprakord == QStringLiteral("matematikk")))
            type = QStringLiteral("mp_a");
        // Looked up by the row's own type, as "mp_a" is not a type found in the data. Rows without
        // a code are passed over and do not close the open record.
        const QString kode = HentFagkode(r.felt, r.type, k);
        if (kode.isEmpty())
            continue;
        const QStringList ny = HentKarakter(e, kode, r, type);
        if (ny.isEmpty())
            continue;
        // Only rows that follow each other are joined, which relies on the sorting in
        // InitSqlKarakter. A final grade and an exam grade with the same code thus end up in one
        // $KL record; if another subject's record came between them, there would be two.
        if (!post.isEmpty() && kode == postKode) {
            KombinerKL(post, ny);
            continue;
        }
        avslutt();
        post = ny;
        postKode = kode;
    }
    avslutt();
    return linjer;
}

QString Karakterfil::HentFagkode(int felt, const QString& type, const Kompetanse& k) const {
    // Fields 48, 49 and 50 share the codes of 48. Only this local copy is changed, so the pupil's
    // row keeps its number.
    if (felt >= 48 && felt <= 50)
        felt = 48;
    // The first match wins, so the order set in lesFagkoder decides when several codes fit. An
    // empty string means none, and the caller then skips the row.
    const auto forste = [](const std::vector<Fagkode>& koder, auto passer) {
        for (const Fagkode& kode : koder)
            if (passer(kode))
                return kode.kode;
        return QString();
    };
    // Here the code depends on the language choice as well as the field. The condition need only
    // be part of the choice: "engelsk" is found in "fordypning i engelsk". Either written form of
    // the condition will do.
    if (felt == 103 || felt == 107) {
        return forste(m_koder, [&](const Fagkode& kode) {
            const int id = type == QStringLiteral("st") ? kode.karakterId : kode.eksMuntlig;
            const auto iSprak = [&](const QString& v) {
                // Every string contains the empty string, so without the first test a code with no
                // condition would match any language.
                return !v.isEmpty() && k.sprak.contains(v.toLower());
            };
            return id == felt && (iSprak(kode.vilkar) || iSprak(kode.vilkarNN));
        });
    }
    if (felt == 156 || felt == 158 || felt == 160) {
        // Turns the grade field into an index in valgfag: 156 gives 0, 158 gives 1 and 160 gives
        // 2.
        const int i = (felt - 156) / 2;
        // In 2020-2021 this holds for fields 158 and 160, in 2021-2022 for 158 alone; those look
        // among the 2019-2020 codes, the rest among those of the active year.
        const bool forlenget = (AktivtSkoleAr == QStringLiteral("2020-2021") && felt != 156) ||
                               (AktivtSkoleAr == QStringLiteral("2021-2022") && felt == 158);
        const QString& navn = k.valgfag[i];
        return forste(forlenget ? m_koder2019 : m_koder, [&](const Fagkode& kode) {
            // The whole name must match, in either written form, unlike the language search above.
            // An empty name is refused first, since it would equal any code that has an empty
            // condition.
            return kode.karakterId == felt && !navn.isEmpty() &&
                   (kode.vilkar.toLower() == navn || kode.vilkarNN.toLower() == navn);
        });
    }
    if (felt >= 111 && felt <= 114) {
        // The pupil's Sami type and level must both fit the code. A code with an empty condition
        // is refused before the number is compared, so it cannot match the level 0 that stands
        // when the pupil has no level row.
        return forste(m_koder, [&](const Fagkode& kode) {
            return feltFor(kode, type) == felt &&
                   kode.vilkarType.compare(k.samiskType, Qt::CaseInsensitive) == 0 &&
                   !kode.vilkar.isEmpty() && Heltall(kode.vilkar) == k.samiskNiva;
        });
    }
    // Codes with a condition type are kept out here: they depend on a choice, and an ordinary
    // field has none to test them against.
    return forste(m_koder, [&](const Fagkode& kode) {
        return feltFor(kode, type) == felt && kode.vilkarType.isEmpty();
    });
}

QStringList Karakterfil::HentKarakter(const Elev& e, const QString& fagkode, const Karakterrad& rad,
                                      const QString& type) const {
    const bool standpunkt = type == QStringLiteral("st");
    const QString kode = KarakterKode(standpunkt, rad.karakter);
    // A field of no grade type holds no grade to send.
    const QHash<QString, int> kolonne{
        {QStringLiteral("sp"), 10}, {QStringLiteral("mp"), 11}, {QStringLiteral("mp_a"), 12}};
    // A position counted from 1, so it is stored at plass - 1. Written exam is 10, oral 11 and
    // "mp_a" 12; a final grade is 7 in term "H" and 9 otherwise. 0 means that the type has no
    // place in the record.
    int plass = kolonne.value(type, 0);
    if (standpunkt)
        plass = AktivTermin == QStringLiteral("H") ? 7 : 9;
    const QString sendt = plass > 0 ? kode : QString();
    // A remark code alone is enough for a record, which then goes out without a grade. The text in
    // `merknad` alone is not.
    if (sendt.isEmpty() && rad.merknadKode.isEmpty())
        return {};
    QStringList f = start(QStringLiteral("$KL"), e, 26);
    f[5] = fagkode;
    if (plass > 0)
        f[plass - 1] = sendt;
    static const QHash<QString, QString> form{{QStringLiteral("mp_a"), QStringLiteral("MP")},
                                              {QStringLiteral("mp"), QStringLiteral("M")},
                                              {QStringLiteral("sp"), QStringLiteral("S")}};
    // A final grade is not in the table and gets an empty form.
    f[12] = form.value(type);
    f[19] = QStringLiteral("V");
    f[21] = rad.merknadKode;
    f[22] = rad.merknad;
    return f;
}

// ---- The two reports -------------------------------------------------------------------------

struct Filsted {
    QString mappe;
    QString navn;
    QString sti() const { return mappe + QDir::separator() + navn; }
};

Filsted filsted(const Utvalg& utvalg, const Skoleverdier& skole) {
    const QString mappe = mappeUtenSkille(utvalg.tekst(QStringLiteral("txtMappe")));
    // Worked out once per run, so the file written and the path shown to the user agree.
    return {mappe, FinnFilNavn(skole.vigoId, AktivtSkolenavn)};
}

// One run of a file report: the VIGO id checked, the records gathered under a busy cursor, the
// file written with header and footer (the count is of records: header and footer included,
// an attachment over several lines once) and the user told where it went. Returns the file,
// empty when the VIGO id was refused.
QString skrivOpptaksfil(const Utvalg& utvalg,
                        const std::function<QStringList(const Skoleverdier&)>& poster,
                        const std::function<QString(const Filsted&, int)>& melding) {
    const Skoleverdier skole = lesSkole();
    if (!sjekkVIGOId(skole.vigoId))
        return {};
    const Filsted sted = filsted(utvalg, skole);
    QStringList linjer;
    {
        // The inner block ends the busy cursor before the message box opens, also when gathering
        // the records throws.
        const BusyCursor opptatt;
        linjer = poster(skole);
    }
    // Counted before header and footer are added. With 30 records the footer says 32, while the
    // message is given 30.
    const int antall = static_cast<int>(linjer.size());
    linjer.prepend(FileHeader(QDate::currentDate(), skole.fylkeNr, skole.vigoId));
    linjer << FileFooter(antall + 2);
    skrivFil(sted.sti(), linjer);
    VisMeldingBoks(melding(sted, antall), ProgNavn, mbInfo);
    return sted.sti();
}

QStringList elevposter(const Skoleverdier& skole) {
    // Pupils who have left are kept out here, whereas the grade file includes them. NULL in
    // Sluttet counts as not having left.
    QSqlQuery q = db().exec(
        QStringLiteral("SELECT Klasse.KlasseNavn, Elev.PersonNr, Elev.Dnr, Elev.FiktivId, "
                       "Elev.Født, Elev.Fornavn, Elev.Etternavn FROM ElevAr JOIN Elev ON "
                       "Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
                       "WHERE ElevAr.SkoleId = ? AND Klasse.SkoleAr = ? AND "
                       "Klasse.KlasseTrinn = 10 AND Elev.TilVIGO = TRUE AND "
                       "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY "
                       "Klasse.KlasseNavn, ElevAr.Nr, Elev.Født, Elev.PersonNr"),
        {BrukerTilgang.SkoleId, AktivtSkoleAr});
    QStringList linjer;
    // One $AV record per pupil, which is why TRapp_022 can show the record count as the number of
    // pupils. The class name is cut to 8 characters and the full name to 60.
    while (q.next())
        linjer << Opptakspost({QStringLiteral("$AV"), skole.vigoId, q.value(0).toString().left(8),
                               personId(q, 1), (tekst(q, 5) + u' ' + tekst(q, 6)).left(60)});
    return linjer;
}

} // namespace

TRapp_013::TRapp_013(QWidget* eier, const Utvalg& utvalg) : QObject(eier) {
    // The whole job is done while the object is constructed. m_fil is left empty when the VIGO id
    // was refused; if the file cannot be written, FilFeil leaves the constructor and no form comes
    // into being.
    m_fil = skrivOpptaksfil(
        utvalg, [](const Skoleverdier& skole) { return Karakterfil(skole).lag(); },
        [](const Filsted& sted, int) {
            return QStringLiteral("Filen ") + sted.navn + QString::fromUtf8(" er lagt på ") +
                   sted.mappe + QDir::separator();
        });
}

TRapp_022::TRapp_022(QWidget* eier, const Utvalg& utvalg) : QObject(eier) {
    // The same run as TRapp_013, with elevposter as the source of records and a message that adds
    // the count.
    m_fil = skrivOpptaksfil(utvalg, elevposter, [](const Filsted& sted, int elever) {
        return QStringLiteral("Filen \"") + sted.navn + QString::fromUtf8("\" er lagt på ") +
               sted.mappe + QDir::separator() + QStringLiteral("\nTotalt er det ") +
               QString::number(elever) + QStringLiteral(" elever i filen.");
    });
}

// The strings are the keys the forms are registered under, so they must stay the same as the names
// used to ask for them. The two file forms get `eier` as their QObject parent, which deletes them;
// the paper report is made by its own function.
void RegistrerOpptak() {
    RegistrerRapportskjema(QStringLiteral("TRapp_013"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_013(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_022"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_022(eier, u); });
    RegistrerRapportskjema(QStringLiteral("TRapp_012"), LagOpptakspapir);
}
