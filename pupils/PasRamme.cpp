/*
 * The frame shared by the tests form and the exams form: a title button, a list of pages on the
 * left and the stacked pages themselves. A row in lbSystem and its page in Sider have the same
 * index, and the code relies on this throughout. The constructor makes the empty frame; byggSider
 * must follow before FormShow, which writes to widgets created there. When the school year or term
 * bars the form, SettVenstremeny leaves only the welcome page, with the reasons on it. Pages are
 * asked to store pending edits before they are left or reloaded.
 */
#include "pupils/PasRamme.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/Pasgrupper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hints of the main window's tips panel.
const CaptionTable kTekster{
    {"lblVelgSide", " Velg side", " Vel side"},
};

constexpr int kTipsVelkommen = 91;
constexpr int kTipsSide = 89;
constexpr int kTipsTittel = 62;
constexpr int kTipsTekst = 94;

// Help topics of the form and its pages.
constexpr int kHjelpSkjema = 38;
constexpr int kHjelpVelkommen = 26;
constexpr int kHjelpRegistrering = 34;

// An empty list gives an empty box, which is how the message box on the welcome page starts before
// SettVenstremeny fills it.
QPlainTextEdit* lesetekst(QWidget* eier, const char* navn, const QStringList& linjer) {
    auto* t = navngi(new QPlainTextEdit(eier), navn);
    t->setReadOnly(true);
    t->setPlainText(linjer.join(u'\n'));
    t->setProperty(kTipsEgenskap, kTipsTekst);
    return t;
}

} // namespace

// Gives one line for each reason the form cannot be used; an empty list means it is open. An exams
// form in "2014-2015" with a term other than "V" gets both lines, while the tests form ignores the
// term.
QStringList PasSperrer(bool eksamen, const QString& skoleAr, const QString& termin) {
    QStringList linjer;
    // School years are written "yyyy-yyyy", so text order is year order.
    const QString forste = eksamen ? QStringLiteral("2015-2016") : QStringLiteral("2016-2017");
    // "2015-2016" is therefore barred for tests but open for exams. An empty school year sorts
    // before every other text and is barred too.
    if (skoleAr < forste)
        linjer << QStringLiteral(">> Skal ikke brukes før skoleåret ") + forste + u'.';
    if (eksamen && termin != u"V")
        linjer << QStringLiteral(">> Du må stå i Vår-termin.");
    return linjer;
}

// `grupper` is put into the middle of a sentence and must fit there. `midt` comes between the
// introduction and the list of steps, and `steg` continues that list after its fixed first step.
QStringList PasVelkomst(const QString& grupper, const QStringList& midt, const QStringList& steg) {
    return QStringList{QStringLiteral("PAS står for PrøveAdministrasjonsSystem, og er et prosjekt "
                                      "kjørt av Utdanningsdirektoratet for administrering av "
                                      "prøver/"),
                       QStringLiteral("eksamen. Man registrerer prøver/eksamener, og melder opp "
                                      "kandidater."),
                       QString(),
                       QStringLiteral("Gjennom Orv Skole (som er et SkoleAdministrasjonsSystem, "
                                      "SAS) kan du lage ") +
                           grupper + QStringLiteral(", legge inn elever i"),
                       QStringLiteral("gruppene og overføre gruppene til PAS."),
                       QString()} +
           midt +
           QStringList{QStringLiteral("Gangen er som følger:"),
                       QStringLiteral("- stå på riktig skoleår og termin ")} +
           steg;
}

// `eksamen` chooses both the client's behaviour and its connection values, so the two cannot get
// out of step.
TPasRamme::TPasRamme(const QString& navn, const QString& tittel, bool eksamen, QWidget* parent)
    : QWidget(parent), m_eksamen(eksamen),
      m_klient(eksamen ? PasKlient::Skjema::Eksamen : PasKlient::Skjema::Prover,
               LesPasProfil(eksamen ? PasSett::Eksamen : PasSett::Prover)) {
    setObjectName(navn);
    setProperty(Hjelp::kHjelpEmne, kHjelpSkjema);
    setProperty("Tag", 9);

    auto* topp = navngi(new QWidget(this), "pnlTittel");
    B_popEksamenSkjema = navngi(new QToolButton(topp), "B_popEksamenSkjema");
    B_popEksamenSkjema->setText(tittel);
    B_popEksamenSkjema->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_popEksamenSkjema->setAutoRaise(true);
    B_popEksamenSkjema->setProperty(kTipsEgenskap, kTipsTittel);
    // The picture has index 5, so the list must hold at least six; otherwise the button shows its
    // text alone.
    if (SkjemaBilder.size() > 5)
        B_popEksamenSkjema->setIcon(QIcon(SkjemaBilder[5]));
    connect(B_popEksamenSkjema, &QToolButton::clicked, this, &TPasRamme::B_popEksamenSkjemaClick);
    auto* lt = new QHBoxLayout(topp);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->addWidget(B_popEksamenSkjema);
    lt->addStretch();

    auto* venstre = navngi(new QWidget(this), "pnlVenstre");
    QLabel* velgSide = lagEtikett(venstre, "lblVelgSide");
    velgSide->setProperty(kTipsEgenskap, kTipsTittel);
    lbSystem = navngi(new QListWidget(venstre), "lbSystem");
    auto* lv = new QVBoxLayout(venstre);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(velgSide);
    lv->addWidget(lbSystem, 1);
    venstre->setMaximumWidth(160);

    Sider = navngi(new QStackedWidget(this), "Sider");
    auto* midt = new QHBoxLayout;
    midt->addWidget(venstre);
    midt->addWidget(Sider, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(topp);
    l->addLayout(midt, 1);
    // One slot per page, up to the form's last one. A slot without a page object, such as the
    // welcome page's, stays null, and code that walks the list must test for it.
    m_sider.resize(eksamen ? Import + 1 : Eksport + 1);
    SettSprak(Malform::Bokmal);
}

void TPasRamme::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

// Pages go into Sider in the order Sidenavn lists them, since each gets its index from its place.
// The welcome page comes first because SettVenstremeny writes to its message box.
void TPasRamme::byggSider(const QStringList& velkommen, const QStringList& merknad) {
    Sider->addWidget(byggVelkommen(velkommen, merknad));
    SideRegistrering = nySide("SideRegistrering", kHjelpRegistrering);
    settSide(Registrering, lagRegistrering(SideRegistrering));
    sideEksportPAS = nySide("sideEksportPAS", 0);
    if (m_eksamen)
        sideImportPAS = nySide("sideImportPAS", 0);
    // Called when the export page and, for exams, the import page exist to be filled.
    lagEksportSider();
    SettVenstremeny();
    lbSystem->setCurrentRow(Velkommen);
    Sider->setCurrentIndex(Velkommen);
    // Connected last, so that filling the list and choosing the first row do not run lbSystemClick
    // on a form still being built.
    connect(lbSystem, &QListWidget::currentRowChanged, this,
            [this] { trygt([this] { lbSystemClick(); }); });
}

// Appends the page to Sider, so the order of the calls decides the indexes. With `hjelp` 0 the
// page gets no help topic of its own.
QWidget* TPasRamme::nySide(const char* navn, int hjelp) {
    auto* side = navngi(new QWidget(Sider), navn);
    side->setProperty(kTipsEgenskap, kTipsSide);
    if (hjelp)
        side->setProperty(Hjelp::kHjelpEmne, hjelp);
    Sider->addWidget(side);
    return side;
}

QWidget* TPasRamme::byggVelkommen(const QStringList& velkommen, const QStringList& merknad) {
    SideVelkommen = navngi(new QWidget(Sider), "SideVelkommen");
    SideVelkommen->setProperty(kTipsEgenskap, kTipsVelkommen);
    SideVelkommen->setProperty(Hjelp::kHjelpEmne, kHjelpVelkommen);
    SideVelkommen->setFocusPolicy(Qt::StrongFocus);
    auto* l = new QVBoxLayout(SideVelkommen);
    memoVelkommen = lesetekst(SideVelkommen, "memoVelkommen", velkommen);
    l->addWidget(memoVelkommen, 3);
    // The box for remarks is made only when there is something to put in it; the other two are
    // made in any case.
    if (!merknad.isEmpty()) {
        memoMerknad = lesetekst(SideVelkommen, "memoMerknad", merknad);
        l->addWidget(memoMerknad, 1);
    }
    memoVelkommenMelding = lesetekst(SideVelkommen, "memoVelkommenMelding", {});
    l->addWidget(memoVelkommenMelding, 1);
    return SideVelkommen;
}

// The order must match that of the pages in Sider, as the row chosen in the list is used directly
// as page index.
QStringList TPasRamme::Sidenavn() const {
    QStringList navn{QStringLiteral("Velkommen"), QStringLiteral("Registrering"),
                     QStringLiteral("Eksport")};
    if (m_eksamen)
        navn << QStringLiteral("Import");
    return navn;
}

// ---- Show and leave -----------------------------------------------------------------------------

void TPasRamme::FormShow() {
    const BusyCursor venter;
    trygt([this] {
        SjekkLagring(); // before anything reloads, so that nothing pending is lost
        // Cleared first, so that a school that is not found gives an empty number and not the one
        // from the previous showing.
        m_orgNr.clear();
        if (DM_Skjema) {
            Dataset& skole = DM_Skjema->TSkole;
            skole.refresh();
            if (skole.locateId(BrukerTilgang.SkoleId))
                m_orgNr = skole.text(QStringLiteral("OrgNr")).trimmed();
        }
        // The year or term may have changed since the form was last shown, so the bars are worked
        // out again before the current page is prepared.
        SettVenstremeny();
        SiderChange();
    });
}

bool TPasRamme::FormCloseQuery() {
    // Closing is not refused; the pages are only asked to store what they hold first.
    trygt([this] { SjekkLagring(); });
    return true;
}

// Goes through all pages and not just the visible one, since an edit may be pending on any of
// them.
void TPasRamme::SjekkLagring() {
    for (TPasSide* side : std::as_const(m_sider))
        if (side)
            side->SjekkLagring();
}

// ---- Pages --------------------------------------------------------------------------------------

void TPasRamme::SettVenstremeny() {
    const QStringList sperrer = PasSperrer(m_eksamen, AktivtSkoleAr, AktivTermin);
    memoVelkommenMelding->setPlainText(sperrer.join(u'\n'));
    const QStringList sider = sperrer.isEmpty() ? Sidenavn() : QStringList{Sidenavn().first()};
    // Clearing and filling the list moves its current row, and each move would otherwise run
    // lbSystemClick and switch pages halfway through.
    const QSignalBlocker blokk(lbSystem);
    lbSystem->clear();
    lbSystem->addItems(sider);
    int side = Sider->currentIndex();
    // If the exams form stood on Eksport, index 2, and the term is no longer "V", the list holds
    // one name; 2 is then out of range and the welcome page is shown.
    if (side < 0 || side >= sider.size())
        side = Velkommen;
    Sider->setCurrentIndex(side);
    lbSystem->setCurrentRow(side);
}

void TPasRamme::lbSystemClick() {
    const int rad = lbSystem->currentRow();
    // The row is -1 when nothing is selected. Choosing the page already shown does nothing, so it
    // is not loaded again.
    if (rad < 0 || rad >= Sider->count() || rad == Sider->currentIndex())
        return;
    // Done before the switch, while Sider still points at the page being left. The welcome page
    // has no object to ask.
    if (TPasSide* forlatt = side(Sider->currentIndex()))
        forlatt->SjekkLagring(); // the page left posts what it holds
    Sider->setCurrentIndex(rad);
    SiderChange();
}

// Every showing of a page prepares it again through Forbered, so it reads current data; the
// welcome page only takes the focus.
void TPasRamme::SiderChange() {
    const int indeks = Sider->currentIndex();
    if (indeks == Velkommen) {
        SideVelkommen->setFocus();
        return;
    }
    if (TPasSide* s = side(indeks))
        s->Forbered();
}

void TPasRamme::B_popEksamenSkjemaClick() {
    // The menu opens at the button's lower left corner, converted to screen coordinates. Without a
    // main window the click does nothing.
    if (FRM_Hoved())
        FRM_Hoved()->Vis_popSkjema(
            B_popEksamenSkjema->mapToGlobal(QPoint(0, B_popEksamenSkjema->height())));
}
