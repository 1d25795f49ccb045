// The grade book's page "Merknad på karakter": one grade field for the whole class, with the
// term of its standpunkt grade and its remarks, and the grade-remark dialog opened from here
// and from the grade grid.

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Malform.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterFelles.h"
#include "pupils/FRMKarakterMerknad.h"
#include "pupils/Merknadskoder.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>

using namespace KarakterFelles;

namespace {

// Choosing a field in the picker ends in CB_VelgKarakterCloseUp, which settles whether the page
// takes input, rebuilds the columns and loads the stored term and remarks into working fields of
// dxMemGrid. Edits in those fields come back through set-text hooks to LagreKarakterMerknad, which
// checks them against the text shown before and writes them to the database. Copying to the whole
// class runs the same column write once per pupil inside a single transaction. The dialog takes
// its own path: it reads the stored remarks, exchanges them through KarMerknad, writes them and
// refreshes the book. The paths share the picker's field, the current row of dxMemGrid and
// m_merknadRedigerbar, so the row must stand on the right pupil before a write.
const QString kKarakter = QStringLiteral("colKarakter");
const QString kTermin = QStringLiteral("colTermin");
const QString kMerknad = QStringLiteral("colMerknad");
const QString kLererMerknad = QStringLiteral("colLererMerknad");
constexpr int kTerminLengde = 3; // ElevKarakter.StpTermin
// Each picker entry carries its grade field id in the default user role; the subject id lies
// beside it under this role.
constexpr int kFagRolle = Qt::UserRole + 1;

// The stored column behind a working field of the page.
QString lagretKolonne(const QString& felt) {
    // A name that matches neither test falls through to Merknad, so pass one of the three working
    // fields. Both callers turn colMerknad away first, which leaves LererMerknad and StpTermin as
    // the columns they write.
    if (felt.compare(kLererMerknad, Qt::CaseInsensitive) == 0)
        return QStringLiteral("LererMerknad");
    if (felt.compare(kTermin, Qt::CaseInsensitive) == 0)
        return QStringLiteral("StpTermin");
    return QStringLiteral("Merknad");
}

// The grade field itself, such as F12, is not among these; callers test for it separately because
// it is stored and deleted by other methods.
bool erMerknadFelt(const QString& felt) {
    for (const QString& f : {kTermin, kMerknad, kLererMerknad})
        if (felt.compare(f, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

void TFRM_Karakter::lagMerknadSide() {
    GridView* g = EleverPrKarakterGridView;
    g->setKeyHook([this](QKeyEvent* e) { return gridTast(e, true); });
    g->setEditorInitHook([this](QWidget* editor, int rad, const QString& felt) {
        trygt([&] { EleverPrKarakterGridViewInitEdit(editor, rad, felt); });
    });
    // After the double click is done: the in-place editor it opens is closed (its unchanged
    // value stored) before the dialog shows.
    connect(g, &GridView::cellDoubleClicked, this, [this](int, const QString& felt) {
        // The zero timer runs once the current event is finished, so the field name is captured by
        // copy; the reference would be dead by then. With the form as context object, Qt drops the
        // call if the form is destroyed first.
        QTimer::singleShot(0, this, [this, felt] {
            setFocus();
            trygt([&] { EleverPrKarakterGridViewCellDblClick(felt); });
        });
    });
    // The grade, term and printout remark take the look of the chosen field's grade column;
    // the diploma remark is only set through the dialog.
    g->addStyleRule(
        QString(),
        [this](const Dataset&, int, const QString& felt) {
            // The diploma remark looks locked whatever the state of the page, while the others
            // follow m_merknadRedigerbar. The rule reads the flag and the picker when it is
            // called, so a new choice needs no new rule.
            return felt.compare(kMerknad, Qt::CaseInsensitive) == 0 ||
                   ((felt == QStringLiteral("F%1").arg(valgtKarakterfelt()) ||
                     erMerknadFelt(felt)) &&
                    !m_merknadRedigerbar);
        },
        QStringLiteral("SkriveBeskytt"));

    popKarakterMerknad = new QMenu(g);
    popKarakterMerknad->setObjectName(QStringLiteral("popKarakterMerknad"));
    popKarakterMerknadTilAlle = popKarakterMerknad->addAction(QString());
    popKarakterMerknadTilAlle->setObjectName(QStringLiteral("popKarakterMerknadTilAlle"));
    connect(popKarakterMerknadTilAlle, &QAction::triggered, this,
            [this] { trygt([this] { popKarakterMerknadTilAlleClick(); }); });
    // The state of the entry is worked out at each opening, since it depends on the column in
    // focus at that moment.
    connect(popKarakterMerknad, &QMenu::aboutToShow, this, [this] { popKarakterMerknadPopup(); });
    g->setPopupMenu(popKarakterMerknad);

    // Qt emits activated for a choice by the user, not for an index set by code, so
    // FyllFagKarakterVelger calls the handler itself.
    connect(CB_VelgKarakter, &QComboBox::activated, this,
            [this] { trygt([this] { CB_VelgKarakterCloseUp(); }); });
    LagEleverPrKarakterKolonner();
}

// Builds the whole column set anew for the chosen field, because the grade column's field, editor
// and lock and the band caption all depend on it. The lock is read from m_merknadRedigerbar, which
// must therefore be settled before the call.
void TFRM_Karakter::LagEleverPrKarakterKolonner() {
    const int k = valgtKarakterfelt();
    // The last argument of kolonne means read-only and defaults to true, hence the negated flag.
    // colMerknad is given none, so it stays locked in the grid even when the page takes input.
    QVector<GridColumn> c{skjult("EleverPrKarakterGridElevArId", "ElevArID"),
                          kolonne("ElevNr", 40, 0),
                          kolonne("ElevNavn", 150, 0),
                          kolonne("colKarakter", 50, 1, !m_merknadRedigerbar),
                          kolonne("colTermin", 60, 1, !m_merknadRedigerbar),
                          kolonne("colMerknad", 150, 1),
                          kolonne("colLererMerknad", 150, 1, !m_merknadRedigerbar)};
    // From here on the columns are addressed by their position in the list above; inserting or
    // moving one there shifts these indexes.
    c[1].name = QStringLiteral("EleverPrKarakterGridElevNr");
    c[2].name = QStringLiteral("EleverPrKarakterGridElevNavn");
    GridColumn& karakter = c[3];
    karakter.name = kKarakter;
    // With field 12 chosen the column shows F12, the same working field the grade is kept in. With
    // no choice it is bound to no field.
    karakter.field = k > 0 ? QStringLiteral("F%1").arg(k) : QString();
    const int i = m_layout.kolonneForFelt(k);
    // The editor of the grade grid's column of the field.
    const bool valg = i >= 0 && m_layout.kolonner[i].valg;
    // A choice list wins over whole numbers if a column has both marks; a field without a column
    // in the layout gets the plain text editor.
    karakter.editor = valg                                     ? GridEditor::Combo
                      : i >= 0 && m_layout.kolonner[i].heltall ? GridEditor::Integer
                                                               : GridEditor::Text;
    karakter.freeText = valg;
    karakter.maxLength = kKarakterLengde;
    GridColumn& termin = c[4];
    termin.editor = GridEditor::Combo;
    termin.freeText = true;
    termin.maxLength = kTerminLengde;
    for (GridColumn* sentrert : {&karakter, &termin})
        sentrert->alignment = sentrert->headerAlignment = Qt::AlignHCenter;
    c[5].visible = ErTrinn10Var();
    c[5].editor = GridEditor::Memo;
    c[6].name = QStringLiteral("ColLererMerknad");
    c[6].editor = GridEditor::Memo;
    // The second band is captioned as the grade grid's band of the chosen field.
    QString fag = QStringLiteral("Fag");
    // The band number is checked against the bands the grade grid has now; without a match the
    // general caption stays.
    if (i >= 0 && m_layout.kolonner[i].band < KarakterGridView->bands().size())
        fag = KarakterGridView->bands()[m_layout.kolonner[i].band].caption;
    // The band numbers passed to kolonne index this list: 0 is the pupil, 1 the subject.
    EleverPrKarakterGridView->setColumns(
        c, {{QStringLiteral("Elev"), true, true, 0}, {fag, false, true, 0}});
    // Columns from kolonne come without captions, so this has to follow every setColumns.
    settKolonnetekster(EleverPrKarakterGridView, GjeldendeMalform());
}

void TFRM_Karakter::kobleMerknadFelt() {
    // colMerknad is hooked as well, but LagreKarakterMerknad returns at once for it, so text
    // arriving that way is not stored.
    for (const QString& felt : {kTermin, kMerknad, kLererMerknad})
        dxMemGrid.setSetTextHook(felt, [this](Dataset&, const QString& f, const QString& tekst) {
            LagreKarakterMerknad(f, tekst);
        });
}

// ---- The picker ---------------------------------------------------------------------------------

int TFRM_Karakter::valgtKarakterfelt() const {
    // 0 stands for no choice, and the callers treat anything below 1 as nothing to do.
    return CB_VelgKarakter->currentIndex() >= 0 ? CB_VelgKarakter->currentData().toInt() : 0;
}

void TFRM_Karakter::CB_VelgKarakterSettFilter() {
    // Clearing and filling move the current index; the blocker keeps those steps from reaching
    // listeners until the list is complete and the method returns.
    const QSignalBlocker stille(CB_VelgKarakter);
    CB_VelgKarakter->clear();
    if (!DM_Skjema)
        return;
    const QString ar = AktivtSkoleAr;
    // In the limits, '-' means an open start or end year and KlasseTrinn 0 fits any level. A field
    // must be valid in the school year both by its own period and by its subject's.
    QString sql = QStringLiteral(
        "SELECT Fag.Sortering AS FagSortering, FagKarakter.Sortering AS KarakterSortering, "
        "Fag.Id AS FagId, FagKarakter.Id AS KarakterId, Fag.SkjermBM AS FagBM, Fag.SkjermNN AS "
        "FagNN, FagKarakter.SkjermBM AS FeltBM, FagKarakter.SkjermNN AS FeltNN FROM FagKarakter "
        "JOIN Fag ON Fag.Id = FagKarakter.FagId WHERE FagKarakter.TillatMerknad = TRUE AND "
        "(Fag.Læreplan = ? OR Fag.Læreplan = '-') AND (Fag.KlasseTrinn = 0 OR Fag.KlasseTrinn = "
        "?) AND (FagKarakter.Skoleår = '-' OR FagKarakter.Skoleår <= ?) AND "
        "(FagKarakter.TilSkoleår = '-' OR FagKarakter.TilSkoleår >= ?) AND EXISTS (SELECT 1 "
        "FROM FagVis WHERE FagVis.FagId = Fag.Id AND FagVis.SkoleId = ? AND FagVis.Vis = TRUE) "
        "AND Fag.SkoleAr <= ? AND (Fag.TilSkoleAr = '-' OR Fag.TilSkoleAr >= ?)");
    // The values are bound by position: the two years before the school id belong to the field's
    // period, the two after it to the subject's. Each condition added below must append its text
    // and its value together, in the same order.
    QVariantList param{AktivLereplan, AktivtTrinn, ar, ar, BrukerTilgang.SkoleId, ar, ar};
    if (ForNyLereplan(ar)) {
        sql += QStringLiteral(" AND Fag.SkoleType = ?");
        param << AktivSkoleType;
    }
    // COALESCE lets a field whose flag is null count as not reserved for the final year, so it
    // stays in the list.
    if (!ErTrinn10Var())
        sql += QStringLiteral(" AND COALESCE(FagKarakter.BareAvgang, FALSE) = FALSE");
    const TBrukerTilgang& b = BrukerTilgang;
    // The limit applies when the user lacks all four wide rights and is not the contact teacher of
    // the class; one of them is enough to see the full list.
    if (!b.FagAlleVis && !b.FagAlleRediger && !b.KlasseAlleVis && !b.KlasseAlleRediger &&
        !ErKontaktlerer(AktivKlasseId, b.BrukerId)) {
        // Only the subjects the user teaches in the class.
        QStringList plasser;
        // A list of "12,7" adds two placeholders with 12 and 7 bound to them, giving IN (?,?).
        for (const QString& f : FagTilgangListe().split(u',', Qt::SkipEmptyParts)) {
            plasser << QStringLiteral("?");
            param << f.toInt();
        }
        // Standard SQL has no empty IN list. Binding a single 0 keeps the statement valid and the
        // limit in force, where leaving the condition out would show a user without subjects all
        // of them.
        if (plasser.isEmpty()) {
            plasser << QStringLiteral("?");
            param << 0;
        }
        sql += QStringLiteral(" AND Fag.Id IN (") + plasser.join(u',') + u')';
    }
    sql += QStringLiteral(" ORDER BY Fag.Sortering, FagKarakter.Sortering, FagKarakter.Id");
    QSqlQuery q = DM_Skjema->dbData.exec(sql, param);
    const bool nn = malformFraKode(AktivMalform) == Malform::Nynorsk;
    while (q.next()) {
        const QString fag =
            q.value(nn ? QStringLiteral("FagNN") : QStringLiteral("FagBM")).toString().trimmed();
        const QString felt =
            q.value(nn ? QStringLiteral("FeltNN") : QStringLiteral("FeltBM")).toString().trimmed();
        CB_VelgKarakter->addItem(fag + QStringLiteral(", ") + felt,
                                 int(q.value(QStringLiteral("KarakterId")).toDouble()));
        CB_VelgKarakter->setItemData(CB_VelgKarakter->count() - 1,
                                     int(q.value(QStringLiteral("FagId")).toDouble()), kFagRolle);
    }
    CB_VelgKarakter->setMaxVisibleItems(8);
}

void TFRM_Karakter::FyllFagKarakterVelger() {
    // The choice is remembered by field id, not by position, since the new list may be shorter or
    // ordered otherwise. If field 12 moves from index 3 to index 1 it is found again at 1; if it
    // is gone the first entry is taken, or -1 when the list is empty.
    const int valgt = CB_VelgKarakter->currentText().isEmpty() ? 0 : valgtKarakterfelt();
    CB_VelgKarakterSettFilter();
    const int indeks = valgt > 0 ? CB_VelgKarakter->findData(valgt) : -1;
    {
        const QSignalBlocker stille(CB_VelgKarakter);
        CB_VelgKarakter->setCurrentIndex(indeks >= 0 ? indeks
                                                     : (CB_VelgKarakter->count() > 0 ? 0 : -1));
    }
    // Called even when the same field is chosen again, because the class or its rights may have
    // changed and the columns and remarks must follow.
    CB_VelgKarakterCloseUp();
}

void TFRM_Karakter::CB_VelgKarakterCloseUp() {
    const int k = valgtKarakterfelt();
    const int i = m_layout.kolonneForFelt(k);
    // The page takes input exactly when the grade grid's column of the field does.
    m_merknadRedigerbar = k > 0 && i >= 0 && i < m_synlighet.kolonner.size() &&
                          m_synlighet.kolonner[i].redigerbar && !Frosset();
    LagEleverPrKarakterKolonner();
    // Without a field the columns above have already been rebuilt unbound and locked, so there is
    // nothing to read.
    if (k < 1)
        return;
    FyllEleverPrKarakterGridMerknad();
    EleverPrKarakterGridView->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr +
                                         QStringLiteral(", Klasse: ") + CB_Klasse->currentText() +
                                         QStringLiteral(", Fag:") + CB_VelgKarakter->currentText());
    // The refill can also run while another tab is shown, and focus must not be pulled away from
    // it.
    if (Sider->currentIndex() == SideEleverPrKarakter)
        EleverPrKarakterGridView->setFocus();
}

// m_merknadRedigerbar dates from the last choice in the picker. Whether the book is frozen and the
// dataset can be written is asked again here, as both can have changed since.
bool TFRM_Karakter::merknadRedigerbar() const {
    return m_merknadRedigerbar && !Frosset() && !dxMemGrid.isReadOnly() && dxMemGrid.isOpen() &&
           !dxMemGrid.isEmpty();
}

// ---- Loading ------------------------------------------------------------------------------------

void TFRM_Karakter::FyllEleverPrKarakterGridMerknad() {
    const int k = valgtKarakterfelt();
    if (!DM_Skjema || k < 1 || !dxMemGrid.isOpen() || dxMemGrid.isEmpty())
        return;
    // The stored rows are gathered by pupil year first, so that filling the grid takes one query
    // instead of one per pupil.
    QHash<int, KarakterMerknader> lagret;
    // By the class's pupil years: the field, term and school are compared as expressions, so
    // that no planner walks an index a large share of all grades has in common.
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT ElevKarakter.ElevArId, ElevKarakter.StpTermin, "
                       "ElevKarakter.Merknad, ElevKarakter.LererMerknad FROM ElevKarakter JOIN "
                       "ElevAr ON ElevAr.Id = ElevKarakter.ElevArId WHERE ElevAr.KlasseId = ? AND "
                       "ElevKarakter.KarakterId + 0 = ? AND ElevKarakter.Termin || '' = ? AND "
                       "ElevKarakter.SkoleId + 0 = ?"),
        {AktivKlasseId, k, AktivTermin, BrukerTilgang.SkoleId});
    while (q.next()) {
        KarakterMerknader& m = lagret[int(q.value(0).toDouble())];
        // As stored: a cell is written back only over exactly what it showed.
        m.stpTermin = q.value(1).toString();
        m.merknad = q.value(2).toString();
        m.lererMerknad = q.value(3).toString();
    }
    // The loop moves the current row and lifts the read-only state, so both are noted first.
    // Read-only is put back on the failing way out too.
    const int forrige = dxMemGrid.currentRow();
    const bool lese = dxMemGrid.isReadOnly();
    dxMemGrid.disableControls();
    dxMemGrid.setReadOnly(false);
    dxMemGrid.setLoading(true);
    try {
        for (int r = 0; r < dxMemGrid.rowCount(); ++r) {
            dxMemGrid.setCurrentRow(r);
            // A pupil without a stored row gets an empty record, which also wipes what the
            // previously chosen field left in the cells.
            const KarakterMerknader m =
                lagret.value(int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble()));
            dxMemGrid.setValue(kTermin, m.stpTermin);
            dxMemGrid.setValue(kMerknad, m.merknad);
            dxMemGrid.setValue(kLererMerknad, m.lererMerknad);
            dxMemGrid.post();
        }
    } catch (...) {
        // Drops the row being filled before the states are put back, then passes the error on to
        // the caller. Rows posted earlier keep their new values.
        dxMemGrid.cancel();
        dxMemGrid.setLoading(false);
        dxMemGrid.setReadOnly(lese);
        dxMemGrid.enableControls();
        throw;
    }
    dxMemGrid.setLoading(false);
    dxMemGrid.setReadOnly(lese);
    // The row is restored while the controls are still off, so the views do not follow the loop
    // through the class.
    dxMemGrid.setCurrentRow(forrige);
    dxMemGrid.enableControls();
}

// ---- Entry --------------------------------------------------------------------------------------

void TFRM_Karakter::EleverPrKarakterGridViewInitEdit(QWidget* editor, int rad,
                                                     const QString& felt) {
    // Every editor of the page offers the page's menu.
    if (editor && !editor->property("merknadMeny").toBool()) {
        // The mark keeps an editor that is handed in again from being connected twice. Qt breaks
        // the connection when the editor is destroyed, so the pointer captured below is not used
        // after that.
        editor->setProperty("merknadMeny", true);
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            editor, &QWidget::customContextMenuRequested, popKarakterMerknad,
            [this, editor](const QPoint& p) { popKarakterMerknad->popup(editor->mapToGlobal(p)); });
    }
    if (felt.compare(kTermin, Qt::CaseInsensitive) == 0) {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The terms depend on the school year, so the list is emptied and filled each time the
            // editor opens.
            combo->clear();
            combo->addItems(Terminvalg(AktivtSkoleAr));
            combo->setMaxVisibleItems(6);
        }
        return;
    }
    // The grade cell gets the same editor preparation as in the grade grid; the remark fields need
    // nothing beyond the menu.
    if (felt == QStringLiteral("F%1").arg(valgtKarakterfelt()))
        KarakterGridViewInitEdit(editor, rad, felt);
}

// Writes through `lagre` (true: the grade is still remarked) and keeps the record's list of
// remarked fields in step; a failure leaves the record as it was and reads the class again.
void TFRM_Karakter::skrivMerknad(int feltId, const std::function<bool()>& lagre) {
    skriv([&] {
        // The write comes first because its answer decides the list: if field 12 loses one remark
        // but still has another, the answer is true and 12 stays marked.
        const bool merket = lagre();
        dxMemGrid.setValue(
            QStringLiteral("KarakterIdMerknad"),
            MerketFelt(dxMemGrid.text(QStringLiteral("KarakterIdMerknad")), feltId, merket));
    });
}

void TFRM_Karakter::LagreKarakterMerknad(const QString& felt, const QString& tekst) {
    const int k = valgtKarakterfelt();
    // Text that is refused here is dropped without a message, and the dataset keeps its value.
    if (k < 1 || !DM_Skjema || !merknadRedigerbar() ||
        felt.compare(kMerknad, Qt::CaseInsensitive) == 0)
        return;
    // In Qt, left(-1) gives the whole string, so only the term is cut: " ABCD " becomes "ABC" as a
    // term and "ABCD" as a remark.
    const QString v =
        tekst.trimmed().left(felt.compare(kTermin, Qt::CaseInsensitive) == 0 ? kTerminLengde : -1);
    skrivMerknad(k, [&] {
        // The shown text has to be taken before setValue. Read afterwards it would be the new
        // value, and the stored text would be compared with the wrong one.
        const QString vist = dxMemGrid.text(felt);
        dxMemGrid.setValue(felt, v);
        return LagreMerknadKolonne(DM_Skjema->dbData, nokkel(k), lagretKolonne(felt), vist, v);
    });
}

// The grade is deleted through its own method, after tarImot has agreed; term and teacher remark
// are blanked by storing an empty text. On colMerknad nothing happens, since LagreKarakterMerknad
// refuses it.
void TFRM_Karakter::BlankeFeltEleverPrKarakter() {
    const QString felt = EleverPrKarakterGridView->currentField();
    if (!merknadRedigerbar())
        return;
    const int k = valgtKarakterfelt();
    if (felt == QStringLiteral("F%1").arg(k)) {
        if (tarImot(k))
            slettKarakter(k);
    } else if (erMerknadFelt(felt)) {
        LagreKarakterMerknad(felt, QString());
    }
}

// ---- Copy to every pupil ------------------------------------------------------------------------

void TFRM_Karakter::popKarakterMerknadPopup() {
    const QString felt = EleverPrKarakterGridView->currentField();
    // On the diploma remark the entry is visible but greyed out; on the grade or the pupil's name
    // it is hidden.
    popKarakterMerknadTilAlle->setVisible(erMerknadFelt(felt));
    popKarakterMerknadTilAlle->setEnabled(erMerknadFelt(felt) &&
                                          felt.compare(kMerknad, Qt::CaseInsensitive) != 0 &&
                                          merknadRedigerbar());
}

void TFRM_Karakter::popKarakterMerknadTilAlleClick() {
    const QString felt = EleverPrKarakterGridView->currentField();
    const int k = valgtKarakterfelt();
    // The conditions of the menu are tested again, so that a trigger reaching the action by
    // another way meets the same limits.
    if (!erMerknadFelt(felt) || felt.compare(kMerknad, Qt::CaseInsensitive) == 0 ||
        !merknadRedigerbar())
        return;
    const Malform m = GjeldendeMalform();
    if (VisMeldingBoks(iMalform(m,
                                "Vil du kopiere denne merknaden/terminen til alle elevene i "
                                "klassen?",
                                "Vil du kopiere denne merknaden/terminen til alle elevane i "
                                "klassa?"),
                       QStringLiteral("Kopier merknad/termin"), mbJaNei + mbSporsmal) != mrYes)
        return;
    // The menu can be opened from inside an editor. Its text must reach the dataset before the
    // value is read below, or the older one would be copied.
    EleverPrKarakterGridView->commitEditor();
    const BusyCursor venter;
    // Taken once, before the loop moves the current row. An empty cell is copied as well, which
    // clears the field for the whole class.
    const QString v = dxMemGrid.text(felt).trimmed();
    const QString kolonne = lagretKolonne(felt);
    tilAlleElever(EleverPrKarakterGridView, [&](Database& db) {
        // Here text(felt) is the old text of the pupil the loop stands on, so this call has to
        // precede setValue.
        const bool merket = LagreMerknadKolonne(db, nokkel(k), kolonne, dxMemGrid.text(felt), v);
        dxMemGrid.setValue(felt, v);
        dxMemGrid.setValue(
            QStringLiteral("KarakterIdMerknad"),
            MerketFelt(dxMemGrid.text(QStringLiteral("KarakterIdMerknad")), k, merket));
    });
}

void TFRM_Karakter::tilAlleElever(GridView* g, const std::function<void(Database&)>& perElev) {
    const int forrige = dxMemGrid.currentRow();
    Database& db = DM_Skjema->dbData;
    try {
        // The commit comes after the last pupil, so an error at pupil 20 of 25 never reaches it.
        // Declared inside the try block, the transaction object is destroyed before the handler
        // runs and the class is read again.
        Transaction t(db);
        dxMemGrid.disableControls();
        for (int r = 0; r < dxMemGrid.rowCount(); ++r) {
            dxMemGrid.setCurrentRow(r);
            perElev(db);
            dxMemGrid.post();
        }
        t.commit();
        dxMemGrid.enableControls();
    } catch (const DbError& e) {
        // A write can fail before a value has been set in the row, in which case there is no edit
        // to cancel.
        if (dxMemGrid.isEditing())
            dxMemGrid.cancel();
        dxMemGrid.enableControls();
        skrivefeil(e);
        return;
    }
    // The loop ends on the last pupil, so the view goes to the top and the row that was current
    // before is chosen again.
    g->table()->scrollToTop();
    dxMemGrid.setCurrentRow(forrige);
    oppdaterRader();
}

// ---- The grade-remark dialog --------------------------------------------------------------------

void TFRM_Karakter::EleverPrKarakterGridViewCellDblClick(const QString& felt) {
    // A double click on the grade or the term does not open the dialog.
    if (felt.compare(kMerknad, Qt::CaseInsensitive) != 0 &&
        felt.compare(kLererMerknad, Qt::CaseInsensitive) != 0)
        return;
    // The term column tells whether the page takes input. The clicked column would not do, as
    // colMerknad is locked in the grid even when the dialog may change it.
    const int i = EleverPrKarakterGridView->columnIndex(kTermin);
    const bool lese = i < 0 || EleverPrKarakterGridView->columns()[i].readOnly;
    LagKarakterMerknad(valgtKarakterfelt(), CB_VelgKarakter->currentText(), lese);
}

void TFRM_Karakter::popKarakterMerknadKarakterClick() {
    const int i = fokusKolonne();
    if (i < 0 || m_layout.kolonner[i].type != KolonneType::Karakter ||
        !TillatMerknad(m_layout.kolonner[i].feltId))
        return;
    const KarakterKolonne& kol = m_layout.kolonner[i];
    // The column is looked up by name, so its place in the grid need not equal its index in the
    // layout.
    const int g = KarakterGridView->columnIndex(kol.navn);
    // Builds the same "subject, field" form as the picker's entries, so the dialog gets a like
    // text from both pages.
    const QString fag = KarakterGridView->bands().value(kol.band).caption + QStringLiteral(", ") +
                        KarakterGridView->columns()[g].caption;
    // A column the visibility list does not reach counts as read-only.
    const bool redigerbar = i < m_synlighet.kolonner.size() && m_synlighet.kolonner[i].redigerbar;
    LagKarakterMerknad(kol.feltId, fag, !redigerbar);
}

void TFRM_Karakter::LagKarakterMerknad(int feltId, const QString& fag, bool skrivebeskyttet) {
    if (!DM_Skjema || feltId < 1 || !dxMemGrid.isOpen() || dxMemGrid.isEmpty())
        return;
    Database& db = DM_Skjema->dbData;
    const int elevArId = int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble());
    // KarMerknad is shared with the dialog, so it is emptied first to keep values of the previous
    // pupil out.
    KarMerknad = {};
    KarMerknad.ElevArId = elevArId;
    KarMerknad.ElevNavn = dxMemGrid.text(QStringLiteral("ElevNavn"));
    // The language form comes from the pupil's own year record, not from the one used for the
    // picker's texts.
    KarMerknad.Malform =
        db.scalar(QStringLiteral("SELECT Malform FROM ElevAr WHERE Id = ?"), {elevArId})
            .toString()
            .trimmed();
    KarMerknad.Fag = fag;
    KarMerknad.KarakterId = feltId;
    KarMerknad.Skrivebeskyttet = skrivebeskyttet;
    // The key is made once, before the dialog opens, so that the write goes to the same grade that
    // was read.
    const KarakterNokkel n = nokkel(feltId);
    // What the dialog shows is what its changes are checked against when they are written.
    const LesteMerknader lest = LesKarakterMerknader(db, n);
    // The dialog works on trimmed copies, while lest keeps the texts exactly as stored for the
    // comparison at the write.
    KarMerknad.StpTermin = lest.merknader.stpTermin.trimmed();
    KarMerknad.Merknad = lest.merknader.merknad.trimmed();
    KarMerknad.MerknadKode = lest.merknader.merknadKode.trimmed();
    KarMerknad.LererMerknadKode = lest.merknader.lererMerknadKode.trimmed();
    KarMerknad.LererMerknad = lest.merknader.lererMerknad.trimmed();
    // A read-only dialog reports no change; the frozen book is checked again all the same.
    if (VisKarakterMerknad() && !skrivebeskyttet && !Frosset()) {
        try {
            // The five texts are matched by position alone, and two swapped ones would still
            // compile; keep the order of the record.
            LagreKarakterMerknader(db, n, lest,
                                   {KarMerknad.StpTermin, KarMerknad.Merknad,
                                    KarMerknad.MerknadKode, KarMerknad.LererMerknadKode,
                                    KarMerknad.LererMerknad});
        } catch (const DbError& e) {
            skrivefeil(e); // tells and reads the class again
            // Skips the refresh below, which otherwise runs even when the dialog was cancelled or
            // read-only.
            return;
        }
    }
    // Read again, the grade page shows the remark colour as stored.
    K_FriskOppDataClick();
}
