/*
 * Registers a school's test groups with the exam service over HTTP and reads back how the
 * registration went. EksporterProver runs the upload: SjekkProveEksport must pass before the
 * logon, then LesProveUtvalg collects the groups with teachers and pupils, LagProvePamelding turns
 * them into XML, and SendProvePamelding posts it and picks out a reference. The reference is
 * stored in Prove.PAS_GUID, and HentProveStatus takes such a reference to fetch the XML answer
 * that LesProveStatus flattens into report rows. Progress and faults gather in the caller's
 * `status` list, and gruppeVilkar gives reading and storing the same choice of groups.
 */
#include "pupils/ProveEksport.h"

#include "platform/db/Database.h"
#include "pupils/PasKlient.h"
#include "pupils/PasXml.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>

namespace {

// Gives an SQL expression, not a value: callers splice it into their column list with %1, and
// `alias` must be the alias their query gives the person table ("l" or "e").
QString fnr(const PasKontekst& k, const char* alias) {
    return PasFodselsnrSql(k.db, QString::fromUtf8(alias));
}

// The chosen groups: one type, and one group unless all are chosen.
QString gruppeVilkar(const ProveValg& valg, QVariantList& verdier, const PasKontekst& k) {
    // Values are appended, in the order of the question marks below, so a caller whose statement
    // has earlier placeholders puts those values in first. With gruppeId 0 three values are added;
    // with gruppeId 12 a fourth, 12, goes with "p.Id = ?". The columns are prefixed, so the
    // statement must name Prove as p.
    verdier << k.skoleId << k.skoleAr << valg.testType;
    QString sql = QStringLiteral("p.SkoleId = ? AND p.SkoleAr = ? AND p.TestType = ?");
    if (valg.gruppeId > 0) {
        sql += QStringLiteral(" AND p.Id = ?");
        verdier << valg.gruppeId;
    }
    return sql;
}

void skrivAnsvarlig(QXmlStreamWriter& x, const PasPerson& l) {
    SkrivPasPost(x, "pa:Provegruppeansvarlig",
                 {{"pa:Fodselsnr", l.fodselsnr},
                  {"pa:Fornavn", l.fornavn},
                  {"pa:Etternavn", l.etternavn},
                  {"pa:Epostadresse", l.epost},
                  {"pa:Mobilnr", l.mobil}});
}

void skrivElev(QXmlStreamWriter& x, const PasPerson& e, const QString& aktivMalform) {
    x.writeStartElement(QStringLiteral("pa:Elev"));
    SkrivPasElement(x, "pa:Fodselsnr", e.fodselsnr);
    SkrivPasElement(x, "pa:Fornavn", e.fornavn);
    SkrivPasElement(x, "pa:Etternavn", e.etternavn);
    SkrivPasElement(x, "pa:Malform", PasMalformTekst(e.malform, aktivMalform));
    // Pupils who start lower secondary name the school they came from.
    if (e.klassetrinn == 8)
        SkrivPasElement(x, "pa:AvgiverskoleOrgnr", e.avgiverskoleOrgnr);
    x.writeEndElement();
}

// Identity number to name, from a statement whose columns are name and number.
QHash<QString, QString> navnEtterNummer(Database& db, const QString& sql,
                                        const QVariantList& verdier) {
    // The first row for a number wins and later ones are skipped, so the ORDER BY of the statement
    // decides which name is kept. Both callers order by id, which gives the row with the lowest
    // id.
    QHash<QString, QString> ut;
    QSqlQuery q = db.exec(sql, verdier);
    while (q.next()) {
        const QString nr = q.value(1).toString();
        if (!ut.contains(nr))
            ut.insert(nr, q.value(0).toString());
    }
    return ut;
}

} // namespace

QStringList ProveTesttyper(Database& db, int skoleId, const QString& skoleAr) {
    QStringList ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT TestType FROM Prove WHERE SkoleId = ? "
                                         "AND SkoleAr = ? AND TestType IS NOT NULL "
                                         "ORDER BY TestType"),
                          {skoleId, skoleAr});
    while (q.next())
        ut << q.value(0).toString();
    return ut;
}

QList<QPair<int, QString>> ProveGrupperAvType(Database& db, int skoleId, const QString& skoleAr,
                                              const QString& testType) {
    // The name decides the order and the id settles equal names, so groups that share a name come
    // in the same order on each read.
    QList<QPair<int, QString>> ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Navn FROM Prove WHERE SkoleId = ? AND "
                                         "SkoleAr = ? AND TestType = ? ORDER BY Navn, Id"),
                          {skoleId, skoleAr, testType});
    while (q.next())
        ut.append({int(q.value(0).toDouble()), q.value(1).toString()});
    return ut;
}

QList<PasGruppe> LesProveUtvalg(const PasKontekst& k, const ProveValg& valg) {
    // Both person queries bind these three values in this order. They fetch the persons of the
    // whole test type even when one group is chosen; gruppeId narrows just the group query at the
    // end.
    const QVariantList type{k.skoleId, k.skoleAr, valg.testType};
    // The group id comes first in the row, so that a teacher can be matched to a group. A teacher
    // responsible for two groups gives two rows. COALESCE lets a teacher whose Sluttet is null
    // count as still employed.
    const auto lerere = LesPasPersoner(
        k.db,
        QStringLiteral("SELECT pl.ProveId, l.Fornavn, l.Etternavn, l.Epost, l.Mobil, %1 AS "
                       "Fodselsnr FROM ProveLerer pl JOIN Prove p ON p.Id = pl.ProveId "
                       "JOIN Lerer l ON l.Id = pl.LererId WHERE l.SkoleId = ? AND "
                       "p.SkoleAr = ? AND p.TestType = ? AND COALESCE(l.Sluttet, FALSE) = FALSE "
                       "ORDER BY l.Etternavn, l.Fornavn, l.Id")
            .arg(fnr(k, "l")),
        type);
    // The class is a LEFT JOIN so that a pupil year without a class still goes with its group; its
    // KlasseTrinn is then null. The `k` inside the SQL is the Klasse alias and has nothing to do
    // with the context parameter `k`.
    const auto elever = LesPasPersoner(
        k.db,
        QStringLiteral("SELECT pe.ProveId, e.Etternavn, e.Fornavn, ea.Malform, "
                       "e.AvgiverskoleOrgnr, k.KlasseTrinn, %1 AS Fodselsnr FROM ProveElev pe "
                       "JOIN Prove p ON p.Id = pe.ProveId JOIN ElevAr ea ON ea.Id = pe.ElevArId "
                       "JOIN Elev e ON e.Id = ea.ElevId LEFT JOIN Klasse k ON k.Id = ea.KlasseId "
                       "WHERE ea.SkoleId = ? AND p.SkoleAr = ? AND p.TestType = ? "
                       "ORDER BY e.Etternavn, e.Fornavn, ea.Id")
            .arg(fnr(k, "e")),
        type);
    QVariantList verdier;
    // This fills `verdier` as well as giving the condition, so it has to run before the list is
    // passed on below.
    const QString vilkar = gruppeVilkar(valg, verdier, k);
    return LesPasGrupper(k.db,
                         QStringLiteral("SELECT p.Id, p.Kode, p.Navn FROM Prove p WHERE %1 "
                                        "ORDER BY p.Kode, p.Navn, p.Id")
                             .arg(vilkar),
                         verdier, lerere, elever);
}

// The checks run in stages and stop at the first stage that fails: user and school, then groups
// found, then responsible staff, then pupils. Within the last stage the faults are collected, so
// the user can correct several in one go.
bool SjekkProveEksport(const PasKontekst& k, const ProveValg& valg, QStringList& status) {
    status.clear();
    if (!SjekkBrukerOgSkole(status, EpostInnloggetBruker(k.db, k.brukerId), k.orgNr))
        return false;
    const QList<PasGruppe> grupper = LesProveUtvalg(k, valg);
    if (grupper.isEmpty()) {
        status << QStringLiteral("Ingen prøvegrupper finnes.");
        return false;
    }
    bool ok = true;
    // The loop goes on after a fault, so that the user sees all groups without a responsible
    // teacher at once.
    for (const PasGruppe& g : grupper)
        if (g.ansvarlige.isEmpty()) {
            status << QStringLiteral("Gruppen %1 mangler gruppeansvarlig.").arg(g.navn);
            ok = false;
        }
    // The details of the responsible staff are looked at once no group lacks one; `!ok` cuts the
    // call short otherwise.
    if (!ok || !SjekkAnsvarlige(status, grupper))
        return false;
    // A failure here does not return: the school check below still runs and can turn `ok` to false
    // but never back to true.
    ok = SjekkElevFodselsnr(status, grupper);
    for (const PasGruppe& g : grupper) {
        QStringList mangler;
        // Year 8 is the same condition under which skrivElev writes AvgiverskoleOrgnr, so the two
        // must be changed together. A pupil in year 5 with no such number passes.
        for (const PasPerson& e : g.elever)
            if (e.klassetrinn == 8 && e.avgiverskoleOrgnr.isEmpty())
                mangler << QStringLiteral("- elev mangler AvgiverskoleOrgnr, %1 %2")
                               .arg(e.fornavn, e.etternavn);
        if (!mangler.isEmpty()) {
            // A group's faults become one entry of `status` with line breaks inside: two pupils
            // lacking the number give one entry of three lines, the heading and two names.
            status << (QStringList{QStringLiteral("Feil, elever på gruppe %1:").arg(g.navn)} +
                       mangler)
                          .join(QStringLiteral("\r\n"));
            ok = false;
        }
    }
    return ok;
}

QByteArray LagProvePamelding(const PasKontekst& k, const QList<PasGruppe>& grupper) {
    QByteArray ut;
    QXmlStreamWriter x(&ut);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("pa:Pamelding"));
    // The prefixes are written as part of the element names, so the namespaces are declared as
    // plain attributes. They must come straight after the start of the root element, before its
    // first child.
    x.writeAttribute(QStringLiteral("xmlns:po"),
                     QStringLiteral("urn:udir:proverapi:sas:proveoversikt"));
    x.writeAttribute(QStringLiteral("xmlns:ct"), QStringLiteral("urn:udir:proverapi:sas:common"));
    x.writeAttribute(QStringLiteral("xmlns:pa"),
                     QStringLiteral("urn:udir:proverapi:sas:pamelding"));
    SkrivPasElement(x, "pa:Brukernavn", k.brukernavn);
    SkrivPasElement(x, "pa:Orgnr", k.orgNr);
    SkrivPasElement(x, "pa:EpostadresseVedFeil", EpostInnloggetBruker(k.db, k.brukerId));
    x.writeStartElement(QStringLiteral("pa:Provegrupper"));
    for (const PasGruppe& g : grupper) {
        x.writeStartElement(QStringLiteral("pa:Provegruppe"));
        SkrivPasElement(x, "pa:Navn", g.navn);
        SkrivPasElement(x, "pa:Provekode", g.kode);
        x.writeStartElement(QStringLiteral("pa:Provegruppeansvarlige"));
        for (const PasPerson& l : g.ansvarlige)
            skrivAnsvarlig(x, l);
        x.writeEndElement();
        x.writeStartElement(QStringLiteral("pa:Elever"));
        for (const PasPerson& e : g.elever)
            skrivElev(x, e, k.aktivMalform);
        x.writeEndElement();
        x.writeEndElement();
    }
    // Closes the elements still open, pa:Provegrupper and pa:Pamelding, which have no
    // writeEndElement of their own.
    x.writeEndDocument();
    return ut;
}

QString SendProvePamelding(PasKlient& klient, const QByteArray& dokument, QStringList& status) {
    const PasSvar svar = klient.api("POST", QStringLiteral("/sas/pamelding"), dokument);
    // An accepted upload answers with its reference; an answer without one (an error page
    // behind a proxy, a cut body) has not been taken, whatever its status line says.
    QString referanse;
    // Other status codes, 200 among them, leave the reference empty and count as a refusal. So
    // does a 202 whose body is not a JSON object or whose "reference" is missing or not a string.
    if (svar.statuskode == 202) {
        const QJsonDocument json = QJsonDocument::fromJson(svar.tekst);
        if (json.isObject())
            referanse = json.object().value(QStringLiteral("reference")).toString();
        referanse.remove(u'"');
    }
    // The trimmed text serves the test alone, so a reference of just spaces is refused while an
    // accepted one is returned with its spaces kept. On refusal the body goes to the client's log,
    // where the service's own explanation can be read.
    if (referanse.trimmed().isEmpty()) {
        status << QStringLiteral("Opplasting av grupper feilet!");
        klient.leggTilLogg(QString::fromUtf8(svar.tekst));
        return {};
    }
    status << QStringLiteral("Opplasting av grupper ferdig!")
           << QStringLiteral("Klikk \"Sjekk status\" for å se resultatet.");
    return referanse;
}

std::optional<QString> EksporterProver(const PasKontekst& k, const ProveValg& valg,
                                       QStringList& status) {
    // The two early returns give nullopt, meaning that no upload was tried. An empty string
    // further down means that it was tried and refused, so callers must keep the two apart.
    if (!SjekkProveEksport(k, valg, status))
        return std::nullopt;
    if (!k.klient.LogonPAS2OK()) {
        status << QStringLiteral("Pålogging feilet...");
        return std::nullopt;
    }
    status << QStringLiteral("Pålogging OK");
    const QString referanse =
        SendProvePamelding(k.klient, LagProvePamelding(k, LesProveUtvalg(k, valg)), status);
    // A refused upload leaves PAS_GUID as it was, so a reference from an earlier upload stays on
    // the groups.
    if (referanse.isEmpty())
        return referanse;
    try {
        // The reference goes in first because the question mark in SET comes before those of the
        // WHERE; gruppeVilkar then adds its own after it.
        QVariantList verdier{referanse};
        const QString vilkar = gruppeVilkar(valg, verdier, k);
        Transaction t(k.db);
        // unchecked: stores the exam service's answer; no user types these columns
        k.db.exec(QStringLiteral("UPDATE Prove SET PAS_GUID = ? WHERE Id IN (SELECT p.Id FROM "
                                 "Prove p WHERE %1)")
                      .arg(vilkar),
                  verdier);
        t.commit();
    } catch (const DbError& e) {
        // The service has the registration; only our note of its reference is missing.
        VisPasMelding(e.message(), true);
        return referanse;
    }
    VisPasMelding(QStringLiteral("Prøver er lastet opp. Vent et minutt og klikk \"Hent "
                                 "påmeldingsstatus\" for å få en rapport over påmeldte elever!"));
    return referanse;
}

ProveStatusRapport LesProveStatus(const PasXmlNode& rot, const QHash<QString, QString>& elever,
                                  const QHash<QString, QString>& lerere) {
    // Works on the parsed answer and the two name tables alone, with no database or network, and
    // gives one row per pupil. A group without pupils gives no row.
    ProveStatusRapport r;
    r.status = rot.tekstAv(QStringLiteral("pa:Status"));
    r.statusMessage = rot.tekstAv(QStringLiteral("pa:StatusMessage"));
    const PasXmlNode* grupper = rot.forste(QStringLiteral("pa:Provegrupper"));
    // An answer without pa:Provegrupper, such as one that carries just a status and a message,
    // gives an empty list here and so a report without rows.
    for (const PasXmlNode& g : grupper ? grupper->barn : QList<PasXmlNode>()) {
        QStringList ansvarlige;
        if (const PasXmlNode* a = g.forste(QStringLiteral("pa:Provegruppeansvarlige")))
            for (const PasXmlNode& l : a->barn) {
                const QString nr = l.tekstAv(QStringLiteral("pa:Fodselsnr"));
                // A teacher not found in the table is shown by number, while an unknown pupil
                // below gets an empty name, since the pupil's number has a column of its own.
                ansvarlige << lerere.value(nr, nr);
            }
        const PasXmlNode* elevliste = g.forste(QStringLiteral("pa:Elever"));
        for (const PasXmlNode& e : elevliste ? elevliste->barn : QList<PasXmlNode>()) {
            const QString nr = e.tekstAv(QStringLiteral("pa:Fodselsnr"));
            r.rader.append({PasKutt(elever.value(nr), 80), PasKutt(nr, 15),
                            PasKutt(e.tekstAv(QStringLiteral("pa:Status")), 30),
                            PasKutt(g.tekstAv(QStringLiteral("pa:Provekode")), 40),
                            PasKutt(g.tekstAv(QStringLiteral("pa:Navn")), 40),
                            PasKutt(ansvarlige.join(u','), 120),
                            PasKutt(e.tekstAv(QStringLiteral("pa:StatusMessage")), 60)});
        }
    }
    // The sort must be stable: rows were added group by group, so two groups with the same name
    // keep their pupils apart instead of mixing. TProveStatusRapport counts neighbouring rows and
    // depends on this.
    std::stable_sort(r.rader.begin(), r.rader.end(),
                     [](const ProveStatusRad& a, const ProveStatusRad& b) {
                         return a.gruppenavn < b.gruppenavn;
                     });
    return r;
}

std::optional<ProveStatusRapport> HentProveStatus(const PasKontekst& k, const QString& referanse,
                                                  QStringList& status) {
    status.clear();
    k.klient.tomLogg();
    if (!k.klient.LogonPAS2OK()) {
        VisPasMelding(QStringLiteral("fikk ikke logget på pas2"), true);
        return std::nullopt;
    }
    k.klient.settAccept("application/xml");
    // The reference is one path segment, whatever was typed into it.
    const PasSvar svar =
        k.klient.api("GET", QStringLiteral("/sas/pamelding/") +
                                QString::fromUtf8(QUrl::toPercentEncoding(referanse)));
    // Any 2xx answer goes on to the XML reading, unlike the upload, which insists on 202.
    if (svar.statuskode < 200 || svar.statuskode > 299) {
        status << QStringLiteral("Fikk ikke lastet ned status");
        return std::nullopt;
    }
    status << QStringLiteral("Status nedlastet");
    // "Status nedlastet" is already in the list at this point, so when the XML cannot be read the
    // shown message is what tells of the failure.
    const std::optional<PasXmlNode> rot = LesPasXml(svar.tekst);
    if (!rot) {
        VisPasMelding(QStringLiteral("fikk ikke lastet inn xml"), true);
        return std::nullopt;
    }
    // Pupils are looked up among the pupil years of the context's school year, so a reference from
    // another year can give rows without a name.
    const auto elever = navnEtterNummer(
        k.db,
        QStringLiteral("SELECT RTRIM(e.Etternavn) || ', ' || e.Fornavn, %1 FROM ElevAr ea "
                       "JOIN Elev e ON e.Id = ea.ElevId WHERE ea.SkoleId = ? AND ea.SkoleAr = ? "
                       "ORDER BY ea.Id")
            .arg(fnr(k, "e")),
        {k.skoleId, k.skoleAr});
    // Neither year nor Sluttet limits the teachers, so one who has left since the upload is still
    // shown by name.
    const auto lerere = navnEtterNummer(
        k.db,
        QStringLiteral("SELECT RTRIM(l.Etternavn) || ', ' || l.Fornavn, %1 FROM Lerer l "
                       "WHERE l.SkoleId = ? ORDER BY l.Id")
            .arg(fnr(k, "l")),
        {k.skoleId});
    ProveStatusRapport rapport = LesProveStatus(*rot, elever, lerere);
    status << QStringLiteral("Oppdatering av påmeldingstatus ferdig!");
    return rapport;
}
