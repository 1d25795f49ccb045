/*
 * Edits the school's label settings beside a sketch of a label sheet. The table kFelt drives the
 * form: lagFelt makes one bound edit per row, adds the two check boxes and collects them all in
 * m_felt, whose order is also the focus order. lagTegning draws the sheet and a hidden red marker
 * for each dimension. When a field gets focus, eventFilter calls FeltEnter, which finds the marker
 * through the field's objectName. SettEtikett loads the row of the current school and SjekkLagring
 * posts what is being edited.
 */
#include "admin/oppsett/SideEtikett.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Oppsettdata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/CaptionTable.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <tuple>

using namespace Grunnlagsdata;

namespace {

// The edits in tab order (the two check boxes follow): label name, the member, control name,
// column and decimals (-1 a plain edit).
struct Felt {
    const char* etikett;
    // A pointer to member, so that lagFelt can store each new edit in the page's own field from a
    // plain table row.
    DbEdit* TSideEtikett::*kontroll;
    const char* navn;
    const char* kolonne;
    int desimaler;
};
using S = TSideEtikett;
// The order here sets both grid row and Tab order. The part of a control name after "dtxt" links
// it to its marker: "dtxtToppmarg" lights "shToppmarg". The column count and the font size have no
// marker, as neither is a dimension in the sketch.
const Felt kFelt[] = {
    {"lblAntKolonner", &S::dtxtSkoleNavn, "dtxtSkoleNavn", "AntKolonner", -1},
    {"lblToppmarg", &S::dtxtToppmarg, "dtxtToppmarg", "MargTopp", 2},
    {"lblVenstremarg", &S::dtxtVenstremarg, "dtxtVenstremarg", "MargVenstre", 2},
    {"lblAvstandHor", &S::dtxtAvstandHor, "dtxtAvstandHor", "AvstandHorisontalt", 2},
    {"lblAvstandVert", &S::dtxtAvstandVert, "dtxtAvstandVert", "AvstandVertikalt", 2},
    {"lblLappBredde", &S::dtxtLappBredde, "dtxtLappBredde", "LappBredde", 2},
    {"lblLappHoyde", &S::dtxtLappHoyde, "dtxtLappHoyde", "LappHøyde", 2},
    {"lblIndreVenstremarg", &S::dtxtIndreVenstremarg, "dtxtIndreVenstremarg", "MargIndreVenstre",
     2},
    {"lblIndreToppmarg", &S::dtxtIndreToppmarg, "dtxtIndreToppmarg", "MargIndreTopp", 2},
    {"lblIndreBunnmarg", &S::dtxtIndreBunnmarg, "dtxtIndreBunnmarg", "MargIndreBunn", 2},
    {"lblIndreHoyremarg", &S::dtxtIndreHoyremarg, "dtxtIndreHoyremarg", "MargIndreHøyre", 2},
    {"lblSkriftStorrelse", &S::dtxtSkriftStorrelse, "dtxtSkriftStorrelse", "FontStørrelse", 0},
};

// The keys repeat the names given to the controls when they are made; rename a control and its row
// here together.
const CaptionTable kTekster{
    {"pnlTittelEtikett", " Oppsett av etikettutskrift", " Oppsett av etikettutskrift"},
    {"lblAntKolonner", "Ant. kolonner:", "Talet på kolonner:"},
    {"lblToppmarg", "Toppmarg:", "Toppmarg:"},
    {"lblVenstremarg", "Venstremarg:", "Venstremarg:"},
    {"lblAvstandHor", "Avstand horisontalt:", "Avstand horisontalt:"},
    {"lblAvstandVert", "Avstand vertikalt:", "Avstand vertikalt:"},
    {"lblLappBredde", "Lapp bredde:", "Lapp breidde:"},
    {"lblLappHoyde", "Lapp høyde:", "Lapp høgde:"},
    {"lblIndreVenstremarg", "Indre venstremarg:", "Indre venstremarg:"},
    {"lblIndreToppmarg", "Indre toppmarg:", "Indre toppmarg:"},
    {"lblIndreBunnmarg", "Indre bunnmarg:", "Indre botnmarg:"},
    {"lblIndreHoyremarg", "Indre høyremarg:", "Indre høgremarg:"},
    {"lblSkriftStorrelse", "Skrift størrelse:", "Skrift storleik:"},
    {"dchkVisRamme", "Vis ramme", "Vis ramme"},
    {"dchkFetSkrift", "Fet skrift", "Feit skrift"},
    {"lblTekstomrade", "Tekstområde", "Tekstområde"},
    {"btnTestUtskrift", "Test utskrift", "Test utskrift"},
};

// The drawing: a sheet, three labels with their text areas, and one marker per dimension, as
// (name, x, y, width, height) in pixels of the drawing.
struct Rute {
    const char* navn;
    int x, y, b, h;
};
// Each label is 100 by 60 with a gap of 10 to the next: the first ends at x = 120 and the second
// starts at 130, and the third starts at y = 100, below the first one's end at 90.
const Rute kLapper[] = {{"", 20, 30, 100, 60}, {"", 130, 30, 100, 60}, {"", 20, 100, 100, 60}};
// The positions follow from kLapper and from the text area's inset of 10 and 8 pixels.
// shAvstandHor, for one, starts at 120 and is 10 wide, just filling the gap between two labels.
// Move a label and its markers must move too.
const Rute kMarkorer[] = {
    {"shToppmarg", 69, 10, 2, 20},         {"shVenstremarg", 10, 59, 10, 2},
    {"shAvstandHor", 120, 59, 10, 2},      {"shAvstandVert", 69, 90, 2, 10},
    {"shLappBredde", 20, 25, 100, 2},      {"shLappHoyde", 15, 30, 2, 60},
    {"shIndreVenstremarg", 20, 59, 10, 2}, {"shIndreToppmarg", 69, 30, 2, 8},
    {"shIndreBunnmarg", 69, 82, 2, 8},     {"shIndreHoyremarg", 110, 59, 10, 2},
};

// Qt has two codes for this key, Key_Return on the main keyboard and Key_Enter on the keypad. Tab
// is not caught here; it follows the order set in lagFelt.
bool erEnter(const QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int tast = static_cast<const QKeyEvent*>(e)->key();
    return tast == Qt::Key_Return || tast == Qt::Key_Enter;
}

} // namespace

TSideEtikett::TSideEtikett(QWidget* eier) : TOppsettSide(eier, "SideEtikett", "pnlTittelEtikett") {
    // Without DM_Skjema the page is still built, but has no database, and SettEtikett then returns
    // before loading.
    sqlOppsettEtikett.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    // Counts, not lengths: stored as numbers, typed as whole ones.
    KrevHeltallInnstilling(sqlOppsettEtikett, QStringLiteral("AntKolonner"), "antall kolonner",
                           "talet på kolonner", 1);
    KrevHeltallInnstilling(sqlOppsettEtikett, QStringLiteral("FontStørrelse"), "skriftstørrelse",
                           "skriftstorleik", 1);
    auto* rad = new QHBoxLayout;
    rad->addWidget(lagFelt());
    rad->addWidget(lagTegning());
    rad->addStretch();
    innhold()->addLayout(rad);
    btnTestUtskrift = lagKnapp(this, "btnTestUtskrift", true);
    // The printouts dialog prints the labels; the button has nothing of its own to do.
    btnTestUtskrift->setEnabled(false);
    innhold()->addWidget(btnTestUtskrift, 0, Qt::AlignLeft);
    innhold()->addStretch();
}

QWidget* TSideEtikett::lagFelt() {
    auto* panel = lag<QWidget>(this, "pnlEtikettFelt");
    auto* l = new QGridLayout(panel);
    int rad = 0;
    for (const Felt& f : kFelt) {
        auto* felt = lag<DbEdit>(panel, f.navn);
        felt->bind(&sqlOppsettEtikett, QString::fromUtf8(f.kolonne));
        // Zero is a real setting here, used for the font size; only a negative number leaves the
        // edit plain.
        if (f.desimaler >= 0)
            felt->setDecimals(f.desimaler);
        l->addWidget(lagEtikett(panel, f.etikett), rad, 0);
        // The row number goes up here and not at the label, so that both land in the same row.
        l->addWidget(felt, rad++, 1);
        this->*f.kontroll = felt;
        m_felt << felt;
    }
    // The tuples hold the addresses of the page's members, so assigning through `boks` fills the
    // member itself. The boxes carry their own captions and therefore get no label in column 0.
    for (auto [boks, navn, kolonne] : {std::tuple{&dchkVisRamme, "dchkVisRamme", "VisRamme"},
                                       std::tuple{&dchkFetSkrift, "dchkFetSkrift", "FontFet"}}) {
        *boks = navngi(new DbCheckBox(QString(), panel), navn);
        (*boks)->bind(&sqlOppsettEtikett, QString::fromUtf8(kolonne));
        l->addWidget(*boks, rad++, 1);
        m_felt << *boks;
    }
    // Runs once all 14 fields exist, since setTabOrder links them in pairs, each to the one before
    // it. The event filter is what lets the page see focus and Enter in the fields.
    for (int i = 0; i < m_felt.size(); ++i) {
        m_felt[i]->installEventFilter(this);
        if (i > 0)
            setTabOrder(m_felt[i - 1], m_felt[i]);
    }
    return panel;
}

QWidget* TSideEtikett::lagTegning() {
    auto* tegning = lag<QFrame>(this, "pnlEtikettArk");
    tegning->setFixedSize(250, 200);
    tegning->setFrameShape(QFrame::Box);
    // The selector limits the white background to the sheet; a rule without one would also apply
    // to the child widgets.
    tegning->setStyleSheet(QStringLiteral("#pnlEtikettArk { background: white; }"));
    for (const Rute& r : kLapper) {
        auto* lapp = new QFrame(tegning);
        lapp->setFrameShape(QFrame::Box);
        lapp->setGeometry(r.x, r.y, r.b, r.h);
        QLabel* tekst = lagEtikett(lapp, "lblTekstomrade");
        // A point smaller than the page: the word must fit the sketch's text area (78 px
        // inside its frame), which is drawn to scale and cannot grow.
        QFont skrift = tekst->font();
        skrift.setPointSizeF(skrift.pointSizeF() - 1);
        tekst->setFont(skrift);
        tekst->setFrameShape(QFrame::Box);
        tekst->setAlignment(Qt::AlignCenter);
        // Inset by 10 at the sides and 8 above and below: a label of 100 by 60 gets a text area of
        // 80 by 44.
        tekst->setGeometry(10, 8, r.b - 20, r.h - 16);
    }
    // Made after the labels, so that the markers lie on top of them; the inner margins are drawn
    // inside the first label and would otherwise be covered.
    for (const Rute& r : kMarkorer) {
        auto* markor = lag<QFrame>(tegning, r.navn);
        markor->setGeometry(r.x, r.y, r.b, r.h);
        markor->setStyleSheet(QStringLiteral("background: red;"));
        markor->hide();
    }
    return tegning;
}

void TSideEtikett::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideEtikett::SjekkLagring() {
    if (sqlOppsettEtikett.isEditing())
        sqlOppsettEtikett.post();
}

// One row per school, found by its school id (the table has no Id of its own). A school
// without a row shows empty fields.
void TSideEtikett::SettEtikett() {
    if (!sqlOppsettEtikett.database())
        return;
    // Pending edits are posted while their row is still loaded, before the dataset is closed and
    // given its new statement.
    SjekkLagring();
    sqlOppsettEtikett.disableControls();
    sqlOppsettEtikett.close();
    VelgEtikettoppsett(sqlOppsettEtikett, BrukerTilgang.SkoleId);
    sqlOppsettEtikett.open();
    sqlOppsettEtikett.enableControls();
}

// Swaps the first four letters of the field's name for "sh" and looks for a marker with that name.
// A field without one, such as "dchkVisRamme", gives null: the previous marker is hidden and none
// takes its place.
void TSideEtikett::FeltEnter(QWidget* felt) {
    QWidget* markor = nullptr;
    const QString navn = felt ? felt->objectName() : QString();
    if (navn.size() > 4)
        markor = findChild<QWidget*>(QStringLiteral("sh") + navn.mid(4));
    // When the same field gets focus again its marker is left alone instead of being hidden and
    // shown anew.
    if (m_vistMarkor && m_vistMarkor != markor)
        m_vistMarkor->hide();
    if (markor)
        markor->show();
    m_vistMarkor = markor;
}

// Tab and Enter both move on between the fields; entering one marks its dimension.
bool TSideEtikett::eventFilter(QObject* objekt, QEvent* hendelse) {
    auto* felt = qobject_cast<QWidget*>(objekt);
    // The event is not consumed here; it goes on to the base class so that the field still handles
    // its own focus.
    if (felt && hendelse->type() == QEvent::FocusIn)
        FeltEnter(felt);
    if (felt && erEnter(hendelse)) {
        const qsizetype i = m_felt.indexOf(felt);
        if (i >= 0) {
            // The remainder wraps from the last field to the first: with 14 fields, index 13 gives
            // 14 % 14 = 0. Returning true stops the key here, so Enter reaches neither the field
            // nor a default button of the dialog.
            m_felt[(i + 1) % m_felt.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TOppsettSide::eventFilter(objekt, hendelse);
}
