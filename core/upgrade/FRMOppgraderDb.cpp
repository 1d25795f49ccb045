#include "core/upgrade/FRMOppgraderDb.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/startup/Tilkobling.h"
#include "core/upgrade/OppgraderData.h"
#include "core/upgrade/OppgraderLas.h"
#include "core/upgrade/OppgraderSteg.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "platform/db/ColumnTools.h"
#include "schema/Catalogue.h"

#include <algorithm>

namespace {

// While a step of the chain holds the upgrade lock, its messages wait here: a message box
// must not keep the database locked for the other clients until someone answers it.
thread_local QStringList* t_utsatteMeldinger = nullptr;

void visMeldinger(const QStringList& meldinger) {
    for (const QString& m : meldinger)
        VisOppgraderMelding(m);
}

// Runs `arbeid` (which opens and closes its own transaction) and then shows the messages it
// gave, also when it failed.
template <typename Arbeid> auto medUtsatteMeldinger(Arbeid arbeid) {
    QStringList meldinger;
    QStringList* forrige = t_utsatteMeldinger;
    t_utsatteMeldinger = &meldinger;
    try {
        auto resultat = arbeid();
        t_utsatteMeldinger = forrige;
        visMeldinger(meldinger);
        return resultat;
    } catch (...) {
        t_utsatteMeldinger = forrige;
        visMeldinger(meldinger);
        throw;
    }
}

bool lagFelt(const QString& kolonne, const QString& type, const QString& lengde, FieldDef* felt) {
    felt->name = kolonne;
    felt->width = lengde.trimmed().toInt();
    return fieldTypeFromWord(type, &felt->type);
}

// An existing column that is already of the type asked for, and at least as wide.
bool erAllerede(const FieldDef& naa, const FieldDef& onsket) {
    if (naa.isText() && onsket.isText())
        return naa.width >= onsket.width;
    return naa.type == onsket.type;
}

} // namespace

void VisOppgraderMelding(const QString& tekst) {
    if (t_utsatteMeldinger) {
        *t_utsatteMeldinger << tekst;
        return;
    }
    VisMeldingBoks(tekst, ProgNavn.isEmpty() ? QString::fromUtf8(kProgNavn) : ProgNavn);
}

TFRM_OppgraderDb::TFRM_OppgraderDb(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("FRM_OppgraderDb"));
}

TFRM_OppgraderDb::~TFRM_OppgraderDb() = default;

void TFRM_OppgraderDb::SettServerType() {
    if (ServerType != ServerKind::Local && ServerType != ServerKind::Remote)
        ServerType = ServerOppgitt() ? ServerKind::Remote : ServerKind::Local;
    m_serverType = ServerType;
}

void TFRM_OppgraderDb::KobleTil(const QString& dataMappe) {
    KobleTil(TilkoblingsParametre(dataMappe, m_serverType));
}

void TFRM_OppgraderDb::KobleTil(const ConnectionParams& parametre) {
    dbSystem.open(parametre);
}

// ---- Column tools ----------------------------------------------------------------------------

void TFRM_OppgraderDb::noterFeil(const QString& hva, const DbError& e) {
    const QString linje = hva + QStringLiteral(": ") + e.message() + u' ' + e.detail();
    m_verktoyFeil << linje;
    SkrivLogg(QStringLiteral("Oppgradering: ") + linje, 1);
}

bool TFRM_OppgraderDb::RunUpdate(const QString& sql, const QVariantList& verdier) {
    return Stille(sql, [&] { dbSystem.exec(sql, verdier); });
}

void TFRM_OppgraderDb::Kjor(const QString& sql, const QVariantList& verdier) {
    RunUpdate(sql, verdier);
}

TFRM_OppgraderDb::Resultat TFRM_OppgraderDb::provLeggTil(const QString& tabell,
                                                         const FieldDef& felt, Tagg tagg) {
    bool lagtTil = false;
    const bool ok = Stille(tabell + u'.' + felt.name, [&] {
        lagtTil =
            ColumnTools::addColumn(dbSystem, tabell, felt, tagg != Tagg::Ingen, tagg == Tagg::Unik);
    });
    if (!ok)
        return Resultat::Feilet;
    return lagtTil ? Resultat::LagtTil : Resultat::Fantes;
}

void TFRM_OppgraderDb::LeggTilKolonne(const QString& tabell, const QString& kolonne,
                                      const QString& type, const QString& lengde, bool indeksert,
                                      bool unik) {
    FieldDef felt;
    const Tagg tagg = !indeksert ? Tagg::Ingen : unik ? Tagg::Unik : Tagg::Vanlig;
    if (!lagFelt(kolonne, type, lengde, &felt) ||
        provLeggTil(tabell, felt, tagg) == Resultat::Feilet)
        VisOppgraderMelding(ColumnTools::noAccessMessage(tabell));
}

bool TFRM_OppgraderDb::LeggTilKolonneISteg(const QString& tabell, const FieldDef& felt, Tagg tagg,
                                           bool stille) {
    const Resultat r = provLeggTil(tabell, felt, tagg);
    if (r != Resultat::Feilet)
        return r == Resultat::LagtTil;
    if (stille)
        return false;
    const QString melding = ColumnTools::noAccessMessage(tabell);
    VisOppgraderMelding(melding);
    throw DbError(melding, DbError::Kind::NoSuchTable);
}

void TFRM_OppgraderDb::EndreKolonne(const QString& tabell, const FieldDef& felt) {
    Stille(tabell + u'.' + felt.name, [&] {
        const FieldDef* naa = dbSystem.describeTable(tabell).field(felt.name);
        if (!naa)
            throw DbError(QStringLiteral("Feltet finnes ikke."), DbError::Kind::NoSuchColumn);
        if (!erAllerede(*naa, felt))
            ColumnTools::changeColumn(dbSystem, tabell, felt);
    });
}

void TFRM_OppgraderDb::EndreKolonneDatatype(const QString& tabell, const QString& kolonne,
                                            const QString& type) {
    EndreKolonneStorrelse(tabell, kolonne, type, QString());
}

void TFRM_OppgraderDb::EndreKolonneStorrelse(const QString& tabell, const QString& kolonne,
                                             const QString& type, const QString& storrelse) {
    FieldDef felt;
    if (!lagFelt(kolonne, type, storrelse, &felt)) {
        noterFeil(tabell + u'.' + kolonne, DbError(QStringLiteral("Ukjent type: ") + type));
        return;
    }
    EndreKolonne(tabell, felt);
}

void TFRM_OppgraderDb::SlettKolonne(const QString& tabell, const QString& kolonne) {
    Stille(tabell + u'.' + kolonne, [&] {
        if (dbSystem.hasColumn(tabell, kolonne))
            ColumnTools::dropColumn(dbSystem, tabell, kolonne);
    });
}

void TFRM_OppgraderDb::KjorSQL(const QString& sql) {
    for (const QString& setning : splitSqlScript(sql))
        if (!RunUpdate(setning))
            return;
    // Both engines show a changed structure to the connection at once; the reconnect is kept
    // for callers outside a transaction, where it costs nothing but time.
    if (dbSystem.transactionDepth() > 0)
        return;
    try {
        dbSystem.reconnect();
    } catch (const DbError& e) {
        noterFeil(QStringLiteral("KjorSQL"), e);
        VisOppgraderMelding(
            QStringLiteral("Får ikke reaktivert databasetilkobling etter kjøring av SQL!"));
    }
}

// ---- The version chain -----------------------------------------------------------------------

QString TFRM_OppgraderDb::LagretVersjon() {
    return dbSystem.scalar(QStringLiteral("SELECT ProgramVersjon FROM System LIMIT 1"))
        .toString()
        .trimmed();
}

void TFRM_OppgraderDb::SkrivVersjon(const QString& versjon) {
    dbSystem.exec(QStringLiteral("UPDATE System SET ProgramVersjon = ?"), {versjon});
}

bool TFRM_OppgraderDb::forbered(const QString& versjon) {
    OppgraderingsTransaksjon t(dbSystem, &m_skrevet);
    bool laget = OppgraderTabeller::OpprettHvisMangler(dbSystem, QStringLiteral("System"));
    if (dbSystem.scalar(QStringLiteral("SELECT 1 FROM System LIMIT 1")).isNull())
        dbSystem.exec(QStringLiteral("INSERT INTO System (ProgramVersjon) VALUES (?)"),
                      {versjon.trimmed()});
    // A table the database lacks is made at its full current layout before any step needs it.
    for (const QString& tabell : OppgraderTabeller::OpprettManglende(dbSystem)) {
        SkrivLogg(QStringLiteral("Oppgradering: opprettet tabellen ") + tabell, 1);
        laget = true;
    }
    t.commit();
    m_skjemaEndret = m_skjemaEndret || laget;
    return true;
}

void TFRM_OppgraderDb::Oppgrader(const QString& versjon) {
    m_kjorteSteg.clear();
    medUtsatteMeldinger([&] { return forbered(versjon); });
    while (medUtsatteMeldinger([&] { return kjorNesteSteg(); })) {
    }
}

// Runs the next step the stored version calls for, with its label, in one transaction; at the
// end of the chain the catalogue check. False when the chain is done.
bool TFRM_OppgraderDb::kjorNesteSteg() {
    OppgraderingsTransaksjon t(dbSystem, &m_skrevet);
    // Read inside the lock: another client may have run the steps while this one waited.
    const QStringList ventende = OppgraderSteg::Ventende(LagretVersjon());
    if (ventende.isEmpty()) {
        katalogsjekk();
        t.commit();
        return false;
    }
    const QString steg = ventende.first();
    if (m_kjorteSteg.contains(steg))
        throw DbError(QStringLiteral("Oppgraderingen kom ikke videre fra %1.").arg(steg));
    OppgraderSteg::Kjor(steg, *this);
    SkrivVersjon(steg);
    t.commit();
    m_kjorteSteg << steg;
    m_skjemaEndret = true;
    SkrivLogg(QStringLiteral("Oppgradering: databasen er nå på versjon ") + steg, 1);
    return true;
}

// Whatever an old database still lacks after the chain: missing tables, and columns that no
// step added, with the catalogue's index tags on them.
void TFRM_OppgraderDb::katalogsjekk() {
    // Each table is made or completed on its own, so what the schema held before the first is
    // what it holds of each when its turn comes.
    const QVector<TableDef>& katalog = Schema::Catalogue::instance().tables();
    const QVector<TableDef> naa = OppgraderTabeller::Beskriv(dbSystem, katalog);
    for (qsizetype i = 0; i < katalog.size(); ++i) {
        if (naa[i].fields.isEmpty()) {
            dbSystem.createTable(katalog[i]);
            m_skjemaEndret = true;
        } else {
            leggTilManglendeKolonner(katalog[i], naa[i]);
        }
    }
}

void TFRM_OppgraderDb::leggTilManglendeKolonner(const TableDef& katalog, const TableDef& naa) {
    QStringList lagtTil;
    for (const FieldDef& f : katalog.fields) {
        if (!naa.field(f.name) && LeggTilKolonneISteg(katalog.name, f, Tagg::Ingen, false))
            lagtTil << f.name;
    }
    for (const IndexDef& i : katalog.indexes) {
        const bool gjelder = std::any_of(i.keys.cbegin(), i.keys.cend(), [&](const QString& k) {
            return lagtTil.contains(k, Qt::CaseInsensitive);
        });
        if (gjelder && !naa.index(i.tag))
            Stille(katalog.name + u'_' + i.tag, [&] { dbSystem.createIndex(katalog.name, i); });
    }
    if (!lagtTil.isEmpty())
        m_skjemaEndret = true;
}

QString TFRM_OppgraderDb::OppgraderData() {
    return KjorDataoppgradering(*this);
}

// ---- The check stamp -------------------------------------------------------------------------

QString TFRM_OppgraderDb::Kontrollstempel(const QString& lagretVersjon) {
    const QString program = ProgVersjon.isEmpty() ? QString::fromUtf8(kProgVersjon) : ProgVersjon;
    return QStringList{lagretVersjon.trimmed(), program, Schema::Catalogue::fingerprint(),
                       SkolearFor(Oppgraderingsdato())}
        .join(u';');
}

bool TFRM_OppgraderDb::ErKontrollert() {
    try {
        QSqlQuery q = dbSystem.exec(
            QStringLiteral("SELECT ProgramVersjon, Kontrollstempel FROM System LIMIT 1"));
        return q.next() &&
               q.value(1).toString().trimmed() == Kontrollstempel(q.value(0).toString());
    } catch (const DbError&) {
        // A database from before the stamp: the check adds its column.
        return false;
    }
}

void TFRM_OppgraderDb::MerkKontrollert() {
    if (m_skjemaEndret)
        dbSystem.updateStatistics();
    else
        updateStatistics(dbSystem, m_skrevet);
    try {
        dbSystem.exec(QStringLiteral("UPDATE System SET Kontrollstempel = ?"),
                      {Kontrollstempel(LagretVersjon())});
    } catch (const DbError& e) {
        // Without the stamp the next logon checks again; nothing else is lost.
        noterFeil(QStringLiteral("System.Kontrollstempel"), e);
    }
}
