/*
 * Edits the remarks and the term of one grade in a modal dialog, with the global record KarMerknad
 * as both input and result. VisKarakterMerknad finds or makes the dialog, clears Endret, lets
 * FormShow fill the controls from the record and then runs the dialog; its answer is Endret, not
 * the dialog's own result code. Only K_OKClick in an editable dialog writes values back. FormShow
 * has to run before each showing, because the instance can be reused while the language, the code
 * lists and the read-only state depend on the moment.
 */
#include "pupils/FRMKarakterMerknad.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/CodeCompletion.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMKarakterFelles.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using KarakterFelles::settFarge;

namespace {

const QString kNavn = QStringLiteral("FRM_KarakterMerknad");
constexpr int kTips = 26;
// Set as the maximum length of both code edits. A line edit also cuts text set from code, so this
// must not be shorter than the codes that are loaded.
constexpr int kKodeLengde = 20;    // MerknadKode, LererMerknadKode
constexpr int kMerknadLengde = 30; // Merknad

// Keyed by object name, with the bokmål text before the nynorsk one. A control whose name is
// changed in lagKontroller loses its caption unless the row here is changed too.
const CaptionTable kTekster{
    {"FRM_KarakterMerknad", "Merknad til karakter", "Merknad til karakter"},
    {"lblNavn", "Navn:", "Namn:"},
    {"lblFag", "Fag:", "Fag:"},
    {"lblTermin", "Termin:", "Termin:"},
    {"lblMerknad", "Merknad:", "Merknad:"},
    {"lblLererMerknad", "Merknad (kar.utskr.):", "Merknad (kar.utskr.):"},
    {"K_OK", "OK", "OK"},
    {"K_Avbryt", "Avbryt", "Avbryt"},
};

} // namespace

void RegistrerKarakterMerknad() {
    RegistrerSkjema(kNavn, [] { return new TFRM_KarakterMerknad; });
}

// Gives null when the form registered under the name is of another class, so callers have to test
// the result.
TFRM_KarakterMerknad* FRM_KarakterMerknad() {
    return qobject_cast<TFRM_KarakterMerknad*>(Skjema(kNavn));
}

bool VisKarakterMerknad() {
    // Registers the factory only if the name has none, so an earlier registration is kept.
    if (!HarFabrikk(kNavn))
        RegistrerKarakterMerknad();
    auto* dialog = qobject_cast<TFRM_KarakterMerknad*>(OpprettSkjema(kNavn));
    // Registered after a stand-in took the name: a dialog for this one use.
    std::unique_ptr<TFRM_KarakterMerknad> engang;
    // engang owns the temporary dialog until the function returns, while dialog is just a pointer
    // to whichever one is used. The registry's own instance must not be put in engang, as it would
    // be deleted on return.
    if (!dialog) {
        engang = std::make_unique<TFRM_KarakterMerknad>();
        dialog = engang.get();
    }
    // Cleared before the dialog opens because OK in a read-only dialog does not touch it. Without
    // this, a true left from an earlier grade would be reported as a change.
    KarMerknad.Endret = false;
    dialog->FormShow();
    // Centres the dialog over the main window. Without a main window the placement is left to the
    // platform.
    if (TFRM_Hoved* hoved = FRM_Hoved())
        dialog->move(hoved->geometry().center() - dialog->rect().center());
    Dialogs::execModal(*dialog);
    return KarMerknad.Endret;
}

// The hints ask for a title bar without a close button. Esc still closes the dialog, through
// reject().
TFRM_KarakterMerknad::TFRM_KarakterMerknad(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(kNavn);
    lagKontroller();
    // Gives the controls captions from the start. FormShow replaces them with the current language
    // form.
    SettSprak(Malform::Bokmal);
}

void TFRM_KarakterMerknad::lagKontroller() {
    memTekst = navngi(new QPlainTextEdit(this), "memTekst");
    memTekst->setReadOnly(true);
    memTekst->setEnabled(false);
    // Room for three lines of text plus 8 pixels: with a line spacing of 16 the height is 56.
    memTekst->setFixedHeight(memTekst->fontMetrics().lineSpacing() * 3 + 8);
    txtNavn = lagVisningsfelt(this, "txtNavn");
    txtFag = lagVisningsfelt(this, "txtFag");
    for (QLineEdit* info : {txtNavn, txtFag}) {
        info->setFocusPolicy(Qt::ClickFocus); // not in the tab order
        settFarge(info, FargeSkrivebeskyttet);
    }
    cbTermin = navngi(new QComboBox(this), "cbTermin");
    cbTermin->setEditable(false);
    cbTermin->setMaxVisibleItems(6);
    lblMerknad = lagEtikett(this, "lblMerknad");
    lblLererMerknad = lagEtikett(this, "lblLererMerknad");
    const auto kodeliste = [this](const char* navn) {
        auto* c = navngi(new QComboBox(this), navn);
        // Must come before the next lines, since a combo box has a line edit only once it is
        // editable. The user may type a code that is not in the list, and NoInsert keeps Enter
        // from adding it there.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->lineEdit()->setMaxLength(kKodeLengde);
        CodeCompletion::install(c);
        return c;
    };
    cbMerknad = kodeliste("cbMerknad");
    cbMerknadKar = kodeliste("cbMerknadKar");
    edMerknad = navngi(new QLineEdit(this), "edMerknad");
    edMerknad->setMaxLength(kMerknadLengde);
    edMerknadKar = navngi(new QLineEdit(this), "edMerknadKar");
    // The activated signal comes from the user's choice, not from values set in code. FormShow can
    // therefore load a code together with its own remark without the list's standard text
    // replacing it.
    connect(cbMerknad, &QComboBox::activated, this,
            [this](int i) { kodeValgt(cbMerknad, edMerknad, i); });
    connect(cbMerknadKar, &QComboBox::activated, this,
            [this](int i) { kodeValgt(cbMerknadKar, edMerknadKar, i); });
    K_OK = lagKnapp(this, "K_OK");
    K_OK->setDefault(true);
    K_Avbryt = lagKnapp(this, "K_Avbryt");
    connect(K_OK, &QPushButton::clicked, this, &TFRM_KarakterMerknad::K_OKClick);
    connect(K_Avbryt, &QPushButton::clicked, this, &TFRM_KarakterMerknad::K_AvbrytClick);

    auto* rutenett = new QGridLayout;
    rutenett->addWidget(lagEtikett(this, "lblNavn"), 0, 0);
    rutenett->addWidget(txtNavn, 0, 1, 1, 2);
    rutenett->addWidget(lagEtikett(this, "lblFag"), 1, 0);
    rutenett->addWidget(txtFag, 1, 1, 1, 2);
    rutenett->addWidget(lagEtikett(this, "lblTermin"), 2, 0);
    rutenett->addWidget(cbTermin, 2, 1);
    // Rows 3 and 4 are built alike, but FormShow may hide row 3 as a whole.
    rutenett->addWidget(lblMerknad, 3, 0);
    rutenett->addWidget(cbMerknad, 3, 1);
    rutenett->addWidget(edMerknad, 3, 2);
    rutenett->addWidget(lblLererMerknad, 4, 0);
    rutenett->addWidget(cbMerknadKar, 4, 1);
    rutenett->addWidget(edMerknadKar, 4, 2);
    rutenett->setColumnStretch(2, 1);
    auto* lt = new QVBoxLayout(this);
    lt->addWidget(memTekst);
    lt->addLayout(rutenett);
    lt->addLayout(knapperTilHoyre({K_OK, K_Avbryt}));
    QWidget* const rekke[] = {cbTermin,     cbMerknad, edMerknad, cbMerknadKar,
                              edMerknadKar, K_OK,      K_Avbryt};
    for (size_t i = 1; i < std::size(rekke); ++i)
        setTabOrder(rekke[i - 1], rekke[i]);
    resize(520, sizeHint().height());

    // The form sees every key first (F1 opens the help from any control).
    setProperty("Tag", kTips);
    // Stands last so that every control exists, including the line edits inside the editable combo
    // boxes. A control made after this loop would get neither the tag nor the key handling.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setProperty("Tag", kTips);
        w->installEventFilter(this);
    }
}

// Remembers the language form for fyllKoder but does not refill the code lists, so a change of
// language reaches them only at the next FormShow.
void TFRM_KarakterMerknad::SettSprak(Malform malform) {
    m_malform = malform;
    kTekster.apply(this, malform);
    memTekst->setPlainText(iMalform(malform,
                                    "Termin: Velg termin for karakteren når standpunktkarakter "
                                    "ikke kommer fra siste termin.",
                                    "Termin: Vel termin for karakteren når standpunktkarakter "
                                    "ikkje kjem frå siste termin."));
}

void TFRM_KarakterMerknad::fyllKoder(QComboBox* liste, const QVector<Merknadskode>& koder) {
    liste->clear();
    // The code is the visible text, and the remark is stored as item data, which kodeValgt reads
    // back. The remark is in the language form held now, so SettSprak must run first.
    for (const Merknadskode& k : koder)
        liste->addItem(k.kode, k.tekst(m_malform));
}

void TFRM_KarakterMerknad::kodeValgt(QComboBox* liste, QLineEdit* felt, int indeks) {
    // Only a code of the list fills in its text; typing alone never comes here.
    if (indeks < 0 || indeks >= liste->count())
        return;
    felt->setText(liste->itemData(indeks).toString());
}

// The order matters: language first, then the lists, then the values of the record. Filling an
// empty combo box selects its first item, so values set before the lists would be lost.
void TFRM_KarakterMerknad::FormShow() {
    SettSprak(GjeldendeMalform());
    fyllKoder(cbMerknad, Merknadskoder(AktivtSkoleAr, AktivSkoleType, false));
    fyllKoder(cbMerknadKar, Merknadskoder(AktivtSkoleAr, AktivSkoleType, true));
    cbTermin->clear();
    cbTermin->addItems(Terminvalg(AktivtSkoleAr));
    txtNavn->setText(KarMerknad.ElevNavn);
    txtFag->setText(KarMerknad.Fag);
    cbMerknadKar->setEditText(KarMerknad.LererMerknadKode);
    edMerknadKar->setText(KarMerknad.LererMerknad);
    cbMerknad->setEditText(KarMerknad.MerknadKode);
    edMerknad->setText(KarMerknad.Merknad);
    // An empty or unknown term gives index -1, which also removes the selection of the first term
    // made by addItems.
    cbTermin->setCurrentIndex(cbTermin->findText(KarMerknad.StpTermin));
    // Only the visibility changes. The hidden fields are still filled above and read by K_OKClick,
    // so a stored diploma remark is kept when this dialog is used outside grade 10.
    const bool diplom = ErTrinn10Var();
    for (QWidget* w : {static_cast<QWidget*>(lblMerknad), static_cast<QWidget*>(cbMerknad),
                       static_cast<QWidget*>(edMerknad)})
        w->setVisible(diplom);
    SettKarMerknadLesemodus(KarMerknad.Skrivebeskyttet || TerminGodkjent);
    cbTermin->setFocus();
}

void TFRM_KarakterMerknad::SettKarMerknadLesemodus(bool skrivebeskyttet) {
    // K_OKClick tests this flag, not the state of the controls, so the two must be set together
    // here.
    m_lesemodus = skrivebeskyttet;
    for (QWidget* w : std::initializer_list<QWidget*>{cbMerknad, edMerknad, cbTermin, cbMerknadKar,
                                                      edMerknadKar}) {
        w->setEnabled(!skrivebeskyttet);
        settFarge(w, skrivebeskyttet ? FargeSkrivebeskyttet : FargeNormal);
    }
}

void TFRM_KarakterMerknad::K_OKClick() {
    if (!m_lesemodus) {
        // Index -1 means that no term is chosen and is stored as an empty text.
        const QString termin = cbTermin->currentIndex() >= 0 ? cbTermin->currentText() : QString();
        const TKarMerknad& k = KarMerknad;
        const QString ny[] = {cbMerknad->currentText().trimmed(), edMerknad->text().trimmed(),
                              termin, cbMerknadKar->currentText().trimmed(),
                              edMerknadKar->text().trimmed()};
        // Both arrays and the assignments below must keep the same order, as the values are
        // compared by position. If only the remark differs, Endret becomes true and all five
        // values are written. Spaces at the ends do not count as typed content.
        const QString gammel[] = {k.MerknadKode, k.Merknad, k.StpTermin, k.LererMerknadKode,
                                  k.LererMerknad};
        KarMerknad.Endret = !std::equal(std::begin(ny), std::end(ny), std::begin(gammel));
        if (KarMerknad.Endret) {
            KarMerknad.MerknadKode = ny[0];
            KarMerknad.Merknad = ny[1];
            KarMerknad.StpTermin = ny[2];
            KarMerknad.LererMerknadKode = ny[3];
            KarMerknad.LererMerknad = ny[4];
        }
    }
    accept();
}

void TFRM_KarakterMerknad::K_AvbrytClick() {
    KarMerknad.Endret = false;
    // Calls the base class by name: the override of reject() calls this method, so an unqualified
    // call would go round without end.
    QDialog::reject();
}

// Esc arrives here, so it clears Endret in the same way as the button.
void TFRM_KarakterMerknad::reject() {
    K_AvbrytClick();
}

bool TFRM_KarakterMerknad::eventFilter(QObject* mottaker, QEvent* hendelse) {
    if (hendelse->type() != QEvent::KeyPress)
        return QDialog::eventFilter(mottaker, hendelse);
    auto* e = static_cast<QKeyEvent*>(hendelse);
    // Help comes before the special cases below, so its key works in every control. Returning true
    // stops the key from going further.
    if (Hjelp::HjelpTast(this, e))
        return true;
    if (mottaker == cbTermin && e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        cbTermin->setCurrentIndex(-1); // no term
        return true;
    }
    // The two display fields act as steps in the form: Enter and Down go forward, Up goes back.
    // Enter is consumed here, so it does not press the default OK button from these fields.
    if (mottaker == txtNavn || mottaker == txtFag) {
        const bool fram =
            e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Down;
        if (fram || e->key() == Qt::Key_Up) {
            focusNextPrevChild(fram);
            return true;
        }
    }
    return QDialog::eventFilter(mottaker, hendelse);
}
