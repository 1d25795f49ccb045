/*
 * Updates pupils already stored from an imported text, matching them by birth date and personal
 * number, and adds no pupil when none matches. Reading, field choice and the row loop are borrowed
 * from the Elevimport namespace; this code narrows them to its own lower field count and supplies
 * the step run for each row. The same cut is made in the field table, the preview and the choices,
 * so a field beyond the limit is neither shown nor taken. OpprettTabell stands apart from that
 * path and creates the ImportFreg work table with its indexes.
 */
#include "exchange/Oppdateringsimport.h"

#include "exchange/Elevimportplan.h"
#include "platform/db/Database.h"
#include "platform/db/TableDef.h"

#include <QSqlQuery>

namespace Oppdateringsimport {

using namespace Elevimport;
using namespace Elevimport::detalj;

namespace {

// The pupil's columns an update never writes: its identity, the mobile and code columns (which
// this import does not take) and the hand-over mark of the new-pupil import.
bool skrivesIkke(const QString& kolonne) {
    static const QStringList kAldri{QStringLiteral("Født"),      QStringLiteral("PersonNr"),
                                    QStringLiteral("TilVIGO"),   QStringLiteral("Mobil"),
                                    QStringLiteral("MobilKode"), QStringLiteral("TelefonKode")};
    return kAldri.contains(kolonne);
}

// A code entry follows the box of its phone, so its (empty) column would clear a stored code.
Kolonner utenKoder(const Kolonner& felt) {
    Kolonner ut;
    // "MobilKode" and "TelefonKode" are dropped by their ending, and the other columns keep their
    // order.
    for (const auto& kolonne : felt)
        if (!kolonne.first.endsWith(QStringLiteral("Kode")))
            ut << kolonne;
    return ut;
}

Valg utenEkstra(Valg valg) {
    // The unqualified kAntallFelt is this namespace's own limit and the qualified one the shared
    // total, so the loop clears just the fields in between. valg is a copy, and the caller's
    // choices stay as they were.
    for (int n = kAntallFelt + 1; n <= Elevimport::kAntallFelt; ++n)
        valg[n] = false;
    return valg;
}

void oppdaterElever(Database& db, const Elevrad& rad, const Valg& valg, int skoleId,
                    Resultat& resultat) {
    // Without both a birth date and a personal number there is nothing safe to find them by.
    if (!rad.fodt.isValid() || rad.personNr.isEmpty())
        return;
    // A list, because more than one stored row can have the same birth date and number; each of
    // them gets the update.
    QVector<int> elever;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id FROM Elev WHERE Født = ? AND PersonNr = ? "
                                         "ORDER BY Id"),
                          {rad.fodt, rad.personNr});
    while (q.next())
        elever << q.value(0).toInt();
    // Leaving here, ahead of the guardian step, keeps a row for an unknown pupil from touching the
    // guardians.
    if (elever.isEmpty())
        return;
    Kolonner felt;
    for (const auto& kolonne : rad.felt) {
        if (skrivesIkke(kolonne.first))
            continue;
        if (kolonne.first == QStringLiteral("Kjonn") && !Tatt(valg, 27))
            continue; // derived from the personal number only when asked for
        felt << kolonne;
    }
    // Guardians are handled once per row, before the pupils, because their ids become columns of
    // the pupil update. A guardian that is not included adds no id column, so the stored link is
    // left alone.
    for (int g = 0; g < 2; ++g) {
        const Foresattrad& f = rad.foresatt[g];
        if (!f.med)
            continue;
        const int id = finnEllerLagForesatt(db, f, skoleId, resultat);
        oppdater(db, "Foresatt", id, utenKoder(f.felt));
        // Added after the filtering above: index 0 sets Foresatt1Id and index 1 sets Foresatt2Id.
        felt.append({QString::fromUtf8(g == 0 ? "Foresatt1Id" : "Foresatt2Id"), id});
    }
    for (int id : elever) {
        oppdater(db, "Elev", id, felt);
        // Counts stored rows, so one line of the file matching two pupils adds 2.
        ++resultat.oppdaterteElever;
    }
}

FieldDef tekst(const char* navn, int bredde) {
    return {QString::fromUtf8(navn), FieldType::CiString, bredde, {}};
}

FieldDef dato(const char* navn) {
    return {QString::fromUtf8(navn), FieldType::Date, 0, {}};
}

} // namespace

Felttabell InitDataArray(Malform malform, const QString& aktivtSkoleAr) {
    // The qualification is needed; without it the function would call itself.
    Felttabell felt = Elevimport::InitDataArray(malform, aktivtSkoleAr);
    for (int n = kAntallFelt + 1; n <= Elevimport::kAntallFelt; ++n) {
        // The entries stay in the table so that field numbers still fit the shared code. They lose
        // their title, and they can no longer be required, which would demand a field this import
        // does not offer.
        felt[n].Tittel.clear();
        felt[n].Kreves = false;
    }
    return felt;
}

Forhandsvisning LesTekst(const QString& tekst, const QString& aktivtSkoleAr, Malform malform) {
    // This import reads every file as text, a spreadsheet too.
    Forhandsvisning ut = Elevimport::LesTekst(tekst, InitDataArray(malform, aktivtSkoleAr),
                                              aktivtSkoleAr, malform, false);
    for (int n = kAntallFelt + 1; n <= Elevimport::kAntallFelt; ++n)
        ut.felt[n].Nr = 0;
    for (Elevimport::Forhandsrad& rad : ut.rader) {
        // The cells are changed in a local list, so the row has to be rebuilt from it below. Cell
        // n belongs to field n, and a row shorter than the limit passes through with its cells
        // unchanged.
        QStringList celler = rad.celler();
        for (qsizetype n = kAntallFelt + 1; n < celler.size(); ++n)
            celler[n].clear();
        rad = Elevimport::Forhandsrad(celler);
    }
    return ut;
}

Valg StartValg(const Felttabell& felt) {
    return utenEkstra(Elevimport::StartValg(felt));
}

Resultat OverforData(Database& db, Forhandsvisning& kilde, const Valg& valg0,
                     const Skolekontekst& skole,
                     const std::function<void(const QString&)>& melding) {
    // Cut again here, so a caller's own choices cannot bring back a field beyond the limit. Both
    // overfor and the row step use this narrowed set.
    const Valg valg = utenEkstra(valg0);
    return overfor(db, kilde, valg, skole, melding, [&](const Elevrad& rad, Resultat& resultat) {
        oppdaterElever(db, rad, valg, skole.skoleId, resultat);
    });
}

void OpprettTabell(Database& db) {
    const QString navn = QStringLiteral("ImportFreg");
    // Refused before anything is done: the existing table and its rows stay as they are.
    if (db.hasTable(navn))
        throw DbError(QStringLiteral("Tabellen ImportFreg finnes allerede."),
                      DbError::Kind::General);
    TableDef t;
    t.name = navn;
    t.kind = TableKind::Work;
    t.fields = {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                dato("Fødselsdato"),
                tekst("Personnummer", 15),
                tekst("Etternavn", 30),
                tekst("Fornavn", 35),
                tekst("Adresse", 100),
                tekst("Postnummer", 8),
                dato("Foresatt1Født"),
                tekst("Foresatt1Personnr", 15),
                tekst("Foresatt1Etternavn", 30),
                tekst("Foresatt1Fornavn", 35),
                tekst("Foresatt1Adresse", 100),
                tekst("Foresatt1Postnr", 8),
                tekst("Foresatt2Fornavn", 30),
                tekst("Foresatt2Etternavn", 35),
                tekst("Foresatt2Adresse", 100),
                tekst("Foresatt2Postnr", 8)};
    // The thirteen columns that get an index of their own; the three address columns have none,
    // and Id is handled separately.
    const char* const tagger[] = {"Fødselsdato",       "Foresatt1Fornavn",   "Foresatt1Postnr",
                                  "Foresatt2Fornavn",  "Foresatt2Etternavn", "Foresatt2Postnr",
                                  "Personnummer",      "Etternavn",          "Fornavn",
                                  "Postnummer",        "Foresatt1Født",      "Foresatt1Personnr",
                                  "Foresatt1Etternavn"};
    // The table and all its indexes are committed together, after the last index is made.
    Transaction tr(db);
    db.createTable(t);
    db.createIndex(navn, {QStringLiteral("ID"), {QStringLiteral("Id")}, true, {}});
    for (const char* tagg : tagger) {
        const QString felt = QString::fromUtf8(tagg);
        // The index is named after its column in capitals, as "FØDSELSDATO" for "Fødselsdato".
        // Going through QString lets the "ø" be raised as a letter and not as two bytes.
        db.createIndex(navn, {felt.toUpper(), {felt}, false, {}});
    }
    tr.commit();
}

} // namespace Oppdateringsimport
