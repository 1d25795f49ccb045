#include "installer/Maldatabase.h"

#include <QDir>

Maldatabase::Maldatabase(const QString& dataMappe, const QString& malFil) {
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = dataMappe;
    m_db.open(p);
    m_db.exec(QStringLiteral("ATTACH DATABASE ? AS mal"), {QDir::toNativeSeparators(malFil)});
    m_transaksjon = std::make_unique<Transaction>(m_db);
}

Maldatabase::~Maldatabase() {
    m_transaksjon.reset(); // rolls back unless Fullfor() committed
    if (m_db.isOpen() && m_db.transactionDepth() == 0) {
        try {
            m_db.exec(QStringLiteral("DETACH DATABASE mal"));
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
        m_db.dialect().requireValidName(tabell);
        if (!finnes(QStringLiteral("mal"), tabell))
            return true; // the template carries no such table: nothing to write
        Transaction savepoint(m_db);
        if (!finnes(QStringLiteral("main"), tabell)) {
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

bool Maldatabase::finnes(const QString& skjema, const QString& tabell) {
    return m_db.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND "
                                  "name = ? COLLATE NOCASE")
                       .arg(skjema),
                   {tabell})
               .toInt() > 0;
}

void Maldatabase::opprettFraMal(const QString& tabell) {
    const QString sql =
        m_db.scalar(QStringLiteral("SELECT sql FROM mal.sqlite_master WHERE type = 'table' AND "
                                   "name = ? COLLATE NOCASE"),
                    {tabell})
            .toString();
    m_db.exec(sql); // unqualified: the table is made in the school's database
    opprettManglendeIndekser(tabell);
    const QString felt = kolonner(QStringLiteral("mal"), tabell).join(QStringLiteral(", "));
    m_db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM mal.%1").arg(tabell, felt));
}

void Maldatabase::opprettManglendeIndekser(const QString& tabell) {
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT name, sql FROM mal.sqlite_master WHERE "
                                           "type = 'index' AND tbl_name = ? COLLATE NOCASE AND "
                                           "sql IS NOT NULL"),
                            {tabell});
    QVector<QPair<QString, QString>> indekser;
    while (q.next())
        indekser.append({q.value(0).toString(), q.value(1).toString()});
    for (const auto& [navn, sql] : indekser) {
        const bool finnes =
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE "
                                       "type = 'index' AND name = ? COLLATE NOCASE"),
                        {navn})
                .toInt() > 0;
        if (!finnes)
            m_db.exec(sql);
    }
}

// The template's rows in place of the table's own. Only the fields both layouts share are
// written: a field that a later schema version added keeps its default.
void Maldatabase::erstattRader(const QString& tabell) {
    const QStringList egne = kolonner(QStringLiteral("main"), tabell);
    QStringList felles;
    for (const QString& k : kolonner(QStringLiteral("mal"), tabell))
        if (egne.contains(k, Qt::CaseInsensitive))
            felles << k;
    m_db.exec(QStringLiteral("DELETE FROM main.%1").arg(tabell));
    const QString felt = felles.join(QStringLiteral(", "));
    m_db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM mal.%1").arg(tabell, felt));
}

QStringList Maldatabase::kolonner(const QString& skjema, const QString& tabell) {
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {tabell, skjema});
    QStringList navn;
    while (q.next()) {
        const QString k = q.value(0).toString();
        m_db.dialect().requireValidName(k);
        navn << k;
    }
    return navn;
}
