#include "schema/Maldatabase.h"

#include "platform/db/ColumnTools.h"
#include "schema/Catalogue.h"

#include <QDir>

namespace {

const QString kMal = QStringLiteral("mal");
const QString kEgen = QStringLiteral("main");

} // namespace

Maldatabase::Maldatabase(const QString& dataMappe, const QString& malFil) {
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = dataMappe;
    m_db.open(p);
    m_db.dialect().attach(m_db, QDir::toNativeSeparators(malFil), kMal);
    m_transaksjon = std::make_unique<Transaction>(m_db);
}

Maldatabase::~Maldatabase() {
    m_transaksjon.reset(); // rolls back unless Fullfor() committed
    if (m_db.isOpen() && m_db.transactionDepth() == 0) {
        try {
            m_db.dialect().detach(m_db, kMal);
        } catch (const DbError&) {
        }
    }
}

bool Maldatabase::Brukertabell(const QString& tabell) {
    return steg(tabell, false);
}

bool Maldatabase::Systemtabell(const QString& tabell) {
    return steg(tabell, true);
}

void Maldatabase::Fullfor() {
    m_transaksjon->commit();
}

bool Maldatabase::steg(const QString& tabell, bool erstatt) {
    m_feil.clear();
    try {
        const SqlDialect& d = m_db.dialect();
        d.requireValidName(tabell);
        if (!d.hasTableIn(m_db, kMal, tabell))
            return true; // the template carries no such table: nothing to write
        Transaction savepoint(m_db);
        if (!d.hasTableIn(m_db, kEgen, tabell)) {
            opprettFraMal(tabell);
        } else {
            opprettManglendeIndekser(tabell);
            if (erstatt)
                erstattRader(tabell);
        }
        savepoint.commit();
        return true;
    } catch (const DbError& e) {
        m_feil = e.message();
        return false;
    }
}

void Maldatabase::opprettFraMal(const QString& tabell) {
    m_db.exec(m_db.dialect().tableStatementIn(m_db, kMal, tabell)); // made in the school's file
    opprettManglendeIndekser(tabell);
    const QString felt = kolonner(kMal, tabell).join(QStringLiteral(", "));
    m_db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM mal.%1").arg(tabell, felt));
}

void Maldatabase::opprettManglendeIndekser(const QString& tabell) {
    const SqlDialect& d = m_db.dialect();
    for (const auto& [navn, sql] : d.indexStatementsIn(m_db, kMal, tabell))
        if (!d.hasIndexIn(m_db, kEgen, navn))
            m_db.exec(sql);
}

// A field the template has and the database lacks is added as the catalogue defines it, so
// that no reference value is lost on the way.
void Maldatabase::leggTilManglendeFelt(const QString& tabell) {
    const TableDef* def = Schema::Catalogue::instance().table(tabell);
    if (!def)
        return;
    const QStringList egne = kolonner(kEgen, tabell);
    for (const QString& k : kolonner(kMal, tabell)) {
        const FieldDef* felt = def->field(k);
        if (felt && !egne.contains(k, Qt::CaseInsensitive))
            ColumnTools::addColumn(m_db, tabell, *felt);
    }
}

// The template's rows in place of the table's own. Every field the template has is written
// (a field the catalogue does not know is left out); one a later schema version added keeps
// its default.
void Maldatabase::erstattRader(const QString& tabell) {
    leggTilManglendeFelt(tabell);
    const QStringList egne = kolonner(kEgen, tabell);
    QStringList felles;
    for (const QString& k : kolonner(kMal, tabell))
        if (egne.contains(k, Qt::CaseInsensitive))
            felles << k;
    m_db.exec(QStringLiteral("DELETE FROM main.%1").arg(tabell));
    const QString felt = felles.join(QStringLiteral(", "));
    m_db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM mal.%1").arg(tabell, felt));
}

QStringList Maldatabase::kolonner(const QString& skjema, const QString& tabell) {
    return m_db.dialect().columnsIn(m_db, skjema, tabell);
}

QString ErstattReferansetabeller(const QString& dataMappe, const QString& malFil) {
    try {
        Maldatabase mal(dataMappe, malFil);
        for (const TableDef& t : Schema::Catalogue::instance().tables())
            if (t.kind == TableKind::Reference && !mal.Systemtabell(t.name))
                return t.name + QStringLiteral(": ") + mal.feil();
        mal.Fullfor();
        return {};
    } catch (const DbError& e) {
        return e.message() + u' ' + e.detail();
    }
}
