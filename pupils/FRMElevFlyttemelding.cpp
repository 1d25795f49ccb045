/*
 * Shows and edits one row of ElevFlyttemelding in a dialog that is reused, with the row's pupil in
 * a second dataset above it. Apne filters and opens a stored notice without blocking, while Skjema
 * hands the notice dataset and a modal show to its caller. Signals from the notice dataset run
 * visElev, which keeps the pupil in step. Typed values gather in the row until lagre commits the
 * fields and posts, for OK and for printing; reject cancels them. OK and reject then refresh the
 * pupil card.
 */
#include "pupils/FRMElevFlyttemelding.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/Vakt.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Feltnavigering.h"
#include "platform/ui/Widgets.h"
#include "pupils/FRMElevKartotek.h"
#include "pupils/Feltrad.h"
#include "pupils/Oppslagsliste.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A QPointer turns null when the dialog is destroyed, so the static methods can test it before
// they touch the form.
QPointer<TFRM_ElevFlyttemelding> FRM_ElevFlyttemelding;

using namespace Feltrad;

namespace {

// Only the name and the post place follow the written form.
const CaptionTable kTekster{
    {"FRM_ElevFlyttemelding", "Flyttemelding", "Flyttemelding"},
    {"lblNavn", "Navn:", "Namn:"},
    {"lblFodselsDato", "Fødselsdato:", "Fødselsdato:"},
    {"lblPersonNr", "Personnr:", "Personnr:"},
    {"lblMalform", "Målform:", "Målform:"},
    {"lblStartDato", "Start dato:", "Start dato:"},
    {"lblSluttDato", "Slutt dato:", "Slutt dato:"},
    {"lblNyAdresse", "Ny adresse:", "Ny adresse:"},
    {"lblNyPostNr", "Nytt postnr:", "Nytt postnr:"},
    {"lblNyPoststed", "Nytt poststed:", "Ny poststad:"},
    {"lblNyKommune", "Ny kommune:", "Ny kommune:"},
    {"lblNySkole", "Ny skole:", "Ny skole:"},
    {"lblFlytteDato", "Flyttedato:", "Flyttedato:"},
    {"lblMerknad", "Merknad:", "Merknad:"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
    {"btnSkrivUt", "Skriv ut ..", "Skriv ut .."},
};

// The Id selected here is that of the pupil year, not of the pupil: visElev compares it with the
// notice's ElevArId. ElevNavn needs both name columns.
const char* const kElev =
    "SELECT ElevAr.Id, Elev.Fornavn, Elev.Etternavn, Elev.Født, Elev.PersonNr, ElevAr.Malform "
    "FROM ElevAr INNER JOIN Elev ON Elev.Id = ElevAr.ElevId WHERE ElevAr.Id = ?";

// The form stores only with OK or "Skriv ut ..": its fields write into the row when left but
// do not post it.
QWidget* lagSkjemafelt(QWidget* eier, const Felt& f, Dataset* ds) {
    QWidget* w = lagFelt(eier, f, ds);
    // The link is used without a null test, so a field kind given to panel must make a control
    // that has one.
    linkAv(w)->setPostOnLeave(false);
    return w;
}

// Label and control in two columns of a panel, one row each.
QWidget* panel(QWidget* eier, const char* navn, std::initializer_list<Felt> felt, Dataset* ds) {
    auto* p = navngi(new QWidget(eier), navn);
    auto* g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    for (const Felt& f : felt) {
        // Read once, before the label is added, so that label and control share the row. An empty
        // QGridLayout already counts one row: the first field lands in row 1, the second in row 2.
        const int rad = g->rowCount();
        g->addWidget(lagEtikett(p, f.etikett), rad, 0, Qt::AlignTop);
        g->addWidget(lagSkjemafelt(p, f, ds), rad, 1);
    }
    return p;
}

} // namespace

// Nothing is opened here. Without DM_Skjema the form is still built, but its datasets have no
// database and the post place has no lookup.
TFRM_ElevFlyttemelding::TFRM_ElevFlyttemelding(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FRM_ElevFlyttemelding"));
    setProperty(kTipsEgenskap, 29);
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlElevFlyttemelding.setDatabase(db);
    // The query has no WHERE: the filter set before opening decides which notice is shown.
    sqlElevFlyttemelding.setSql(QStringLiteral("SELECT * FROM ElevFlyttemelding"));
    sqlElevFlyttemelding.setBaseTable(QStringLiteral("ElevFlyttemelding"));
    if (DM_Skjema)
        sqlElevFlyttemelding.addLookupField(QStringLiteral("NyPoststed"),
                                            QStringLiteral("NyPostNr"), &DM_Skjema->sqlPoststed,
                                            QStringLiteral("Postnr"), QStringLiteral("Poststed"));
    // Dates: empty stores null; an unreadable text says "Ugyldig dato!" and the stored one stays.
    for (const char* dato : {"StartetDato", "SluttetDato", "FlytteDato"})
        sqlElevFlyttemelding.setSetTextHook(QString::fromUtf8(dato), SettDatoTekst);
    sqlElev.setDatabase(db);
    sqlElev.setSql(QString::fromUtf8(kElev));
    sqlElev.addCalculatedField(QStringLiteral("Navn"), ElevNavn);
    // The pupil follows the notice's pupil year, whoever moved it.
    connect(&sqlElevFlyttemelding, &Dataset::opened, this, &TFRM_ElevFlyttemelding::visElev);
    // When the notice closes, visElev finds no pupil year and closes sqlElev too, so the former
    // pupil does not stay in the upper panel.
    connect(&sqlElevFlyttemelding, &Dataset::closed, this, &TFRM_ElevFlyttemelding::visElev);
    connect(&sqlElevFlyttemelding, &Dataset::currentRowChanged, this,
            &TFRM_ElevFlyttemelding::visElev);
    // Must come before the findChild below and before SettSprak, which both need the controls to
    // exist.
    byggSkjema();
    // The post place follows the post number as it is typed, not only once the row is stored.
    auto* poststed = findChild<DbEdit*>(QStringLiteral("dtxtNyPoststed"));
    // Also covers a pupil year that is written into the row after it became current. The post
    // place is a lookup on NyPostNr, so its control has to be told to read again.
    connect(&sqlElevFlyttemelding, &Dataset::valueChanged, this,
            vakt([this, poststed](const QString& felt) {
                if (felt.compare(QStringLiteral("ElevArId"), Qt::CaseInsensitive) == 0)
                    visElev();
                else if (felt.compare(QStringLiteral("NyPostNr"), Qt::CaseInsensitive) == 0)
                    poststed->link().refresh();
            }));
    // Brings the captions in line with m_malform, which FormShow later compares with the user's
    // written form.
    SettSprak(Malform::Bokmal);
}

void TFRM_ElevFlyttemelding::byggSkjema() {
    QWidget* elev = panel(this, "pnlElev",
                          {{"lblNavn", "dtxtNavn", "Navn", Type::Visning, 0},
                           {"lblFodselsDato", "dtxtFodselsDato", "Født", Type::VisDato, 0},
                           {"lblPersonNr", "dtxtPersonNr", "PersonNr", Type::Visning, 0},
                           {"lblMalform", "dtxtMalform", "Malform", Type::Visning, 0}},
                          &sqlElev);
    lblNavn = elev->findChild<QLabel*>(QStringLiteral("lblNavn"));
    Dataset* m = &sqlElevFlyttemelding;
    QWidget* melding = panel(this, "pnlMelding",
                             {{"lblStartDato", "dtxtStartDato", "StartetDato", Type::Dato, 118},
                              {"lblSluttDato", "dtxtSluttDato", "SluttetDato", Type::Dato, 119},
                              {"lblNyAdresse", "dmemNyAdresse", "NyAdresse", Type::Memo, 120},
                              {"lblNyPostNr", "dtxtNyPostNr", "NyPostNr", Type::Tekst, 121},
                              {"lblNyPoststed", "dtxtNyPoststed", "NyPoststed", Type::Visning, 121},
                              {"lblNyKommune", "dtxtNyKommune", "NyKommune", Type::Tekst, 123},
                              {"lblNySkole", "dtxtNySkole", "NySkole", Type::Tekst, 122},
                              {"lblFlytteDato", "dtxtFlytteDato", "FlytteDato", Type::Dato, 124},
                              {"lblMerknad", "dmemMerknad", "Merknad", Type::Memo, 125}},
                             m);
    // The height includes the memo's frame: a line spacing of 16 pixels gives 64 pixels.
    for (auto* memo : melding->findChildren<DbMemo*>())
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 4);
    // Enter, Down and Up move between the single-line fields; the memos keep their keys.
    for (QLineEdit* e : melding->findChildren<QLineEdit*>())
        e->installEventFilter(this);

    btnOK = lagKnapp(this, "btnOK");
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    btnSkrivUt = lagKnapp(this, "btnSkrivUt");
    // Enter belongs to the fields, never to a button.
    for (QPushButton* k : {btnOK, btnAvbryt, btnSkrivUt})
        k->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TFRM_ElevFlyttemelding::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_ElevFlyttemelding::reject);
    connect(btnSkrivUt, &QPushButton::clicked, this, &TFRM_ElevFlyttemelding::btnSkrivUtClick);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(elev);
    lay->addWidget(melding);
    lay->addLayout(knapperTilHoyre({btnSkrivUt, btnOK, btnAvbryt}));
    // A single border: the form keeps its size.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

TFlyttemeldingSkjema TFRM_ElevFlyttemelding::Skjema() {
    // A notice shown without blocking gives way to the modal new one.
    if (FRM_ElevFlyttemelding)
        FRM_ElevFlyttemelding->hide();
    // Apne may have left the same form read-only, so the dataset is made writable again for the
    // new notice.
    TFRM_ElevFlyttemelding* skjema = &Oppslagsskjema(FRM_ElevFlyttemelding);
    skjema->sqlElevFlyttemelding.setReadOnly(false);
    // FormShow runs inside the function, when the caller shows the form, and not when Skjema is
    // called. The function holds a plain pointer and relies on the form living on.
    return {&skjema->sqlElevFlyttemelding, [skjema] {
                skjema->FormShow();
                return Dialogs::execModal(*skjema);
            }};
}

void TFRM_ElevFlyttemelding::Apne(int id, bool skrivebeskyttet) {
    TFRM_ElevFlyttemelding& skjema = Oppslagsskjema(FRM_ElevFlyttemelding);
    try {
        Dataset& melding = skjema.sqlElevFlyttemelding;
        // Closed first, so that the read-only state and the filter are in place before the rows
        // are read, and so that the pupil is read anew even for the same notice.
        melding.close();
        melding.setReadOnly(skrivebeskyttet);
        // The filter outlives this call, so it holds its own copy of the id. It reads the row it
        // is asked about, not the current one.
        melding.setFilter([id](const Dataset& ds, int rad) {
            return ds.rawRowValue(rad, QStringLiteral("Id")).toInt() == id;
        });
        melding.open();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
        return;
    }
    // The captions and the focus are set before the window appears; raise brings forward a form
    // that was already open behind another window.
    skjema.FormShow();
    skjema.show();
    skjema.raise();
}

void TFRM_ElevFlyttemelding::Slettet(int id) {
    if (!FRM_ElevFlyttemelding)
        return;
    Dataset& melding = FRM_ElevFlyttemelding->sqlElevFlyttemelding;
    // A form that shows another notice is left alone: with notice 12 on show, deleting 15 changes
    // nothing. The open and empty tests must come before the Id is read.
    if (melding.isOpen() && !melding.isEmpty() && melding.asInt(QStringLiteral("Id")) == id) {
        // The pending edit belongs to a row that is gone, so it is dropped before the close.
        // Hiding, unlike reject, does not refresh the pupil card.
        melding.cancel();
        melding.close();
        FRM_ElevFlyttemelding->hide();
    }
}

void TFRM_ElevFlyttemelding::Lesemodus(bool skrivebeskyttet) {
    // A hidden form needs no switch: Apne and Skjema each set the mode when the form is next used.
    if (!FRM_ElevFlyttemelding || !FRM_ElevFlyttemelding->isVisible())
        return;
    try {
        FRM_ElevFlyttemelding->sqlElevFlyttemelding.setReadOnly(skrivebeskyttet);
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    // The controls are refreshed after a failed switch as well, so they follow the state the
    // dataset really has.
    for (DataLink* l : FRM_ElevFlyttemelding->findChildren<DataLink*>())
        l->refresh();
}

void TFRM_ElevFlyttemelding::SettSprak(Malform malform) {
    m_malform = malform;
    kTekster.apply(this, malform);
}

void TFRM_ElevFlyttemelding::FormShow() {
    // The form is reused, so the written form may have changed since it was last shown.
    if (GjeldendeMalform() != m_malform)
        SettSprak(GjeldendeMalform());
    if (auto* start = findChild<QLineEdit*>(QStringLiteral("dtxtStartDato"))) {
        start->setFocus();
        start->selectAll();
    }
}

void TFRM_ElevFlyttemelding::visElev() {
    const Dataset& melding = sqlElevFlyttemelding;
    // Null stands for three cases alike: the notice is closed, it has no row, or its row has no
    // pupil year.
    const QVariant elevAr = melding.isOpen() && !melding.isEmpty()
                                ? melding.value(QStringLiteral("ElevArId"))
                                : QVariant();
    // Runs straight from dataset signals, so a database error is caught and shown here; an
    // exception must not pass through Qt's signal delivery.
    try {
        if (elevAr.isNull()) {
            sqlElev.close();
            return;
        }
        // Several signals can arrive for one notice; the same pupil year is not read twice. Both
        // ids are compared as 64-bit numbers, whatever integer type each column delivers.
        if (sqlElev.isOpen() &&
            sqlElev.value(QStringLiteral("Id")).toLongLong() == elevAr.toLongLong())
            return;
        sqlElev.close();
        sqlElev.setParams({elevAr});
        sqlElev.open();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}

// Stops at the first field that refuses its text. On failure nothing is cancelled here, so the
// user can correct the field and try again; callers must not go on after false.
bool TFRM_ElevFlyttemelding::lagre() {
    // The field that has the focus has not been left yet.
    for (DataLink* l : findChildren<DataLink*>())
        if (!l->commit())
            return false;
    try {
        sqlElevFlyttemelding.post();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
        return false;
    }
    return true;
}

void TFRM_ElevFlyttemelding::oppfriskKort() {
    // The leading :: reaches the global form lookup, which this class's own static Skjema would
    // otherwise hide. SiderChange does nothing while the card is hidden and otherwise refreshes
    // the page on show.
    if (auto* kort = qobject_cast<TFRM_ElevKartotek*>(::Skjema(QStringLiteral("FRM_ElevKartotek"))))
        kort->SiderChange();
}

void TFRM_ElevFlyttemelding::btnOKClick() {
    // A refused store leaves the form open with what was typed. The card is refreshed after the
    // post, so that it can read the new values.
    if (!lagre())
        return;
    oppfriskKort();
    accept();
}

void TFRM_ElevFlyttemelding::reject() {
    // Drops only what has not been posted. After "Skriv ut .." the notice is already stored and
    // the form still open, so "Avbryt" then leaves that row in place, and the card refresh below
    // is what brings it into view.
    sqlElevFlyttemelding.cancel();
    oppfriskKort();
    QDialog::reject();
}

// Stored first, so that the letter shows what the form shows; the form stays open.
void TFRM_ElevFlyttemelding::btnSkrivUtClick() {
    // The dataset is tested after storing, because the Id for the letter is taken from its current
    // row.
    if (!lagre() || !sqlElevFlyttemelding.isOpen() || sqlElevFlyttemelding.isEmpty())
        return;
    SkrivFlyttemelding(sqlElevFlyttemelding.asInt(QStringLiteral("Id")));
}

void TFRM_ElevFlyttemelding::keyPressEvent(QKeyEvent* e) {
    // The help key is tried first; other keys go to QDialog, whose handling of Esc ends in reject
    // above.
    if (!Hjelp::HjelpTast(this, e))
        QDialog::keyPressEvent(e);
}

bool TFRM_ElevFlyttemelding::eventFilter(QObject* objekt, QEvent* hendelse) {
    // The type tests come first because both casts are unchecked. Returning true swallows the key
    // once it has moved the focus, so the field does not act on it as well.
    if (hendelse->type() == QEvent::KeyPress && objekt->isWidgetType() &&
        Feltnavigering::Piltast(static_cast<QWidget*>(objekt), static_cast<QKeyEvent*>(hendelse)))
        return true;
    return QDialog::eventFilter(objekt, hendelse);
}
