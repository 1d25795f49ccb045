/*
 * Runs the modal dialog that edits one pupil's remarks for a school year: two free texts and a
 * grid of coded remarks. VisElevMerknad finds or makes the dialog, hands it the grade book and
 * calls FormShow, which takes the pupil from the book's current row, opens the grid's query, reads
 * the two texts and settles what may be edited. The texts as read stay in m_lest, so that OK can
 * notice a change made elsewhere. Coded remarks inserted or deleted with the buttons are stored at
 * once and survive Avbryt; the texts are written by OK, which then copies them into the book's
 * row.
 */
#include "pupils/FRMElevMerknad.h"

#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Malform.h"
#include "platform/ui/Widgets.h"
#include "pupils/Elevmerknader.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterFelles.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace KarakterFelles;

namespace {

const QString kNavn = QStringLiteral("FRM_ElevMerknad");
constexpr int kTips = 25;
// Limits both typing in the grid's code column and the code that btnMerknadVitnemalClick inserts.
constexpr int kKodeLengde = 20; // ElevMerknad.Kode

// Each row is an object name with its Bokmål and Nynorsk text. The names are those given in
// lagKontroller, so a renamed widget needs its row renamed too.
const CaptionTable kTekster{
    {"FRM_ElevMerknad", "Merknad på elev", "Merknad på elev"},
    {"lblNavn", "Navn:", "Namn:"},
    {"lblLererMerknad", "Merknad: (kar.utsk.)", "Merknad: (kar.utsk.)"},
    {"lblMerknad", "Merknad: (vitnemål)", "Merknad: (vitnemål)"},
    {"lblVedlegg", "Vedlegg: (vitnemål)", "Vedlegg: (vitnemål)"},
    {"btnMerknad", "Sett inn merknad", "Sett inn merknad"},
    {"btnMerknadVitnemal", "Sett inn merknad", "Sett inn merknad"},
    {"btnVedlegg", "Sett inn merknad", "Sett inn merknad"},
    {"btnSlettMerknad", "Slett merknad", "Slett merknad"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

// Carries both wordings out of the code list, because the callers differ in which one they take.
struct Valgtmerknad {
    QString kode;
    QString bm;
    QString nn;
};

// The remark the code list gives, or nothing when it was cancelled or the row is gone.
std::optional<Valgtmerknad> velgMerknadskode() {
    const int id = VisOppslagMerknad();
    // The order matters: locateId moves the code list to the chosen row, and the reads below take
    // their values from that row.
    if (id <= 0 || !DM_Skjema || !DM_Skjema->sqlMerknad.locateId(id))
        return std::nullopt;
    // This is the data module's code list, not the dialog's own dataset of the same name.
    const Dataset& m = DM_Skjema->sqlMerknad;
    return Valgtmerknad{m.text(QStringLiteral("Kode")).trimmed(),
                        m.text(QStringLiteral("MerknadBM")), m.text(QStringLiteral("MerknadNN"))};
}

} // namespace

void RegistrerElevMerknad() {
    RegistrerSkjema(kNavn, [] { return new TFRM_ElevMerknad; });
}

TFRM_ElevMerknad* FRM_ElevMerknad() {
    return qobject_cast<TFRM_ElevMerknad*>(Skjema(kNavn));
}

void VisElevMerknad(TFRM_Karakter& bok) {
    if (!HarFabrikk(kNavn))
        RegistrerElevMerknad();
    // The cast gives null when the registry's form under this name is of another type; the dialog
    // made below then lives until this function returns, after the modal loop has ended.
    auto* dialog = qobject_cast<TFRM_ElevMerknad*>(OpprettSkjema(kNavn));
    // Registered after a stand-in took the name: a dialog for this one use.
    std::unique_ptr<TFRM_ElevMerknad> engang;
    if (!dialog) {
        engang = std::make_unique<TFRM_ElevMerknad>();
        dialog = engang.get();
    }
    // Must come before FormShow, which finds the pupil through karakterbok().
    dialog->SettKarakterbok(&bok);
    dialog->FormShow();
    // Centres on the main window: with its centre at (960, 540) and a dialog of 620 by 400, whose
    // own centre is (309, 199), the corner goes to (651, 341).
    if (TFRM_Hoved* hoved = FRM_Hoved())
        dialog->move(hoved->geometry().center() - dialog->rect().center());
    Dialogs::execModal(*dialog);
}

TFRM_ElevMerknad::TFRM_ElevMerknad(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(kNavn);
    sqlMerknad.setBaseTable(QStringLiteral("ElevMerknad"));
    lagKontroller();
    SettSprak(Malform::Bokmal);
}

void TFRM_ElevMerknad::lagKontroller() {
    txtNavn = lagVisningsfelt(this, "txtNavn");
    txtNavn->setFocusPolicy(Qt::NoFocus); // not in the tab order
    settFarge(txtNavn, FargeSkrivebeskyttet);
    memLererMerknad = navngi(new QPlainTextEdit(this), "memLererMerknad");
    memMerknadVedlegg = navngi(new QPlainTextEdit(this), "memMerknadVedlegg");
    for (QPlainTextEdit* m : {memLererMerknad, memMerknadVedlegg}) {
        // Tab moves on to the next field instead of putting a tab character into the remark.
        m->setTabChangesFocus(true);
        // Room for four lines plus 10 pixels; a line spacing of 16 gives a height of 74.
        m->setFixedHeight(m->fontMetrics().lineSpacing() * 4 + 10);
    }
    dbgMerknad = navngi(new GridView(this), "dbgMerknad");
    dbgMerknad->setDataset(&sqlMerknad);
    dbgMerknad->setHeaderVisible(false);
    dbgMerknad->setFilteringAllowed(false);
    dbgMerknad->setGroupingAllowed(false);
    dbgMerknad->setSortingAllowed(false);
    GridColumn kode(QStringLiteral("Kode"), QStringLiteral("Kode"), 70);
    kode.maxLength = kKodeLengde;
    GridColumn tekst(QStringLiteral("Merknad"), QStringLiteral("Merknad"), 330);
    tekst.editor = GridEditor::Memo;
    dbgMerknad->setColumns({kode, tekst});
    dbgMerknad->setMinimumHeight(110);
    btnMerknad = lagKnapp(this, "btnMerknad");
    btnMerknadVitnemal = lagKnapp(this, "btnMerknadVitnemal");
    btnSlettMerknad = lagKnapp(this, "btnSlettMerknad");
    btnVedlegg = lagKnapp(this, "btnVedlegg");
    btnOK = lagKnapp(this, "btnOK");
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    btnOK->setDefault(true);
    // Runs the handler inside trygt, so that a database error does not escape through Qt's signal
    // delivery. OK is connected directly because it has its own trygt and must know whether the
    // save succeeded.
    const auto trygtKlikk = [this](QPushButton* knapp, void (TFRM_ElevMerknad::*gjor)()) {
        connect(knapp, &QPushButton::clicked, this,
                [this, gjor] { trygt([&] { (this->*gjor)(); }); });
    };
    trygtKlikk(btnMerknad, &TFRM_ElevMerknad::btnMerknadClick);
    trygtKlikk(btnVedlegg, &TFRM_ElevMerknad::btnVedleggClick);
    trygtKlikk(btnMerknadVitnemal, &TFRM_ElevMerknad::btnMerknadVitnemalClick);
    trygtKlikk(btnSlettMerknad, &TFRM_ElevMerknad::btnSlettMerknadClick);
    connect(btnOK, &QPushButton::clicked, this, &TFRM_ElevMerknad::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_ElevMerknad::btnAvbrytClick);

    auto* rutenett = new QGridLayout;
    const auto knapper = [](std::initializer_list<QPushButton*> k) {
        auto* lt = new QVBoxLayout;
        for (QPushButton* b : k)
            lt->addWidget(b);
        // Keeps the buttons at the top, level with the first line of their field.
        lt->addStretch();
        return lt;
    };
    rutenett->addWidget(lagEtikett(this, "lblNavn"), 0, 0);
    rutenett->addWidget(txtNavn, 0, 1);
    rutenett->addWidget(lagEtikett(this, "lblLererMerknad"), 1, 0, Qt::AlignTop);
    rutenett->addWidget(memLererMerknad, 1, 1);
    rutenett->addLayout(knapper({btnMerknad}), 1, 2);
    rutenett->addWidget(lagEtikett(this, "lblMerknad"), 2, 0, Qt::AlignTop);
    rutenett->addWidget(dbgMerknad, 2, 1);
    rutenett->addLayout(knapper({btnMerknadVitnemal, btnSlettMerknad}), 2, 2);
    rutenett->addWidget(lagEtikett(this, "lblVedlegg"), 3, 0, Qt::AlignTop);
    rutenett->addWidget(memMerknadVedlegg, 3, 1);
    rutenett->addLayout(knapper({btnVedlegg}), 3, 2);
    rutenett->setColumnStretch(1, 1);
    auto* lt = new QVBoxLayout(this);
    lt->addLayout(rutenett);
    lt->addLayout(knapperTilHoyre({btnOK, btnAvbryt}));
    // The height comes from the finished layouts, so this has to follow them; the size is then
    // frozen.
    resize(620, sizeHint().height());
    setFixedSize(size());
    setProperty("Tag", kTips);
    // Finds only widgets that exist by now, so a control added after this loop would lack the tag.
    for (QWidget* w : findChildren<QWidget*>())
        w->setProperty("Tag", kTips);
}

void TFRM_ElevMerknad::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}

TFRM_Karakter* TFRM_ElevMerknad::karakterbok() const {
    // The guarded pointer turns null if the book is destroyed, and the registered book takes over.
    // That one may be missing too, so callers test the result.
    return m_bok ? m_bok.data() : FRM_Karakter();
}

void TFRM_ElevMerknad::FormShow() {
    SettSprak(GjeldendeMalform());
    TFRM_Karakter* bok = karakterbok();
    const Dataset* elev =
        bok && bok->dxMemGrid.isOpen() && !bok->dxMemGrid.isEmpty() ? &bok->dxMemGrid : nullptr;
    // Zero stands for no pupil; reading, inserting and saving all test for it.
    m_elevArId = elev ? int(elev->value(QStringLiteral("ElevArID")).toDouble()) : 0;
    txtNavn->setText(elev ? elev->text(QStringLiteral("ElevNavn")) : QString());
    sqlMerknad.close();
    // The data module of this logon (the dialog may outlive an earlier one).
    sqlMerknad.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    sqlMerknad.setSql(QStringLiteral("SELECT * FROM ElevMerknad WHERE ElevArId = ? AND SkoleId = "
                                     "? ORDER BY Id"),
                      {m_elevArId, BrukerTilgang.SkoleId});
    // A failed open does not stop the rest of the setup. The grid's buttons check isOpen
    // themselves.
    if (sqlMerknad.database())
        trygt([this] { sqlMerknad.open(); });
    lesTekster();
    // Read-only as the grade book's term-remark column is; nothing without a pupil.
    const GridView* merknader = bok ? bok->MerknadGridView : nullptr;
    const int kol = merknader ? merknader->columnIndex(QStringLiteral("LererMerknad")) : -1;
    // Kept apart from m_lesemodus, which SettElevMerknadLesemodus can change from outside; OK
    // writes only when neither is set.
    m_elevgridLese = !elev || elev->isReadOnly();
    // A missing column counts as read-only, and testing kol first keeps the index -1 out of
    // columns().
    SettElevMerknadLesemodus(m_elevgridLese || kol < 0 || merknader->columns()[kol].readOnly);
    const bool vedlegg = ErTrinn10Var();
    memMerknadVedlegg->setEnabled(vedlegg);
    // Has to follow the call above, which sets m_lesemodus but leaves this button alone.
    btnVedlegg->setEnabled(vedlegg && !m_lesemodus);
    dbgMerknad->setFocus();
}

// The two texts as stored now: what the dialog shows and what OK checks its changes against.
void TFRM_ElevMerknad::lesTekster() {
    // Cleared first, so a skipped or failed read shows empty texts and not those of the pupil
    // shown before.
    m_lest = {};
    if (DM_Skjema && m_elevArId > 0)
        trygt([this] {
            m_lest = LesElevArMerknader(DM_Skjema->dbData, m_elevArId, AktivTermin)
                         .value_or(ElevArMerknader{});
        });
    memLererMerknad->setPlainText(m_lest.lererMerknad.toString());
    memMerknadVedlegg->setPlainText(m_lest.vedlegg.toString());
}

void TFRM_ElevMerknad::SettElevMerknadLesemodus(bool skrivebeskyttet) {
    m_lesemodus = skrivebeskyttet;
    for (QPlainTextEdit* m : {memLererMerknad, memMerknadVedlegg}) {
        m->setReadOnly(skrivebeskyttet);
        settFarge(m, skrivebeskyttet ? FargeSkrivebeskyttet : FargeNormal);
    }
    btnMerknad->setEnabled(!skrivebeskyttet);
    btnMerknadVitnemal->setEnabled(!skrivebeskyttet);
    btnSlettMerknad->setEnabled(!skrivebeskyttet);
    // The grid stops typing in the cells, while the dataset's own flag below covers changes made
    // by code.
    dbgMerknad->setEditable(!skrivebeskyttet);
    sqlMerknad.setReadOnly(skrivebeskyttet);
}

void TFRM_ElevMerknad::leggTilLinje(QPlainTextEdit* memo) {
    if (m_lesemodus || memo->isReadOnly())
        return;
    // The memos always take the Bokmål text.
    if (const std::optional<Valgtmerknad> m = velgMerknadskode())
        memo->appendPlainText(m->kode + QStringLiteral(": ") + m->bm);
}

void TFRM_ElevMerknad::btnMerknadClick() {
    leggTilLinje(memLererMerknad);
}

void TFRM_ElevMerknad::btnVedleggClick() {
    if (memMerknadVedlegg->isEnabled())
        leggTilLinje(memMerknadVedlegg);
}

void TFRM_ElevMerknad::btnMerknadVitnemalClick() {
    if (m_lesemodus || m_elevArId <= 0 || !sqlMerknad.isOpen())
        return;
    // Chosen before the insert, so a cancelled list leaves no empty row behind.
    const std::optional<Valgtmerknad> m = velgMerknadskode();
    if (!m)
        return;
    // An edit still open in another row is posted before the new row begins.
    sqlMerknad.post();
    sqlMerknad.insert();
    try {
        sqlMerknad.setValue(QStringLiteral("ElevArId"), m_elevArId);
        sqlMerknad.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
        sqlMerknad.setValue(QStringLiteral("Kode"), m->kode.left(kKodeLengde));
        // Unlike the memos, the stored remark follows the active written form.
        sqlMerknad.setValue(QStringLiteral("Merknad"),
                            malformOmKode(AktivMalform) == Malform::Bokmal ? m->bm : m->nn);
        sqlMerknad.post();
    } catch (...) {
        // Drops the half-filled row, then passes the error on to the trygt around the click.
        sqlMerknad.cancel();
        throw;
    }
}

void TFRM_ElevMerknad::btnSlettMerknadClick() {
    if (m_lesemodus || !sqlMerknad.isOpen() || sqlMerknad.isEmpty())
        return;
    if (sqlMerknad.isEditing())
        sqlMerknad.cancel();
    sqlMerknad.remove();
}

void TFRM_ElevMerknad::btnOKClick() {
    TFRM_Karakter* bok = karakterbok();
    // A read-only grade book writes nothing, not even the texts as they were read: another
    // workstation may have changed them meanwhile.
    if (m_elevgridLese || m_lesemodus || !bok || !DM_Skjema || m_elevArId <= 0) {
        accept();
        return;
    }
    const QString lerer = memLererMerknad->toPlainText();
    // No value keeps the attachment out of the grade book's row below. An empty string would be
    // different: it is a text the user has cleared.
    const std::optional<QString> vedlegg =
        ErTrinn10Var() ? std::optional<QString>(memMerknadVedlegg->toPlainText()) : std::nullopt;
    bool lagret = false;
    trygt([&] {
        // The cell being typed in must reach the dataset before the row is posted.
        dbgMerknad->commitEditor();
        if (sqlMerknad.isOpen())
            sqlMerknad.post();
        try {
            // m_lest goes along as the expected old content, which is how a change from another
            // workstation shows up as RowChanged.
            LagreElevArMerknader(DM_Skjema->dbData, m_elevArId, AktivTermin, m_lest, lerer,
                                 vedlegg);
        } catch (const DbError& e) {
            // Replaces both the memos and m_lest, so the next OK is checked against the new
            // content. The error still goes on to trygt, and lagret stays false.
            if (e.kind() == DbError::Kind::RowChanged)
                lesTekster(); // changed meanwhile on another workstation: shown as stored now
            throw;
        }
        lagret = true;
    });
    if (!lagret)
        return; // told; the dialog stays open
    Dataset& elev = bok->dxMemGrid;
    // The book may have been closed or moved meanwhile; the texts go only into the row of the
    // pupil they were saved for.
    if (elev.isOpen() && !elev.isEmpty() &&
        int(elev.value(QStringLiteral("ElevArID")).toDouble()) == m_elevArId) {
        elev.setValue(QStringLiteral("LererMerknad"), lerer);
        if (vedlegg)
            elev.setValue(QStringLiteral("MerknadVedlegg"), *vedlegg);
        elev.post();
    }
    accept();
}

void TFRM_ElevMerknad::btnAvbrytClick() {
    // Only an open grid edit needs undoing; changed memo texts are overwritten by the next
    // FormShow.
    if (sqlMerknad.isEditing())
        sqlMerknad.cancel();
    // The base class is named because the override below calls this method, and an unqualified
    // call would recurse without end.
    QDialog::reject();
}

void TFRM_ElevMerknad::reject() {
    // Escape and closing the window arrive here, so they drop an open grid edit just as the button
    // does.
    btnAvbrytClick();
}
