#include "exchange/Skolefusjon.h"

#include "core/shared/UDataDef.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderSteg.h"
#include "platform/db/Database.h"
#include "schema/TemplateWriter.h"

#include <QDir>
#include <QHash>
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

// Rows written per batch.
constexpr int kBunke = 500;

qint64 somId(const QVariant& v) {
    return v.isNull() ? 0 : qRound64(v.toDouble());
}

class Fusjon {
public:
    Fusjon(Database& kilde, Database& maal, int skoleId, const Logg& logg)
        : m_kilde(kilde), m_maal(maal), m_skoleId(skoleId), m_logg(logg) {}

    int nySkoleId() const { return m_nySkole; }
    Database& maal() { return m_maal; }

    // The new school's row: every listed field of the old school's row.
    void lagSkole(const Tabell& t) {
        m_nySkole = static_cast<int>(kopier(t, QStringLiteral("Id = ?"), {m_skoleId}, true));
    }

    // Copies every row of the old school; returns how many.
    int kopier(const Tabell& t) {
        return static_cast<int>(kopier(t, QStringLiteral("SkoleId = ?"), {m_skoleId}, false));
    }

    // Turns the deferred references into table `via`, now that its rows have been copied.
    void kobleSenere(const QString& via) {
        for (const Utsatt& u : std::as_const(m_utsatt)) {
            if (u.via != via)
                continue;
            const auto ny = m_kart.value(via).constFind(u.gammel);
            if (ny == m_kart.value(via).constEnd())
                continue;
            // unchecked: re-points references of rows the merge just copied, in its transaction
            m_maal.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Id = ?").arg(u.tabell, u.felt),
                        {*ny, u.nyId});
        }
    }

    void logg(const QString& linje) const {
        if (m_logg)
            m_logg(linje);
    }

private:
    // The listed fields that both databases have (an older installation may lack a later one;
    // it then stays empty here).
    QStringList felter(const Tabell& t) {
        const QString navn = QString::fromUtf8(t.navn);
        const TableDef& fra = m_kilde.tableInfo(navn);
        const TableDef& til = m_maal.tableInfo(navn);
        if (fra.fields.isEmpty() || til.fields.isEmpty())
            throw DbError(QStringLiteral("Tabellen %1 finnes ikke.").arg(navn),
                          DbError::Kind::NoSuchTable);
        QStringList ut;
        for (const QString& f : QString::fromUtf8(t.felt).split(u' ', Qt::SkipEmptyParts))
            if (fra.field(f) && til.field(f))
                ut << f;
        return ut;
    }

    QVariant verdi(const FieldDef& felt, const QVariant& v) const {
        QVariant ut;
        QString hvorfor;
        if (!Schema::convertValue(felt, v, &ut, &hvorfor))
            throw DbError(QStringLiteral("Feltet %1 kan ikke tas med: %2").arg(felt.name, hvorfor),
                          DbError::Kind::Validation);
        return ut;
    }

    // The references of one table by lower-case field name: field → the table it points into.
    using Pekere = QHash<QString, QString>;
    static Pekere pekere(const QVector<Omkobling>& liste) {
        Pekere ut;
        for (const Omkobling& o : liste)
            ut.insert(QString::fromUtf8(o.felt).toLower(), QString::fromUtf8(o.via));
        return ut;
    }

    // The values of the source row `q` for the target's fields `f`, references turned where
    // their rows are copied already; the others that must wait are added to `utsatt`.
    QVariantList radverdier(const Tabell& t, const QStringList& f, const QSqlQuery& q,
                            QVector<Utsatt>& utsatt) const {
        const QString navn = QString::fromUtf8(t.navn);
        const TableDef& til = m_maal.tableInfo(navn);
        const Pekere na = pekere(t.omkobling), senere = pekere(t.senere);
        QVariantList rad;
        for (int i = 0; i < f.size(); ++i) {
            const FieldDef& felt = *til.field(f[i]);
            QVariant v = verdi(felt, q.value(i + 1));
            const QString nokkel = f[i].toLower();
            if (!v.isNull() && na.contains(nokkel)) {
                const QHash<qint64, qint64> k = m_kart.value(na.value(nokkel));
                if (const auto ny = k.constFind(somId(v)); ny != k.constEnd())
                    v = verdi(felt, *ny);
            } else if (!v.isNull() && senere.contains(nokkel)) {
                utsatt.append({navn, f[i], senere.value(nokkel), 0, somId(v)});
            }
            rad << v;
        }
        return rad;
    }

    // Copies the rows of `t` that `hvor` picks; returns the count, or the new id when `enRad`.
    qint64 kopier(const Tabell& t, const QString& hvor, const QVariantList& verdier, bool enRad) {
        const QString navn = QString::fromUtf8(t.navn);
        const QStringList f = felter(t);
        // The school row has no school field; every other row gets the new school's id.
        const QStringList kolonner = enRad ? f : f + QStringList{QStringLiteral("SkoleId")};
        // A settings table of one row per school has no id of its own.
        const bool medId = m_maal.tableInfo(navn).field(QStringLiteral("Id")) &&
                           m_kilde.tableInfo(navn).field(QStringLiteral("Id"));
        // Rows whose new id nothing needs go in batches through one prepared statement (grades
        // are most of a school's rows; one round trip each made a server merge slow).
        const bool trengerId = medId && (enRad || t.husk || !t.senere.isEmpty());
        QVector<QVariantList> bunke;
        const QString innsett =
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                .arg(navn, kolonner.join(QStringLiteral(", ")),
                     QStringList(kolonner.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
                     trengerId ? QStringLiteral(" RETURNING Id") : QString());
        const QString idFelt = medId ? QStringLiteral("Id") : QStringLiteral("NULL");
        QSqlQuery q = m_kilde.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1")
                                       .arg(idFelt, f.join(QStringLiteral(", ")), navn, hvor),
                                   verdier);
        qint64 antall = 0, sisteId = 0;
        while (q.next()) {
            QVector<Utsatt> utsatt;
            QVariantList rad = radverdier(t, f, q, utsatt);
            if (!enRad)
                rad << m_nySkole;
            if (trengerId) {
                sisteId = m_maal.insertReturningId(innsett, rad);
            } else {
                bunke.append(rad);
                if (bunke.size() >= kBunke) {
                    m_maal.execMany(innsett, bunke);
                    bunke.clear();
                }
            }
            for (Utsatt& u : utsatt) {
                u.nyId = sisteId;
                m_utsatt.append(u);
            }
            if (t.husk)
                m_kart[navn].insert(somId(q.value(0)), sisteId);
            ++antall;
        }
        if (!bunke.isEmpty())
            m_maal.execMany(innsett, bunke);
        if (enRad && !sisteId)
            throw DbError(QStringLiteral("Skolen finnes ikke i backupen."));
        return enRad ? sisteId : antall;
    }

    Database& m_kilde;
    Database& m_maal;
    int m_skoleId;
    int m_nySkole = 0;
    const Logg& m_logg;
    QHash<QString, QHash<qint64, qint64>> m_kart;
    QVector<Utsatt> m_utsatt;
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
    } catch (const DbError&) {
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
        // Another workstation saving a row is waited for, as an interactive save would.
        InteractiveWait vent(maal);
        Transaction t(maal);
        fusjoner(f, steg);
        t.commit();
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
