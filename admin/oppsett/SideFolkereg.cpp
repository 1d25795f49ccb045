/*
 * Compares stored pupils and guardians with imported register data, one task per tab. Entering a
 * tab calls a Registervask function for the current school and year and, where there are choices
 * to make, keeps the result in a member that a grid displays. Clicks change the rows in memory and
 * redraw the grid; nothing is written until the tab's button is pressed and the question answered
 * with Yes. After a write the tab is loaded again, so it shows what remains to be done.
 */
#include "admin/oppsett/SideFolkereg.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Verditabell.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "exchange/Registervaskrapport.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;
using namespace Registervask;

namespace {

// Title of the message boxes, except for the question in btnOppdaterFnrClick, which passes its
// own.
const QString kTittel = QStringLiteral("Folkeregistervask");

const CaptionTable kTekster{
    {"pnlTittelFolkereg", " Vask mot folkeregister", " Vask mot folkeregister"},
    {"pFregGenerelt", "Generelt", "Generelt"},
    {"pFregGenereltForklaring",
     "Her kan du vaske skolens elev/foresattopplysninger mot folkeregisterdata.\n"
     "Først må folkeregisterdata importeres ved hjelp av Fil - Import folkeregisteret.\n"
     "Vi har delt \"vaskejobben\" på elev og foresatt. Det gjør jobben litt mer oversiktlig. Se "
     "egne faner for elever og foresatte nedenfor.",
     "Her kan du vaske elev- og føresettopplysningane til skolen mot folkeregisterdata.\n"
     "Først må folkeregisterdata importerast ved hjelp av Fil - Import folkeregisteret.\n"
     "Vi har delt \"vaskejobben\" på elev og føresett. Det gjer jobben litt meir oversiktleg. Sjå "
     "eigne faner for elevar og føresette nedanfor."},
    {"pFregEleverFeil", "1. feil i fødselsnr elev", "1. feil i fødselsnr elev"},
    {"pFregEleverFeilForklaring",
     "Her er en oversikt over eventuelle elever i Orv skole, som enten:\n"
     "- mangler fullstendig fødselsnummer\n"
     "- har fødselsnummer som ikke er med i fil fra Folkeregisteret\n"
     "Disse vil ikke bli behandlet i påfølgende datavask.",
     "Her er ei oversikt over eventuelle elevar i Orv skole som anten:\n"
     "- manglar fullstendig fødselsnummer\n"
     "- har fødselsnummer som ikkje er med i fil frå Folkeregisteret\n"
     "Desse blir ikkje behandla i den påfølgjande datavasken."},
    {"btnVisEleverFeilPersonnr", "Vis rapport: elever med feil i fødselsnr",
     "Vis rapport: elevar med feil i fødselsnr"},
    {"pFregElever", "2. Oppdater elevinfo", "2. Oppdater elevinfo"},
    {"pFregEleverForklaring",
     "Her finner du liste over avvikende info mellom elev i Orv skole og opplysninger i "
     "folkeregisteret.\n"
     "1. Gå gjennom listen, marker hvilken info du vil beholde (blir grønnmarkert)\n"
     "2. Klikk Kjør vask!",
     "Her finn du ei liste over avvikande info mellom elev i Orv skole og opplysningar i "
     "folkeregisteret.\n"
     "1. Gå gjennom lista, merk kva info du vil behalde (blir grønmerkt)\n"
     "2. Klikk Køyr vask!"},
    {"btnVaskElever", "Kjør vask!", "Køyr vask!"},
    {"lblBandLagretElev", "Elev i Orv Skole", "Elev i Orv Skole"},
    {"lblBandRegister", "Data fra Folkeregisteret", "Data frå Folkeregisteret"},
    {"pFregFnrForesattSteg1", "3. Fnr. foresatt steg1", "3. Fnr. føresett steg1"},
    {"pFregFnrForesattSteg1Forklaring",
     "Påfør fødselsnr på foresatte (steg1)\n"
     "------------------------------------------------------------\n"
     "Her sjekkes det hvor mange forekomster av foresatte vi kan påføre fødselsnr direkte.\n"
     "Kriteriene for dette er:\n"
     "- match mellom fødselsnr på elev i Orv skole og folkeregisteret\n"
     "- OG match på navn på foresatt i Orv skole og folkeregisteret",
     "Påfør fødselsnr på føresette (steg1)\n"
     "------------------------------------------------------------\n"
     "Her blir det sjekka kor mange førekomstar av føresette vi kan påføre fødselsnr direkte.\n"
     "Kriteria for dette er:\n"
     "- match mellom fødselsnr på elev i Orv skole og folkeregisteret\n"
     "- OG match på namn på føresett i Orv skole og folkeregisteret"},
    {"btnPaforFodselsnummer", "Påfør fødselsnummer", "Påfør fødselsnummer"},
    {"pFregFnrForesattSteg2", "4. Fnr. foresatt steg2", "4. Fnr. føresett steg2"},
    {"pFregFnrForesattSteg2Forklaring",
     "Her finner du liste over foresatte i Orv skole som har avvikende fødselsnr i forhold til "
     "folkeregisteret.\n"
     "1. Gå gjennom listen, klikk på foresatt fra folkeregisteret som matcher foresatt i Orv "
     "skole (blir grønnmarkert)\n"
     "2. Klikk Påfør fødselsnummer, så vil de som er markert få påført fødselsnummer",
     "Her finn du ei liste over føresette i Orv skole som har avvikande fødselsnr i høve til "
     "folkeregisteret.\n"
     "1. Gå gjennom lista, klikk på føresett frå folkeregisteret som passar med føresett i Orv "
     "skole (blir grønmerkt)\n"
     "2. Klikk Påfør fødselsnummer, så vil dei som er merkte få påført fødselsnummer"},
    {"btnOppdaterFnr", "Påfør fødselsnummer", "Påfør fødselsnummer"},
    {"pFregOppdaterForesatt", "5. Oppdater foresattinfo", "5. Oppdater føresettinfo"},
    {"pFregOppdaterForesattForklaring",
     "Her finner du liste over avvikende info mellom foresatt i Orv skole og opplysninger i "
     "folkeregisteret.\n"
     "1. Gå gjennom listen, marker hvilken info du vil beholde (blir grønnmarkert)\n"
     "2. Klikk Kjør vask!",
     "Her finn du ei liste over avvikande info mellom føresett i Orv skole og opplysningar i "
     "folkeregisteret.\n"
     "1. Gå gjennom lista, merk kva info du vil behalde (blir grønmerkt)\n"
     "2. Klikk Køyr vask!"},
    {"btnVaskForesatte", "Kjør vask!", "Køyr vask!"},
    {"lblBandLagretForesatt", "Foresatt i Orv Skole", "Føresett i Orv Skole"},
};

// In the wash grids red marks a stored value that the register's will replace, green a register
// value that is chosen, and yellow one that differs but is not chosen. A red status cell marks a
// changed row. In the link grid green marks a chosen guardian, and yellow is only the background
// of the pupil columns.
const QColor kHvit(Qt::white);
const QColor kRod(Qt::red);
const QColor kGul(Qt::yellow);
const QColor kGronn(192, 220, 192);

// The wash grids: Status, the four stored values, the four register values.
enum { kStatus = 0, kForsteLagret = 1, kForsteRegister = 1 + AntallFelt };

// The link grid's columns.
enum { kkStatus, kkElev, kkKlasse, kkForesatt, kkRegister1, kkRegister2, kkAntall };

// Needs DM_Skjema to be set. The constructor does not call this, so the page itself can be built
// without the data module, but loading a tab cannot do without it.
Database& db() {
    return DM_Skjema->dbData;
}

// Any result other than mrYes counts as no, so the callers write nothing unless the user has
// agreed.
bool sporJa(const QString& sporsmal, const QString& tittel = kTittel) {
    return VisMeldingBoks(sporsmal, tittel, mbJaNei + mbSporsmal) == mrYes;
}

void meld(const QString& tekst) {
    VisMeldingBoks(tekst, kTittel);
}

// The column titles of a wash grid: the stored values, then the register's.
QStringList vasktitler(Malform malform) {
    const QString etternavn = iMalform(malform, "Etternavn", "Etternamn");
    const QString fornavn = iMalform(malform, "Fornavn", "Fornamn");
    // These titles stand over values that visVask writes by field index, so their order has to
    // follow that index and their number has to equal AntallFelt. The list is used twice, which
    // with Status makes nine columns.
    const QStringList personfelt{etternavn, fornavn, QStringLiteral("Adresse"),
                                 QStringLiteral("Postnr")};
    return QStringList{QStringLiteral("Status")} + personfelt + personfelt;
}

// One title for each column from kkStatus to kkRegister2, in the same order as that enum.
QStringList koblingstitler(Malform malform) {
    return {QStringLiteral("Status"),
            iMalform(malform, "Elevnavn", "Elevnamn"),
            QStringLiteral("Klasse"),
            iMalform(malform, "ForesattNavn", "FøresettNamn"),
            iMalform(malform, "Foresatt 1", "Føresett 1"),
            iMalform(malform, "Foresatt 2", "Føresett 2")};
}

// A wash grid under its two bands: the stored values and the register's.
QTableWidget* vaskgrid(QWidget* side, const char* navn, const char* lagretNavn) {
    // The Bokmål titles are a starting point; SettSprak sets them again in the current language.
    QTableWidget* t = lagVerditabell(side, navn, vasktitler(Malform::Bokmal));
    auto* band = new QHBoxLayout;
    band->addWidget(lagEtikett(side, lagretNavn), 1);
    band->addWidget(lagEtikett(side, "lblBandRegister"), 1);
    // layout() returns a plain QLayout, which has no addLayout, so the row of labels goes in as an
    // item. The labels already have `side` as their parent, and their equal stretch gives each
    // band half the width.
    side->layout()->addItem(band);
    side->layout()->addWidget(t);
    return t;
}

// 3 May 2001 becomes "03.05.2001". An invalid date gives an empty string, so a guardian without a
// birth date is shown with a gap between the name and the number.
QString fodselsnrTekst(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TSideFolkereg::TSideFolkereg(QWidget* eier)
    : TOppsettSide(eier, "SideFolkeregVask", "pnlTittelFolkereg") {
    siderFolkeregistervask = lag<QTabWidget>(this, "siderFolkeregistervask");
    innhold()->addWidget(siderFolkeregistervask, 1);

    // siderFolkeregistervaskChange compares the tab index with constants, so the order of the
    // underside calls decides which load belongs to which tab. A new tab has to take the same
    // place here as among the constants.
    underside("pFregGenerelt");

    QWidget* s1 = underside("pFregEleverFeil");
    lblAntallEleverFeil = lagEtikett(s1, "lblAntallEleverFeil");
    btnVisEleverFeilPersonnr = lagKnapp(s1, "btnVisEleverFeilPersonnr", true);
    s1->layout()->addWidget(lblAntallEleverFeil);
    s1->layout()->addWidget(btnVisEleverFeilPersonnr);
    connect(btnVisEleverFeilPersonnr, &QPushButton::clicked, this,
            [this] { trygt([this] { btnVisEleverFeilPersonnrClick(); }); });

    QWidget* s2 = underside("pFregElever");
    btnVaskElever = lagKnapp(s2, "btnVaskElever", true);
    s2->layout()->addWidget(btnVaskElever);
    dbgFregElever = vaskgrid(s2, "dbgFregElever", "lblBandLagretElev");
    connect(btnVaskElever, &QPushButton::clicked, this,
            [this] { trygt([this] { btnVaskEleverClick(); }); });
    // The flag tells the two wash pages apart: true for pupils, false for guardians. vaskKlikk and
    // kjorVask serve both.
    connect(dbgFregElever, &QTableWidget::cellClicked, this,
            [this](int r, int k) { trygt([this, r, k] { vaskKlikk(true, r, k); }); });

    QWidget* s3 = underside("pFregFnrForesattSteg1");
    lblForesattKoblePersonnrStatus = lagEtikett(s3, "lblForesattKoblePersonnrStatus");
    btnPaforFodselsnummer = lagKnapp(s3, "btnPaforFodselsnummer", true);
    s3->layout()->addWidget(lblForesattKoblePersonnrStatus);
    s3->layout()->addWidget(btnPaforFodselsnummer);
    connect(btnPaforFodselsnummer, &QPushButton::clicked, this,
            [this] { trygt([this] { btnPaforFodselsnummerClick(); }); });

    QWidget* s4 = underside("pFregFnrForesattSteg2");
    lblAntForesatte = lagEtikett(s4, "lblAntForesatte");
    // Both counts start at 0 because the rows are not read until the tab is entered.
    lblAntForesatte->setText(QStringLiteral("Antall totalt: %1").arg(0));
    lblAntForesatteOppdater = lagEtikett(s4, "lblAntForesatteOppdater");
    lblAntForesatteOppdater->setText(QStringLiteral("Antall markert: %1").arg(0));
    dbgFregForesattKobling =
        lagVerditabell(s4, "dbgFregForesattKobling", koblingstitler(Malform::Bokmal));
    btnOppdaterFnr = lagKnapp(s4, "btnOppdaterFnr", true);
    s4->layout()->addWidget(lblAntForesatte);
    s4->layout()->addWidget(lblAntForesatteOppdater);
    s4->layout()->addWidget(dbgFregForesattKobling);
    s4->layout()->addWidget(btnOppdaterFnr);
    connect(dbgFregForesattKobling, &QTableWidget::cellClicked, this, [this](int r, int k) {
        trygt([this, r, k] { dbgFregForesattKoblingViewCellClick(r, k); });
    });
    connect(btnOppdaterFnr, &QPushButton::clicked, this,
            [this] { trygt([this] { btnOppdaterFnrClick(); }); });

    QWidget* s5 = underside("pFregOppdaterForesatt");
    btnVaskForesatte = lagKnapp(s5, "btnVaskForesatte", true);
    s5->layout()->addWidget(btnVaskForesatte);
    dbgFregForesatte = vaskgrid(s5, "dbgFregForesatte", "lblBandLagretForesatt");
    connect(btnVaskForesatte, &QPushButton::clicked, this,
            [this] { trygt([this] { btnVaskForesatteClick(); }); });
    connect(dbgFregForesatte, &QTableWidget::cellClicked, this,
            [this](int r, int k) { trygt([this, r, k] { vaskKlikk(false, r, k); }); });

    // Connected after the tabs are added, so that building the page starts no load.
    connect(siderFolkeregistervask, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { siderFolkeregistervaskChange(); }); });
}

// A tab page named `navn` with its explanation "<navn>Forklaring" on top.
QWidget* TSideFolkereg::underside(const char* navn) {
    auto* side = lag<QWidget>(siderFolkeregistervask, navn);
    QVBoxLayout* l = lodrett(side);
    // The joined name is a temporary that lives to the end of this statement, so the pointer is
    // valid for this call only.
    QLabel* tekst = lagEtikett(side, (QByteArray(navn) + "Forklaring").constData());
    tekst->setWordWrap(true);
    l->addWidget(tekst);
    // The title stays empty until SettSprak fills in the captions.
    siderFolkeregistervask->addTab(side, QString());
    // The caller adds its own controls below the explanation through side->layout().
    return side;
}

// Put together anew at each call, so a change of school or school year counts from the next load
// or write.
Utvalg TSideFolkereg::utvalg() const {
    return {BrukerTilgang.SkoleId, AktivtSkoleAr};
}

void TSideFolkereg::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    // The grid headers have no entries in kTekster and are set separately from the two title
    // functions.
    dbgFregElever->setHorizontalHeaderLabels(vasktitler(malform));
    dbgFregForesatte->setHorizontalHeaderLabels(vasktitler(malform));
    dbgFregForesattKobling->setHorizontalHeaderLabels(koblingstitler(malform));
}

void TSideFolkereg::Vis() {
    // Starting from the general tab makes every later step to a task tab a real change of tab,
    // which is what sends currentChanged and loads fresh data.
    if (siderFolkeregistervask->currentIndex() != Generelt)
        siderFolkeregistervask->setCurrentIndex(Generelt); // loads nothing
    setFocus();
}

void TSideFolkereg::siderFolkeregistervaskChange() {
    const BusyCursor venter;
    // Each task tab is loaded anew when it is entered. Choices that were clicked but not written
    // are therefore lost when the user leaves the tab and comes back. The general tab falls to
    // default and reads nothing.
    switch (siderFolkeregistervask->currentIndex()) {
    case EleverFeil:
        OppdaterEleverFeil();
        break;
    case Elever:
        OppdaterElever();
        break;
    case FnrSteg1:
        OppdaterForesatteFodselsnr1();
        break;
    case FnrSteg2:
        FyllMinnetabellFolkeregistervaskForesatteKobling();
        break;
    case Foresatte:
        OppdaterForesatte();
        break;
    default:
        break;
    }
}

// ---- 1: pupils without a register match ----------------------------------------------------

void TSideFolkereg::OppdaterEleverFeil() {
    // The namespace has to be spelled out, since plain EleverFeil is the tab constant used in the
    // switch above.
    const auto n = Registervask::EleverFeil(db(), utvalg()).size();
    lblAntallEleverFeil->setText(
        n > 0 ? QString::number(n) +
                    QStringLiteral(" elever i orvskole som ikke har match på fødselsnr i "
                                   "folkeregisterfil\nKlikk knapp nedenfor for detaljer")
              : QStringLiteral("Ingen elever med feil i fødselsnr"));
    btnVisEleverFeilPersonnr->setEnabled(n > 0);
}

void TSideFolkereg::btnVisEleverFeilPersonnrClick() {
    // The list is read again instead of being kept from the tab's load, so the report shows the
    // state at the click and can differ from the count on the label.
    TRegistervaskRapport rapport(Registervask::EleverFeil(db(), utvalg()));
    rapport.Vis(this);
}

// ---- 2 and 5: the washes ---------------------------------------------------------------------

void TSideFolkereg::OppdaterElever() {
    // The member is the working copy: vaskKlikk changes it and kjorVask writes from it, while the
    // grid only displays it.
    memFregElever = ElevVask(db(), utvalg());
    visVask(dbgFregElever, memFregElever);
}

void TSideFolkereg::OppdaterForesatte() {
    memFregForesatte = ForesattVask(db(), utvalg());
    visVask(dbgFregForesatte, memFregForesatte);
}

void TSideFolkereg::visVask(QTableWidget* grid, const QVector<Vaskrad>& rader) {
    // Going through zero rows discards the old cells, so no text or colour is left from the
    // previous drawing.
    grid->setRowCount(0);
    grid->setRowCount(int(rader.size()));
    for (int r = 0; r < rader.size(); ++r) {
        const Vaskrad& v = rader[r];
        // The comparison ignores case, so "Endret" and "endret" both turn the cell red.
        settVerdi(grid, r, kStatus, v.Status,
                  v.Status.compare(QStringLiteral("endret"), Qt::CaseInsensitive) == 0 ? kRod
                                                                                       : kHvit);
        for (int f = 0; f < AntallFelt; ++f) {
            // The colours compare the values as shown.
            const bool ulik = v.e[f] != v.f[f];
            // `bruk` holds one character per field: 'f' means that the register's value is to be
            // used, anything else that the stored one stays.
            const bool fraRegister = v.bruk[f] == u'f';
            // With "Hansen" stored and "Hanssen" in the register, choosing the register gives a
            // red stored cell and a green register cell. Keeping the stored name gives a white
            // cell and a yellow one. Equal values are white on both sides whatever `bruk` says.
            settVerdi(grid, r, kForsteLagret + f, v.e[f], ulik && fraRegister ? kRod : kHvit);
            settVerdi(grid, r, kForsteRegister + f, v.f[f],
                      !ulik ? kHvit : (fraRegister ? kGronn : kGul));
        }
    }
}

void TSideFolkereg::vaskKlikk(bool elever, int rad, int kolonne) {
    QVector<Vaskrad>& rader = elever ? memFregElever : memFregForesatte;
    // Rows in the grid and in the vector have the same index, since visVask draws them in order.
    // The status column belongs to no field, so a click there is ignored.
    if (rad < 0 || rad >= rader.size() || kolonne == kStatus)
        return;
    // Both bands lead to the same field index. With four fields kForsteRegister is 5, so column 2
    // (2 - 1) and column 6 (6 - 5) both give field 1, the first name.
    const int felt =
        kolonne < kForsteRegister ? kolonne - kForsteLagret : kolonne - kForsteRegister;
    // Veksle is not told which band was clicked, so a click on either value of a field has the
    // same effect. The grid is then redrawn in full, because the colours of both cells depend on
    // the choice.
    Veksle(rader[rad], felt);
    visVask(elever ? dbgFregElever : dbgFregForesatte, rader);
}

void TSideFolkereg::kjorVask(bool elever) {
    const QVector<Vaskrad>& rader = elever ? memFregElever : memFregForesatte;
    // Counted from the rows in memory, so the question states the number that the clicks have led
    // to.
    const int n = AntallEndret(rader);
    if (n == 0) {
        meld(QStringLiteral("Ingen endringer er registrert."));
        return;
    }
    if (!sporJa(QString::number(n) + (elever ? QStringLiteral(" elever blir korrigert. Vil du "
                                                              "fortsette?")
                                             : QStringLiteral(" foresatte blir korrigert. Vil du "
                                                              "fortsette?"))))
        return;
    Skrevet skrevet;
    {
        // The inner block takes the busy cursor away before the result is shown in a message box.
        const BusyCursor venter;
        skrevet =
            elever ? SkrivElever(db(), utvalg(), rader) : SkrivForesatte(db(), utvalg(), rader);
    }
    meld(Sluttmelding(elever ? QStringLiteral("Elever oppdatert")
                             : QStringLiteral("Foresatte oppdatert"),
                      skrevet));
    // Read again after the write, so the grid shows the stored values and the old choices are not
    // left for a second press of the button.
    if (elever)
        OppdaterElever();
    else
        OppdaterForesatte();
}

void TSideFolkereg::btnVaskEleverClick() {
    kjorVask(true);
}

void TSideFolkereg::btnVaskForesatteClick() {
    kjorVask(false);
}

// ---- 3: guardians' birth data, step 1 ---------------------------------------------------------

void TSideFolkereg::OppdaterForesatteFodselsnr1() {
    // Kept so that the button writes the same guardians as the label has counted, without a new
    // search in between.
    foresatteFnr1 = ForesatteFodselsnr1(db(), utvalg());
    lblForesattKoblePersonnrStatus->setText(
        QString::number(foresatteFnr1.size()) +
        QStringLiteral(" foresatte kan oppdateres med fødselsnr."));
}

void TSideFolkereg::btnPaforFodselsnummerClick() {
    if (!sporJa(QString::number(foresatteFnr1.size()) +
                QStringLiteral(" foresatte blir påført fødselsnr. Vil du fortsette?")))
        return;
    Skrevet skrevet;
    {
        const BusyCursor venter;
        skrevet = PaforFodselsnr1(db(), utvalg(), foresatteFnr1);
    }
    meld(Sluttmelding(QStringLiteral("Ferdig!"), skrevet));
    // A new search after the write lets the label tell how many can still be updated.
    OppdaterForesatteFodselsnr1();
}

// ---- 4: guardians' birth data, step 2 ---------------------------------------------------------

void TSideFolkereg::FyllMinnetabellFolkeregistervaskForesatteKobling() {
    memFregForesattKobling = ForesattKobling(db(), utvalg());
    // The count starts over with the new rows. From here on it changes only by what Velg returns
    // in dbgFregForesattKoblingViewCellClick.
    antallMarkert = 0;
    lblAntForesatte->setText(
        QStringLiteral("Antall totalt: %1").arg(memFregForesattKobling.size()));
    visKobling();
}

void TSideFolkereg::visKobling() {
    QTableWidget* t = dbgFregForesattKobling;
    t->setRowCount(0);
    t->setRowCount(int(memFregForesattKobling.size()));
    for (int r = 0; r < memFregForesattKobling.size(); ++r) {
        const Koblingsrad& k = memFregForesattKobling[r];
        settVerdi(t, r, kkStatus, k.Status, kHvit);
        // Yellow only sets the pupil's name and class apart; unlike in the wash grids it says
        // nothing about a choice.
        settVerdi(t, r, kkElev, k.wElevNavn, kGul);
        settVerdi(t, r, kkKlasse, k.KlasseNavn, kGul);
        // BrukForesatt1 is empty while neither register guardian is chosen, and "1" or "2" for the
        // chosen one. The stored guardian turns green together with that cell, so the pair can be
        // seen at a glance.
        settVerdi(t, r, kkForesatt, k.wForesattNavn, k.BrukForesatt1.isEmpty() ? kHvit : kGronn);
        // Name, birth date and person number share one cell, so a click anywhere on it picks this
        // guardian.
        settVerdi(t, r, kkRegister1,
                  k.iForesatt1Navn + u' ' + fodselsnrTekst(k.iForesatt1Fodt) + u' ' +
                      k.iForesatt1PersonNr,
                  k.BrukForesatt1 == QStringLiteral("1") ? kGronn : kHvit);
        settVerdi(t, r, kkRegister2,
                  k.iForesatt2Navn + u' ' + fodselsnrTekst(k.iForesatt2Fodt) + u' ' +
                      k.iForesatt2PersonNr,
                  k.BrukForesatt1 == QStringLiteral("2") ? kGronn : kHvit);
    }
    // Set here and not in the click handler, so the label is right both after a load and after a
    // click.
    lblAntForesatteOppdater->setText(QStringLiteral("Antall markert: %1").arg(antallMarkert));
}

void TSideFolkereg::dbgFregForesattKoblingViewCellClick(int rad, int kolonne) {
    // Only the two register cells can be chosen; a click on the status, pupil, class or stored
    // guardian changes nothing.
    if (rad < 0 || rad >= memFregForesattKobling.size() ||
        (kolonne != kkRegister1 && kolonne != kkRegister2))
        return;
    // The result is added to the count, so it has to be the change in marked rows and not a total.
    // A row whose choice moves from guardian 1 to guardian 2 is still one marked row.
    antallMarkert += Velg(memFregForesattKobling[rad],
                          kolonne == kkRegister1 ? QStringLiteral("1") : QStringLiteral("2"));
    visKobling();
}

void TSideFolkereg::btnOppdaterFnrClick() {
    // Stops before the question when no row is marked, so there is no write without a choice.
    if (antallMarkert == 0) {
        meld(QStringLiteral("Ingen foresatte er markert for oppdatering"));
        return;
    }
    if (!sporJa(QString::number(antallMarkert) +
                    QStringLiteral(" foresatte får påført fødselsnr. Vil du fortsette?"),
                QStringLiteral("Oppdatere fødselsnummer")))
        return;
    Skrevet skrevet;
    {
        const BusyCursor venter;
        // All rows are passed, the unmarked ones too; BrukForesatt1 in each row carries the
        // choice.
        skrevet = PaforFodselsnr2(db(), utvalg(), memFregForesattKobling);
    }
    // The number told is the one the write reported, not the number that was marked.
    meld(Sluttmelding(QString::number(skrevet.antall) + QStringLiteral(" foresatte oppdatert"),
                      skrevet));
    // Loading again also sets antallMarkert back to 0, so the marks just written do not count
    // towards the next round.
    FyllMinnetabellFolkeregistervaskForesatteKobling();
}
