// Writing a previewed pupil file into the current school. Everything the user must be told is
// worked out first, from the preview and the school's years alone, so no message box waits for
// an answer while the database is locked; the rows are then written in one transaction.

#include "exchange/Elevimport.h"
#include "exchange/Elevimportplan.h"

#include "core/shared/Navn.h"
#include "platform/db/Database.h"
#include "platform/text/NorDate.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>

namespace Elevimport {

// Shared with the update import, which reads and matches rows the same way.
namespace detalj {

// Columns of a pupil taken when the box of their entry is ticked.
struct Kolonne {
    int felt;
    const char* navn;
};
constexpr Kolonne kElevKolonner[] = {{9, "Adresse"},
                                     {10, "PostNr"},
                                     {11, "Telefon"},
                                     {52, "TelefonKode"},
                                     {51, "Mobil"},
                                     {50, "MobilKode"},
                                     {12, "Epost"},
                                     {28, "FriTekst1"},
                                     {29, "FriTekst2"},
                                     {30, "FriTekst3"},
                                     {31, "FriJaNei1"},
                                     {32, "FriJaNei2"},
                                     {33, "FriJaNei3"},
                                     {34, "AvgiverskoleNavn"},
                                     {35, "AvgiverskoleOrgnr"},
                                     {36, "Merknad"}};

// The entries of one guardian's columns (guardian 1 first, guardian 2 second).
struct Foresattfelt {
    int navn, dag, dagKode, kveld, kveldKode, adresse, postNr, epost, mobil, mobilKode, notat, fodt,
        personNr;
};
constexpr Foresattfelt kForesatt[2] = {{13, 14, 46, 15, 48, 16, 17, 23, 25, 44, 37, 40, 41},
                                       {18, 19, 47, 20, 49, 21, 22, 24, 26, 45, 38, 42, 43}};

QString linjeskift(const QString& tekst) {
    QString ut = tekst;
    return ut.replace(QStringLiteral("/n"), QStringLiteral("\n"), Qt::CaseInsensitive);
}

QVariant tallEllerNull(const QString& tekst) {
    bool ok = false;
    const double verdi = tekst.trimmed().toDouble(&ok);
    return ok ? QVariant(verdi) : QVariant(QMetaType::fromType<double>());
}

// "G" when the personal number's third character is an odd digit, else "J".
QString kjonnFraPersonNr(const QString& personNr) {
    const QChar c = personNr.size() >= 3 ? personNr.at(2) : QChar();
    return c.isDigit() && c.digitValue() % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

QString ugyldigDato(const QString& tekst, const char* hvem, const QString& navn) {
    return QStringLiteral("Fødselsdatoen ") + tekst + QString::fromUtf8(hvem) + navn +
           QStringLiteral(" er ugyldig!");
}

// The date of a birth-date text; an invalid one is told and gives the null date.
QDate lesFodt(const QString& tekst, const char* hvem, const QString& navn,
              const std::function<void(const QString&)>& melding) {
    if (tekst.isEmpty())
        return {};
    const QString dato = LagDato(tekst);
    const QDate ut = parseNorwegianDate(dato);
    if (!ut.isValid())
        melding(ugyldigDato(dato, hvem, navn));
    return ut;
}

Foresattrad planForesatt(const QStringList& rad, const Valg& valg, const Foresattfelt& f,
                         const std::function<void(const QString&)>& melding) {
    Foresattrad ut;
    // A row without the guardian's name has no guardian: taking it would make a nameless
    // guardian that every such pupil then shares.
    if (!Tatt(valg, f.navn) || rad[f.navn].trimmed().isEmpty())
        return ut;
    ut.med = true;
    ut.fornavn = HentFornavn(rad[f.navn]);
    ut.etternavn = HentEtternavn(rad[f.navn]);
    ut.felt = {{QStringLiteral("Fornavn"), ut.fornavn},
               {QStringLiteral("Etternavn"), ut.etternavn}};
    const auto ta = [&](int felt, const char* kolonne, const QVariant& verdi) {
        if (Tatt(valg, felt))
            ut.felt.append({QString::fromUtf8(kolonne), verdi});
    };
    const struct {
        int felt;
        const char* kolonne;
    } kontakt[] = {{f.mobil, "Mobil"}, {f.dag, "Dag"}, {f.kveld, "Kveld"}, {f.epost, "Epost"}};
    for (const auto& k : kontakt)
        if (Tatt(valg, k.felt) && !rad[k.felt].isEmpty())
            ut.kontakt.append({QString::fromUtf8(k.kolonne), rad[k.felt]});
    ta(f.dag, "Dag", rad[f.dag]);
    ta(f.dagKode, "DagKode", rad[f.dagKode]);
    ta(f.kveld, "Kveld", rad[f.kveld]);
    ta(f.kveldKode, "KveldKode", rad[f.kveldKode]);
    ta(f.adresse, "Adresse", rad[f.adresse]);
    ta(f.postNr, "PostNr", rad[f.postNr]);
    ta(f.epost, "Epost", rad[f.epost]);
    ta(f.mobil, "Mobil", rad[f.mobil]);
    ta(f.mobilKode, "MobilKode", rad[f.mobilKode]);
    ta(f.notat, "Notat", linjeskift(rad[f.notat]));
    if (Tatt(valg, f.fodt)) {
        // An invalid date leaves the guardian's stored date as it was.
        const QDate fodt =
            lesFodt(rad[f.fodt], " på foresatt ", ut.fornavn + u' ' + ut.etternavn, melding);
        if (fodt.isValid())
            ut.felt.append({QStringLiteral("Født"), fodt});
    }
    ta(f.personNr, "PersonNr", rad[f.personNr]);
    return ut;
}

Elevrad planElev(const QStringList& rad, const Valg& valg, const QSet<QString>& skoleAr,
                 const QString& aktivtSkoleAr, const std::function<void(const QString&)>& melding) {
    Elevrad ut;
    ut.skoleAr = Tatt(valg, 1) ? rad[1] : aktivtSkoleAr;
    if (!skoleAr.contains(ut.skoleAr))
        ut.skoleAr = aktivtSkoleAr;
    ut.trinn = rad[2].toInt();
    ut.klassenavn = rad[3];
    ut.nr = tallEllerNull(rad[4]);
    QString etternavn = rad[5];
    QString fornavn;
    QString visningsnavn;
    if (Tatt(valg, 6)) {
        fornavn = rad[6];
        visningsnavn = etternavn + QStringLiteral(", ") + fornavn;
    } else {
        // Without a first-name column the last-name column holds the whole name.
        visningsnavn = rad[5];
        etternavn = Etternavn(visningsnavn);
        fornavn = Fornavn(visningsnavn);
    }
    ut.felt = {{QStringLiteral("Etternavn"), etternavn}, {QStringLiteral("Fornavn"), fornavn}};
    if (Tatt(valg, 7))
        ut.fodt = lesFodt(rad[7], " på eleven ", visningsnavn, melding);
    if (ut.fodt.isValid())
        ut.felt.append({QStringLiteral("Født"), ut.fodt});
    QString kjonn = Tatt(valg, 27) ? rad[27] : QString();
    if (Tatt(valg, 8)) {
        ut.personNr = rad[8];
        ut.felt.append({QStringLiteral("PersonNr"), ut.personNr});
        if (kjonn.isEmpty() && !ut.personNr.isEmpty())
            kjonn = kjonnFraPersonNr(ut.personNr);
    }
    for (const Kolonne& k : kElevKolonner) {
        if (!Tatt(valg, k.felt))
            continue;
        QVariant verdi = rad[k.felt];
        if (k.felt >= 31 && k.felt <= 33)
            verdi = rad[k.felt] == QStringLiteral("True");
        else if (k.felt == 36)
            verdi = linjeskift(rad[k.felt]);
        ut.felt.append({QString::fromUtf8(k.navn), verdi});
    }
    if (!kjonn.isEmpty())
        ut.felt.append({QStringLiteral("Kjonn"), kjonn});
    ut.felt.append({QStringLiteral("TilVIGO"), true});
    for (int g = 0; g < 2; ++g)
        ut.foresatt[g] = planForesatt(rad, valg, kForesatt[g], melding);
    ut.malform = Tatt(valg, 39) ? rad[39] : QString();
    return ut;
}

QSet<QString> skolensAr(Database& db, int skoleId) {
    QSet<QString> ut;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT SkoleAr FROM SkoleAr WHERE SkoleId = ?"), {skoleId});
    while (q.next())
        ut.insert(q.value(0).toString());
    return ut;
}

// Chooses each class's year: one the school has, else (told when the file's years are used)
// the current one.
void velgKlasseAr(QVector<TKlasser>& klasser, const Valg& valg, const QSet<QString>& skoleAr,
                  const Skolekontekst& skole, const std::function<void(const QString&)>& melding) {
    for (TKlasser& k : klasser) {
        if (!Tatt(valg, 1)) {
            k.SkoleAr = skole.aktivtSkoleAr;
            continue;
        }
        if (skoleAr.contains(k.SkoleAr))
            continue;
        melding(
            iMalform(skole.malform, "I importfilen brukes skoleår ", "I importfila blir skoleår ") +
            k.SkoleAr +
            iMalform(skole.malform, ".\nDette er et ugyldig skoleår.\n",
                     " brukt.\nDette er eit ugyldig skoleår.\n") +
            QStringLiteral("Skoleår ") + skole.aktivtSkoleAr + QStringLiteral(" vil bli brukt."));
        k.SkoleAr = skole.aktivtSkoleAr;
    }
}

// ---- Writing -----------------------------------------------------------------------------

// A missing text is the empty text, as the columns store it, so that it compares equal to
// an empty value in the database instead of being NULL.
QVariantList verdier(QVariantList liste) {
    for (QVariant& v : liste)
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            v = QStringLiteral("");
    return liste;
}

void oppdater(Database& db, const char* tabell, int id, const Kolonner& felt) {
    QStringList sett;
    QVariantList liste;
    for (const auto& [navn, verdi] : felt) {
        sett << navn + QStringLiteral(" = ?");
        liste << verdi;
    }
    liste << id;
    // unchecked: the import's own transaction, which just read the rows it updates
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?")
                .arg(QString::fromUtf8(tabell), sett.join(QStringLiteral(", "))),
            verdier(liste));
}

int finnEllerLagKlasse(Database& db, const TKlasser& k, int skoleId, Resultat& resultat) {
    const QVariant id = db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleId = ? AND "
                                                 "SkoleAr = ? AND KlasseTrinn = ? AND "
                                                 "KlasseNavn = ? ORDER BY Id"),
                                  verdier({skoleId, k.SkoleAr, k.KlasseTrinn, k.Navn}));
    if (!id.isNull())
        return id.toInt();
    ++resultat.nyeKlasser;
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) "
                       "VALUES (?, ?, ?, ?) RETURNING Id"),
        verdier({k.SkoleAr, k.KlasseTrinn, k.Navn, skoleId})));
}

// The last class of the list with the row's name, year and level. The level is compared too:
// two classes that differ only in level are two classes, and each keeps its own pupils.
int klasseId(const QVector<TKlasser>& klasser, const Elevrad& rad) {
    int id = 0;
    for (const TKlasser& k : klasser)
        if (k.Navn == rad.klassenavn && k.SkoleAr == rad.skoleAr && k.KlasseTrinn == rad.trinn)
            id = k.ID;
    return id;
}

int finnEllerLagElev(Database& db, const Elevrad& rad, int skoleId, Resultat& resultat) {
    if (rad.fodt.isValid() && !rad.personNr.isEmpty()) {
        const QVariant id = db.scalar(QStringLiteral("SELECT Id FROM Elev WHERE SkoleId = ? AND "
                                                     "Født = ? AND PersonNr = ? ORDER BY Id DESC"),
                                      verdier({skoleId, rad.fodt, rad.personNr}));
        if (!id.isNull()) {
            ++resultat.oppdaterteElever;
            return id.toInt();
        }
    }
    ++resultat.nyeElever;
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, SkoleId) VALUES ('', ?) RETURNING Id"),
        {skoleId}));
}

int finnEllerLagForesatt(Database& db, const Foresattrad& f, int skoleId, Resultat& resultat) {
    QString sql = QStringLiteral("SELECT Id FROM Foresatt WHERE SkoleId = ? AND "
                                 "COALESCE(Fornavn, '') = ? AND COALESCE(Etternavn, '') = ?");
    QVariantList liste{skoleId, f.fornavn, f.etternavn};
    if (!f.kontakt.isEmpty()) {
        QStringList eller;
        for (const auto& [kolonne, verdi] : f.kontakt) {
            eller << kolonne + QStringLiteral(" = ?");
            liste << verdi;
        }
        sql += QStringLiteral(" AND (") + eller.join(QStringLiteral(" OR ")) + u')';
    }
    const QVariant id = db.scalar(sql + QStringLiteral(" ORDER BY Id"), verdier(liste));
    if (!id.isNull())
        return id.toInt();
    ++resultat.nyeForesatte;
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (SkoleId, Type) VALUES (?, 1) RETURNING Id"),
        {skoleId}));
}

void skrivElevAr(Database& db, const Elevrad& rad, int elevId, int klasse, int skoleId,
                 Resultat& resultat) {
    const QVariant finnes = db.scalar(QStringLiteral("SELECT Id FROM ElevAr WHERE SkoleId = ? AND "
                                                     "ElevId = ? AND KlasseId = ?"),
                                      {skoleId, elevId, klasse});
    if (!finnes.isNull())
        return;
    ++resultat.nyeElevAr;
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, Nr, Malform, "
                           "Term1FravTimer, Term2FravTimer, Term1FravDager, Term2FravDager) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
            verdier({elevId, rad.skoleAr, klasse, skoleId, rad.nr, rad.malform}));
}

void skrivElev(Database& db, const Elevrad& rad, const QVector<TKlasser>& klasser, int skoleId,
               Resultat& resultat) {
    const int elevId = finnEllerLagElev(db, rad, skoleId, resultat);
    Kolonner felt = rad.felt;
    for (int g = 0; g < 2; ++g) {
        const Foresattrad& f = rad.foresatt[g];
        if (!f.med)
            continue;
        const int id = finnEllerLagForesatt(db, f, skoleId, resultat);
        oppdater(db, "Foresatt", id, f.felt);
        felt.append({QString::fromUtf8(g == 0 ? "Foresatt1Id" : "Foresatt2Id"), id});
    }
    oppdater(db, "Elev", elevId, felt);
    skrivElevAr(db, rad, elevId, klasseId(klasser, rad), skoleId, resultat);
}

Resultat overfor(Database& db, Forhandsvisning& kilde, const Valg& valg, const Skolekontekst& skole,
                 const std::function<void(const QString&)>& melding,
                 const std::function<void(const Elevrad&, Resultat&)>& skrivRad) {
    const QSet<QString> skoleAr = skolensAr(db, skole.skoleId);
    velgKlasseAr(kilde.klasser, valg, skoleAr, skole, melding);
    QVector<Elevrad> rader;
    rader.reserve(kilde.rader.size());
    for (const QStringList& rad : std::as_const(kilde.rader))
        if (!UtenNavn(rad)) // a pupil always has a name, whatever the preview holds
            rader.append(planElev(rad, valg, skoleAr, skole.aktivtSkoleAr, melding));

    Resultat resultat;
    Transaction t(db);
    for (TKlasser& k : kilde.klasser)
        k.ID = finnEllerLagKlasse(db, k, skole.skoleId, resultat);
    for (int i = 0; i < rader.size(); ++i) {
        try {
            skrivRad(rader[i], resultat);
        } catch (const DbError& feil) {
            // The preview's row number tells the user which line to mend.
            throw DbError(QStringLiteral("Rad %1: %2").arg(i + 1).arg(feil.message()), feil.kind(),
                          feil.detail());
        }
    }
    t.commit();
    return resultat;
}

} // namespace detalj

Resultat OverforData(Database& db, Forhandsvisning& kilde, const Valg& valg,
                     const Skolekontekst& skole,
                     const std::function<void(const QString&)>& melding) {
    return detalj::overfor(db, kilde, valg, skole, melding,
                           [&](const detalj::Elevrad& rad, Resultat& resultat) {
                               detalj::skrivElev(db, rad, kilde.klasser, skole.skoleId, resultat);
                           });
}

} // namespace Elevimport
