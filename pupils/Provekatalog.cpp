/*
 * Reads the test service's XML into catalogue entries, turns codes and dates into display text,
 * and writes test groups to the database. Reading gives the whole catalogue or nothing: one bad
 * date rejects it all, while a bad level number becomes 0. OpprettProvegrupper copies the chosen
 * entry's fields into Prove rows and, when asked to work per class, adds the pupils to ProveElev.
 * School and school year are taken from the global BrukerTilgang and AktivtSkoleAr, so these must
 * be set before groups are made.
 */
#include "pupils/Provekatalog.h"

#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "pupils/PasXml.h"

#include <utility>

namespace {

// Longest group name in characters. nyGruppe cuts from the right, so after a long class name the
// "_test" ending is lost first.
constexpr int kNavnBredde = 30;

struct Kodetekst {
    const char* kode;
    const char* tekst;
};

const Kodetekst kProvetyper[] = {
    {"KP", "KP - Kartleggingsprøve"},
    {"NP", "NP - Nasjonal prøve"},
    {"LS", "LS - Læringsstøttende prøve"},
    {"KS", "KS - Karakterstøttende prøve"},
    {"PN", "PN - Pilot"},
};

const Kodetekst kFerdigheter[] = {
    {"REG", "REG - Regning"},
    {"LES", "LES - Lesing"},
    {"SKR", "SKR - Skriving"},
    {"ENG", "ENG - Engelsk"},
    {"DIG", "DIG - Digitale ferdigheter"},
    {"MAT", "MAT - Matematikk"},
    {"NAT", "NAT - Naturfag"},
    {"SAF", "SAF - Samfunnsfag"},
};

// N is deduced from the array, so a table can grow without a count to keep in step. The match is
// exact in case and blanks: "NP" gives "NP - Nasjonal prøve", while "np" falls through and gives
// "np ".
template <std::size_t N> QString slaOpp(const Kodetekst (&tabell)[N], const QString& kode) {
    for (const Kodetekst& k : tabell)
        if (kode == QString::fromUtf8(k.kode))
            return QString::fromUtf8(k.tekst);
    return kode + u' ';
}

// "2025-09-01" or "2025-09-01T08:00:00": the date part, read by its places.
std::optional<QDate> lesDato(const QString& tekst) {
    // Text that is too short gives empty pieces, which fail as numbers. Numbers that make no real
    // day, as in "2025-02-30", are stopped by isValid.
    bool okA = false, okM = false, okD = false;
    const int ar = tekst.mid(0, 4).toInt(&okA);
    const int maned = tekst.mid(5, 2).toInt(&okM);
    const int dag = tekst.mid(8, 2).toInt(&okD);
    const QDate dato(ar, maned, dag);
    if (!okA || !okM || !okD || !dato.isValid())
        return std::nullopt;
    return dato;
}

// Missing or non-numeric text gives 0 and doesn't stop the reading, unlike a bad date: " 5 " gives
// 5, "5." gives 0.
int heltall(const QString& tekst) {
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString kortDato(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

QString Katalogprove::Trinn() const {
    // A missing upper level was read as 0 and so takes the single form: 5 and 0 give "5.", as do 5
    // and 5.
    return TrinnFra < TrinnTil ? QStringLiteral("%1. - %2.").arg(TrinnFra).arg(TrinnTil)
                               : QStringLiteral("%1.").arg(TrinnFra);
}

QString ProvetypeTekst(const QString& kode) {
    return slaOpp(kProvetyper, kode);
}

QString FerdighetTekst(const QString& kode) {
    return slaOpp(kFerdigheter, kode);
}

// `feil` is written without a null test, so the caller must pass a string. It is left untouched on
// success.
std::optional<QVector<Katalogprove>> LesProvekatalog(const QByteArray& xml, QString* feil) {
    const std::optional<PasXmlNode> rot = LesPasXml(xml);
    if (!rot) {
        // The parser's own (English) reason says nothing to the user.
        *feil = QStringLiteral("fikk ikke lastet inn xml");
        return std::nullopt;
    }
    // The prefix is part of the name searched for. A list element without tests gives an empty
    // catalogue, which is a different answer from nullopt.
    const PasXmlNode* prover = rot->forste(QStringLiteral("po:Prover"));
    if (!prover) {
        *feil = QStringLiteral("Svaret inneholder ingen prøveliste.");
        return std::nullopt;
    }
    QVector<Katalogprove> katalog;
    for (const PasXmlNode& p : prover->barn) {
        Katalogprove k;
        const auto v = [&p](const char* navn) { return p.tekstAv(QString::fromUtf8(navn)); };
        k.Type = v("po:Type").left(5);
        k.Ferdighet = v("po:Ferdighet").left(10);
        k.Sprak = v("po:Sprak").left(10);
        k.TrinnFra = heltall(v("po:TrinnFra"));
        k.TrinnTil = heltall(v("po:TrinnTil"));
        // Pairs each element name with the field it fills, so one loop reads all four dates and
        // can name the faulty one: "2025-13-01" in po:PameldingStopp gives a message with that
        // name and the text. The pointers lead into this round's `k`.
        const std::pair<const char*, QDate*> datoer[] = {
            {"po:GjennomforingStart", &k.GjennomforingStart},
            {"po:GjennomforingStopp", &k.GjennomforingStopp},
            {"po:PameldingStart", &k.PameldingStart},
            {"po:PameldingStopp", &k.PameldingStopp}};
        for (const auto& [navn, dato] : datoer) {
            const std::optional<QDate> d = lesDato(v(navn));
            if (!d) {
                *feil =
                    QStringLiteral("Ugyldig dato i %1: «%2»").arg(QString::fromUtf8(navn), v(navn));
                return std::nullopt;
            }
            *dato = *d;
        }
        k.Kode = v("po:Kode").left(40);
        // Compared with the exact word; other text, or a missing element, gives false.
        k.ErUtproving = v("po:ErUtproving").trimmed() == u"true";
        k.Ar = v("po:Ar").left(4);
        k.Beskrivelse = v("po:Beskrivelse").left(100);
        katalog << k;
    }
    return katalog;
}

QString Gruppeinfo(const QString& type, const QString& ferdighet, const QDate& pameldingStart,
                   const QDate& pameldingStopp, const QDate& gjennomforingStart,
                   const QDate& gjennomforingStopp, const QString& beskrivelse, bool utproving) {
    // These four lines are present even when a date is invalid; its place is then left blank
    // around the dash. Description and trial mark add a line each when they apply.
    QStringList linjer{QStringLiteral("Prøvetype: ") + ProvetypeTekst(type),
                       QStringLiteral("Ferdighet: ") + FerdighetTekst(ferdighet),
                       QStringLiteral("Påmelding: ") + kortDato(pameldingStart) +
                           QStringLiteral(" - ") + kortDato(pameldingStopp),
                       QStringLiteral("Gjennomføring: ") + kortDato(gjennomforingStart) +
                           QStringLiteral(" - ") + kortDato(gjennomforingStopp)};
    if (!beskrivelse.isEmpty())
        linjer << QStringLiteral("Beskrivelse: ") + beskrivelse;
    if (utproving)
        linjer << QStringLiteral("Utprøving");
    return linjer.join(QStringLiteral("\r\n"));
}

namespace {

// An invalid date is stored as NULL. This happens for the empty entry used when no test was
// chosen, since LesProvekatalog lets no invalid date through.
QVariant datoVerdi(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// The values must stand in the order of the column list. The entry's own Ar is not stored; the
// group belongs to the active school year.
qint64 nyGruppe(Database& db, const Katalogprove& k, const QString& navn) {
    return db.insertReturningId(
        QStringLiteral("INSERT INTO Prove (SkoleId, SkoleAr, Navn, Kode, TestType, Ferdighet, "
                       "Sprak, TrinnFra, TrinnTil, GjennomforingStart, GjennomforingStopp, "
                       "PameldingStart, PameldingStopp, ErUtproving, Beskrivelse) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING Id"),
        {BrukerTilgang.SkoleId, AktivtSkoleAr, navn.left(kNavnBredde), k.Kode, k.Type, k.Ferdighet,
         k.Sprak, k.TrinnFra, k.TrinnTil, datoVerdi(k.GjennomforingStart),
         datoVerdi(k.GjennomforingStopp), datoVerdi(k.PameldingStart), datoVerdi(k.PameldingStopp),
         k.ErUtproving, k.Beskrivelse});
}

} // namespace

int OpprettProvegrupper(Database& db, const std::optional<Katalogprove>& prove, bool perKlasse) {
    const Katalogprove k = prove.value_or(Katalogprove{});
    const QString test = k.ErUtproving ? QStringLiteral("_test") : QString();
    // The name is built from parts: an NP test in LES for class 5A gives "NPLES_5A", and
    // "NPLES_5A_test" for a trial. Without classes the first level takes the class's place:
    // "NPLES_5".
    const QString start = k.Type + k.Ferdighet + u'_';
    qint64 sist = -1;
    Transaction t(db);
    if (perKlasse) {
        QSqlQuery klasser = db.exec(
            QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND SkoleAr = ? "
                           "AND KlasseTrinn = ? ORDER BY KlasseNavn COLLATE norsk, Id"),
            {BrukerTilgang.SkoleId, AktivtSkoleAr, k.TrinnFra});
        // The classes are read out in full first, so that no insert runs while the select is still
        // being stepped through.
        QVector<std::pair<QVariant, QString>> liste;
        while (klasser.next())
            liste << std::pair{klasser.value(0), klasser.value(1).toString().trimmed()};
        for (const auto& [klasse, navn] : liste) {
            // Overwritten for each class, so with 5A and 5B the id returned is that of 5B. A level
            // without classes leaves it at -1.
            sist = nyGruppe(db, k, start + navn + test);
            // A pupil whose Sluttet is NULL counts as still attending; without COALESCE the
            // comparison would drop that row.
            db.exec(QStringLiteral("INSERT INTO ProveElev (ProveId, ElevArId, SkoleId) "
                                   "SELECT ?, Id, SkoleId FROM ElevAr WHERE KlasseId = ? AND "
                                   "COALESCE(Sluttet, FALSE) = FALSE"),
                    {sist, klasse});
        }
    } else {
        // Nothing chosen gives a lone "_": the group is made of empty values.
        const QString trinn = prove ? QString::number(k.TrinnFra) : QString();
        sist = nyGruppe(db, k, start + trinn + test);
    }
    // Comes after the last insert, so the groups and their pupils take effect together.
    t.commit();
    return int(sist);
}
