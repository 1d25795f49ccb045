#pragma once

// The upgrade form. It is never shown: it carries its own connection `dbSystem`, on which the
// logon checks the database before the data module exists, and the methods that bring an
// older database up to the current schema (Oppgrader) and complete its rows (OppgraderData).
// The school merge uses it the same way on another installation's database.
//
// Every step of the version chain and every section of the data upgrade runs in one
// transaction that holds the upgrade lock (OppgraderLas.h); a step writes its label into
// System.ProgramVersjon in the same transaction, so a failed step leaves the database as it
// was before it and is tried again at the next logon.

#include "platform/db/Database.h"
#include "platform/db/WrittenRows.h"

#include <QObject>
#include <QStringList>

enum class Tagg { Ingen, Vanlig, Unik };

class TFRM_OppgraderDb : public QObject {
    Q_OBJECT
public:
    explicit TFRM_OppgraderDb(QObject* parent = nullptr);
    ~TFRM_OppgraderDb() override;

    // The form's own connection.
    Database dbSystem;

    // Settles ServerType when the settings left it open (REMOTE when the settings file names a
    // database server, else LOCAL) and gives it to dbSystem. A settled type is kept.
    void SettServerType();
    // The server type dbSystem connects with.
    ServerKind dbSystemServerType() const { return m_serverType; }
    // Connects dbSystem to the database of the data folder `dataMappe` (or of the server the
    // settings name) with the database password setting.
    void KobleTil(const QString& dataMappe);
    void KobleTil(const ConnectionParams& parametre);

    // ---- Column tools ----------------------------------------------------------------------
    // Runs one statement; false on any error (noted in VerktoyFeil), never a message.
    bool RunUpdate(const QString& sql, const QVariantList& verdier = {});
    // Adds the column when the table lacks it; `type` is a type word ("Double", "Integer",
    // "Logical", "Date", "Memo", "Char"), `lengde` the width or empty. An existing column gets
    // no tag. A failure shows "Har ikke tilgang til tabell: " and the table's name.
    void LeggTilKolonne(const QString& tabell, const QString& kolonne, const QString& type,
                        const QString& lengde, bool indeksert, bool unik);
    // Change a column's type, width, or drop it; errors are noted, never shown. A width is
    // only ever widened, so a repeated step can't cut stored texts.
    void EndreKolonneDatatype(const QString& tabell, const QString& kolonne, const QString& type);
    void EndreKolonneStorrelse(const QString& tabell, const QString& kolonne, const QString& type,
                               const QString& storrelse);
    void SlettKolonne(const QString& tabell, const QString& kolonne);
    // Runs one or more ';'-separated statements until one fails (errors are noted, never
    // shown); after success it reconnects, unless it runs inside a transaction.
    void KjorSQL(const QString& sql);

    // ---- The upgrade -----------------------------------------------------------------------
    // Runs the steps of the version chain that the stored version calls for, then checks every
    // table against the catalogue. `versjon` is the version the caller read; it is written
    // into a missing version row. Raises DbError when a step fails; the steps before it stay
    // done.
    void Oppgrader(const QString& versjon);
    // Completes the rows every database must hold. Returns the error text of the first section
    // that failed, empty when all succeeded.
    QString OppgraderData();

    // The logon checks a database only when something may have changed since the last check:
    // the stored schema version, this program's version or catalogue, or the school year (the
    // school years reach one past the current one). A completed check leaves this mark in
    // System.Kontrollstempel; ErKontrollert reads it with one statement.
    static QString Kontrollstempel(const QString& lagretVersjon);
    bool ErKontrollert();
    // Writes the mark after a check that succeeded; a failure is only noted. The planner's
    // statistics are refreshed first: of every table when the check changed the schema (a
    // changed column has none until then), else of the tables it wrote enough rows to change a
    // plan (SQLite's bounded analysis of the whole file runs either way).
    void MerkKontrollert();

    // The stored schema version (System.ProgramVersjon), trimmed; empty without a row.
    QString LagretVersjon();
    // The steps the last Oppgrader ran, in order.
    const QStringList& KjorteSteg() const { return m_kjorteSteg; }
    // The rows the upgrade's transactions have written since the form was made, per table:
    // each unit of upgrade work counts into it (OppgraderingsTransaksjon).
    WrittenRows& Skrevet() { return m_skrevet; }
    // Failures the tools passed over since the form was made, for the log.
    const QStringList& VerktoyFeil() const { return m_verktoyFeil; }

    // ---- What the steps are built from -----------------------------------------------------
    // Adds a column as a step does: true when it was added, false when it was there. When it
    // can't be added the failure is only noted for a `stille` step; otherwise DbError is raised,
    // so the step is undone and tried again later, and the message is shown once the step's
    // transaction has ended.
    bool LeggTilKolonneISteg(const QString& tabell, const FieldDef& felt, Tagg tagg, bool stille);
    void EndreKolonne(const QString& tabell, const FieldDef& felt);
    // Runs a statement whose failure the step passes over (noted in VerktoyFeil).
    void Kjor(const QString& sql, const QVariantList& verdier = {});
    // Runs `arbeid` in a savepoint; a DbError undoes it and is noted under `hva`. True when
    // it succeeded.
    template <typename Arbeid> bool Stille(const QString& hva, Arbeid arbeid) {
        try {
            Transaction t(dbSystem);
            arbeid();
            t.commit();
            return true;
        } catch (const DbError& e) {
            noterFeil(hva, e);
            return false;
        }
    }
    void noterFeil(const QString& hva, const DbError& e);
    void SkrivVersjon(const QString& versjon);

private:
    enum class Resultat { LagtTil, Fantes, Feilet };
    Resultat provLeggTil(const QString& tabell, const FieldDef& felt, Tagg tagg);
    bool forbered(const QString& versjon);
    bool kjorNesteSteg();
    void katalogsjekk();
    void leggTilManglendeKolonner(const TableDef& katalog, const TableDef& naa);

    ServerKind m_serverType = ServerKind::Unsettled;
    QStringList m_kjorteSteg;
    QStringList m_verktoyFeil;
    // Since the form was made: whether the upgrade changed the schema, and the rows its
    // transactions wrote.
    bool m_skjemaEndret = false;
    WrittenRows m_skrevet;
};

// Shows a message of the upgrade in a plain message box.
void VisOppgraderMelding(const QString& tekst);
