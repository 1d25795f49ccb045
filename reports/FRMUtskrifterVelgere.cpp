// The printouts dialog's pickers: filled from the current school, school year and term at every
// show, kept in step with each other by the level, class and single-pupil handlers, and the
// page-change step that limits the class list to what the page's reports can print.

#include "reports/EgendefinertRedigering.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Oppslagsboks.h"
#include "reports/RappSkjema.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlQuery>
#include <QStackedWidget>

#include <array>
#include <functional>
#include <optional>

namespace {

// The text marks the choice that sets no limit. Fylling::alle adds it with id 0, FyllCbValgfag
// adds it without data, and FriskOppEnkeltFagVelger recognises it by this text, so a change here
// must reach all three.
const QString kAlle = QStringLiteral("<Alle>");

// Level combo, class combo, choice combo (or nullptr) and its grade field.
struct Trinnpar {
    const char* trinn;
    const char* klasse;
    const char* valg;
    // Id matched against ElevKarakter.KarakterId when the choice combo is filled. It is 0 and
    // unused in pairs that have no choice combo.
    int karakterId;
    bool filtrertVedVisning; // filled by the level's text at every show
};

// The position in this table is the pair's number: koblVelgere hands it to klasseTrinnChange,
// which looks the pair up again. A pair whose last field is false lists all classes and choices at
// a show, whatever its level combo says, and is narrowed once the level combo changes.
constexpr std::array<Trinnpar, 12> kTrinnpar{{
    {"cbVelgKlasseTrinn2", "cbVelgKlasse", "cbVelgTilvalgsfag", 47, true},
    {"cbVelgKlasseTrinn3", "cbVelgKlasse2", nullptr, 0, true},
    {"cbVelgKlasseTrinn4", "cbVelgKlasse3", nullptr, 0, true},
    {"cbVelgKlasseTrinn5", "cbVelgKlasse4", nullptr, 0, true},
    {"cbVelgKlasseTrinn6", "cbVelgKlasse5", nullptr, 0, true},
    {"cbVelgKlasseTrinn7", "cbVelgKlasse6", nullptr, 0, true},
    {"cbVelgKlasseTrinn8", "cbVelgKlasse7", nullptr, 0, true},
    {"cbVelgKlasseTrinn9", "cbVelgKlasse10", nullptr, 0, true},
    {"cbVelgKlassetrinn10", "cbVelgKlasse11", "cbVelgFremmedsprak", 101, false},
    {"cbVelgKlasseTrinn11", "cbVelgKlasse12", "cbVelgProgramfag", 109, false},
    {"cbVelgKlassetrinn14", "cbVelgKlasse17", nullptr, 0, false},
    {"cbVelgKlasseTrinn15", "cbVelgKlasse19", "cbVelgValgfag", 155, false},
}};

// Class combos with no level combo beside them. They are filled with level -1, so they hold
// "<Alle>" and all the classes of the school year.
constexpr std::array kKlasserUtenTrinn{"cbVelgKlasse8",  "cbVelgKlasse9",  "cbVelgKlasse13",
                                       "cbVelgKlasse14", "cbVelgKlasse15", "cbVelgKlasse16",
                                       "cbVelgKlasse18"};

// These two must name an actual group: with no "<Alle>" row, a remembered group that is gone gives
// way to the first group by name, or to no choice when the school has none.
constexpr std::array kGrupperUtenAlle{"cbVelgGruppe", "cbVelgGruppe6"};
constexpr std::array kGrupperMedAlle{"cbVelgGruppe2",       "cbVelgGruppe3", "cbVelgGruppe4",
                                     "cbVelgGruppe5",       "cbVelgGruppe7", "cbVelgGruppe8",
                                     "cbVelgGruppeForesatt"};

// Check box, pupil lookup, class lookup and page of each single-pupil choice.
struct Enkeltelev {
    const char* boks;
    const char* elev;
    const char* klasse;
    const char* side;
};

// The position is the `nr` that the single-pupil handlers take, and it carries meaning:
// chkEnkeltElevClick reads the pupil list again for number 0, so the "Vitnemal" entry has to stay
// first.
constexpr std::array<Enkeltelev, 4> kEnkeltelever{{
    {"chkEnkeltElev", "VelgElev", "VelgKlasse", "Vitnemal"},
    {"chkEnkeltElev2", "VelgElev2", "VelgKlasse5", "ElevData"},
    {"chkEnkeltElev3", "VelgElev3", "VelgKlasse7", "Karakterutskrift"},
    {"chkEnkeltElev4", "VelgElev4", "VelgKlasse9", "Vitnemal_LK06"},
}};

// Class lookups that TN_UtvalgPageChanged gives a first row when they have no choice. The four
// class lookups in kEnkeltelever are among them.
constexpr std::array kKlasseOppslag{"VelgKlasse",  "VelgKlasse3", "VelgKlasse4",
                                    "VelgKlasse5", "VelgKlasse6", "VelgKlasse7",
                                    "VelgKlasse8", "VelgKlasse9", "VelgKlasse11"};

Database& db() {
    return DM_Skjema->dbData;
}

// Refills a combo with (text, id) rows and chooses the remembered item (by id, or by text when
// the rows carry no id), else item 0.
class Fylling {
public:
    // The choice is read before the combo is cleared, and signals are blocked before the clear, so
    // that refilling does not set off handlers that would start another refill.
    Fylling(QComboBox* c, bool etterTekst) : m_c(c), m_etterTekst(etterTekst) {
        m_valgt = etterTekst ? QVariant(c->currentText()) : c->currentData();
        m_stille.emplace(c);
        c->clear();
    }
    // The choice is put back here, not when the last row is added, so code that reads the combo's
    // new choice must wait until the Fylling has gone out of scope. Example: with 14 remembered
    // and rows 0, 12, 14 the index becomes 2; if 14 is gone it becomes 0; with no rows at all it
    // is -1.
    ~Fylling() {
        const int i = m_valgt.isNull() ? -1
                      : m_etterTekst   ? m_c->findText(m_valgt.toString(), Qt::MatchExactly)
                                       : finnId();
        m_c->setCurrentIndex(i >= 0 ? i : (m_c->count() > 0 ? 0 : -1));
        m_stille.reset();
    }
    Fylling(const Fylling&) = delete;
    Fylling& operator=(const Fylling&) = delete;

    // Id 0 makes "<Alle>" an ordinary row for finnId, so a remembered "<Alle>" is found again by
    // id.
    void alle() { m_c->addItem(kAlle, 0); }
    // Column 0 is the text and column 1 the id. A query with a single column gives items without
    // data, and combos filled that way have to be restored by text.
    void les(QSqlQuery&& q) {
        while (q.next())
            m_c->addItem(q.value(0).toString(),
                         q.value(1).isValid() ? QVariant(q.value(1).toLongLong()) : QVariant());
    }

private:
    // Ids are compared as whole numbers, and the first match wins when several rows share an id.
    int finnId() const {
        for (int i = 0; i < m_c->count(); ++i)
            if (m_c->itemData(i).toLongLong() == m_valgt.toLongLong())
                return i;
        return -1;
    }
    QComboBox* m_c;
    bool m_etterTekst;
    QVariant m_valgt;
    std::optional<QSignalBlocker> m_stille;
};

// Reopens `ds` with new SQL; the lookups over it keep their chosen rows where still listed.
void gjenapne(QObject* eier, Dataset& ds, const QString& sql, const QVariantList& p) {
    // The keys are collected before the dataset closes, while the old rows still stand behind
    // them, and are set again once the new rows are in place. Lookups over other datasets are left
    // alone.
    QList<std::pair<TOppslagsboks*, QVariant>> valgt;
    for (TOppslagsboks* o : eier->findChildren<TOppslagsboks*>())
        if (o->liste() == &ds)
            valgt.append({o, o->keyValue()});
    ds.close();
    ds.setSql(sql, p);
    ds.open();
    for (const auto& [o, nokkel] : valgt)
        o->setKeyValue(nokkel);
}

qint64 skole() {
    return BrukerTilgang.SkoleId;
}

} // namespace

// Returns -1 for a missing combo and for any text that is not a plain whole number. " 9 " gives 9,
// while "<Alle>" gives -1. Callers pass the result on as a filter, where a negative level means no
// limit and 0 is a level like the others.
int TFRM_Utskrifter::KlasseTrinnFra(const QComboBox* cbTrinn) {
    bool ok = false;
    const int trinn = cbTrinn ? cbTrinn->currentText().trimmed().toInt(&ok) : -1;
    return ok ? trinn : -1;
}

// ---- The lists behind the lookups -----------------------------------------------------------

void TFRM_Utskrifter::byggKlasseliste(bool bareTiende) {
    // The flag is kept so that FriskOppKlasseVelgere can rebuild the list with the same limit at
    // the next show, before the page-change step decides it anew.
    m_bareTiende = bareTiende;
    QString sql = QStringLiteral("SELECT Id, KlasseNavn, KlasseTrinn, Læreplan FROM Klasse "
                                 "WHERE SkoleId = ? AND SkoleAr = ?");
    QVariantList p{skole(), AktivtSkoleAr};
    // The extra condition and its value are added together, after the first two, because the
    // placeholders are filled by position.
    if (bareTiende) {
        sql += QStringLiteral(" AND KlasseTrinn = ?");
        p << 10;
    }
    sql += QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn");
    gjenapne(this, sqlKlasse, sql, p);
}

// Rereads the datasets first and fills the class combos last, since FriskOppCbKlasse takes its
// rows from sqlKlasse2 and not from the database. sqlKlasse2 holds all the classes of the year,
// while sqlKlasse, behind the lookups, may be limited to level 10.
void TFRM_Utskrifter::FriskOppKlasseVelgere() {
    sqlKlasse2.close();
    sqlKlasse2.setSql(QStringLiteral("SELECT Id, KlasseNavn, KlasseTrinn FROM Klasse WHERE "
                                     "SkoleId = ? AND SkoleAr = ? ORDER BY KlasseTrinn, "
                                     "KlasseNavn"),
                      {skole(), AktivtSkoleAr});
    sqlKlasse2.open();
    byggKlasseliste(m_bareTiende);
    // The rows are limited by school and by pupils who have not left, not by school year or class.
    // Narrowing to a class is left to filtrerElever, which needs the KlasseId column. A pupil with
    // no value in Sluttet counts as still attending.
    gjenapne(this, sqlElevAr,
             QStringLiteral("SELECT ElevAr.Id, ElevAr.KlasseId, %1 AS Navn FROM ElevAr JOIN "
                            "Elev ON Elev.Id = ElevAr.ElevId WHERE ElevAr.SkoleId = ? AND "
                            "(ElevAr.Sluttet IS NULL OR ElevAr.Sluttet = FALSE) ORDER BY ")
                     .arg(EtternavnFornavnSql(QStringLiteral("Elev"))) +
                 Navnenokkel(),
             {skole()});
    if (sqlSkole.isOpen())
        sqlSkole.close();
    // A school id below 1 stands for no single school: the list then offers all schools, with an
    // extra row of id 0 that the Forst column sorts to the top. Otherwise the list holds just the
    // user's own school.
    if (BrukerTilgang.SkoleId < 1)
        sqlSkole.setSql(QStringLiteral("SELECT Id, SkoleNavnNytt FROM (SELECT 0 AS Id, '< alle >' "
                                       "AS SkoleNavnNytt, 0 AS Forst UNION ALL SELECT Id, "
                                       "SkoleNavnNytt, 1 FROM Skole) s ORDER BY Forst, Id"));
    else
        sqlSkole.setSql(QStringLiteral("SELECT Id, SkoleNavnNytt FROM Skole WHERE Id = ?"),
                        {skole()});
    sqlSkole.open();

    for (const Trinnpar& par : kTrinnpar) {
        auto* trinn = findChild<QComboBox*>(QString::fromUtf8(par.trinn));
        // A level of -1 lists all levels. Pairs marked false get it even when their level combo
        // holds a number.
        FriskOppCbKlasse(findChild<QComboBox*>(QString::fromUtf8(par.klasse)),
                         par.filtrertVedVisning ? KlasseTrinnFra(trinn) : -1, true);
    }
    for (const char* navn : kKlasserUtenTrinn)
        FriskOppCbKlasse(findChild<QComboBox*>(QString::fromUtf8(navn)), -1, true);
}

// Fills a class combo from the rows already read into sqlKlasse2. With that dataset closed, the
// combo ends up with "<Alle>" or empty. Example: level 9 over the classes 8A, 9A and 9B leaves
// "<Alle>", 9A and 9B; if 8A was chosen, the choice falls back to "<Alle>".
void TFRM_Utskrifter::FriskOppCbKlasse(QComboBox* cbVelger, int intKlasseTrinn, bool blnAlle) {
    if (!cbVelger)
        return;
    Fylling f(cbVelger, false);
    if (blnAlle)
        f.alle();
    for (int rad = 0; sqlKlasse2.isOpen() && rad < sqlKlasse2.rowCount(); ++rad) {
        // A negative level skips the test, so classes of all levels pass.
        if (intKlasseTrinn >= 0 &&
            sqlKlasse2.valueAt(rad, QStringLiteral("KlasseTrinn")).toInt() != intKlasseTrinn)
            continue;
        cbVelger->addItem(sqlKlasse2.valueAt(rad, QStringLiteral("KlasseNavn")).toString(),
                          sqlKlasse2.valueAt(rad, QStringLiteral("Id")).toLongLong());
    }
}

void TFRM_Utskrifter::FriskOppGruppeVelger() {
    for (const char* navn : kGrupperUtenAlle)
        FriskOppCbGruppe(findChild<QComboBox*>(QString::fromUtf8(navn)), false);
    for (const char* navn : kGrupperMedAlle)
        FriskOppCbGruppe(findChild<QComboBox*>(QString::fromUtf8(navn)), true);
}

void TFRM_Utskrifter::FriskOppCbGruppe(QComboBox* cbVelger, bool blnAlle) {
    if (!cbVelger)
        return;
    Fylling f(cbVelger, false);
    if (blnAlle)
        f.alle();
    f.les(db().exec(QStringLiteral("SELECT Navn, Id FROM Gruppe WHERE SkoleId = ? AND SkoleAr "
                                   "= ? ORDER BY Navn"),
                    {skole(), AktivtSkoleAr}));
}

void TFRM_Utskrifter::FriskOppAnsattKodeVelger() {
    for (const char* navn : {"cbPersonalAnsattKode", "cbPersonalAnsattKode2"})
        FriskOppCbAnsattKode(findChild<QComboBox*>(QString::fromUtf8(navn)));
}

void TFRM_Utskrifter::FriskOppCbAnsattKode(QComboBox* cbVelger) {
    if (!cbVelger)
        return;
    // The codes have no id of their own, so the earlier choice is found again by its text,
    // "<Alle>" included.
    Fylling f(cbVelger, true);
    f.alle();
    f.les(db().exec(QStringLiteral("SELECT DISTINCT Kode FROM Lerer WHERE SkoleId = ? AND Kode "
                                   "IS NOT NULL AND Kode <> '' ORDER BY Kode"),
                    {skole()}));
}

void TFRM_Utskrifter::FriskOppKontaktlererVelgere() {
    FriskOppCbAnsattNavn(findChild<QComboBox*>(QStringLiteral("cbKontaktlererNavn")));
}

void TFRM_Utskrifter::FriskOppCbAnsattNavn(QComboBox* cbVelger) {
    if (!cbVelger)
        return;
    // Both rows of a teacher with two classes carry the same Lerer.Id, so after a refill the first
    // of them is the chosen one, whichever was chosen before.
    Fylling f(cbVelger, false);
    f.alle();
    // One item per contact-teacher row: a teacher of two classes is listed twice.
    f.les(db().exec(QStringLiteral("SELECT rtrim(Lerer.Etternavn) || ',' || Lerer.Fornavn, "
                                   "Lerer.Id FROM KontaktLerer JOIN Lerer ON Lerer.Id = "
                                   "KontaktLerer.LererId WHERE KontaktLerer.SkoleAr = ? AND "
                                   "Lerer.SkoleId = ? ORDER BY KontaktLerer.Id"),
                    {AktivtSkoleAr, skole()}));
}

void TFRM_Utskrifter::FriskOppEksamenVelgere() {
    FriskOppEksamenVelger(findChild<QComboBox*>(QStringLiteral("cbVelgEksamen")));
}

void TFRM_Utskrifter::FriskOppEksamenVelger(QComboBox* cbVelger) {
    if (!cbVelger)
        return;
    // Only an exam other than the first is remembered: with the first chosen, the refilled
    // combo starts again on its first item.
    if (cbVelger->currentIndex() == 0) {
        // Index -1 makes currentData null, which Fylling reads as nothing to remember. The blocker
        // keeps this passing state from reaching the combo's listeners.
        const QSignalBlocker stille(cbVelger);
        cbVelger->setCurrentIndex(-1);
    }
    Fylling f(cbVelger, false);
    // There is no "<Alle>" row here, so a school year without digital exams leaves the combo empty
    // and without a choice.
    f.les(db().exec(QStringLiteral("SELECT Navn, Id FROM Eksamen WHERE SkoleId = ? AND SkoleAr "
                                   "= ? AND Digital = TRUE ORDER BY Navn"),
                    {skole(), AktivtSkoleAr}));
}

// Goes through the pairs that have a choice combo and applies the same level rule as the class
// combos, so that both combos of a pair are narrowed alike at a show.
void TFRM_Utskrifter::FriskOppTilvalgsFagVelger() {
    for (const Trinnpar& par : kTrinnpar) {
        if (!par.valg)
            continue;
        FriskOppCbValg(findChild<QComboBox*>(QString::fromUtf8(par.valg)), par.karakterId,
                       par.filtrertVedVisning
                           ? KlasseTrinnFra(findChild<QComboBox*>(QString::fromUtf8(par.trinn)))
                           : -1);
    }
}

// Offers the distinct values the pupils have in one grade field, so a value no pupil has is not
// listed. The values are plain text without ids, hence the restore by text.
void TFRM_Utskrifter::FriskOppCbValg(QComboBox* cbVelger, int karakterId, int intKlasseTrinn) {
    if (!cbVelger)
        return;
    Fylling f(cbVelger, true);
    f.alle();
    QString sql = QStringLiteral(
        "SELECT DISTINCT ElevKarakter.Karakter FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = "
        "ElevKarakter.ElevArId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId WHERE "
        "ElevKarakter.KarakterId = ? AND ElevKarakter.Karakter IS NOT NULL AND Klasse.SkoleId = "
        "? AND Klasse.SkoleAr = ?");
    QVariantList p{karakterId, skole(), AktivtSkoleAr};
    // The level condition goes in before the ORDER BY, and its value last in the list. Example:
    // field 47 at level 9 binds 47, the school, the school year and 9, in that order.
    if (intKlasseTrinn >= 0) {
        sql += QStringLiteral(" AND Klasse.KlasseTrinn = ?");
        p << intKlasseTrinn;
    }
    f.les(db().exec(sql + QStringLiteral(" ORDER BY ElevKarakter.Karakter"), p));
}

// Narrows the pair's class combo, and its choice combo if it has one, to the new level. Here the
// level counts for all pairs, also those that ignore it at a show. `par` must be a valid position
// in kTrinnpar, as at() throws otherwise.
void TFRM_Utskrifter::klasseTrinnChange(int par) {
    // m_fyller is set while the pickers are being filled; without the test, a level combo changing
    // then would refill its class combo in the middle of that work.
    if (m_fyller || !DM_Skjema)
        return;
    const Trinnpar& t = kTrinnpar.at(size_t(par));
    const int trinn = KlasseTrinnFra(findChild<QComboBox*>(QString::fromUtf8(t.trinn)));
    FriskOppCbKlasse(findChild<QComboBox*>(QString::fromUtf8(t.klasse)), trinn, true);
    if (t.valg)
        FriskOppCbValg(findChild<QComboBox*>(QString::fromUtf8(t.valg)), t.karakterId, trinn);
}

// The order matters. The class step opens sqlKlasse and sqlKlasse2 first, because the
// single-subject list reads the current row of sqlKlasse and the page step does nothing while
// sqlKlasse2 is closed. The page step comes last, since it works on the lists the others have
// read.
void TFRM_Utskrifter::FriskOppVelgere() {
    // The rollback puts the flag back on every way out, also when a query throws, so the handlers
    // cannot stay switched off.
    const QScopedValueRollback<bool> opptatt(m_fyller, true);
    FriskOppKlasseVelgere();
    FriskOppEnkeltFagVelger();
    FriskOppGruppeVelger();
    FriskOppTilvalgsFagVelger();
    FriskOppAnsattKodeVelger();
    FriskOppKontaktlererVelgere();
    FriskOppEksamenVelgere();
    TN_UtvalgPageChanged();
}

// ---- Single pupil and page change -----------------------------------------------------------

void TFRM_Utskrifter::filtrerElever(const QVariant& klasseId) {
    // A missing class becomes -1 and not 0, because a pupil row without a class converts to 0 and
    // would otherwise match.
    const qint64 id = klasseId.isNull() ? -1 : klasseId.toLongLong();
    sqlElevAr.setFilter([id](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("KlasseId")).toLongLong() == id;
    });
}

// Chooses `elev` in the triple's pupil lookup when its class has it, else the first pupil.
void TFRM_Utskrifter::velgElev(int nr, const QVariant& elev) {
    auto* oppslag = findChild<TOppslagsboks*>(QString::fromUtf8(kEnkeltelever.at(size_t(nr)).elev));
    if (!oppslag)
        return;
    // A null `elev` means no wish: the lookup then keeps the key it has, and the first pupil is
    // taken only when it has none. A class without pupils leaves the lookup unchosen.
    if (!elev.isNull())
        oppslag->setKeyValue(elev);
    if (oppslag->keyValue().isNull() && oppslag->count() > 0)
        oppslag->setCurrentIndex(0);
}

// Ticking the box opens the pupil lookup, limits it to the class chosen in the same group and
// chooses a pupil. Unticking closes the lookup and clears its key, so that no earlier pupil
// remains chosen behind a disabled field.
void TFRM_Utskrifter::chkEnkeltElevClick(int nr) {
    if (m_fyller)
        return;
    const Enkeltelev& e = kEnkeltelever.at(size_t(nr));
    auto* boks = findChild<QCheckBox*>(QString::fromUtf8(e.boks));
    auto* elev = findChild<TOppslagsboks*>(QString::fromUtf8(e.elev));
    auto* klasse = findChild<TOppslagsboks*>(QString::fromUtf8(e.klasse));
    if (!boks || !elev || !klasse)
        return;
    elev->setEnabled(boks->isChecked());
    if (!boks->isChecked()) {
        elev->setKeyValue(QVariant());
        return;
    }
    // The diploma's pupil list is read again, so that pupils added since the last show are
    // offered.
    if (nr == 0 && sqlElevAr.isOpen())
        sqlElevAr.refresh();
    // The filter is set after any rereading and before the choice, so that the first pupil picked
    // belongs to the chosen class.
    filtrerElever(klasse->keyValue());
    velgElev(nr, QVariant());
}

void TFRM_Utskrifter::VelgKlasseCloseUp(int nr) {
    if (m_fyller)
        return;
    const Enkeltelev& e = kEnkeltelever.at(size_t(nr));
    auto* boks = findChild<QCheckBox*>(QString::fromUtf8(e.boks));
    auto* elev = findChild<TOppslagsboks*>(QString::fromUtf8(e.elev));
    auto* klasse = findChild<TOppslagsboks*>(QString::fromUtf8(e.klasse));
    if (!boks || !elev || !klasse)
        return;
    // Changing the pupil lookup below must not bring the handlers in again, so they are held off
    // until this one is done.
    const QScopedValueRollback<bool> opptatt(m_fyller, true);
    filtrerElever(klasse->keyValue());
    // The old pupil may belong to another class. With the box ticked a pupil of the new class is
    // chosen; with it unticked the key is cleared.
    if (boks->isChecked())
        velgElev(nr, QVariant());
    else
        elev->setKeyValue(QVariant());
    // The subject list for the grade printout depends on the curriculum of the class in this
    // lookup, so it is rebuilt when another class is picked.
    if (QString::fromUtf8(e.klasse) == QString::fromUtf8("VelgKlasse7"))
        FyllFaglisteKarakterutskrift();
}

// Brings the visible page in line with the shared datasets: first its single-pupil choice, then
// the grade printout's defaults, and finally the class list and the empty class lookups. It does
// not test m_fyller itself, because FriskOppVelgere calls it while that flag is set.
void TFRM_Utskrifter::TN_UtvalgPageChanged() {
    if (!DM_Skjema || !sqlKlasse2.isOpen())
        return;
    const QString side = AktivSide();
    for (size_t nr = 0; nr < kEnkeltelever.size(); ++nr) {
        const Enkeltelev& e = kEnkeltelever.at(nr);
        if (side != QString::fromUtf8(e.side))
            continue;
        auto* boks = findChild<QCheckBox*>(QString::fromUtf8(e.boks));
        auto* elev = findChild<TOppslagsboks*>(QString::fromUtf8(e.elev));
        auto* klasse = findChild<TOppslagsboks*>(QString::fromUtf8(e.klasse));
        if (!boks || !elev || !klasse)
            continue;
        if (boks->isChecked()) {
            // All four pupil lookups depend on the one filter on sqlElevAr, which may still be set
            // for another page's class. The key is read before the filter changes and then offered
            // to velgElev, so the page keeps its pupil where possible.
            const QVariant valgt = elev->keyValue();
            filtrerElever(klasse->keyValue());
            velgElev(int(nr), valgt);
        }
        elev->setEnabled(boks->isChecked());
    }
    if (side == QString::fromUtf8("Karakterutskrift")) {
        // These boxes are set again at every visit to the page, over what the user last chose.
        // Autumn absence and deductions are always ticked, spring absence only when the current
        // term is "V".
        const bool var = AktivTermin == QString::fromUtf8("V");
        for (const char* navn : {"chkFraverH", "chkPermisjon"})
            if (auto* c = findChild<QCheckBox*>(QString::fromUtf8(navn)))
                c->setChecked(true);
        if (auto* c = findChild<QCheckBox*>(QStringLiteral("chkFraverV")))
            c->setChecked(var);
        // The class has to be chosen before the subject list is filled, since that list reads its
        // curriculum from this lookup.
        auto* klasse = findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse7"));
        if (klasse && klasse->keyValue().isNull() && klasse->count() > 0)
            klasse->setCurrentIndex(0);
        FyllFaglisteKarakterutskrift();
    }
    // These three pages offer classes of level 10 alone; a change to another page brings the full
    // list back. Lookups that have lost their class, or never had one, get the first row
    // afterwards.
    byggKlasseliste(side == QString::fromUtf8("Vitnemal_LK06") ||
                    side == QString::fromUtf8("Protokoll") ||
                    side == QString::fromUtf8("Vitnemal"));
    for (const char* navn : kKlasseOppslag) {
        auto* o = findChild<TOppslagsboks*>(QString::fromUtf8(navn));
        if (o && o->keyValue().isNull() && o->count() > 0)
            o->setCurrentIndex(0);
    }
}

// ---- Wiring ---------------------------------------------------------------------------------

void TFRM_Utskrifter::koblVelgere() {
    // Each call adds a new set of connections, so this must run once per dialog, after the widgets
    // exist. Level combos are followed through currentIndexChanged, which also fires when code
    // changes them; that is why klasseTrinnChange tests m_fyller.
    for (size_t i = 0; i < kTrinnpar.size(); ++i)
        if (auto* c = findChild<QComboBox*>(QString::fromUtf8(kTrinnpar.at(i).trinn)))
            connect(c, &QComboBox::currentIndexChanged, this,
                    vakt([this, i] { klasseTrinnChange(int(i)); }));
    // The signals clicked and activated come from the user alone, so setting a box or a lookup
    // from code does not run these handlers.
    for (size_t nr = 0; nr < kEnkeltelever.size(); ++nr) {
        const Enkeltelev& e = kEnkeltelever.at(nr);
        if (auto* c = findChild<QCheckBox*>(QString::fromUtf8(e.boks)))
            connect(c, &QCheckBox::clicked, this,
                    vakt([this, nr] { chkEnkeltElevClick(int(nr)); }));
        if (auto* k = findChild<QComboBox*>(QString::fromUtf8(e.klasse)))
            connect(k, &QComboBox::activated, this,
                    vakt([this, nr] { VelgKlasseCloseUp(int(nr)); }));
    }
    if (auto* k = findChild<QComboBox*>(QStringLiteral("cbVelgKlasse17")))
        connect(k, &QComboBox::activated, this, vakt([this, k] {
                    // FriskOppEnkeltFagVelger reads level and curriculum from the current row of
                    // sqlKlasse, so that row is moved to the chosen class first. If the id is not
                    // found there, the subject list stays as it is.
                    if (sqlKlasse.isOpen() && sqlKlasse.locateId(k->currentData().toLongLong()))
                        FriskOppEnkeltFagVelger();
                }));
    if (auto* f = findChild<QComboBox*>(QStringLiteral("cbVelgFag")))
        connect(f, &QComboBox::activated, this, vakt(this, &TFRM_Utskrifter::FyllCbValgfag));
    connect(TN_Utvalg, &QStackedWidget::currentChanged, this, vakt([this] {
                // The flag is tested here and not in the method, so that a page change during
                // filling is skipped while FriskOppVelgere can still call the method directly.
                if (!m_fyller)
                    TN_UtvalgPageChanged();
            }));
    // Toggled fires both for clicks and for changes made in code, but not at connection, so the
    // first enabled state of the dependent fields is not set here. A button that is not found is
    // passed over.
    auto kobleAv = [this](const char* boks, std::function<void(bool)> gjor) {
        if (auto* c = findChild<QAbstractButton*>(QString::fromUtf8(boks)))
            connect(c, &QAbstractButton::toggled, this, gjor);
    };
    // Class and group are alternatives: one set of fields is open while the other is closed.
    kobleAv("rbtnVelgKlasse", [this](bool paa) {
        for (const char* navn : {"VelgKlasse11", "chkKlassebokstav"})
            if (auto* w = findChild<QWidget*>(QString::fromUtf8(navn)))
                w->setEnabled(paa);
        if (auto* w = findChild<QWidget*>(QStringLiteral("cbVelgGruppe6")))
            w->setEnabled(!paa);
    });
    kobleAv("chkVisAlleSkolear", [this](bool paa) {
        // The classes in this combo belong to the current school year, so they are no usable limit
        // when pupils of all years are shown.
        if (auto* w = findChild<QWidget*>(QStringLiteral("cbVelgKlasse16")))
            w->setEnabled(!paa);
    });
    kobleAv("chkMalform3", [this](bool paa) {
        if (auto* w = findChild<QWidget*>(QStringLiteral("cbMalform")))
            w->setEnabled(paa);
    });
    // At least one of the two guardians stays shown.
    for (auto [av, annen] : {std::pair{"chkVisForesatt1", "chkVisForesatt2"},
                             std::pair{"chkVisForesatt2", "chkVisForesatt1"}}) {
        auto* andre = findChild<QCheckBox*>(QString::fromUtf8(annen));
        // Wired both ways without going in circles: unticking the first while the second is off
        // ticks the second, whose own handler then gets true and does nothing.
        kobleAv(av, [andre](bool paa) {
            if (!paa && andre && !andre->isChecked())
                andre->setChecked(true);
        });
    }
    for (auto [knapp, felt] :
         {std::pair{"btnVelgMappe", "txtMappe"}, std::pair{"btnGSIVelgMappe", "txtGSIMappe"}})
        if (auto* k = findChild<QAbstractButton*>(QString::fromUtf8(knapp)))
            connect(k, &QAbstractButton::clicked, this, [this, felt] { velgMappe(felt); });
    auto* forTekst = findChild<QLineEdit*>(QStringLiteral("txtForTekst"));
    auto* etterTekst = findChild<QLineEdit*>(QStringLiteral("txtEtterTekst"));
    auto* eksempel = findChild<QLabel*>(QStringLiteral("lblEtikettEksempel"));
    if (forTekst && etterTekst && eksempel) {
        // The pieces are joined as typed, with no space added, so "Til" would run into the name
        // while "Til " would not. The sample is updated when either field changes, not at the time
        // of wiring.
        auto vis = [=] {
            eksempel->setText(forTekst->text() + QStringLiteral("Ola Normann") +
                              etterTekst->text());
        };
        connect(forTekst, &QLineEdit::textChanged, this, vis);
        connect(etterTekst, &QLineEdit::textChanged, this, vis);
    }
}

// ---- Folder pickers -------------------------------------------------------------------------

void TFRM_Utskrifter::velgMappe(const char* felt) {
    auto* mappe = findChild<QLineEdit*>(QString::fromUtf8(felt));
    if (!mappe)
        return;
    // The title is picked at each opening, so it follows the written form in use at that moment.
    QFileDialog dlg(this,
                    iMalform(malformFraKode(AktivMalform), "Velg mappe som filen skal lagres i",
                             "Velj mappe som fila skal lagrast i"));
    dlg.setObjectName(QStringLiteral("dlgVelgMappe"));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    // Cancelling leaves the folder already in the field untouched.
    if (Dialogs::execModal(dlg) == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        mappe->setText(dlg.selectedFiles().constFirst());
}

// ---- Written-form texts ---------------------------------------------------------------------

namespace {

// Captions of the selection pages in Bokmål and Nynorsk.
const CaptionTable kTekster{
    {"lblEgendefTilpasning", "Tilpasning\nav kolonner", "Tilpassing\nav kolonnar"},
    {"pnlIkkeValgt", "Klikk en rapport i lista", "Klikk ein rapport i lista"},
    {"pnlIngenUtvalg", "Ingen utvalg", "Inkje utval"},
    {"chkEnkeltElev", "Kun en elev", "Berre ein elev"},
    {"chkEnkeltElev2", "Kun en elev", "Berre ein elev"},
    {"chkEnkeltElev3", "Kun en elev", "Berre ein elev"},
    {"chkEnkeltElev4", "Kun en elev", "Berre ein elev"},
    {"chkMidtstillKarakter", "Midtstill karakterer", "Midtstill karakterar"},
    {"lblStedOgDato", "NB! Sted og dato:", "NB! Stad og dato:"},
    {"lblStedDato", "NB! Sted og dato:", "NB! Stad og dato:"},
    {"lbl_Dato3", "NB! Sted og dato:", "NB! Stad og dato:"},
    {"chkKontaktlerer", "Kontaktlærer", "Kontaktlærar"},
    {"chkVisKontaktlerer", "Vis kontaktlærer", "Vis kontaktlærar"},
    {"lblMappe", "Fil skal legges i mappe:", "Fil skal leggjast i mappe:"},
    {"btnVelgMappe", "Velg mappe", "Velj mappe"},
    {"lbl_txtGSIMappe", "Fil skal legges i mappe:", "Fil skal leggjast i mappe:"},
    {"btnGSIVelgMappe", "Velg mappe", "Velj mappe"},
    {"chkForesatte", "Ta med foresatte", "Ta med føresette"},
    {"chkForesattMerknad", "Ta med foresatt merknad", "Ta med føresett merknad"},
    {"chkIkkeFraver", "Tomme fraværsfelt", "Tomme fråværsfelt"},
    {"chkFraverH", "Fravær høst", "Fråvær haust"},
    {"chkFraverV", "Fravær vår", "Fråvær vår"},
    {"chkPermisjon", "Fratrekk", "Fråtrekk"},
    {"chkOrdenAtferd", "Orden/Atferd", "Orden/Åtferd"},
    {"lblEgenTittel", "Egen tittel:", "Eigen tittel:"},
    {"chkTilvalgsfag", "Tilvalgsfag", "Tilvalsfag"},
    {"lblTilvalgsfag", "Tilvalgsfag:", "Tilvalsfag:"},
    {"lblAntKolonner", "Antall kolonner:", "Talet på kolonnar:"},
    {"lblAntKolonner2", "Antall kolonner:", "Talet på kolonnar:"},
    {"lblAntKolonner3", "Antall kolonner:", "Talet på kolonnar:"},
    {"lblKolonneTitler", "Kolonnetitler: (semikolon mellom)", "Kolonnetitlar: (semikolon mellom)"},
    {"lblKolonneTitler2", "Kolonnetitler: (semikolon mellom)", "Kolonnetitlar: (semikolon mellom)"},
    {"lblKolonneTitler3", "Kolonnetitler: (semikolon mellom)", "Kolonnetitlar: (semikolon mellom)"},
    {"chkLiggende2", "Liggende utskrift", "Liggjande utskrift"},
    {"chkLiggende3", "Liggende utskrift", "Liggjande utskrift"},
    {"chkLiggende4", "Liggende utskrift", "Liggjande utskrift"},
    {"chkLiggende5", "Liggende utskrift", "Liggjande utskrift"},
    {"chkLiggende6", "Liggende utskrift", "Liggjande utskrift"},
    {"chkEgendefLiggende", "Liggende utskrift", "Liggjande utskrift"},
    {"lblRadhoyde", "Radhøyde i millimeter:", "Radhøgd i millimeter:"},
    {"lblRadhoyde2", "Radhøyde i millimeter:", "Radhøgd i millimeter:"},
    {"lblRadhoyde3", "Radhøyde i millimeter:", "Radhøgd i millimeter:"},
    {"chkPersonaleSluttet", "Vis de som har sluttet", "Vis dei som har slutta"},
    {"chkPersonaleSluttet2", "Vis de som har sluttet", "Vis dei som har slutta"},
    {"chkPersonalInitialer", "Initialer", "Initialar"},
    {"chkPersonalKode", "Ansattkode", "Tilsettkode"},
    {"lblAnsattKode", "Ansattkode:", "Tilsettkode:"},
    {"lbl_cbPersonalAnsattKode2", "Ansattkode:", "Tilsettkode:"},
    {"chkFodt", "Født", "Fødd"},
    {"chkKontaktLererRom", "Ta med kontaktlærer, rom", "Ta med kontaktlærar, rom"},
    {"chkSnuNavn", "Snu navn", "Snu namn"},
    {"chkSnuNavn2", "Snu navn", "Snu namn"},
    {"chkKunFornavn", "Kun fornavn", "Berre fornamn"},
    {"chkKunFornavn2", "Kun fornavn", "Berre fornamn"},
    {"lblTekstForNavn", "Tekst før navn:", "Tekst før namn:"},
    {"lblTekstEtterNavn", "Tekst etter navn:", "Tekst etter namn:"},
    {"lblEtikettForhandsvisning", "Forhåndsvisning", "Førehandsvising"},
    {"lblEtikettForesatt1Adresse", "Foresatt1:", "Føresett1:"},
    {"lblEtikettForesatt2Adresse", "Foresatt2:", "Føresett2:"},
    {"chkSluttet", "Sluttet personale", "Slutta personale"},
    {"lblSensurElever", "Aktuelle elever (liste med nr.):", "Aktuelle elevar (liste med nr.):"},
    {"lblSensor2", "Sensor2 (faglærer):", "Sensor2 (faglærar):"},
    {"lblEgendefKontaktlerer", "Kontaktlærer:", "Kontaktlærar:"},
    {"lblEgendefHoyde", "Høyde:", "Høgde:"},
    {"lblEgendefSkriftStorrelse", "Skriftstørrelse:", "Skriftstorleik:"},
    {"chkFraverVitnemal", "Vis fravær", "Vis fråvær"},
    {"chkFraverVitnemal0809", "Ta med fravær fra og med 2008-09",
     "Ta med fråvær frå og med 2008-09"},
    {"chkVisAlleSkolear", "Vis elever fra alle skoleår", "Vis elevar frå alle skoleår"},
    {"chkVisForesatt1", "Vis foresatt1", "Vis føresett1"},
    {"chkVisForesatt2", "Vis foresatt2", "Vis føresett2"},
};

// Kindergartens and after-school care say "avdeling" and "personale" in both written forms.
const CaptionTable kAvdelingTekster = [] {
    return CaptionTable{
        {"lblVelgKlasse1", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse2", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse3", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse4", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse5", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse6", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse7", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse8", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse9", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse10", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse11", "Avdeling:", "Avdeling:"},
        {"lblVelgKlasse12", "Avdeling:", "Avdeling:"},
        {"chkKontaktlerer", "Personale", "Personale"},
        {"chkEnkeltElev2", "Kun ett barn", "Kun ett barn"},
        {"chkSorterTrinnKlasse", "Sorter først på årstrinn/avdeling",
         "Sorter først på årstrinn/avdeling"},
        {"chkKontaktLererRom", "Ta med personale, rom", "Ta med personale, rom"},
        {"lblEgendefKontaktlerer", "Personale:", "Personale:"},
    };
}();

// Shared end of the guideline text in both written forms; it closes the bracket that the first
// half opens in settTekster.
const QString kRetningslinjerSlutt = QStringLiteral("www.udir.no, punkt 3.1)");

// Replaces the items' texts, keeping the chosen index.
void settElementer(QComboBox* c, const QStringList& tekster) {
    if (!c)
        return;
    // Stops at the shorter of the two lists, so a list with one text changes the first item and
    // leaves the rest. The sort combos rely on this.
    for (int i = 0; i < tekster.size() && i < c->count(); ++i)
        c->setItemText(i, tekster.at(i));
}

// settTekster and teksterUtdatert both decide by this test; they must agree, or the captions would
// be judged by a rule they were not set by.
bool avdelingsskole() {
    return AktivSkoleType == QString::fromUtf8("BA") || AktivSkoleType == QString::fromUtf8("SF");
}

} // namespace

// Puts the whole dialog in the given written form. The general captions go first, then the texts
// that no table can hold, and last the department captions. Some fields are refilled and not just
// translated, so a call also resets what the user had chosen or typed in them.
void TFRM_Utskrifter::settTekster(Malform malform) {
    m_tekstform = malform;
    kTekster.apply(this, malform);
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblEgendefUtvalg"))) {
        // Only the first line of the label is translated; the lines after it are kept. The split
        // gives at least one part even for a label without text, so index 0 exists.
        QStringList linjer = l->text().split(u'\n');
        linjer[0] = iMalform(malform, "Utvalg/", "Utval/");
        l->setText(linjer.join(u'\n'));
    }
    if (auto* egendef = findChild<TEgendefRedigering*>())
        egendef->SettSprak(malform);
    // The first combo has no number in its name and the others run from 1 to 11. Only the first
    // item of each is translated.
    for (int i = 0; i <= 11; ++i) {
        const QString navn =
            i == 0 ? QStringLiteral("cbVelgSortering") : QStringLiteral("cbVelgSortering%1").arg(i);
        if (auto* c = findChild<QComboBox*>(navn))
            settElementer(c, {iMalform(malform, "Navn", "Namn")});
    }
    const QStringList adresser{iMalform(malform, "<Ikke ta med>", "<Ikkje ta med>"),
                               iMalform(malform, "Elev sin adr.", "Elev si adr."),
                               iMalform(malform, "Foresatte sin adr.", "Føresette si adr."),
                               iMalform(malform, "Foresatte til [Elev]", "Føresette til [Elev]")};
    for (const char* navn : {"cbEtikettForesatt1Adresse", "cbEtikettForesatt2Adresse"})
        settElementer(findChild<QComboBox*>(QString::fromUtf8(navn)), adresser);
    if (auto* c = findChild<QComboBox*>(QStringLiteral("cbUnderskrift"))) {
        // The items are built anew, so unlike settElementer this puts the choice back on the first
        // one.
        c->clear();
        c->addItems({iMalform(malform, "Foresatte", "Føresatte"), QStringLiteral("Elev")});
        c->setCurrentIndex(0);
    }
    // The standard footer replaces whatever stands in the field, including text the user has
    // written.
    if (auto* m = findChild<QPlainTextEdit*>(QStringLiteral("memoBunntekst")))
        m->setPlainText(iMalform(malform,
                                 "Det er 10 dagers klagefrist på avsluttende fag, fra og med den "
                                 "dagen karakteren er gjort kjent for elevene.",
                                 "Det er 10 dagars klagefrist på avsluttande fag, frå og med den "
                                 "dagen karakteren er gjort kjend for elevane."));
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblRetningslinjerVitnemal")))
        l->setText(iMalform(malform, "(Se retningslinjer for føring av vitnemål på ",
                            "(Sjå retningsliner for føring av vitnemål på ") +
                   kRetningslinjerSlutt);
    // Must come after the general table: chkKontaktlerer, chkEnkeltElev2, chkKontaktLererRom and
    // lblEgendefKontaktlerer are in both, and the last one applied wins.
    if (avdelingsskole())
        kAvdelingTekster.apply(this, malform);
}

// Tells whether a department school still shows other captions than its own, by sampling two of
// them. The general table sets chkKontaktlerer to another text, so a difference there shows that
// the department table has not been applied since. A missing widget does not count, and other
// school types always get false.
bool TFRM_Utskrifter::teksterUtdatert() const {
    if (!avdelingsskole())
        return false;
    auto* l = findChild<QLabel*>(QStringLiteral("lblVelgKlasse1"));
    auto* k = findChild<QAbstractButton*>(QStringLiteral("chkKontaktlerer"));
    return (l && l->text() != QString::fromUtf8("Avdeling:")) ||
           (k && k->text() != QString::fromUtf8("Personale"));
}

// ---- Subjects -------------------------------------------------------------------------------

namespace {

// Subject rows valid in the current school year (and, up to 2007-2008, of the school type).
QString fagGyldig(const QString& tabell, const QString& fra, const QString& til, QVariantList& p) {
    // The values are added in the same order as the two placeholders, so the caller must already
    // have added those for everything earlier in its SQL. The year is compared as text, which
    // works because years written like "2007-2008" sort in time order. "-" leaves that end open.
    // Example: in "2009-2010", a row from "2006-2007" to "2008-2009" passes the first test and
    // fails the second.
    p << AktivtSkoleAr << AktivtSkoleAr;
    return QStringLiteral("(%1.%2 <= ? OR %1.%2 = '-') AND (%1.%3 >= ? OR %1.%3 = '-')")
        .arg(tabell, fra, til);
}

QString skoletypeFor2008(QVariantList& p) {
    // From "2008-2009" on, neither condition nor value is added; for "2007-2008" and earlier, both
    // are. The caller has to append the returned text at the point where it makes the call, or the
    // positions of the values no longer fit.
    if (AktivtSkoleAr > QString::fromUtf8("2007-2008"))
        return {};
    p << AktivSkoleType;
    return QStringLiteral(" AND Fag.SkoleType = ?");
}

} // namespace

// Lists the subjects the school shows that are valid this year and fit the curriculum of the class
// in VelgKlasse7, with all of them selected from the start. Each refill therefore drops the
// selection the user had made.
void TFRM_Utskrifter::FyllFaglisteKarakterutskrift() {
    auto* liste = findChild<QListWidget*>(QStringLiteral("lbFag"));
    if (!liste || !DM_Skjema)
        return;
    liste->clear();
    auto* klasse = findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse7"));
    const QVariant klasseId = klasse ? klasse->keyValue() : QVariant();
    // Without a class there is no curriculum to match, which leaves the subjects marked "-".
    const QString lereplan =
        klasseId.isNull()
            ? QString()
            : db().scalar(QStringLiteral("SELECT Læreplan FROM Klasse WHERE Id = ?"), {klasseId})
                  .toString();
    // Values must follow the placeholders: school, school type (up to 2007-2008), the year twice,
    // and the curriculum last.
    QVariantList p{skole()};
    QString sql = QStringLiteral("SELECT Fag.TekstBM, Fag.TekstNN, Fag.Id FROM Fag WHERE EXISTS "
                                 "(SELECT 1 FROM FagVis WHERE FagVis.FagId = Fag.Id AND "
                                 "FagVis.SkoleId = ?)");
    sql += skoletypeFor2008(p);
    sql += QStringLiteral(" AND ") + fagGyldig(QStringLiteral("Fag"), QStringLiteral("SkoleAr"),
                                               QStringLiteral("TilSkoleAr"), p);
    sql += QStringLiteral(" AND (Fag.Læreplan = ? OR Fag.Læreplan = '-') ORDER BY Fag.Sortering");
    p << lereplan;
    QSqlQuery q = db().exec(sql, p);
    const bool bm = malformFraKode(AktivMalform) == Malform::Bokmal;
    while (q.next()) {
        // Creating the item with the list as parent puts it there at once; setSelected has no
        // effect on an item outside a list.
        auto* element = new QListWidgetItem(q.value(bm ? 0 : 1).toString(), liste);
        element->setData(Qt::UserRole, q.value(2).toLongLong());
        element->setSelected(true);
    }
    if (liste->count() > 0)
        liste->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// Lists each grade field as subject and part, for the class sqlKlasse stands on. That row, and not
// the combo, supplies level and curriculum, so it must be moved to the right class before the
// call.
void TFRM_Utskrifter::FriskOppEnkeltFagVelger() {
    auto* fag = findChild<QComboBox*>(QStringLiteral("cbVelgFag"));
    auto* klasse17 = findChild<QComboBox*>(QStringLiteral("cbVelgKlasse17"));
    if (!fag || !DM_Skjema)
        return;
    // Fields marked BareAvgang are offered only in term "V" for a class at level 10. The tests run
    // from left to right, so the row is not read while the dataset is closed or empty.
    const bool avgangVar = AktivTermin == QString::fromUtf8("V") && sqlKlasse.isOpen() &&
                           !sqlKlasse.isEmpty() &&
                           sqlKlasse.asInt(QStringLiteral("KlasseTrinn")) == 10;
    const bool klasseValgt =
        klasse17 && klasse17->currentIndex() >= 0 && klasse17->currentText() != kAlle;
    // The school comes first because its placeholder stands in the join. After it follow the year
    // twice for Fag, twice for FagKarakter, the school type up to 2007-2008, and the curriculum
    // when a class is chosen.
    QVariantList p{skole()};
    QString sql = QStringLiteral(
        "SELECT Fag.SkjermBM, Fag.SkjermNN, FagKarakter.SkjermBM, FagKarakter.SkjermNN, "
        "FagKarakter.Id FROM FagKarakter JOIN Fag ON FagKarakter.FagId = Fag.Id LEFT JOIN FagVis "
        "ON FagVis.FagId = Fag.Id AND FagVis.SkoleId = ? WHERE ");
    sql += fagGyldig(QStringLiteral("Fag"), QStringLiteral("SkoleAr"), QStringLiteral("TilSkoleAr"),
                     p);
    sql += QStringLiteral(" AND ") + fagGyldig(QStringLiteral("FagKarakter"),
                                               QStringLiteral("Skoleår"),
                                               QStringLiteral("TilSkoleår"), p);
    // A subject with no FagVis row for this school counts as shown. This depends on the school
    // being tested in the join: in the WHERE part, the test would remove those subjects.
    sql += QStringLiteral(" AND (FagVis.Vis = TRUE OR FagVis.Id IS NULL)");
    sql += skoletypeFor2008(p);
    if (!avgangVar)
        sql += QStringLiteral(" AND (FagKarakter.BareAvgang IS NULL OR FagKarakter.BareAvgang = "
                              "FALSE)");
    if (klasseValgt) {
        sql += QStringLiteral(" AND (Fag.Læreplan = ? OR Fag.Læreplan = '-')");
        p << sqlKlasse.text(QStringLiteral("Læreplan"));
    }
    sql += QStringLiteral(" ORDER BY Fag.Sortering, FagKarakter.Sortering");
    {
        // The inner block ends the Fylling before FyllCbValgfag runs, since that method reads the
        // choice which is not restored until then.
        Fylling f(fag, false);
        QSqlQuery q = db().exec(sql, p);
        // The query gives names in pairs, Bokmål before Nynorsk, so the same offset works for the
        // subject (0 or 1) and the part (2 or 3).
        const int i = malformFraKode(AktivMalform) == Malform::Nynorsk ? 1 : 0;
        while (q.next()) {
            const qint64 id = q.value(4).toLongLong();
            // For these four ids the part is written as "fag" and the field's own name is not
            // used. For others the name is trimmed and put in lower case: "Norsk" with "Skriftlig"
            // becomes "Norsk, skriftlig".
            const bool heleFag = id == 47 || id == 101 || id == 109 || id == 110;
            const QString del =
                heleFag ? QStringLiteral("fag") : q.value(2 + i).toString().trimmed().toLower();
            fag->addItem(q.value(i).toString().trimmed() + QStringLiteral(", ") + del, id);
        }
    }
    FyllCbValgfag();
}

// Shows the second combo only for grade fields that need a further choice, and fills it with the
// values registered in the related fields this year and term. For other fields it hides the combo
// and its label and leaves the old items in place.
void TFRM_Utskrifter::FyllCbValgfag() {
    auto* fag = findChild<QComboBox*>(QStringLiteral("cbVelgFag"));
    auto* valg = findChild<QComboBox*>(QStringLiteral("cbValgfag"));
    auto* etikett = findChild<QLabel*>(QStringLiteral("lblValgfag"));
    if (!fag || !valg)
        return;
    // With no subject chosen the id becomes 0, which matches no case below, so the combo is
    // hidden.
    const qint64 id = fag->currentData().toLongLong();
    QVariantList felt;
    if (id == 103 || id == 107)
        felt = {101};
    else if (id == 156 || id == 158 || id == 160)
        felt = {155, 157, 159};
    valg->setVisible(!felt.isEmpty());
    if (etikett)
        etikett->setVisible(!felt.isEmpty());
    if (felt.isEmpty())
        return;
    if (etikett)
        etikett->setText(id == 103 || id == 107 ? QStringLiteral("Språk/tilvalg:")
                                                : QStringLiteral("Valgfag:"));
    // One placeholder is needed per field, because a list cannot be bound to a single one.
    // Example: id 156 gives "?,?,?" with the values 155, 157 and 159, followed by school year and
    // term; id 103 gives "?" with 101.
    QStringList spm;
    for (int i = 0; i < felt.size(); ++i)
        spm << QStringLiteral("?");
    QVariantList p = felt;
    p << AktivtSkoleAr << AktivTermin;
    const QSignalBlocker stille(valg);
    valg->clear();
    valg->addItem(kAlle);
    QSqlQuery q = db().exec(
        QStringLiteral("SELECT DISTINCT ElevKarakter.Karakter FROM ElevKarakter JOIN ElevAr ON "
                       "ElevAr.Id = ElevKarakter.ElevArId WHERE ElevKarakter.KarakterId IN (%1) "
                       "AND ElevAr.SkoleAr = ? AND ElevKarakter.Termin = ? AND "
                       "ElevKarakter.Karakter IS NOT NULL ORDER BY ElevKarakter.Karakter")
            .arg(spm.join(QLatin1Char(','))),
        p);
    while (q.next())
        valg->addItem(q.value(0).toString());
    // The choice starts again on "<Alle>" at each fill; unlike the combos filled through Fylling,
    // this one does not remember the earlier value.
    valg->setCurrentIndex(0);
}
