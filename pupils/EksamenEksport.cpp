/*
 * Registers the period's exam groups with the exam service and later brings the answer back into
 * the candidate rows. EksporterEksamen checks the data, logs on, reads the groups again, builds
 * the XML in memory, posts it and stores the returned reference in Eksamen.PAS_GUID.
 * OppdaterEksamenStatus starts from that column, so it needs an earlier upload whose reference was
 * stored; it fetches the registration by the reference and updates candidates once the service
 * reports it finished. The column is what links the two runs. Outcomes for the user go to the
 * status list, while answers as received go to the client's log.
 */
#include "pupils/EksamenEksport.h"

#include "platform/db/Database.h"
#include "platform/ui/Malform.h"
#include "pupils/PasKlient.h"
#include "pupils/PasXml.h"

#include <QSqlQuery>
#include <QUrl>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>

namespace {

// The namespaces of the exam service's registration documents.
const QString kNsPamelding = QStringLiteral("http://pas.udir.no/Pamelding");
const QString kNsEksamensplan = QStringLiteral("http://pas.udir.no/Eksamensplan");
const QString kNsCommonTypes = QStringLiteral("http://pas.udir.no/CommonTypes");

// Heads each block that norskRegel adds, so several broken rules stay apart in the status box.
const QString kFeilBlokk = QStringLiteral("------------------ FEIL -----------------");

// The SQL expression for the identity number of the table alias given. It is spliced into the
// query text rather than bound as a value, so the alias must be a literal that matches the FROM
// clause of the query around it.
QString fnr(const PasKontekst& k, const char* alias) {
    return PasFodselsnrSql(k.db, QString::fromUtf8(alias));
}

// Identified by the pupil's school-year row (ElevAr), which is what EksamenElev refers to; the
// name is only for the status lines.
struct Kandidat {
    int elevArId = 0;
    QString navn;
};

// The candidates of the period's exam groups with subject code `fagkode`, each pupil year once.
QList<Kandidat> kandidaterMedFag(const PasKontekst& k, const QString& fagkode) {
    // A pupil placed in two groups with the same code gives two rows, and naming them twice in an
    // error block would mislead. Rows with ids 7, 7, 9 become 7, 9, and the name order of the
    // query is kept because only later repeats are dropped.
    QList<Kandidat> ut;
    QSqlQuery q = k.db.exec(
        QStringLiteral("SELECT ee.ElevArId, RTRIM(e.Etternavn) || ', ' || e.Fornavn "
                       "FROM EksamenElev ee JOIN Eksamen x ON x.Id = ee.EksamenId "
                       "JOIN ElevAr ea ON ea.Id = ee.ElevArId JOIN Elev e ON e.Id = ea.ElevId "
                       "WHERE x.SkoleId = ? AND x.TestType = 'EG' AND x.TestPeriode = ? "
                       "AND x.FagKode = ? ORDER BY e.Etternavn, e.Fornavn, ee.ElevArId"),
        {k.skoleId, EksamensPeriode(k.skoleAr), fagkode});
    while (q.next()) {
        // An int fits exactly in a double, so reading the id this way loses nothing within int's
        // range.
        const int id = int(q.value(0).toDouble());
        if (std::none_of(ut.begin(), ut.end(), [&](const Kandidat& c) { return c.elevArId == id; }))
            ut.append({id, q.value(1).toString()});
    }
    return ut;
}

bool har(const QList<Kandidat>& liste, int elevArId) {
    return std::any_of(liste.begin(), liste.end(),
                       [&](const Kandidat& c) { return c.elevArId == elevArId; });
}

// One rule: the pupils of `liste` that `brudd` picks, as a block of the status box.
bool norskRegel(QStringList& status, const QList<Kandidat>& liste,
                const std::function<bool(int)>& brudd, const QString& tekst) {
    // The names are gathered before anything is written to the status, so a rule nobody breaks
    // leaves no heading behind and returns true.
    QStringList linjer;
    for (const Kandidat& c : liste)
        if (brudd(c.elevArId))
            linjer << QStringLiteral("- ") + c.navn;
    if (linjer.isEmpty())
        return true;
    // The order is heading, rule, lead-in, names; the names are appended as separate lines, one
    // per pupil.
    status << kFeilBlokk << tekst << QStringLiteral("Dette gjelder følgende elever:") << linjer;
    return false;
}

// The written Norwegian exams go together: first and second form both, or the exemption
// code alone.
bool sjekkNorsk(const PasKontekst& k, QStringList& status) {
    // The three lists are read once and compared in memory. A pupil on NOR0214 and NOR0215 passes
    // all rules, and so does one on NOR1415 alone. A pupil on NOR0214 alone breaks the second
    // rule. One on NOR1415 and NOR0214 breaks both the first and the second, and is named in two
    // blocks.
    const QList<Kandidat> hoved = kandidaterMedFag(k, QStringLiteral("NOR0214"));
    const QList<Kandidat> side = kandidaterMedFag(k, QStringLiteral("NOR0215"));
    const QList<Kandidat> fritak = kandidaterMedFag(k, QStringLiteral("NOR1415"));
    bool ok = norskRegel(
        status, fritak, [&](int id) { return har(hoved, id) || har(side, id); },
        QStringLiteral("Elever på fagkode NOR1415 må fjernes fra NOR0214 og NOR0215."));
    // The call stands to the left of && so that it runs even when an earlier rule has failed. With
    // ok first, the short circuit would skip the rule and its pupils would be missing from the
    // status.
    ok = norskRegel(
             status, hoved, [&](int id) { return !har(side, id); },
             QStringLiteral("Elever på fagkode NOR0214 må også være registrert på "
                            "NOR0215.")) &&
         ok;
    ok = norskRegel(
             status, side, [&](int id) { return !har(hoved, id); },
             QStringLiteral("Elever på fagkode NOR0215 må også være registrert på "
                            "NOR0214.")) &&
         ok;
    return ok;
}

// The query for staff reads no written form, so an empty text is passed as the person's own and
// aktivMalform is what remains to decide by. Candidates differ: skrivKandidat passes the Malform
// read from their school-year row.
void skrivAnsvarlig(QXmlStreamWriter& x, const PasPerson& l, const QString& aktivMalform) {
    SkrivPasPost(x, "ct:Kandidatgruppeansvarlig",
                 {{"ct:Fodselsnr", l.fodselsnr},
                  {"ct:Fornavn", l.fornavn},
                  {"ct:Etternavn", l.etternavn},
                  {"ct:Malform", PasMalformTekst(QString(), aktivMalform)},
                  {"ct:Epostadresse", l.epost},
                  {"ct:Mobilnr", l.mobil}});
}

void skrivKandidat(QXmlStreamWriter& x, const PasPerson& e, const QString& aktivMalform) {
    SkrivPasPost(x, "pa:Kandidat",
                 {{"pa:Fodselsnr", e.fodselsnr},
                  {"pa:Fornavn", e.fornavn},
                  {"pa:Etternavn", e.etternavn},
                  {"pa:Malform", PasMalformTekst(e.malform, aktivMalform)},
                  {"pa:Kandidattype", QStringLiteral("Elev")}});
}

// No local id is written, so the group's name, subject code and variant are what
// skrivKandidatstatus later has to recognise it by. If a group is renamed between upload and
// status, an answer carrying the old name no longer matches. Both containers are written even when
// their lists are empty, and each start element here has its own end.
void skrivGruppe(QXmlStreamWriter& x, const PasGruppe& g, const QString& aktivMalform) {
    x.writeStartElement(QStringLiteral("pa:Kandidatgruppe"));
    SkrivPasElement(x, "pa:Navn", g.navn);
    SkrivPasElement(x, "pa:Fagkode", g.kode);
    SkrivPasElement(x, "pa:Variant", g.variant);
    x.writeStartElement(QStringLiteral("pa:Kandidatgruppeansvarlige"));
    for (const PasPerson& l : g.ansvarlige)
        skrivAnsvarlig(x, l, aktivMalform);
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("pa:Kandidater"));
    for (const PasPerson& e : g.elever)
        skrivKandidat(x, e, aktivMalform);
    x.writeEndElement();
    x.writeEndElement();
}

// A group that already carries a reference, with the three texts that are compared with the
// service's answer.
struct PameldtGruppe {
    int id = 0;
    QString navn, fagkode, variant, referanse;
};

// Null and empty PAS_GUID both count as not registered. A group created after the last upload is
// therefore left out until a new upload gives it a reference. The order by Id decides which group
// comes first, both for the reference used and for matching.
QList<PameldtGruppe> pameldteGrupper(const PasKontekst& k) {
    QList<PameldtGruppe> ut;
    QSqlQuery q =
        k.db.exec(QStringLiteral("SELECT Id, Navn, FagKode, Variant, PAS_GUID FROM Eksamen WHERE "
                                 "SkoleId = ? AND TestPeriode = ? AND COALESCE(PAS_GUID, '') <> '' "
                                 "ORDER BY Id"),
                  {k.skoleId, EksamensPeriode(k.skoleAr)});
    while (q.next())
        ut.append({int(q.value(0).toDouble()), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toString(), q.value(4).toString()});
    return ut;
}

// Writes the candidates' status of every group of the answer that is found here.
void skrivKandidatstatus(const PasKontekst& k, const PasXmlNode& rot,
                         const QList<PameldtGruppe>& grupper, QStringList& status) {
    // An answer without the element leaves the pointer null, and the loop then runs over an empty
    // list.
    const PasXmlNode* svarGrupper = rot.forste(QStringLiteral("pa:Kandidatgrupper"));
    // One transaction spans all groups: an error in the last one also undoes the updates of the
    // first, which is what the caller tells the user.
    Transaction t(k.db);
    for (const PasXmlNode& g : svarGrupper ? svarGrupper->barn : QList<PasXmlNode>()) {
        const QString navn = g.tekstAv(QStringLiteral("pa:Navn"));
        // All three texts must be equal, case included, since two groups may share a name or a
        // code. If several local groups have the same three, the one with the lowest Id is taken.
        const auto funnet = std::find_if(grupper.begin(), grupper.end(), [&](const auto& p) {
            return p.navn == navn && p.fagkode == g.tekstAv(QStringLiteral("pa:Fagkode")) &&
                   p.variant == g.tekstAv(QStringLiteral("pa:Variant"));
        });
        // An unknown group costs only its own candidates; the rest of the answer is still stored.
        if (funnet == grupper.end()) {
            status << QStringLiteral("Fant ikke gruppe: ") + navn;
            continue;
        }
        // Within the group a candidate is found by identity number, through ElevAr to Elev, and
        // EksamenId keeps the update away from the pupil's other exams. A number with no match
        // here changes no row and raises no error.
        const PasXmlNode* kandidater = g.forste(QStringLiteral("pa:Kandidater"));
        // unchecked: stores the exam service's answer; no user types these columns
        for (const PasXmlNode& c : kandidater ? kandidater->barn : QList<PasXmlNode>())
            k.db.exec(QStringLiteral("UPDATE EksamenElev SET PAS_Status = ?, PAS_KandidatNr = ? "
                                     "WHERE EksamenId = ? AND ElevArId IN (SELECT ea.Id FROM "
                                     "ElevAr ea JOIN Elev e ON e.Id = ea.ElevId WHERE %1 = ?)")
                          .arg(fnr(k, "e")),
                      {PasKutt(c.tekstAv(QStringLiteral("pa:Status")), 100),
                       c.tekstAv(QStringLiteral("pa:Kandidatnr")), funnet->id,
                       c.tekstAv(QStringLiteral("pa:Fodselsnr"))});
        // Added for each matched group, whether or not it had candidates to update.
        status << QStringLiteral("Oppdatert status, gruppe ") + navn;
    }
    t.commit();
}

} // namespace

// Reads staff and candidates first, both keyed by EksamenId, and hands them to LesPasGrupper with
// the query for the groups. The queries for people cover the whole school year; the limit to one
// period stands only in the group query. FagKode is given as Kode, and both queries for people
// name the number Fodselsnr.
QList<PasGruppe> LesEksamenUtvalg(const PasKontekst& k) {
    const QString periode = EksamensPeriode(k.skoleAr);
    // Null in Sluttet counts as still employed, so staff whose field was never filled in are
    // included.
    const auto ansvarlige = LesPasPersoner(
        k.db,
        QStringLiteral("SELECT el.EksamenId, l.Fornavn, l.Etternavn, l.Epost, l.Mobil, %1 AS "
                       "Fodselsnr FROM EksamenLerer el JOIN Eksamen x ON x.Id = el.EksamenId "
                       "JOIN Lerer l ON l.Id = el.LererId WHERE l.SkoleId = ? AND "
                       "x.TestType = 'EG' AND x.ProveType = 1 AND x.SkoleAr = ? AND "
                       "COALESCE(l.Sluttet, FALSE) = FALSE ORDER BY l.Etternavn, l.Fornavn, l.Id")
            .arg(fnr(k, "l")),
        {k.skoleId, k.skoleAr});
    // The school is tested on the pupil's year row, not on the pupil.
    const auto kandidater = LesPasPersoner(
        k.db,
        QStringLiteral("SELECT ee.EksamenId, e.Etternavn, e.Fornavn, ea.Malform, %1 AS Fodselsnr "
                       "FROM EksamenElev ee JOIN Eksamen x ON x.Id = ee.EksamenId "
                       "JOIN ElevAr ea ON ea.Id = ee.ElevArId JOIN Elev e ON e.Id = ea.ElevId "
                       "WHERE ea.SkoleId = ? AND x.SkoleAr = ? AND x.ProveType = 1 "
                       "ORDER BY e.Etternavn, e.Fornavn, ea.Id")
            .arg(fnr(k, "e")),
        {k.skoleId, k.skoleAr});
    return LesPasGrupper(
        k.db,
        QStringLiteral("SELECT Id, FagKode AS Kode, Variant, Navn FROM Eksamen WHERE SkoleId = ? "
                       "AND SkoleAr = ? AND ProveType = 1 AND TestType = 'EG' AND "
                       "TestPeriode = ? ORDER BY FagKode, Navn, Id"),
        {k.skoleId, k.skoleAr, periode}, ansvarlige, kandidater);
}

// Runs from the basic to the detailed and stops where later checks would make little sense: user
// and school first, then whether there are groups at all, then their contents. The status is
// emptied first, so its lines come from this run alone.
bool SjekkEksamenEksport(const PasKontekst& k, QStringList& status) {
    status.clear();
    if (!SjekkBrukerOgSkole(status, EpostInnloggetBruker(k.db, k.brukerId), k.orgNr))
        return false;
    const QList<PasGruppe> grupper = LesEksamenUtvalg(k);
    if (grupper.isEmpty()) {
        status << QStringLiteral("Ingen eksamensgrupper finnes.");
        return false;
    }
    // All groups without a code are listed before giving up. With two such groups the status gets
    // two lines, and the checks of staff, identity numbers and Norwegian exams wait until the
    // codes are in place.
    bool ok = true;
    for (const PasGruppe& g : grupper)
        if (g.kode.isEmpty()) {
            status << QStringLiteral("Gruppen %1 mangler fagkode.").arg(g.navn);
            ok = false;
        }
    // Each check runs only if the ones before it passed, so the user may meet a new kind of error
    // after correcting the first.
    return ok && SjekkAnsvarlige(status, grupper) && SjekkElevFodselsnr(status, grupper) &&
           sjekkNorsk(k, status);
}

// Writes UTF-8 straight into the byte array. The groups come from the argument, but the address
// for error reports is looked up in the database through k.
QByteArray LagEksamenPamelding(const PasKontekst& k, const QList<PasGruppe>& grupper) {
    QByteArray ut;
    QXmlStreamWriter x(&ut);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("pa:Pamelding"));
    // The elements are written with their prefix as plain text, so the prefixes must be declared
    // by hand. Attributes can only be added before the element gets content, so these lines have
    // to stay ahead of the first child.
    x.writeAttribute(QStringLiteral("xmlns:pa"), kNsPamelding);
    x.writeAttribute(QStringLiteral("xmlns:ep"), kNsEksamensplan);
    x.writeAttribute(QStringLiteral("xmlns:ct"), kNsCommonTypes);
    SkrivPasElement(x, "pa:BrukernavnPAS", k.brukernavn);
    SkrivPasElement(x, "pa:EksamensPeriodeKode", EksamensPeriode(k.skoleAr));
    SkrivPasElement(x, "pa:Orgnr", k.orgNr);
    SkrivPasElement(x, "pa:Skolenavn", k.skolenavn);
    x.writeStartElement(QStringLiteral("pa:Kandidatgrupper"));
    for (const PasGruppe& g : grupper)
        skrivGruppe(x, g, k.aktivMalform);
    x.writeEndElement();
    SkrivPasElement(x, "pa:Opplaeringsniva", QStringLiteral("GS"));
    SkrivPasElement(x, "pa:EpostadresseVedFeil", EpostInnloggetBruker(k.db, k.brukerId));
    // Also closes pa:Pamelding, which has no writeEndElement of its own.
    x.writeEndDocument();
    return ut;
}

// An empty return means that there is no reference to store: either the upload was refused, or it
// was accepted with an answer that held none. The status lines tell the two apart.
QString SendEksamenPamelding(PasKlient& klient, const QByteArray& dokument, QStringList& status) {
    klient.settAccept("application/xml");
    const PasSvar svar = klient.api("POST", QStringLiteral("/sas/kandidatpamelding"), dokument);
    const std::optional<PasXmlNode> rot = LesPasXml(svar.tekst);
    // The heading is logged in either case, the answer only if it could be read as XML; a heading
    // with nothing under it means that it could not.
    klient.leggTilLogg(
        QStringLiteral("-------------------------- respons-xml? -----------------------"));
    if (rot)
        klient.leggTilLogg(QString::fromUtf8(svar.tekst));
    // Stands in for an unreadable answer, so the searches below need no test of their own. svarRot
    // refers to this node or to the one in rot, and both must live until the function returns.
    const PasXmlNode tom;
    const PasXmlNode& svarRot = rot ? *rot : tom;
    // Only 202 counts as accepted; even 200 is treated as a refusal.
    if (svar.statuskode != 202) {
        // The message may be the root element itself or lie further down, so both places are
        // tried. The reference below is found the same way.
        const PasXmlNode* melding = svarRot.navn == QStringLiteral("pa:Message")
                                        ? &svarRot
                                        : svarRot.finn(QStringLiteral("pa:Message"));
        status << QStringLiteral("----------------- PÅMELDING FEILET ---------------------")
               << QStringLiteral("Eksport feilet med kode: ") + svar.statuslinje
               << (melding ? melding->tekst : QString());
        klient.leggTilLogg(
            QStringLiteral("-------------------------- XML -------------------------------"));
        // The document sent is logged only after a refusal, for comparison with the service's
        // message.
        klient.leggTilLogg(QString::fromUtf8(dokument));
        return {};
    }
    status << QStringLiteral("Påmelding opplastet. Last ned statusrapport..");
    const PasXmlNode* referanse = svarRot.navn == QStringLiteral("pa:Reference")
                                      ? &svarRot
                                      : svarRot.finn(QStringLiteral("pa:Reference"));
    return referanse ? referanse->tekst.trimmed() : QString();
}

// The result has three cases: nothing when the check failed, an empty text when the upload gave no
// reference, otherwise the reference.
std::optional<QString> EksporterEksamen(const PasKontekst& k, QStringList& status) {
    if (!SjekkEksamenEksport(k, status))
        return std::nullopt;
    QString utfall;
    k.klient.LogonPAS2OauthOK(&utfall);
    if (!utfall.isEmpty())
        status << utfall;
    const QString referanse =
        SendEksamenPamelding(k.klient, LagEksamenPamelding(k, LesEksamenUtvalg(k)), status);
    // Leaves PAS_GUID as it was, so a refused repeat does not wipe out the reference of an earlier
    // upload.
    if (referanse.isEmpty())
        return referanse;
    // The service has already accepted the registration at this point, so a database error cannot
    // call it back. The error is shown and the reference still returned, though the groups do not
    // hold it.
    try {
        // Every group of the school and period gets the same reference, which is why
        // OppdaterEksamenStatus can ask with the first one it finds.
        Transaction t(k.db);
        // unchecked: stores the exam service's answer; no user types these columns
        k.db.exec(
            QStringLiteral("UPDATE Eksamen SET PAS_GUID = ? WHERE SkoleId = ? AND TestPeriode = ?"),
            {referanse, k.skoleId, EksamensPeriode(k.skoleAr)});
        t.commit();
    } catch (const DbError& e) {
        VisPasMelding(e.message(), true);
    }
    return referanse;
}

void OppdaterEksamenStatus(const PasKontekst& k, QStringList& status) {
    status.clear();
    k.klient.tomLogg();
    const QList<PameldtGruppe> grupper = pameldteGrupper(k);
    if (grupper.isEmpty()) {
        status << QStringLiteral("Ingen grupper er påmeldt");
        return;
    }
    // The list is not empty here, and one upload covers the whole period, so the first group's
    // reference serves for all.
    const QString referanse = grupper.first().referanse;
    QString utfall;
    const bool paLogget = k.klient.LogonPAS2OauthOK(&utfall);
    if (!utfall.isEmpty())
        status << utfall;
    if (!paLogget)
        VisPasMelding(QStringLiteral("fikk ikke logget på pas2"), true);
    // The reference is part of the path, so a character such as a slash must be encoded (%2F) or
    // it would split the path.
    const PasSvar svar =
        k.klient.api("GET", QStringLiteral("/sas/kandidatpamelding/") +
                                QString::fromUtf8(QUrl::toPercentEncoding(referanse)));
    k.klient.leggTilLogg(QStringLiteral("--------Status %1 -----------").arg(referanse));
    k.klient.leggTilLogg(QString::fromUtf8(svar.tekst));
    k.klient.leggTilLogg(QString(44, u'-'));
    // Any code from 200 to 299 will do here, unlike the upload, which demands 202.
    if (svar.statuskode < 200 || svar.statuskode > 299) {
        status << QStringLiteral("Fikk ikke lastet ned status");
        return;
    }
    status << QStringLiteral("Status nedlastet");
    const std::optional<PasXmlNode> rot = LesPasXml(svar.tekst);
    if (!rot) {
        VisPasMelding(QStringLiteral("fikk ikke lastet inn xml"), true);
        return;
    }
    // Until the service says Ferdig no candidate is touched. ManglerSas gets its own message
    // because waiting does not help: the school must first register the system with the service.
    if (rot->tekstAv(QStringLiteral("pa:Status")) != QStringLiteral("Ferdig")) {
        VisPasMelding(
            rot->tekstAv(QStringLiteral("pa:SasStatus")) == QStringLiteral("ManglerSas")
                ? QStringLiteral("Det er ikke registrert Skoleadministrativsystem (SAS) på "
                                 "skolen i eksamenstjenesten.\r\nLogg på pas - eksamen og "
                                 "registrer Orv Skole som SAS på din skole.")
                : QStringLiteral("Påmelding ikke ferdig, vent litt og prøv igjen"));
        return;
    }
    // The closing line below is reached only after the commit; a database error returns with the
    // message that nothing was stored.
    try {
        skrivKandidatstatus(k, *rot, grupper, status);
    } catch (const DbError& e) {
        VisPasMelding(e.message(), true);
        status << iMalform(malformFraKode(k.aktivMalform), "Ingen status ble lagret.",
                           "Ingen status vart lagra.");
        return;
    }
    status << QStringLiteral("Oppdatering av påmeldingstatus ferdig!");
}
