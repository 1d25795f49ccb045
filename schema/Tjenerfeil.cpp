#include "schema/Tjenerfeil.h"

#include <QStringList>

namespace Schema {

namespace {

// SQLSTATE insufficient_privilege, which the Qt driver puts after the server's text.
constexpr auto kManglerRett = "(42501)";

bool nevner(const QString& tekst, std::initializer_list<const char*> biter) {
    for (const char* bit : biter)
        if (tekst.contains(QString::fromUtf8(bit), Qt::CaseInsensitive))
            return true;
    return false;
}

// The server's text: the detail up to the Qt driver's own words and the statement.
QString tjenerensTekst(const QString& detalj) {
    QString t = detalj;
    if (const qsizetype qt = t.indexOf(QStringLiteral("QPSQL:")); qt >= 0)
        t.truncate(qt);
    return t.trimmed();
}

QString tjener(const ConnectionParams& p) {
    return p.host.isEmpty() ? QStringLiteral("den lokale tjeneren") : p.host;
}

QString databasen(const ConnectionParams& p) {
    return QStringLiteral("«%1» på %2").arg(p.database, tjener(p));
}

QString tilkoblingsfeil(const QString& tekst, const ConnectionParams& p) {
    if (nevner(tekst, {"no password supplied"}))
        return QStringLiteral("Databasetjeneren på %1 vil ha et passord for brukeren «%2», men "
                              "ingen er oppgitt. Sett PGPASSWORD, eller skriv passordet i "
                              "~/.pgpass.")
            .arg(tjener(p), p.user);
    if (nevner(tekst, {"password authentication failed", "peer authentication failed",
                       "ident authentication failed"}))
        return QStringLiteral("Databasetjeneren på %1 godtok ikke brukeren «%2» med dette "
                              "passordet. Sjekk brukernavnet og passordet (PGPASSWORD eller "
                              "~/.pgpass).")
            .arg(tjener(p), p.user);
    if (nevner(tekst, {"pg_hba.conf"}))
        return QStringLiteral("Databasetjeneren på %1 tar ikke imot brukeren «%2» til databasen "
                              "«%3» fra denne maskinen. Tjenerens pg_hba.conf må gi tilgang.")
            .arg(tjener(p), p.user, p.database);
    if (nevner(tekst, {"role \""}))
        return QStringLiteral("Brukeren «%1» finnes ikke på databasetjeneren på %2. Lag den "
                              "først (createuser).")
            .arg(p.user, tjener(p));
    if (nevner(tekst, {"connection refused", "could not translate host name", "timeout expired",
                       "no such file or directory", "is the server running", "no route to host",
                       "network is unreachable"}))
        return QStringLiteral("Får ikke kontakt med databasetjeneren på %1, port %2. Sjekk at "
                              "tjeneren kjører, og at vert og port er riktige.")
            .arg(tjener(p))
            .arg(p.port);
    return QStringLiteral("Får ikke kontakt med databasen %1.").arg(databasen(p));
}

} // namespace

Tjenerfeil beskrivTjenerfeil(const DbError& feil, const ConnectionParams& p, Tjenerfase fase) {
    const QString tekst = tjenerensTekst(feil.detail());
    // These say themselves what is wrong (and what to do); the server said nothing.
    if (feil.kind() == DbError::Kind::Validation || feil.kind() == DbError::Kind::Unsuitable)
        return {feil.message(), feil.kind() == DbError::Kind::Unsuitable ? QString() : tekst};
    if (feil.kind() == DbError::Kind::NoSuchDatabase)
        return {QStringLiteral("Databasen «%1» finnes ikke på %2. Lag den først (createdb), "
                               "med brukeren «%3» som eier.")
                    .arg(p.database, tjener(p), p.user),
                tekst};
    if (fase == Tjenerfase::Tilkobling)
        return {tilkoblingsfeil(tekst, p), tekst};
    if (feil.detail().contains(QString::fromUtf8(kManglerRett)))
        return {QStringLiteral("Brukeren «%1» har ikke rett til å lage tabeller i databasen %2. "
                               "Ingenting er skrevet i den. Brukeren må eie databasen "
                               "(createdb --owner=%1).")
                    .arg(p.user, databasen(p)),
                tekst};
    QString hva =
        QStringLiteral("Kunne ikke lage tabellene i databasen %1. Ingenting er skrevet i den.")
            .arg(databasen(p));
    // The database layer's own sentence for a known kind of failure ("Teksten er for lang ...");
    // the general one only repeats the server's text.
    if (feil.kind() != DbError::Kind::General)
        hva += u' ' + feil.message();
    return {hva, tekst.isEmpty() ? feil.message() : tekst};
}

} // namespace Schema
