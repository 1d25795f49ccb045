// The grade book's pages "Merknad" (remarks for the printout and the diploma attachment, the
// absence, the diploma remarks and two class operations of grade 10) and "Prosjekt" (the
// project themes of the term), and the pupil-remark dialog opened from them and from the grade
// grid. Each cell is written when it is committed.

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/text/WholeNumber.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Malform.h"
#include "platform/ui/Widgets.h"
#include "pupils/Elevmerknader.h"
#include "pupils/FRMElevMerknad.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterFelles.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

using namespace KarakterFelles;

namespace {

// Field names in the memory table. The project row has its own column names for the same texts,
// OverordnetTema and DelTema, which ProsjektGridViewEditChanged chooses between.
const QString kOverordnet = QStringLiteral("ProsjektOverordnet");
const QString kDeltema = QStringLiteral("ProsjektDeltema");
constexpr int kForsteMerknad = 2; // the first shown column after the pupil's number and name
constexpr int kTastF10 = 121;

// The fields of the remark grid that take input.
const char* const kMerknadFelt[] = {"LererMerknad",    "MerknadVedlegg",  "FravDager",
                                    "FravTimer",       "Permisjon",       "FravDagerTrinn8",
                                    "FravTimerTrinn8", "PermisjonTrinn8", "FravDagerTrinn9",
                                    "FravTimerTrinn9", "PermisjonTrinn9"};

bool erFelt(const QString& felt, const QString& navn) {
    return felt.compare(navn, Qt::CaseInsensitive) == 0;
}

// Pages handle Page Up and Page Down themselves; F10 is no key of tastekode.
bool utenTilleggstaster(const QKeyEvent* e) {
    // Only Ctrl and Alt rule a key out; with Shift held it still counts.
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// ---- Construction -------------------------------------------------------------------------------

void TFRM_Karakter::lagElevMerknadSider() {
    popMerknad = navngi(new QMenu(MerknadGridView), "popMerknad");
    mnuOverforFraver = navngi(popMerknad->addAction(QString()), "mnuOverforFraver");
    MerknadEksamenAvlyst = navngi(popMerknad->addAction(QString()), "MerknadEksamenAvlyst");
    connect(mnuOverforFraver, &QAction::triggered, this,
            [this] { trygt([this] { mnuOverforFraverClick(); }); });
    connect(MerknadEksamenAvlyst, &QAction::triggered, this,
            [this] { trygt([this] { MerknadEksamenAvlystClick(); }); });
    // The state is worked out each time the menu opens, because the term's approval and the edit
    // toggle can change between two openings.
    connect(popMerknad, &QMenu::aboutToShow, this, [this] {
        for (QAction* a : popMerknad->actions())
            a->setEnabled(elevKolonnerRedigerbar());
    });

    // F10 has to be caught before tastekode. With an editor open it is not taken here and falls
    // through as an unknown key.
    MerknadGridView->setKeyHook([this](QKeyEvent* e) {
        if (e->key() == Qt::Key_F10 && utenTilleggstaster(e) && !MerknadGridView->isEditing())
            return MerknadGridViewKeyDown(kTastF10);
        const int tast = tastekode(e);
        // Tested before the editing branch, so the page also turns while a cell editor is open.
        if (tast == 33 || tast == 34) {
            ByttFlipp(tast);
            return true;
        }
        // Zero means a key this form has no use for; false leaves it to the grid.
        if (!tast)
            return false;
        return MerknadGridView->isEditing() ? MerknadGridViewEditKeyDown(tast)
                                            : MerknadGridViewKeyDown(tast);
    });
    // After the double click is done, so that no edit is under way when the dialog shows.
    connect(MerknadGridView, &GridView::cellDoubleClicked, this, [this](int, const QString& felt) {
        // The field name is captured by copy, since the signal's reference may be gone when the
        // timer fires. With the form as context, the call is dropped if the form is destroyed
        // first.
        QTimer::singleShot(0, this,
                           [this, felt] { trygt([&] { MerknadGridViewCellDblClick(felt); }); });
    });

    popProsjekt = navngi(new QMenu(ProsjektGridView), "popProsjekt");
    popProsjektTilAlle = navngi(popProsjekt->addAction(QString()), "popProsjektTilAlle");
    connect(popProsjektTilAlle, &QAction::triggered, this,
            [this] { trygt([this] { popProsjektTilAlleClick(); }); });
    connect(popProsjekt, &QMenu::aboutToShow, this, [this] { popProsjektPopup(); });
    ProsjektGridView->setPopupMenu(popProsjekt);
    // An open editor offers the same menu.
    ProsjektGridView->setEditorInitHook([this](QWidget* editor, int, const QString&) {
        // The property marks an editor that is already connected. Without it, a second call for
        // the same widget would add another connection and one right click would open the menu
        // twice.
        if (!editor || editor->property("prosjektMeny").toBool())
            return;
        editor->setProperty("prosjektMeny", true);
        editor->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(editor, &QWidget::customContextMenuRequested, popProsjekt,
                [this, editor](const QPoint& p) { popProsjekt->popup(editor->mapToGlobal(p)); });
    });
    ProsjektGridView->setKeyHook([this](QKeyEvent* e) {
        const int tast = tastekode(e);
        if (tast == 33 || tast == 34) {
            ByttFlipp(tast);
            return true;
        }
        return tast && ProsjektGridViewKeyDown(tast);
    });
}

// Sends text committed to these fields to the save methods. Those write to the database first and
// put the value into the memory table themselves with setValue, so a failed write leaves the
// cell's record untouched.
void TFRM_Karakter::kobleElevMerknadFelt() {
    const auto merknad = [this](Dataset&, const QString& f, const QString& tekst) {
        LagreElevmerknad(f, tekst);
    };
    for (const char* felt : kMerknadFelt)
        dxMemGrid.setSetTextHook(QString::fromUtf8(felt), merknad);
    for (const QString& felt : {kOverordnet, kDeltema})
        dxMemGrid.setSetTextHook(felt, [this](Dataset&, const QString& f, const QString& tekst) {
            ProsjektGridViewEditChanged(f, tekst);
        });
}

// The stored flag alone is not enough: approval, the edit toggle and the state of the table are
// asked anew on each call. The save methods and class operations call this again, because a menu
// or editor may have been opened under other conditions.
bool TFRM_Karakter::elevKolonnerRedigerbar() const {
    return m_elevKolonnerRedigerbar && !Frosset() && !dxMemGrid.isReadOnly() &&
           dxMemGrid.isOpen() && !dxMemGrid.isEmpty();
}

// ---- The remark grid ----------------------------------------------------------------------------

QString TFRM_Karakter::lestTallNokkel(int elevArId, const QString& felt) {
    // Pupil year 512 and field "FravDager" give "512:fravdager". Lower case makes the key the same
    // however the caller spells the field, both when storing and when looking up.
    return QString::number(elevArId) + u':' + felt.toLower();
}

// Saves one cell of the current pupil: find the stored column for the field and term, convert the
// text, write it against the value expected in the database, then update the memory record. An
// empty text takes the same path, which is how Delete clears a cell.
void TFRM_Karakter::LagreElevmerknad(const QString& felt, const QString& tekst) {
    if (!DM_Skjema || !elevKolonnerRedigerbar())
        return;
    const std::optional<ElevArKolonne> kolonne = ElevArKolonneFor(felt, AktivTermin);
    const std::optional<QVariant> verdi =
        kolonne ? ElevArVerdi(*kolonne, tekst) : std::optional<QVariant>();
    // Must come before the test of the value, which is also empty when there is no column;
    // otherwise an unknown field would be reported as a bad number.
    if (!kolonne)
        return;
    if (!verdi) // told while the editor keeps the text, to be corrected or given up
        throw DbError(notAWholeNumber(tekst, GjeldendeMalform()), DbError::Kind::Validation);
    const int elevArId = int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble());
    // Read before setValue replaces it: it is the expected old value of a text cell and the old
    // value in the log description.
    const QString vist = dxMemGrid.text(felt);
    const QString lest = lestTallNokkel(elevArId, felt);
    skriv(
        [&] {
            LagreElevArCelle(DM_Skjema->dbData, elevArId, AktivtSkoleAr, *kolonne,
                             kolonne->tall ? m_lesteTall.value(lest) : QVariant(vist), *verdi);
            // The value just written becomes the expected one for the next save. After changing 3
            // to 5 and then 5 to 6 without a reload, the second save must expect 5, not 3. This is
            // reached only when the write did not throw.
            if (kolonne->tall)
                m_lesteTall.insert(lest, *verdi);
            dxMemGrid.setValue(felt, *verdi);
            // Matches LererMerknad and MerknadVedlegg but none of the absence fields. It runs
            // after setValue, so that the ElevMerknad mark is worked out from the new text.
            if (felt.contains(QStringLiteral("Merknad"), Qt::CaseInsensitive))
                dxMemGrid.setValue(QStringLiteral("ElevMerknad"),
                                   HarElevMerknad(ErTrinn10Var(),
                                                  dxMemGrid.text(QStringLiteral("Merknad")),
                                                  dxMemGrid.text(QStringLiteral("LererMerknad"))));
        },
        skrivebeskrivelse(felt, vist, verdi->toString()));
}

bool TFRM_Karakter::MerknadGridViewKeyDown(int tast) {
    switch (tast) {
    case 45: // Insert
        return true;
    case 46: { // Delete, on a cell that takes input
        const QString felt = MerknadGridView->currentField();
        const int i = MerknadGridView->columnIndex(felt);
        // On a read-only column, or one with no stored counterpart, Delete is reported as unused
        // and nothing is written.
        if (i < 0 || MerknadGridView->columns()[i].readOnly || !elevKolonnerRedigerbar() ||
            !ElevArKolonneFor(felt, AktivTermin))
            return false;
        LagreElevmerknad(felt, QString());
        return true;
    }
    case kTastF10:
        popKarakterMerknadElevClick();
        return true;
    default:
        return celletast(MerknadGridView, tast, synligIndeks(MerknadGridView), kForsteMerknad);
    }
}

void TFRM_Karakter::MerknadGridViewCellDblClick(const QString& felt) {
    if (erFelt(felt, QStringLiteral("Merknad")))
        popKarakterMerknadElevClick();
}

// Needs only a loaded class with pupils, not elevKolonnerRedigerbar, so the dialog also opens when
// the columns take no input.
void TFRM_Karakter::popKarakterMerknadElevClick() {
    if (!dxMemGrid.isOpen() || dxMemGrid.isEmpty())
        return;
    setFocus(); // ends a cell edit
    VisElevMerknad(*this);
    K_FriskOppDataClick();
}

void TFRM_Karakter::mnuOverforFraverClick() {
    if (!DM_Skjema || !elevKolonnerRedigerbar())
        return;
    const BusyCursor venter;
    OverforFravar(DM_Skjema->dbData, int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble()));
    K_FriskOppDataClick();
}

void TFRM_Karakter::MerknadEksamenAvlystClick() {
    if (!DM_Skjema || !elevKolonnerRedigerbar())
        return;
    const BusyCursor venter;
    // The ids are collected by row number, which leaves the current record where it is, and are
    // handed over in a single call for the whole class.
    QVector<int> elever;
    for (int r = 0; r < dxMemGrid.rowCount(); ++r)
        elever << int(dxMemGrid.valueAt(r, QStringLiteral("ElevArID")).toDouble());
    // The wording follows AktivMalform, while the messages in this file follow GjeldendeMalform.
    // The chosen text is what gets passed on for storing.
    const QString tekst =
        malformFraKode(AktivMalform) == Malform::Nynorsk
            ? QStringLiteral("Eksamen avlyst for elevar våren 2022 som følgje av koronavirus")
            : QStringLiteral("Eksamen avlyst for elever våren 2022 på grunn av koronavirus");
    LeggTilEksamenAvlyst(DM_Skjema->dbData, BrukerTilgang.SkoleId, elever, tekst);
    K_FriskOppDataClick();
}

// ---- The project grid ---------------------------------------------------------------------------

void TFRM_Karakter::ProsjektGridViewEditChanged(const QString& felt, const QString& tekst) {
    if (!DM_Skjema || !elevKolonnerRedigerbar())
        return;
    // One handler serves both theme fields: this flag picks the length limit and the stored column
    // together, and any field other than the main theme is treated as the sub-theme.
    const bool hoved = erFelt(felt, kOverordnet);
    // Cut before saving, so that the database call and the memory record get the same text.
    const QString v = tekst.left(hoved ? kOverordnetTemaLengde : kDelTemaLengde);
    const int elevArId = int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble());
    const QString vist = dxMemGrid.text(felt);
    skriv(
        [&] {
            LagreProsjektTema(DM_Skjema->dbData, BrukerTilgang.SkoleId, elevArId, AktivTermin,
                              hoved ? QStringLiteral("OverordnetTema") : QStringLiteral("DelTema"),
                              v, vist);
            dxMemGrid.setValue(felt, v);
        },
        skrivebeskrivelse(felt, vist, v));
}

bool TFRM_Karakter::ProsjektGridViewKeyDown(int tast) {
    switch (tast) {
    case 37: // Left: not out of the first theme
        // True uses up the key, so the focus stays in the first theme column. While editing it is
        // false, and Left can move the text cursor.
        return !ProsjektGridView->isEditing() &&
               erFelt(ProsjektGridView->currentField(), kOverordnet);
    case 45: // Insert
        return true;
    default:
        return false;
    }
}

void TFRM_Karakter::popProsjektPopup() {
    const bool hoved = erFelt(ProsjektGridView->currentField(), kOverordnet);
    // Only the main theme can be copied to the class; on any other column the entry is hidden.
    popProsjektTilAlle->setVisible(hoved);
    popProsjektTilAlle->setEnabled(hoved && elevKolonnerRedigerbar());
}

void TFRM_Karakter::popProsjektTilAlleClick() {
    if (!DM_Skjema || !elevKolonnerRedigerbar())
        return;
    if (VisMeldingBoks(iMalform(GjeldendeMalform(),
                                "Vil du kopiere dette overordnede temaet til alle elevene i "
                                "klassen?",
                                "Vil du kopiere dette overordna temaet til alle elevane i klassa?"),
                       QStringLiteral("Kopier prosjekt tema"), mbJaNei + mbSporsmal) != mrYes)
        return;
    // Text still in an open editor is not yet in the memory table, so it is committed before the
    // theme is read below. This comes after the question, so answering no leaves the editor alone.
    ProsjektGridView->commitEditor();
    const BusyCursor venter;
    // Taken before the run over the class, because tilAlleElever changes the current record; read
    // inside the function, it would give each pupil their own theme back. An empty theme is not
    // stopped here and is passed on like any other.
    const QString v = dxMemGrid.text(kOverordnet).left(kOverordnetTemaLengde);
    tilAlleElever(ProsjektGridView, [&](Database& db) {
        // Uses the database handed in, which carries the transaction for the whole class. ElevArID
        // and the old theme are read from the record of the pupil being handled, and sub-themes
        // are left as they are.
        LagreProsjektTema(db, BrukerTilgang.SkoleId,
                          int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble()), AktivTermin,
                          QStringLiteral("OverordnetTema"), v, dxMemGrid.text(kOverordnet));
        dxMemGrid.setValue(kOverordnet, v);
    });
}
