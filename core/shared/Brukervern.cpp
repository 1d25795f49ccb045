#include "core/shared/Brukervern.h"

#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace {

const QString kId = QStringLiteral("Id");
const QString kSystem = QStringLiteral("System");
const QString kSluttet = QStringLiteral("Sluttet");
const QString kSkrivebeskytt = QStringLiteral("Skrivebeskytt");
const QString kSkoleId = QStringLiteral("SkoleId");
const QString kBrukernavn = QStringLiteral("Brukernavn");

// The rights a holder of the System right may only lose to another holder of it.
const char* const kRettigheter[] = {
    "Utskrifter",     "Karakter",          "Eksamen",        "FronterVis",
    "Grunnlagsdata",  "Oppsett",           "Personale",      "GrunnlagsdataRediger",
    "FagEgenRediger", "FagAlleVis",        "FagAlleRediger", "KlasseEgenRediger",
    "KlasseAlleVis",  "KlasseAlleRediger",
};

// A row (alias `%1`) of a holder of the System right who can log on: not left, a user name and
// a password (its hash, or one from before hashing that the logon still takes once).
const char* const kAktivSystembruker =
    "%1System = TRUE AND COALESCE(%1Sluttet, FALSE) = FALSE AND COALESCE(TRIM(%1Brukernavn), "
    "'') <> '' AND (COALESCE(TRIM(%1PassordHash), '') <> '' OR COALESCE(TRIM(%1Passord), '') <> "
    "'')";

QString aktivSystembruker(const char* alias) {
    return QString::fromUtf8(kAktivSystembruker).arg(QString::fromUtf8(alias));
}

// The columns of a staff row that decide whether it is a System user who can log on.
const QStringList& paloggingsfelt() {
    static const QStringList felt{kSkoleId,
                                  kSystem,
                                  kSluttet,
                                  kBrukernavn,
                                  QStringLiteral("PassordHash"),
                                  QStringLiteral("Passord")};
    return felt;
}

// A staff row as the rules look at it: stored, or as it would be after a save.
struct Konto {
    bool finnes = false;
    int skoleId = 0;
    bool system = false;
    bool sluttet = false;
    QString brukernavn;
    QString hash;
    QString klar;

    // The same test as kAktivSystembruker, on the values in hand.
    bool aktivSystembruker() const {
        return finnes && system && !sluttet && !brukernavn.trimmed().isEmpty() &&
               (!hash.trimmed().isEmpty() || !klar.trimmed().isEmpty());
    }
};

Konto lesKonto(Database& db, const QVariant& id) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT %1 FROM Lerer WHERE Id = ?")
                              .arg(paloggingsfelt().join(QStringLiteral(", "))),
                          {id});
    if (!q.next())
        return {};
    return {true,
            q.value(0).toInt(),
            q.value(1).toBool(),
            q.value(2).toBool(),
            q.value(3).toString(),
            q.value(4).toString(),
            q.value(5).toString()};
}

// The stored row `lagret` with what the set holds for the columns it has.
Konto etterLagring(const Dataset& ds, const Konto& lagret) {
    const auto felt = [&](const char* navn) -> std::optional<QVariant> {
        const QString f = QString::fromUtf8(navn);
        return ds.hasField(f) ? std::optional<QVariant>(ds.value(f)) : std::nullopt;
    };
    Konto etter = lagret;
    if (const auto v = felt("SkoleId"))
        etter.skoleId = v->toInt();
    if (const auto v = felt("System"))
        etter.system = v->toBool();
    if (const auto v = felt("Sluttet"))
        etter.sluttet = v->toBool();
    if (const auto v = felt("Brukernavn"))
        etter.brukernavn = v->toString();
    if (const auto v = felt("PassordHash"))
        etter.hash = v->toString();
    if (const auto v = felt("Passord"))
        etter.klar = v->toString();
    return etter;
}

// The one rule that keeps every school within reach of its system dialog: each school that
// has a System user who can log on keeps one after the row `id` becomes `etter` (deleted: not
// found). Users of all schools count for every school. Returns the name of the first school
// that would be left without one; empty when none would. Only a row that is such a user now
// can take the last one away.
QString skoleUtenSystembruker(Database& db, const QVariant& id, const Konto& for_,
                              const Konto& etter) {
    if (!for_.aktivSystembruker())
        return {};
    const bool teller = etter.aktivSystembruker();
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT s.SkoleNavn FROM Skole s WHERE (? = 0 OR s.Id = ?) AND NOT "
                       "EXISTS (SELECT 1 FROM Lerer l WHERE l.Id <> ? AND %1 AND l.SkoleId IN "
                       "(s.Id, 0)) AND NOT (? = 1 AND (? = 0 OR s.Id = ?)) ORDER BY s.Id")
            .arg(aktivSystembruker("l.")),
        {for_.skoleId, for_.skoleId, id, teller ? 1 : 0, etter.skoleId, etter.skoleId});
    if (!q.next())
        return {};
    const QString navn = q.value(0).toString().trimmed();
    return navn.isEmpty() ? QStringLiteral("skolen") : navn;
}

QString tekst(const char* bokmal, const char* nynorsk) {
    return iMalform(GjeldendeMalform(), bokmal, nynorsk);
}

bool endret(const Dataset& ds, const QString& felt) {
    return ds.hasField(felt) && ds.value(felt).toString() != ds.oldValue(felt).toString();
}

bool krysset(const Dataset& ds, const QString& felt) {
    return ds.hasField(felt) && ds.asBool(felt) && !ds.oldValue(felt).toBool();
}

bool fjernet(const Dataset& ds, const QString& felt) {
    return ds.hasField(felt) && !ds.asBool(felt) && ds.oldValue(felt).toBool();
}

bool harSystem(const Dataset& ds) {
    return ds.hasField(kSystem) && (ds.oldValue(kSystem).toBool() || ds.asBool(kSystem));
}

bool nyRad(const Dataset& ds) {
    return ds.state() == Dataset::State::Insert;
}

// Puts `felt` back to what the row held before the edit and refuses the post.
[[noreturn]] void avvis(Dataset& ds, const QStringList& felt, const QString& hvorfor) {
    for (const QString& f : felt)
        if (ds.hasField(f))
            ds.setValue(f, ds.oldValue(f));
    throw DbError(hvorfor, DbError::Kind::Validation);
}

[[noreturn]] void avvis(Dataset& ds, const QStringList& felt, const char* bokmal,
                        const char* nynorsk) {
    avvis(ds, felt, tekst(bokmal, nynorsk));
}

void sjekkSystemrett(Dataset& ds) {
    if (BrukerTilgang.System || !endret(ds, kSystem))
        return;
    avvis(ds, {kSystem}, "Bare brukere med System-tilgang kan endre System-tilgangen.",
          "Berre brukarar med System-tilgang kan endre System-tilgangen.");
}

void sjekkPalogging(Dataset& ds) {
    // The shown password column follows the hash: it is put back with it.
    const QStringList felt{kBrukernavn, QStringLiteral("Passord"), QStringLiteral("PassordHash"),
                           QStringLiteral("PassordVist")};
    if (Brukervern::kanEndrePalogging(ds) ||
        std::none_of(felt.cbegin(), felt.cend(), [&](const QString& f) { return endret(ds, f); }))
        return;
    avvis(ds, felt,
          "Bare brukere med System-tilgang kan endre brukernavn og passord for brukere med "
          "System-tilgang.",
          "Berre brukarar med System-tilgang kan endre brukarnamn og passord for brukarar med "
          "System-tilgang.");
}

// A System account is disabled, restricted or moved only by a holder of the right.
void sjekkSystemkonto(Dataset& ds, const Konto& konto) {
    if (BrukerTilgang.System || !konto.system)
        return;
    QStringList rettigheter;
    for (const char* rett : kRettigheter)
        rettigheter << QString::fromUtf8(rett);
    const bool begrenset = krysset(ds, kSluttet) || krysset(ds, kSkrivebeskytt) ||
                           endret(ds, kSkoleId) ||
                           std::any_of(rettigheter.cbegin(), rettigheter.cend(),
                                       [&](const QString& f) { return fjernet(ds, f); });
    if (!begrenset)
        return;
    avvis(ds, rettigheter + QStringList{kSluttet, kSkrivebeskytt, kSkoleId},
          "Bare brukere med System-tilgang kan begrense, sperre eller flytte en bruker med "
          "System-tilgang.",
          "Berre brukarar med System-tilgang kan avgrense, sperre eller flytte ein brukar med "
          "System-tilgang.");
}

// Nobody takes away his own System right or marks himself as left.
void sjekkEgenKonto(Dataset& ds) {
    if (nyRad(ds) || ds.value(kId).toInt() != BrukerTilgang.BrukerId)
        return;
    if (fjernet(ds, kSystem))
        avvis(ds, {kSystem}, "Du kan ikke ta fra deg selv System-tilgangen!",
              "Du kan ikkje ta frå deg sjølv System-tilgangen!");
    if (krysset(ds, kSluttet))
        avvis(ds, {kSluttet}, "Du kan ikke markere deg selv som sluttet!",
              "Du kan ikkje markere deg sjølv som slutta!");
}

// Whatever column the save changes (user name, password, System, Sluttet, school), every
// school keeps a System user who can log on.
void sjekkSystembrukerIgjen(Dataset& ds, const Konto& konto) {
    if (nyRad(ds))
        return;
    const QString skole =
        skoleUtenSystembruker(*ds.database(), ds.value(kId), konto, etterLagring(ds, konto));
    if (skole.isEmpty())
        return;
    // The shown password column follows the hash: it is put back with it.
    avvis(ds, paloggingsfelt() + QStringList{QStringLiteral("PassordVist")},
          tekst("Brukeren er den siste med System-tilgang som kan logge på ved %1. Endringen er "
                "ikke lagret.",
                "Brukaren er den siste med System-tilgang som kan logge på ved %1. Endringa er "
                "ikkje lagra.")
              .arg(skole));
}

// Whether a row other than `id` holds the user name `lagret` (without its trailing blanks) where
// a row of school `skole` meets it at the logon: at the school and among the users of all
// schools; a user of all schools meets the rows of every school.
bool brukernavnBrukt(Database& db, const QVariant& id, const QString& lagret, int skole) {
    QVariantList verdier{id, lagret, lagret.trimmed()};
    QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM Lerer WHERE Id <> ? AND (Brukernavn = ? OR Brukernavn = ?)");
    if (skole != 0) {
        sql += QStringLiteral(" AND SkoleId IN (?, 0)");
        verdier << skole;
    }
    return db.scalar(sql, verdier).toInt() > 0;
}

// The logon takes the first row of a name at the school, then among the users of all schools:
// a second row of the same name would be out of reach, or take the first one's place.
void sjekkBrukernavn(Dataset& ds, const Konto& konto) {
    const bool flyttet = endret(ds, kSkoleId);
    if (!ds.hasField(kBrukernavn) || (!nyRad(ds) && !endret(ds, kBrukernavn) && !flyttet))
        return;
    QString lagret = ds.text(kBrukernavn);
    while (lagret.endsWith(u' '))
        lagret.chop(1);
    const QString navn = lagret.trimmed();
    if (navn.isEmpty())
        return;
    const int skole = ds.hasField(kSkoleId) ? ds.value(kSkoleId).toInt()
                      : konto.finnes        ? konto.skoleId
                                            : BrukerTilgang.SkoleId;
    const QVariant id = nyRad(ds) || ds.value(kId).isNull() ? QVariant(-1) : ds.value(kId);
    if (!brukernavnBrukt(*ds.database(), id, lagret, skole))
        return;
    // A new row's school is the one the form gave it; put back to the empty row's, the user
    // would be stored at no school at all once the name is put right.
    avvis(ds, nyRad(ds) ? QStringList{kBrukernavn} : QStringList{kBrukernavn, kSkoleId},
          tekst("Brukernavnet \"%1\" er allerede i bruk. Velg et annet brukernavn.",
                "Brukarnamnet \"%1\" er allereie i bruk. Vel eit anna brukarnamn.")
              .arg(navn));
}

} // namespace

namespace Brukervern {

void sjekkLagring(Dataset& personale) {
    sjekkSystemrett(personale);
    sjekkPalogging(personale);
    if (!personale.database())
        return;
    const Konto konto =
        nyRad(personale) ? Konto{} : lesKonto(*personale.database(), personale.value(kId));
    sjekkSystemkonto(personale, konto);
    sjekkEgenKonto(personale);
    sjekkSystembrukerIgjen(personale, konto);
    sjekkBrukernavn(personale, konto);
}

bool kanEndrePalogging(const Dataset& personale) {
    return BrukerTilgang.System || !harSystem(personale);
}

QString slettehindring(Database& db, const QVariant& id) {
    if (id.toInt() == BrukerTilgang.BrukerId)
        return tekst("Du kan ikke slette deg selv!", "Du kan ikkje slette deg sjølv!");
    const Konto konto = lesKonto(db, id);
    if (konto.system && !BrukerTilgang.System)
        return tekst("Bare brukere med System-tilgang kan slette en bruker med System-tilgang.",
                     "Berre brukarar med System-tilgang kan slette ein brukar med System-tilgang.");
    if (!skoleUtenSystembruker(db, id, konto, Konto{}).isEmpty())
        return tekst("Brukeren er den siste med System-tilgang ved skolen og kan ikke slettes.",
                     "Brukaren er den siste med System-tilgang ved skulen og kan ikkje slettast.");
    return {};
}

void sjekkSletting(Database& db, const QVariant& id) {
    const QString hindring = slettehindring(db, id);
    if (!hindring.isEmpty())
        throw DbError(hindring, DbError::Kind::Validation);
}

QString ledigBrukernavn(Database& db, int skoleId, const QString& navn) {
    QString ledig = navn;
    for (int n = 2; brukernavnBrukt(db, -1, ledig, skoleId); ++n)
        ledig = navn + QString::number(n);
    return ledig;
}

QStringList gjorBrukernavnLedige(Database& db, int skoleId) {
    QStringList endret;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT l.Id, l.Brukernavn, l.Fornavn, l.Etternavn FROM Lerer l WHERE "
                       "l.SkoleId = ? AND COALESCE(TRIM(l.Brukernavn), '') <> '' AND EXISTS "
                       "(SELECT 1 FROM Lerer a WHERE a.SkoleId = 0 AND (a.Brukernavn = "
                       "l.Brukernavn OR a.Brukernavn = TRIM(l.Brukernavn))) ORDER BY l.Id"),
        {skoleId});
    while (q.next()) {
        const QString navn = q.value(1).toString().trimmed();
        const QString ledig = ledigBrukernavn(db, skoleId, navn);
        // unchecked: a row the caller wrote in its own transaction, not yet seen by anyone
        db.exec(QStringLiteral("UPDATE Lerer SET Brukernavn = ? WHERE Id = ?"),
                {ledig, q.value(0)});
        const QString person =
            (q.value(2).toString().trimmed() + u' ' + q.value(3).toString().trimmed()).trimmed();
        endret << tekst("Brukernavnet \"%1\" er i bruk av en bruker for alle skoler: %2 fikk "
                        "brukernavnet \"%3\".",
                        "Brukarnamnet \"%1\" er i bruk av ein brukar for alle skular: %2 fekk "
                        "brukarnamnet \"%3\".")
                      .arg(navn, person, ledig);
    }
    return endret;
}

} // namespace Brukervern
