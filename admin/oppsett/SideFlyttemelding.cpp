/*
 * Edits the letter set-up through two datasets, one behind each tab, with most controls bound
 * straight to columns. The birth date choice is the exception: its radio buttons are set and
 * stored by hand. Adding, deleting and moving pages first post what is being edited. Deleting and
 * moving then change the database through a function of their own and read the pages again with
 * lesSider, so the list shows the stored order.
 */
#include "admin/oppsett/SideFlyttemelding.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Flyttemeldingdata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Grunnlagsdata;

namespace {

// Given to begrensLengde for dmemAdressat alone; the other memos get no limit here.
constexpr int kAdressatLengde = 150;
// Index of the tab that the constructor adds first. SiderFlyttemeldingChange tells the tabs apart
// by it, so "Felles" has to stay the first addTab call.
constexpr int kFelles = 0;
// A Yes/No question with its icon.

const CaptionTable kTekster{
    {"pnlTittelFlyttemelding", " Oppsett av flyttemelding", " Oppsett av flyttemelding"},
    {"tabFelles", "Felles", "Felles"},
    {"tabSider", "Sider", "Sider"},
    {"dchkFlyttemeldingAdressat", "Vis felt for adressat", "Vis felt for adressat"},
    {"dchkFlyttemeldingMerknad", "Vis felt for merknad", "Vis felt for merknad"},
    {"rgFlyttemeldingFodselsdato", " Bruk eleven sin/sitt .. ", " Bruk eleven sin/sitt .. "},
    {"rbFodselsdato", "Fødselsdato", "Fødselsdato"},
    {"rbFodselsnummer", "Fødselsnummer", "Fødselsnummer"},
    {"lblUnderskrift", "Adresse", "Adresse"},
    {"DBG_FlyttemeldingSider.Navn", "Side", "Side"},
    {"btnNySide", "Ny", "Ny"},
    {"btnSlettSide", "Slett", "Slett"},
    {"btnFlyttOpp", "Flytt opp", "Flytt opp"},
    {"btnFlyttNed", "Flytt ned", "Flytt ned"},
    {"lblFlyttemeldingNavn", "Navn:", "Namn:"},
    {"lblFlyttemeldingToppVenstre", "Topp venstre:", "Topp venstre:"},
    {"lblFlyttemeldingToppHoyre", "Topp høyre:", "Topp høgre:"},
    {"lblFlyttemeldingInnledning", "Innledning:", "Innleiing:"},
    {"lblFlyttemeldingBunn", "Bunn:", "Botn:"},
    {"lblFlyttemeldingAdressat", "Adressat:", "Adressat:"},
};

// Creates a named field and ties it to one column, so the page needs no code of its own to carry
// text between the field and the row. memo and avkryss do the same for their kinds of control.
DbEdit* felt(QWidget* eier, const char* navn, Dataset* data, const char* kolonne) {
    auto* f = lag<DbEdit>(eier, navn);
    f->bind(data, QString::fromUtf8(kolonne));
    return f;
}

DbMemo* memo(QWidget* eier, const char* navn, Dataset* data, const char* kolonne) {
    auto* m = lag<DbMemo>(eier, navn);
    m->bind(data, QString::fromUtf8(kolonne));
    return m;
}

// The caption starts empty. SettSprak supplies it from kTekster, which has an entry under the name
// of each box.
DbCheckBox* avkryss(QWidget* eier, const char* navn, Dataset* data, const char* kolonne) {
    auto* b = navngi(new DbCheckBox(QString(), eier), navn);
    b->bind(data, QString::fromUtf8(kolonne));
    return b;
}

} // namespace

TSideFlyttemelding::TSideFlyttemelding(QWidget* eier)
    : TOppsettSide(eier, "SideFlyttemelding", "pnlTittelFlyttemelding") {
    // Without the data module the datasets have no database, and SettFlyttemelding then returns
    // before it reads anything.
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlOppsettFlyttemelding.setDatabase(db);
    sqlOppsettFlyttemeldingSide.setDatabase(db);
    SiderFlyttemelding = lag<QTabWidget>(this, "SiderFlyttemelding");
    SiderFlyttemelding->addTab(lagFelles(), QString());
    SiderFlyttemelding->addTab(lagSider(), QString());
    innhold()->addWidget(SiderFlyttemelding, 1);
    // Connected after both tabs are in, because the first addTab makes its tab current and would
    // already call the handler.
    connect(SiderFlyttemelding, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { SiderFlyttemeldingChange(); }); });
    // Qt sends clicked for the user's own choice but not for setChecked, so showing the stored
    // value does not write it back.
    for (QRadioButton* r : {rbFodselsdato, rbFodselsnummer})
        connect(r, &QRadioButton::clicked, this,
                [this] { trygt([this] { rgFlyttemeldingFodselsdatoClick(); }); });
    // Pairs the buttons with their handlers so that one loop connects them; lagSider has created
    // the buttons by now. The lambdas copy the member pointer, since this array is gone when the
    // constructor returns.
    const std::pair<QPushButton*, void (TSideFlyttemelding::*)()> knapper[] = {
        {btnNySide, &TSideFlyttemelding::btnNySideClick},
        {btnSlettSide, &TSideFlyttemelding::btnSlettSideClick},
        {btnFlyttOpp, &TSideFlyttemelding::btnFlyttOppClick},
        {btnFlyttNed, &TSideFlyttemelding::btnFlyttNedClick}};
    for (const auto& [k, handling] : knapper)
        connect(k, &QPushButton::clicked, this,
                [this, handling] { trygt([this, handling] { (this->*handling)(); }); });
}

QWidget* TSideFlyttemelding::lagFelles() {
    auto* felles = lag<QWidget>(this, "tabFelles");
    Dataset* data = &sqlOppsettFlyttemelding;
    dchkFlyttemeldingAdressat = avkryss(felles, "dchkFlyttemeldingAdressat", data, "BrukAdressat");
    dchkFlyttemeldingMerknad = avkryss(felles, "dchkFlyttemeldingMerknad", data, "BrukMerknad");
    rgFlyttemeldingFodselsdato = lag<QGroupBox>(felles, "rgFlyttemeldingFodselsdato");
    // The two buttons are not bound to a column. SiderFlyttemeldingChange sets them from
    // BrukPersonNr, and rgFlyttemeldingFodselsdatoClick writes that column. Their common parent
    // makes them exclude each other.
    rbFodselsdato = lag<QRadioButton>(rgFlyttemeldingFodselsdato, "rbFodselsdato");
    rbFodselsnummer = lag<QRadioButton>(rgFlyttemeldingFodselsdato, "rbFodselsnummer");
    QVBoxLayout* lr = lodrett(rgFlyttemeldingFodselsdato);
    lr->addWidget(rbFodselsdato);
    lr->addWidget(rbFodselsnummer);
    dmemFlyttemeldingUnderskrift =
        memo(felles, "dmemFlyttemeldingUnderskrift", data, "Underskrift");
    QVBoxLayout* l = lodrett(felles);
    l->addWidget(dchkFlyttemeldingAdressat);
    l->addWidget(dchkFlyttemeldingMerknad);
    l->addWidget(rgFlyttemeldingFodselsdato);
    l->addWidget(lagEtikett(felles, "lblUnderskrift"));
    l->addWidget(dmemFlyttemeldingUnderskrift, 1);
    return felles;
}

QWidget* TSideFlyttemelding::lagSider() {
    auto* side = lag<QWidget>(this, "tabSider");
    // The list and the fields from lagSidefelt share one dataset, so the fields edit the page that
    // is focused in the list.
    DBG_FlyttemeldingSider = lagTabell(side, "DBG_FlyttemeldingSider", &sqlOppsettFlyttemeldingSide,
                                       {lesbarKolonne("Navn")}, 0);
    btnNySide = lagKnapp(side, "btnNySide", true);
    btnSlettSide = lagKnapp(side, "btnSlettSide", true);
    btnFlyttOpp = lagKnapp(side, "btnFlyttOpp", true);
    btnFlyttNed = lagKnapp(side, "btnFlyttNed", true);
    auto* knapper = new QHBoxLayout;
    for (QPushButton* k : {btnNySide, btnSlettSide, btnFlyttOpp, btnFlyttNed})
        knapper->addWidget(k);
    auto* liste = new QVBoxLayout;
    liste->addWidget(DBG_FlyttemeldingSider, 1);
    liste->addLayout(knapper);
    memFlettefelt = lag<QPlainTextEdit>(side, "memFlettefelt");
    memFlettefelt->setReadOnly(true);
    // Set once here and without an entry in kTekster, so a change of language leaves this text as
    // it is.
    memFlettefelt->setPlainText(
        QStringLiteral("Tilgjengelige flettefelt:\n\n[Skole]\n[NySkole]\n[Kommune]\n[NyKommune]\n"
                       "[Utskriftsdato]"));
    liste->addWidget(memFlettefelt);
    QHBoxLayout* l = vannrett(side);
    l->addLayout(liste);
    // The list has no stretch of its own, so the spare width goes to the fields.
    l->addWidget(lagSidefelt(side), 2);
    return side;
}

QWidget* TSideFlyttemelding::lagSidefelt(QWidget* eier) {
    auto* panel = lag<QWidget>(eier, "pnlSide");
    Dataset* data = &sqlOppsettFlyttemeldingSide;
    dtxtNavn = felt(panel, "dtxtNavn", data, "Navn");
    dtxtToppVenstre = felt(panel, "dtxtToppVenstre", data, "ToppVenstre");
    dtxtToppHoyre = felt(panel, "dtxtToppHoyre", data, "ToppHoyre");
    dmemInnledning = memo(panel, "dmemInnledning", data, "Innledning");
    dmemBunn = memo(panel, "dmemBunn", data, "Bunn");
    dmemAdressat = memo(panel, "dmemAdressat", data, "Adressat");
    begrensLengde(dmemAdressat, kAdressatLengde);
    // The order of the pairs is the order on screen: `rad` grows by one after each control, which
    // puts a label and its control on the same grid row.
    const std::pair<const char*, QWidget*> rader[] = {
        {"lblFlyttemeldingNavn", dtxtNavn},
        {"lblFlyttemeldingToppVenstre", dtxtToppVenstre},
        {"lblFlyttemeldingToppHoyre", dtxtToppHoyre},
        {"lblFlyttemeldingInnledning", dmemInnledning},
        {"lblFlyttemeldingBunn", dmemBunn},
        {"lblFlyttemeldingAdressat", dmemAdressat}};
    auto* l = new QGridLayout(panel);
    int rad = 0;
    for (const auto& [navn, kontroll] : rader) {
        l->addWidget(lagEtikett(panel, navn), rad, 0, Qt::AlignTop);
        l->addWidget(kontroll, rad++, 1);
    }
    return panel;
}

void TSideFlyttemelding::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

// Posts whichever dataset is being edited. SettFlyttemelding, btnNySideClick, btnSlettSideClick
// and flytt call this before they touch the rows, so that they work from stored values.
void TSideFlyttemelding::SjekkLagring() {
    for (Dataset* ds : {&sqlOppsettFlyttemelding, &sqlOppsettFlyttemeldingSide})
        if (ds->isEditing())
            ds->post();
}

void TSideFlyttemelding::SettFlyttemelding() {
    if (!sqlOppsettFlyttemelding.database())
        return;
    SjekkLagring();
    sqlOppsettFlyttemelding.close();
    VelgFlyttemeldingOppsett(sqlOppsettFlyttemelding, BrukerTilgang.SkoleId);
    sqlOppsettFlyttemelding.open();
    // The id is read before lesSider closes the dataset. On the first load the dataset is not open
    // yet, and an empty QVariant goes in its place.
    lesSider(sqlOppsettFlyttemeldingSide.isOpen() ? gjeldendeId(sqlOppsettFlyttemeldingSide)
                                                  : QVariant());
    // Reading the row again changes no tab and so sends no signal; the direct call brings the
    // radio buttons in line with the new row. If "Sider" is in front it only moves the focus, and
    // the buttons are set when "Felles" is next entered.
    SiderFlyttemeldingChange();
}

void TSideFlyttemelding::lesSider(const QVariant& id) {
    sqlOppsettFlyttemeldingSide.close();
    VelgFlyttemeldingSider(sqlOppsettFlyttemeldingSide, BrukerTilgang.SkoleId);
    gjenapne(sqlOppsettFlyttemeldingSide, id);
}

void TSideFlyttemelding::SiderFlyttemeldingChange() {
    if (SiderFlyttemelding->currentIndex() != kFelles) {
        SiderFlyttemelding->currentWidget()->setFocus();
        return;
    }
    // isOpen is tested first so that no column is read from a closed dataset; the choice then
    // falls back to the birth date.
    const bool personNr = sqlOppsettFlyttemelding.isOpen() &&
                          sqlOppsettFlyttemelding.asBool(QStringLiteral("BrukPersonNr"));
    (personNr ? rbFodselsnummer : rbFodselsdato)->setChecked(true);
}

// A school without its settings row has nothing to store the choice in.
void TSideFlyttemelding::rgFlyttemeldingFodselsdatoClick() {
    if (!sqlOppsettFlyttemelding.isOpen() || sqlOppsettFlyttemelding.isEmpty())
        return;
    sqlOppsettFlyttemelding.edit();
    // One flag covers both buttons: true means the national id number, false the birth date.
    sqlOppsettFlyttemelding.setValue(QStringLiteral("BrukPersonNr"), rbFodselsnummer->isChecked());
    sqlOppsettFlyttemelding.post();
}

void TSideFlyttemelding::btnNySideClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    if (!sider.isOpen())
        return;
    SjekkLagring();
    // Counted before insert, so the new row is not included: with 3 pages n is 3 and the new page
    // gets Sortering 4, the last place.
    const int n = sider.rowCount();
    sider.insert();
    sider.setValue(QStringLiteral("Navn"), QStringLiteral("<Ny>"));
    sider.setValue(QStringLiteral("Sortering"), n + 1);
    sider.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    sider.post();
    // The name is focused with its text selected, so the first key typed replaces "<Ny>".
    dtxtNavn->setFocus();
    dtxtNavn->selectAll();
}

// The page goes and the pages after it close up in one transaction, so the numbering never
// shows a gap.
void TSideFlyttemelding::btnSlettSideClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    if (!sider.isOpen() || sider.isEmpty())
        return;
    // Posted before the question, so the name quoted is the stored one. A pending edit is
    // therefore kept even when the answer is No.
    SjekkLagring();
    const QString sporsmal =
        iMalform(GjeldendeMalform(), "Vil du slette siden", "Vil du slette sida") +
        QStringLiteral(" \"") + sider.text(QStringLiteral("Navn")).trimmed() +
        QStringLiteral("\"?");
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slette side"), mbJaNei + mbSporsmal) != mrYes)
        return;
    // Created after the question, so the busy cursor is not up while the user is deciding.
    const BusyCursor venter;
    // The place goes along with the id because the later pages are renumbered from it: when page 2
    // of 4 is deleted, pages 3 and 4 become 2 and 3.
    SlettFlyttemeldingSide(*sider.database(), BrukerTilgang.SkoleId,
                           sider.value(QStringLiteral("Id")),
                           sider.asInt(QStringLiteral("Sortering")));
    // The focused page no longer exists, so there is no id to return to.
    lesSider(QVariant());
}

void TSideFlyttemelding::btnFlyttOppClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    // Page 1 is already on top, and a lone page has no neighbour to change places with.
    if (sider.isOpen() && sider.rowCount() >= 2 && sider.asInt(QStringLiteral("Sortering")) > 1)
        flytt(-1);
}

void TSideFlyttemelding::btnFlyttNedClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    // Relies on Sortering running from 1 to the number of pages: with 4 rows page 3 may move down
    // (3 < 4), page 4 may not.
    if (sider.isOpen() && !sider.isEmpty() &&
        sider.asInt(QStringLiteral("Sortering")) < sider.rowCount())
        flytt(1);
}

// Both rows change in one transaction: a half-done move would give two pages the same place.
void TSideFlyttemelding::flytt(int steg) {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    SjekkLagring();
    // The buttons test Sortering, which counts from 1, while this counts rows from 0, so the range
    // is checked again here. Page 3 is in row 2, and a step of -1 gives row 1, which is page 2.
    const int nabo = sider.currentRow() + steg;
    if (nabo < 0 || nabo >= sider.rowCount())
        return;
    const QVariant id = sider.value(QStringLiteral("Id"));
    FlyttFlyttemeldingSide(*sider.database(), id, sider.valueAt(nabo, QStringLiteral("Id")), steg);
    // Passing the same id back lets the focus follow the page, so repeated clicks keep moving the
    // same one.
    lesSider(id);
}
