/*
 * Counts the pupils of one or more schools by level, gender and written form and writes the
 * figures, with each school's address data, to one XML file. Constructing TRapp_080 runs the whole
 * job: it settles the school and the path, LesGsiSkoler reads the schools and has their pupils
 * counted, LagGsiXml turns them into bytes, and these are checked before they are written.
 * Zeroing, counting and output all take their codes from the same tables, so a code changed there
 * follows through.
 */
#include "reports/Grunnskolestatistikk.h"

#include "reports/Rapportskjema.h"
#include "reports/Utvalg.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/UDataDef.h"
#include "core/startup/StartOppsett.h"
#include "platform/db/Database.h"
#include "platform/sys/WholeFile.h"
#include "platform/text/XmlSkriver.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Malform.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSqlQuery>
#include <QWidget>

#include <stdexcept>

namespace {

const QString kFilnavn = QStringLiteral("GSIEksport.xml");

// The codes of boys at levels 1 to 10; a girl's code is the boy's plus one.
constexpr int kGutteKode[] = {1, 5, 9, 13, 17, 21, 25, 33, 37, 41};

// A written form has twelve codes in a row: ten levels, boys, girls. Nynorsk has 400 to 409 for
// the levels, 410 for boys and 411 for girls. The loops run from forsteTrinn to gutter + 1, so
// gutter must stay forsteTrinn + 10.
struct Malformkoder {
    int forsteTrinn; // level 1; levels 2 to 10 follow
    int gutter;      // all levels; girls follow
};
constexpr Malformkoder kNynorsk{400, 410};
constexpr Malformkoder kBokmal{387, 397};

QString kode(int nr) {
    return QStringLiteral("d%1").arg(nr);
}

// NULL comes out as an empty string, which tell takes as a missing written form.
QString tekst(const QSqlQuery& q, int kolonne) {
    return q.value(kolonne).toString().trimmed();
}

bool erNynorsk(const QString& malform) {
    return malformFraKode(malform) == Malform::Nynorsk;
}

// Every code of the counts, zero until a pupil is met.
QMap<QString, int> tomTelling() {
    QMap<QString, int> tall;
    for (int gutt : kGutteKode) {
        tall[kode(gutt)] = 0;
        tall[kode(gutt + 1)] = 0;
    }
    for (const Malformkoder& m : {kNynorsk, kBokmal})
        for (int nr = m.forsteTrinn; nr <= m.gutter + 1; ++nr)
            tall[kode(nr)] = 0;
    return tall;
}

// Adds one group of pupils to up to three counts: level by gender, level by written form, and
// gender by written form. Seven girls at level 3 with Nynorsk add 7 to d10 (9 + 1), d402 (400 + 2)
// and d411 (410 + 1).
void tell(GsiSkole& skole, const QString& kjonn, const QString& elevMalform, int trinn,
          int antall) {
    const bool gutt = kjonn.compare(QStringLiteral("G"), Qt::CaseInsensitive) == 0;
    const bool jente = kjonn.compare(QStringLiteral("J"), Qt::CaseInsensitive) == 0;
    // A pupil year without a written form counts under the school's own.
    const std::optional<Malform> malform =
        elevMalform.isEmpty() ? malformFraKode(skole.malform) : malformOmKode(elevMalform);
    const Malformkoder* m = !malform                       ? nullptr
                            : *malform == Malform::Nynorsk ? &kNynorsk
                                                           : &kBokmal;
    // Also guards the lookup in the table of ten codes. Pupils outside levels 1 to 10 can still
    // count in the totals by gender and written form.
    const bool iTrinn = trinn >= 1 && trinn <= 10;
    if (iTrinn && (gutt || jente))
        skole.tall[kode(kGutteKode[trinn - 1] + (jente ? 1 : 0))] += antall;
    // A code that malformOmKode does not know leaves the pupils in the count by level and gender
    // only.
    if (!m)
        return;
    if (iTrinn)
        skole.tall[kode(m->forsteTrinn + trinn - 1)] += antall;
    if (gutt || jente)
        skole.tall[kode(m->gutter + (jente ? 1 : 0))] += antall;
}

void lesTelling(Database& db, GsiSkole& skole, int skoleId, const QString& skoleAr) {
    // The LEFT JOIN keeps pupils without a class; their level is NULL and is passed on as 0.
    // Groups that differ only in the case of the gender letter arrive as separate rows and are
    // added together in tell.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Elev.Kjonn, ElevAr.Malform, Klasse.KlasseTrinn, COUNT(*) FROM "
                       "ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId LEFT JOIN Klasse ON "
                       "Klasse.Id = ElevAr.KlasseId WHERE ElevAr.SkoleId = ? AND "
                       "ElevAr.SkoleAr = ? AND (ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) "
                       "GROUP BY Elev.Kjonn, ElevAr.Malform, Klasse.KlasseTrinn"),
        {skoleId, skoleAr});
    while (q.next())
        tell(skole, tekst(q, 0), tekst(q, 1), q.value(2).isNull() ? 0 : q.value(2).toInt(),
             q.value(3).toInt());
}

QString periode(const QString& skoleAr) {
    // Takes the first four and last two characters, so both 2023/2024 and 2023/24 become 2023-24.
    return skoleAr.left(4) + u'-' + skoleAr.right(2);
}

} // namespace

QList<GsiSkole> LesGsiSkoler(int skoleId, const QString& skoleAr) {
    Database& db = DM_Skjema->dbData;
    // The LEFT JOIN keeps a school that has no head registered.
    QString sql = QStringLiteral(
        "SELECT Skole.Id, Skole.GSIId, Skole.SkoleNavnNytt, Skole.FaktAdresse, Skole.OrgNr, "
        "Skole.PostNr, Skole.Epost, Skole.Telefon, Skole.Adresse, Skole.Telefax, Skole.KommNr, "
        "Skole.Malform, Lerer.Fornavn, Lerer.Etternavn FROM Skole LEFT JOIN Lerer ON "
        "Lerer.Id = Skole.RektorId");
    QVariantList verdier;
    if (skoleId > 0) {
        sql += QStringLiteral(" WHERE Skole.Id = ?");
        verdier << skoleId;
    }
    sql += QStringLiteral(" ORDER BY Skole.Id");
    QSqlQuery q = db.exec(sql, verdier);
    QList<GsiSkole> skoler;
    // Runs parallel to skoler: the database id is needed for the counting but has no place in
    // GsiSkole, so both lists must be appended to together.
    QList<int> ider;
    while (q.next()) {
        GsiSkole s;
        s.gsiId = tekst(q, 1);
        s.navn = tekst(q, 2);
        s.faktAdresse = q.value(3).toString(); // as stored
        s.orgNr = tekst(q, 4);
        s.postNr = tekst(q, 5);
        s.epost = tekst(q, 6);
        s.telefon = tekst(q, 7);
        s.adresse = tekst(q, 8);
        s.telefax = tekst(q, 9);
        s.kommNr = tekst(q, 10);
        s.malform = tekst(q, 11);
        // Trimming the joined name removes the space left over when only one of the two parts is
        // filled in.
        if (!q.value(12).isNull() || !q.value(13).isNull())
            s.rektor = (tekst(q, 12) + u' ' + tekst(q, 13)).trimmed();
        s.tall = tomTelling();
        skoler << s;
        ider << q.value(0).toInt();
    }
    for (int i = 0; i < skoler.size(); ++i)
        lesTelling(db, skoler[i], ider[i], skoleAr);
    return skoler;
}

QByteArray LagGsiXml(const QList<GsiSkole>& skoler, const QString& dato, const QString& skoleAr) {
    const QString navnerom = GsiNavnerom();
    XmlSkriver x;
    x.start("gsi", {{"xmlns:xsi", QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")},
                    {"xmlns", navnerom},
                    {"xsi:schemaLocation", navnerom + QStringLiteral(" sas.xsd")}});
    x.start("fileinfo", {{"version", QStringLiteral("1.0")}, {"date", dato}});
    x.element("collection", {}, {{"set", QStringLiteral("1")}, {"period", periode(skoleAr)}});
    x.element("system", {}, {{"name", ProgNavn}, {"version", ProgVersjon}});
    x.slutt("fileinfo");
    for (const GsiSkole& s : skoler) {
        x.start("unit", {{"id", s.gsiId}});
        auto data = [&x](const QString& id, const QString& verdi) {
            x.element("data", verdi, {{"id", id}});
        };
        const QList<QPair<const char*, QString>> felt = {
            {"uCustomId", s.gsiId},
            {"uName", s.navn},
            {"u10", s.faktAdresse},
            {"u3", s.orgNr},
            {"u4", s.postNr},
            {"u12", s.epost},
            {"u14", s.telefon},
            {"u11", s.adresse},
            {"u5", s.postNr},
            {"u15", s.telefax},
            {"u2", s.kommNr},
            {"d899", erNynorsk(s.malform) ? QStringLiteral("2") : QStringLiteral("1")},
            {"u16", s.rektor}};
        for (const auto& [id, verdi] : felt)
            data(QString::fromUtf8(id), verdi);
        // The order of output is built explicitly: boys by level, girls by level, then the Nynorsk
        // and Bokmål codes. Walking through the map would give text order, with d10 and d13 ahead
        // of d2.
        QList<int> koder;
        for (int gutt : kGutteKode)
            koder << gutt;
        for (int gutt : kGutteKode)
            koder << gutt + 1;
        for (const Malformkoder& m : {kNynorsk, kBokmal})
            for (int nr = m.forsteTrinn; nr <= m.gutter + 1; ++nr)
                koder << nr;
        for (int nr : koder)
            data(kode(nr), QString::number(s.tall.value(kode(nr))));
        x.slutt("unit");
    }
    x.slutt("gsi");
    return x.ferdig();
}

QString GsiNavnerom() {
    return LesInnstillingsfil().value(QStringLiteral("GSI"), QStringLiteral("Navnerom"),
                                      QStringLiteral("urn:skole:gsi:import"));
}

TRapp_080::TRapp_080(QWidget* eier, const Utvalg& utvalg) : QObject(eier) {
    // A user bound to one school writes that school only, whatever the list shows.
    int skoleId = utvalg.nokkel(QStringLiteral("dcmbGSIVelgSkole")).toInt();
    // Otherwise the choice in the list stands, and 0, which is also what a key that is no number
    // gives, means every school.
    if (BrukerTilgang.SkoleId >= 1)
        skoleId = BrukerTilgang.SkoleId;
    QString mappe = utvalg.tekst(QStringLiteral("txtGSIMappe")).trimmed();
    // Trailing separators are dropped because one is added below; the size test leaves a lone
    // separator standing.
    while (mappe.size() > 1 && (mappe.endsWith(u'/') || mappe.endsWith(u'\\')))
        mappe.chop(1);
    const QString sti = mappe + QDir::separator() + kFilnavn;
    {
        // The inner block ends the busy cursor before the message box opens, and also when
        // something throws.
        const BusyCursor opptatt;
        const QByteArray innhold = LagGsiXml(
            LesGsiSkoler(skoleId, AktivtSkoleAr),
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat), AktivtSkoleAr);
        QString grunn;
        // Checked before anything is written, so malformed content leaves a file from an earlier
        // run untouched.
        if (!XmlSkriver::velformet(innhold, &grunn))
            throw std::runtime_error(
                QStringLiteral("Filen %1 kunne ikke skrives: %2").arg(sti, grunn).toStdString());
        if (!writeWholeFile(sti, innhold, &grunn))
            throw FilFeil(grunn);
    }
    // Reached only after a successful write, since both failures above throw out of the
    // constructor.
    m_fil = sti;
    VisMeldingBoks(QStringLiteral("Filen er skrevet til ") + sti, ProgNavn, mbInfo);
}

void RegistrerGrunnskolestatistikk() {
    RegistrerRapportskjema(QStringLiteral("TRapp_080"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_080(eier, u); });
}
