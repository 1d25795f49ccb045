/*
 * Copies classes or one pupil between school years, and pupils between groups, with a page for
 * each. FormShow looks at OverforModus, shows either the pupil page or the classes and groups
 * pages, and fills their lists from the database. The class, group and level lists carry ids or
 * levels as item data; the button handlers read these back, check them and leave the copying to
 * TKlasseoverforing, TGruppeoverforing or KopierElevTilSkoleAr. A DbError from the copying is
 * logged and told to the user. Closing goes through done, which has the main window refresh.
 */
#include "pupils/FRMOverforElever.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skolebytte.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/Gruppeoverforing.h"
#include "pupils/Klasseoverforing.h"
#include "pupils/OverforVerdier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Kindergartens and after-school care copy departments between operating years.
const QString kBarn = QStringLiteral("BA");

// The classes page switches to Nynorsk; the pupil page is in Bokmål only. The Bokmål column
// holds the captions the dialog is made with.
const CaptionTable kTekster{
    {"FRM_OverforElever", "Kopiere elever mellom skoleår", "Overføre elevar mellom skoleår"},
    {"FRM_OverforElever", "Overføre barn mellom driftsår", "Overføre barn mellom driftsår", "BA"},
    {"SideKlasser", "Klasser", "Klasser"},
    {"SideKlasser", "Avdelinger", "Avdelinger", "BA"},
    {"SideGrupper", "Grupper", "Grupper"},
    {"SideElev", "Elev", "Elev"},
    {"lblFraSkolear", "Fra skoleår:", "Frå skoleår:"},
    {"lblFraSkolear", "Fra driftsår:", "Fra driftsår:", "BA"},
    {"lblTilSkolear", "Til skoleår:", "Til skoleår:"},
    {"lblTilSkolear", "Til driftsår:", "Til driftsår:", "BA"},
    {"lblKlasseTrinn", "Årstrinn:", "Årstrinn:"},
    {"lblKlasse", "Klasse:", "Klasse:"},
    {"lblKlasse", "Avdeling:", "Avdeling:", "BA"},
    {"lblKlasseTrinnGrense", "Høyeste årstrinn på skolen", "Høyeste årstrinn på skolen"},
    {"lblKlasseTrinnGrenseMerknad", "(sett f.eks 7 om du ikke vil at 7.trinn skal bli 8.trinn)",
     "(sett f.eks 7 om du ikke vil at 7.trinn skal bli 8.trinn)"},
    {"lblFagLerer", "Ta med faglærere:", "Ta med faglærarar:"},
    {"chkLukk", "Lukk når ferdig", "Lukk når ferdig"},
    {"btnOverfor", "Kopiere klasser", "Kopiere klasser"},
    {"btnOverfor", "Overfør avdelinger", "Overfør avdelinger", "BA"},
    {"btnLukk", "Lukk", "Lukk"},
    {"memSideKlasser",
     "Her kan du kopiere klasser mellom to skoleår.\nDet blir opprettet nye klasser for det "
     "skoleåret\nsom elevene blir overført til. Alle elevene blir\nbevart på det året de allerede "
     "er registrert på.",
     "Her kan du overføre klasser mellom to skoleår.\nDet blir oppretta nye klasser for det "
     "skoleåret\nsom elevane blir overført til. Alle elevane blir\nbevart på det året dei "
     "allereie er registrert på."},
    {"memSideKlasser",
     "Her kan du overføre avdelinger mellom to driftsår.\nDet blir opprettet nye avdelinger for "
     "det driftsåret\nsom barna blir overført til. Alle barna blir\nbevart på det året de "
     "allerede er registrert på.",
     "Her kan du overføre avdelinger mellom to driftsår.\nDet blir opprettet nye avdelinger for "
     "det driftsåret\nsom barna blir overført til. Alle barna blir\nbevart på det året de "
     "allerede er registrert på.",
     "BA"},
    {"lblSkolearGrupper", "Skoleår:", "Skoleår:"},
    {"lblSkolearGrupper", "Driftsår:", "Driftsår:", "BA"},
    {"lblFraSkolearGrupper", "Fra:", "Frå:"},
    {"lblTilSkolearGrupper", "Til:", "Til:"},
    {"memSideGrupper",
     "Her kan du kopiere elever mellom to grupper.\nDet blir opprettet ny gruppe som elevene "
     "blir\noverført til hvis dette er valgt. Alle elevene blir\nbevart i gruppene de allerede "
     "er registrert på.",
     "Her kan du overføre elevar mellom to grupper.\nDet blir oppretta ny gruppe som elevane "
     "blir\noverført til om dette er vald. Alle elevane blir\nbevart i gruppene dei allereie er "
     "registrert på."},
    {"memSideGrupper",
     "Her kan du overføre barn mellom to grupper.\nDet blir opprettet ny gruppe som barna "
     "blir\noverført til hvis dette er valgt. Alle barna blir\nbevart i gruppene de allerede er "
     "registrert på.",
     "Her kan du overføre barn mellom to grupper.\nDet blir opprettet ny gruppe som barna "
     "blir\noverført til hvis dette er valgt. Alle barna blir\nbevart i gruppene de allerede er "
     "registrert på.",
     "BA"},
    {"lblGrupperValg", "Gruppe:", "Gruppe:"},
    {"lblFraGruppe", "Fra:", "Frå:"},
    {"lblTilGruppe", "Til:", "Til:"},
    {"lblNyGruppeNavn", "Navn på ny gruppe:", "Namn på ny gruppe:"},
    {"chkGruppe10trinn", "Ta med 10.trinn", "Ta med 10.trinn"},
    {"btnKopierGrupper", "Kopiere grupper", "Kopiere grupper"},
    {"btnLukkGrupper", "Lukk", "Lukk"},
    {"lblElevSkoleAr", "Til skoleår:", "Til skoleår:"},
    {"lblElevKlasse", "Til klasse:", "Til klasse:"},
    {"btnKopierElev", "Kopier eleven", "Kopier eleven"},
    {"btnLukkElev", "Lukk", "Lukk"},
    {"memSideElev",
     "Her kan du kopiere eleven mellom to skoleår.\nVelg hvilket skoleår, årstrinn og klasse du "
     "\nønsker kopiere eleven til og klikk Kopier.",
     "Her kan du kopiere eleven mellom to skoleår.\nVelg hvilket skoleår, årstrinn og klasse du "
     "\nønsker kopiere eleven til og klikk Kopier."},
};

// Items that stand for no single class or group. In the group lists they carry no data, which is
// how the handlers tell them from real groups; in the class and level lists "<Alle>" carries 0 or
// -1.
const QString kAlle = QStringLiteral("<Alle>");
const QString kNy = QStringLiteral("<Ny>");
// Shown in the target list while every group is copied under its own name.
const QString kBeholdNavn = QStringLiteral("behold gruppenavn");
// A group name is at most this long.
constexpr int kGruppenavnLengde = 30;

Database& db() {
    return DM_Skjema->dbData;
}

// Both school types get the "BA" captions and go without subject teachers, so another type of that
// kind must be added here.
bool erBarn() {
    return AktivSkoleType == QStringLiteral("BA") || AktivSkoleType == QStringLiteral("SF");
}

QComboBox* liste(QWidget* eier, const char* navn) {
    auto* kombo = navngi(new QComboBox(eier), navn);
    kombo->setMinimumContentsLength(12);
    return kombo;
}

// "<Alle>", then the levels 0 to 10, each carrying its level (-1 for "<Alle>").
QComboBox* trinnliste(QWidget* eier, const char* navn) {
    QComboBox* kombo = liste(eier, navn);
    // Level 0 is a real level, so "<Alle>" needs -1. Level 7 ends up at index 8, so look a level
    // up with findData, not by index. Being added first, "<Alle>" is chosen from the start.
    kombo->addItem(kAlle, -1);
    for (int trinn = 0; trinn <= 10; ++trinn)
        kombo->addItem(QString::number(trinn), trinn);
    return kombo;
}

// Classes of one school year and school, in level and name order, each carrying its id.
void fyllKlasser(QComboBox* kombo, const QString& skoleAr, int skoleId, int trinn = -1) {
    // Appends without clearing, so the caller can put "<Alle>" first and must empty the list
    // itself. With trinn 7 the query gets a third condition and verdier a third value; with -1
    // both stay at two.
    QString sql = QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND "
                                 "SkoleAr = ?");
    QVariantList verdier{skoleId, skoleAr};
    if (trinn >= 0) {
        sql += QStringLiteral(" AND KlasseTrinn = ?");
        verdier << trinn;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn"), verdier);
    while (q.next())
        kombo->addItem(q.value(1).toString(), q.value(0).toInt());
}

// Labels and lists keep their own width; the space left goes to the right.
QGridLayout* rutenett() {
    auto* g = new QGridLayout;
    g->setColumnStretch(3, 1);
    return g;
}

void rad(QGridLayout* g, int r, QWidget* etikett, QWidget* kontroll) {
    g->addWidget(etikett, r, 0);
    g->addWidget(kontroll, r, 1);
}

} // namespace

TFRM_OverforElever::TFRM_OverforElever(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OverforElever"));
    // A fixed border without the help and size buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    // The widgets must exist with their object names before SettSprak runs, since the caption
    // table is keyed by those names.
    byggSkjema();
    SettSprak(Malform::Bokmal);
}

void TFRM_OverforElever::byggSkjema() {
    Sider = navngi(new QTabWidget(this), "Sider");
    Sider->addTab(byggSideKlasser(), QString());
    Sider->addTab(byggSideGrupper(), QString());
    Sider->addTab(byggSideElev(), QString());
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(Sider);
    // The dialog keeps to the size its layout asks for, so it follows when rows or pages are
    // hidden and shown, and the user can't resize it.
    oppsett->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TFRM_OverforElever::byggSideKlasser() {
    SideKlasser = navngi(new QWidget(this), "SideKlasser");
    cboFraSkolear = liste(SideKlasser, "cboFraSkolear");
    cboTilSkolear = liste(SideKlasser, "cboTilSkolear");
    cboKlasseTrinn = trinnliste(SideKlasser, "cboKlasseTrinn");
    cboKlasse = liste(SideKlasser, "cboKlasse");
    cboKlasseTrinnGrense = trinnliste(SideKlasser, "cboKlasseTrinnGrense");
    lblFagLerer = lagEtikett(SideKlasser, "lblFagLerer");
    chkFagLerer = navngi(new QCheckBox(SideKlasser), "chkFagLerer");
    chkLukk = navngi(new QCheckBox(SideKlasser), "chkLukk");
    chkLukk->setChecked(true);
    btnOverfor = lagKnapp(SideKlasser, "btnOverfor");
    btnLukk = lagKnapp(SideKlasser, "btnLukk");
    memSideKlasser = lagEtikett(SideKlasser, "memSideKlasser");

    QGridLayout* g = rutenett();
    rad(g, 0, lagEtikett(SideKlasser, "lblFraSkolear"), cboFraSkolear);
    rad(g, 1, lagEtikett(SideKlasser, "lblTilSkolear"), cboTilSkolear);
    rad(g, 2, lagEtikett(SideKlasser, "lblKlasseTrinn"), cboKlasseTrinn);
    rad(g, 3, lagEtikett(SideKlasser, "lblKlasse"), cboKlasse);
    rad(g, 4, lagEtikett(SideKlasser, "lblKlasseTrinnGrense"), cboKlasseTrinnGrense);
    g->addWidget(lagEtikett(SideKlasser, "lblKlasseTrinnGrenseMerknad"), 5, 0, 1, 4);
    rad(g, 6, lblFagLerer, chkFagLerer);
    g->addWidget(chkLukk, 7, 1);
    auto* side = new QVBoxLayout(SideKlasser);
    side->addWidget(memSideKlasser);
    side->addLayout(g);
    side->addLayout(knapperTilHoyre({btnOverfor, btnLukk}));

    // A click on an item, or Enter in the open list, chooses it.
    connect(cboFraSkolear, &QComboBox::activated, this,
            vakt(this, &TFRM_OverforElever::cboFraSkolearClick));
    // cboTilSkolear has no handler, since no other list on this page depends on it;
    // btnOverforClick reads it when the copy starts.
    connect(cboKlasseTrinn, &QComboBox::activated, this,
            vakt(this, &TFRM_OverforElever::cboKlasseTrinnClick));
    connect(btnOverfor, &QPushButton::clicked, this, &TFRM_OverforElever::btnOverforClick);
    connect(btnLukk, &QPushButton::clicked, this, &TFRM_OverforElever::btnLukkClick);
    return SideKlasser;
}

QWidget* TFRM_OverforElever::byggSideGrupper() {
    SideGrupper = navngi(new QWidget(this), "SideGrupper");
    cboFraSkolearGrupper = liste(SideGrupper, "cboFraSkolearGrupper");
    cboTilSkolearGrupper = liste(SideGrupper, "cboTilSkolearGrupper");
    cboFraGruppe = liste(SideGrupper, "cboFraGruppe");
    cboTilGruppe = liste(SideGrupper, "cboTilGruppe");
    lblNyGruppeNavn = lagEtikett(SideGrupper, "lblNyGruppeNavn");
    txtNyGruppeNavn = navngi(new QLineEdit(SideGrupper), "txtNyGruppeNavn");
    txtNyGruppeNavn->setMaxLength(kGruppenavnLengde);
    chkGruppe10trinn = navngi(new QCheckBox(SideGrupper), "chkGruppe10trinn");
    btnKopierGrupper = lagKnapp(SideGrupper, "btnKopierGrupper");
    memSideGrupper = lagEtikett(SideGrupper, "memSideGrupper");
    btnLukkGrupper = lagKnapp(SideGrupper, "btnLukkGrupper");

    QGridLayout* g = rutenett();
    g->addWidget(lagEtikett(SideGrupper, "lblSkolearGrupper"), 0, 0);
    rad(g, 1, lagEtikett(SideGrupper, "lblFraSkolearGrupper"), cboFraSkolearGrupper);
    rad(g, 2, lagEtikett(SideGrupper, "lblTilSkolearGrupper"), cboTilSkolearGrupper);
    g->addWidget(lagEtikett(SideGrupper, "lblGrupperValg"), 3, 0);
    rad(g, 4, lagEtikett(SideGrupper, "lblFraGruppe"), cboFraGruppe);
    rad(g, 5, lagEtikett(SideGrupper, "lblTilGruppe"), cboTilGruppe);
    rad(g, 6, lblNyGruppeNavn, txtNyGruppeNavn);
    g->addWidget(chkGruppe10trinn, 7, 1);
    auto* side = new QVBoxLayout(SideGrupper);
    side->addWidget(memSideGrupper);
    side->addLayout(g);
    side->addStretch();
    side->addLayout(knapperTilHoyre({btnKopierGrupper, btnLukkGrupper}));
    visNyttNavn(false);

    connect(cboFraSkolearGrupper, &QComboBox::activated, this,
            vakt(this, &TFRM_OverforElever::cboFraSkolearGrupperChange));
    // FyllCboGruppe reads the check box, so a click on it has to reload the source list in the
    // same way as a new source year.
    connect(chkGruppe10trinn, &QCheckBox::clicked, this,
            vakt(this, &TFRM_OverforElever::cboFraSkolearGrupperChange));
    connect(cboTilSkolearGrupper, &QComboBox::activated, this,
            vakt(this, &TFRM_OverforElever::cboTilSkolearGrupperChange));
    connect(cboFraGruppe, &QComboBox::activated, this, &TFRM_OverforElever::cboFraGruppeChange);
    connect(cboTilGruppe, &QComboBox::activated, this, &TFRM_OverforElever::cboTilGruppeChange);
    connect(btnKopierGrupper, &QPushButton::clicked, this,
            &TFRM_OverforElever::btnKopierGrupperClick);
    connect(btnLukkGrupper, &QPushButton::clicked, this, &TFRM_OverforElever::btnLukkClick);
    return SideGrupper;
}

QWidget* TFRM_OverforElever::byggSideElev() {
    SideElev = navngi(new QWidget(this), "SideElev");
    cmbElevSkoleAr = liste(SideElev, "cmbElevSkoleAr");
    cmbElevKlasse = liste(SideElev, "cmbElevKlasse");
    btnKopierElev = lagKnapp(SideElev, "btnKopierElev");
    btnLukkElev = lagKnapp(SideElev, "btnLukkElev");

    QGridLayout* g = rutenett();
    rad(g, 0, lagEtikett(SideElev, "lblElevSkoleAr"), cmbElevSkoleAr);
    rad(g, 1, lagEtikett(SideElev, "lblElevKlasse"), cmbElevKlasse);
    auto* side = new QVBoxLayout(SideElev);
    side->addWidget(lagEtikett(SideElev, "memSideElev"));
    side->addLayout(g);
    side->addStretch();
    side->addLayout(knapperTilHoyre({btnKopierElev, btnLukkElev}));
    // currentIndexChanged also fires when code sets the list, unlike activated on the other pages,
    // so fyllSkoleAr must block it while it fills the list.
    connect(cmbElevSkoleAr, &QComboBox::currentIndexChanged, this,
            vakt(this, &TFRM_OverforElever::cmbElevSkoleArChange));
    connect(btnKopierElev, &QPushButton::clicked, this, &TFRM_OverforElever::btnKopierElevClick);
    connect(btnLukkElev, &QPushButton::clicked, this, &TFRM_OverforElever::btnLukkClick);
    return SideElev;
}

void TFRM_OverforElever::SettSprak(Malform malform) {
    // Kept because the questions and messages are put together later, in the language set here.
    m_malform = malform;
    kTekster.apply(this, malform, erBarn() ? kBarn : QString());
}

// ---- Showing ------------------------------------------------------------------------------------

void TFRM_OverforElever::FormShow() {
    // OverforModus has to be set before this runs; 1 means a single pupil, any other value the
    // classes and groups pages.
    if (OverforModus == 1)
        visElev();
    else
        visKlasser();
}

void TFRM_OverforElever::visSider(bool enElev) {
    // Hiding the current tab makes Qt move to another one; the blocker keeps Sider from signalling
    // these steps, and setCurrentWidget then settles the page.
    const QSignalBlocker stille(Sider);
    Sider->setTabVisible(Sider->indexOf(SideKlasser), !enElev);
    Sider->setTabVisible(Sider->indexOf(SideGrupper), !enElev);
    Sider->setTabVisible(Sider->indexOf(SideElev), enElev);
    Sider->setCurrentWidget(enElev ? SideElev : SideKlasser);
}

void TFRM_OverforElever::visKlasser() {
    visSider(false);
    SettSprak(malformFraKode(AktivMalform));
    // Hiding the box does not untick it, so btnOverforClick asks erBarn again before it counts the
    // tick.
    lblFagLerer->setVisible(!erBarn());
    chkFagLerer->setVisible(!erBarn());
    // The years must be in place first: the steps below read the current text of these lists to
    // find levels, classes and groups.
    fyllSkoleAr({cboFraSkolear, cboTilSkolear, cboFraSkolearGrupper, cboTilSkolearGrupper});
    FinnHoyesteTrinn();
    FyllKlasseVelger();
    FyllCboGruppe(cboFraGruppe, cboFraSkolearGrupper->currentText(), true, false);
    FyllCboGruppe(cboTilGruppe, cboTilSkolearGrupper->currentText(), false, true);
    // The source list now stands on "<Alle>", so this shuts the target list and shows "behold
    // gruppenavn" in it.
    cboFraGruppeChange();
    visNyttNavn(false);
}

void TFRM_OverforElever::visElev() {
    visSider(true);
    SettSprak(Malform::Bokmal);
    // Must follow SettSprak, which would put the title from kTekster back.
    setWindowTitle(QStringLiteral("Kopier elev til skoleår"));
    fyllSkoleAr({cmbElevSkoleAr});
    // fyllSkoleAr fills the list with its signals blocked, so the classes have to be loaded by
    // hand here.
    FyllElevKlasse();
}

void TFRM_OverforElever::fyllSkoleAr(const QList<QComboBox*>& lister) {
    const QStringList ar = SkoleArListe();
    for (QComboBox* kombo : lister) {
        const QSignalBlocker stille(kombo);
        kombo->clear();
        kombo->addItems(ar);
        // A current year that is not in the list gives -1, so nothing is chosen, and valgtAr later
        // answers with an empty text.
        kombo->setCurrentIndex(int(ar.indexOf(AktivtSkoleAr)));
    }
}

void TFRM_OverforElever::FinnHoyesteTrinn() {
    // Proposes the limit from the highest level the source year has: a MAX of 7 picks the item
    // that carries 7. With no classes MAX is null and the list stands unchosen; a level above 10
    // is not in the list, so findData gives -1 with the same result.
    const QVariant hoyeste =
        db().scalar(QStringLiteral("SELECT MAX(KlasseTrinn) FROM Klasse WHERE SkoleId = ? "
                                   "AND SkoleAr = ?"),
                    {BrukerTilgang.SkoleId, cboFraSkolear->currentText()});
    cboKlasseTrinnGrense->setCurrentIndex(
        hoyeste.isNull() ? -1 : cboKlasseTrinnGrense->findData(qRound(hoyeste.toDouble())));
}

void TFRM_OverforElever::FyllKlasseVelger() {
    cboKlasse->clear();
    // Id 0 stands for all classes within the chosen level. A refill goes back to it, so a class
    // from an earlier year or level can't stay chosen.
    cboKlasse->addItem(kAlle, 0);
    if (cboFraSkolear->currentIndex() >= 0)
        fyllKlasser(cboKlasse, cboFraSkolear->currentText(), BrukerTilgang.SkoleId,
                    cboKlasseTrinn->currentData().toInt());
    cboKlasse->setCurrentIndex(0);
}

void TFRM_OverforElever::FyllElevKlasse() {
    cmbElevKlasse->clear();
    // Uses OverforSkoleId, the same school btnKopierElevClick passes on, not BrukerTilgang.SkoleId
    // as the other pages do. There is no "<Alle>" here, since a pupil is copied into one class.
    if (cmbElevSkoleAr->currentIndex() >= 0)
        fyllKlasser(cmbElevKlasse, cmbElevSkoleAr->currentText(), OverforSkoleId);
    cmbElevKlasse->setCurrentIndex(cmbElevKlasse->count() > 0 ? 0 : -1);
}

void TFRM_OverforElever::cboFraSkolearClick() {
    // A new source year replaces the limit, even one the user has set by hand.
    FinnHoyesteTrinn();
    FyllKlasseVelger();
}

void TFRM_OverforElever::cboKlasseTrinnClick() {
    FyllKlasseVelger();
}

void TFRM_OverforElever::cmbElevSkoleArChange() {
    FyllElevKlasse();
}

// ---- Copying classes ----------------------------------------------------------------------------

QString TFRM_OverforElever::sporsmal() const {
    // Goes from the narrowest choice to the widest: a chosen class wins over its level, and a
    // level over all classes. 0 is "<Alle>" among the classes but a real level among the levels,
    // hence > 0 here and >= 0 below. Level 7 with "<Alle>" as class asks about "alle 7. klassene".
    if (cboKlasse->currentData().toInt() > 0)
        return QStringLiteral("Vil du overføre klasse ") + cboKlasse->currentText() +
               iMalform(m_malform, " mellom de valgte skoleårene?", " mellom dei valde skoleåra?");
    if (cboKlasseTrinn->currentData().toInt() >= 0)
        return QStringLiteral("Vil du overføre alle ") + cboKlasseTrinn->currentText() +
               iMalform(m_malform, ". klassene mellom de valgte skoleårene?",
                        ". klassene mellom dei valde skoleåra?");
    return iMalform(m_malform, "Vil du overføre alle klassene mellom de valgte skoleårene?",
                    "Vil du overføre alle klassene mellom dei valde skoleåra?");
}

// The year a list stands on; empty when none is chosen.
QString TFRM_OverforElever::valgtAr(const QComboBox* liste) {
    return liste->currentIndex() >= 0 ? liste->currentText() : QString();
}

bool TFRM_OverforElever::harBeggeAr(const QString& fra, const QString& til) const {
    if (!fra.isEmpty() && !til.isEmpty())
        return true;
    VisMeldingBoks(iMalform(m_malform, "Du må velge skoleår i både \"Fra\" og \"Til\"!",
                            "Du må velje skoleår i både \"Frå\" og \"Til\"!"),
                   ProgNavn, mbAdvarsel);
    return false;
}

void TFRM_OverforElever::btnOverforClick() {
    const QString fra = valgtAr(cboFraSkolear);
    const QString til = valgtAr(cboTilSkolear);
    if (!harBeggeAr(fra, til))
        return;
    // Classes must go to another year; the group page allows one year on both sides and refuses
    // the same group instead.
    if (fra == til) {
        VisMeldingBoks(iMalform(m_malform, "Du kan ikke ha samme skoleår i \"Fra\" og \"Til\"!",
                                "Du kan ikkje ha same skoleår i \"Frå\" og \"Til\"!"),
                       ProgNavn, mbAdvarsel);
        return;
    }
    if (VisMeldingBoks(sporsmal(), QStringLiteral("Overføre mellom skoleår"), mbJaNei,
                       mbSporsmal) != mrYes)
        return;

    // With level "7", class "<Alle>" and limit "7", klasseTrinn is 7, klasseId 0 and hoyesteTrinn
    // 7. The limit becomes -1 both when its list stands on "<Alle>" and when nothing is chosen in
    // it.
    TKlassevalg valg;
    valg.fraSkoleAr = fra;
    valg.tilSkoleAr = til;
    valg.klasseTrinn = cboKlasseTrinn->currentData().toInt();
    valg.klasseId = cboKlasse->currentData().toInt();
    valg.hoyesteTrinn = cboKlasseTrinnGrense->currentIndex() >= 0
                            ? cboKlasseTrinnGrense->currentData().toInt()
                            : -1;
    valg.fagLerere = !erBarn() && chkFagLerer->isChecked();
    valg.skoleId = BrukerTilgang.SkoleId;
    valg.skolenavn = AktivtSkolenavn;
    TKlasseresultat resultat;
    // The lookup of OrgNr sits inside the try as well, so a failure there is reported like one in
    // the copy. BusyCursor lives in this block and is gone before any message box opens.
    try {
        const BusyCursor opptatt;
        valg.orgNr =
            db().scalar(QStringLiteral("SELECT OrgNr FROM Skole WHERE Id = ?"), {valg.skoleId})
                .toString();
        resultat = TKlasseoverforing(db(), valg).OverforKlasser();
    } catch (const DbError& feil) {
        visStopp(QStringLiteral("Kopiere klasser: "), feil);
        return;
    }
    // Teachers that could not be copied are listed in the result and don't come as a DbError, so
    // the finished message still follows this warning.
    visLererFeil(resultat.lererFeil);
    QString ferdig =
        iMalform(m_malform, "Overføring av klasser fra ", "Overføring av klasser frå ") + fra +
        QStringLiteral(" til ") + til + QStringLiteral(" er ferdig.");
    // Counts the home economics marks that were left as they stood; with 0 the sentence is
    // dropped, with 3 it starts "3 karakter(er)".
    if (resultat.beholdtHeimkunnskap > 0)
        ferdig += iMalform(m_malform,
                           "\n\n%1 karakter(er) i heimkunnskap på 10. trinn er endret etter "
                           "forrige overføring og ble ikke overskrevet.",
                           "\n\n%1 karakter(ar) i heimkunnskap på 10. trinn er endra etter "
                           "førre overføring og vart ikkje overskrivne.")
                      .arg(resultat.beholdtHeimkunnskap);
    VisMeldingBoks(ferdig, ProgNavn, mbInfo);
    // reject goes through done, so the main window refreshes here too. Unticked, the dialog stays
    // open for another copy and that refresh waits until it closes.
    if (chkLukk->isChecked())
        reject();
}

// The classes that got no teachers, each by name with the data layer's text; the log gets the
// details.
void TFRM_OverforElever::visLererFeil(const QList<TLererfeil>& feil) const {
    if (feil.isEmpty())
        return;
    QStringList linjer;
    for (const TLererfeil& f : feil) {
        SkrivLogg(QStringLiteral("Kopiere lærere: ") + f.klasse + u' ' + f.feil.message() + u' ' +
                      f.feil.detail(),
                  1);
        const QString hvem = f.fagLerere ? iMalform(m_malform, "Faglærerne", "Faglærarane")
                                         : iMalform(m_malform, "Kontaktlærerne", "Kontaktlærarane");
        // For class 7A copied to 8A this gives "Kontaktlærerne i klasse 7A ble ikke kopiert til
        // 8A: " and the error text. Both names go in with one arg call, so a "%2" within the first
        // name can't be taken for a place marker; the error text is added afterwards for the same
        // reason.
        linjer << hvem +
                      iMalform(m_malform, " i klasse %1 ble ikke kopiert til %2: ",
                               " i klasse %1 vart ikkje kopierte til %2: ")
                          .arg(f.klasse, f.nyKlasse) +
                      f.feil.message();
    }
    VisMeldingBoks(linjer.join(QStringLiteral("\n\n")), ProgNavn, mbAdvarsel);
}

// A copy that failed stored nothing: the log gets the details, the user the data layer's text.
void TFRM_OverforElever::visStopp(const QString& logg, const DbError& feil) {
    SkrivLogg(logg + feil.message() + u' ' + feil.detail(), 1);
    VisMeldingBoks(iMalform(m_malform, "Kopieringen ble stoppet, og ingenting ble lagret:",
                            "Kopieringa vart stoppa, og ingenting vart lagra:") +
                       QStringLiteral("\n\n") + feil.message(),
                   ProgNavn, mbStopp);
}

// ---- Copying groups -----------------------------------------------------------------------------

void TFRM_OverforElever::FyllCboGruppe(QComboBox* liste, const QString& skoleAr, bool medAlle,
                                       bool medNy) {
    const QSignalBlocker stille(liste);
    liste->clear();
    // These items must come before the groups: cboFraGruppeChange rewrites the text of item 0 in
    // the target list, which has to be "<Ny>".
    if (medAlle)
        liste->addItem(kAlle);
    if (medNy)
        liste->addItem(kNy);
    // A group without a level is no level-10 group.
    const QString tiende = chkGruppe10trinn->isChecked()
                               ? QString()
                               : QStringLiteral(" AND COALESCE(Klassetrinn, 0) < 10");
    // The level condition goes in at %1, before the sort order; with the box ticked it is empty
    // and level 10 comes along. A null level counts as 0 and passes 0 < 10. Id as the last sort
    // key keeps groups with equal names in a fixed order.
    QSqlQuery q = db().exec(QStringLiteral("SELECT Id, Navn FROM Gruppe WHERE SkoleId = ? AND "
                                           "SkoleAr = ?%1 ORDER BY COALESCE(Navn, '') COLLATE "
                                           "norsk, Id")
                                .arg(tiende),
                            {BrukerTilgang.SkoleId, skoleAr});
    while (q.next())
        liste->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    liste->setCurrentIndex(liste->count() > 0 ? 0 : -1);
}

// Whether the row is hidden is also state: btnKopierGrupperClick asks the field itself if a new
// name is needed, so show and hide it only through here.
void TFRM_OverforElever::visNyttNavn(bool vis) {
    lblNyGruppeNavn->setVisible(vis);
    txtNyGruppeNavn->setVisible(vis);
}

void TFRM_OverforElever::cboFraSkolearGrupperChange() {
    FyllCboGruppe(cboFraGruppe, cboFraSkolearGrupper->currentText(), true, false);
    // setCurrentIndex sends no activated, and the list is back on "<Alle>", so the target side has
    // to be brought in line by hand.
    cboFraGruppeChange();
}

void TFRM_OverforElever::cboTilSkolearGrupperChange() {
    FyllCboGruppe(cboTilGruppe, cboTilSkolearGrupper->currentText(), false, true);
    visNyttNavn(false);
}

// Item 0 of the target list is first put back to "<Ny>", since an earlier "<Alle>" may have left
// "behold gruppenavn" there. After that a single source group opens the target list again, while
// "<Alle>" shuts it.
void TFRM_OverforElever::cboFraGruppeChange() {
    const QSignalBlocker stille(cboTilGruppe);
    if (cboTilGruppe->count() > 0)
        cboTilGruppe->setItemText(0, kNy);
    cboTilGruppe->setCurrentIndex(cboTilGruppe->count() > 0 ? 0 : -1);
    if (cboFraGruppe->currentData().isValid()) {
        cboTilGruppe->setEnabled(true);
        cboTilGruppeChange();
        return;
    }
    // Every group is copied into a new group of its own name.
    visNyttNavn(false);
    cboTilGruppe->setEnabled(false);
    if (cboTilGruppe->count() > 0)
        cboTilGruppe->setItemText(0, kBeholdNavn);
}

void TFRM_OverforElever::cboTilGruppeChange() {
    // An index of -1 also gives invalid data, so the index must be checked before an item without
    // data counts as "<Ny>".
    const bool ny = cboTilGruppe->currentIndex() >= 0 && !cboTilGruppe->currentData().isValid();
    visNyttNavn(ny);
    if (!ny)
        return;
    // The source group's name is the proposal, selected so that typing replaces it. A name longer
    // than the field allows is cut to 30 characters.
    txtNyGruppeNavn->setText(cboFraGruppe->currentText());
    txtNyGruppeNavn->selectAll();
    txtNyGruppeNavn->setFocus();
}

void TFRM_OverforElever::btnKopierGrupperClick() {
    const QString fra = valgtAr(cboFraSkolearGrupper);
    const QString til = valgtAr(cboTilSkolearGrupper);
    if (!harBeggeAr(fra, til))
        return;
    // "<Alle>" carries no data, and toInt on an invalid value gives 0, so from here on 0 means all
    // groups.
    const int kilde = cboFraGruppe->currentData().toInt();
    if (kilde > 0 && cboTilGruppe->currentIndex() < 0) {
        VisMeldingBoks(iMalform(m_malform, "Du må velge gruppe i både \"Fra\" og \"Til\"!",
                                "Du må velje gruppe i både \"Frå\" og \"Til\"!"),
                       ProgNavn, mbAdvarsel);
        return;
    }
    // 0 is a new group. Source 12 with "<Ny>" gives 0, and with a target that carries 15 it gives
    // 15; with "<Alle>" as source the target list is not read at all.
    const int mal = kilde > 0 ? cboTilGruppe->currentData().toInt() : 0;
    if (kilde > 0 && kilde == mal) {
        VisMeldingBoks(iMalform(m_malform, "Du kan ikke ha samme gruppe i \"Fra\" og \"Til\"!",
                                "Du kan ikkje ha same gruppe i \"Frå\" og \"Til\"!"),
                       ProgNavn, mbAdvarsel);
        return;
    }
    // isHidden tells what visNyttNavn last set, while isVisible would also depend on the page and
    // the dialog being shown.
    const bool nyttNavn = !txtNyGruppeNavn->isHidden();
    if (nyttNavn && txtNyGruppeNavn->text().trimmed().isEmpty()) {
        VisMeldingBoks(iMalform(m_malform,
                                "Du må gi inn navn på den nye gruppen som skal opprettes!",
                                "Du må gi inn namn på den nye gruppa som skal opprettast!"),
                       ProgNavn, mbAdvarsel);
        return;
    }
    if (VisMeldingBoks(iMalform(m_malform, "Vil du overføre elever mellom de valgte gruppene?",
                                "Vil du overføre elevar mellom dei valde gruppene?"),
                       QStringLiteral("Overføre mellom grupper"), mbJaNei, mbSporsmal) != mrYes)
        return;
    if (!kopierGrupper(fra, til, kilde, mal))
        return;
    VisMeldingBoks(iMalform(m_malform, "Overføring av elever fra gruppe ",
                            "Overføring av elevar frå gruppe ") +
                       cboFraGruppe->currentText() + QStringLiteral(" skoleår ") + fra +
                       QStringLiteral("\ntil gruppe ") +
                       (nyttNavn ? txtNyGruppeNavn->text() : cboTilGruppe->currentText()) +
                       QStringLiteral(" skoleår ") + til + QStringLiteral(" er ferdig."),
                   ProgNavn, mbInfo);
}

// "<Alle>" copies every group of the source list into a new group of its name.
bool TFRM_OverforElever::kopierGrupper(const QString& fra, const QString& til, int kilde, int mal) {
    // One source group gives one copy, and the typed name is sent along only when mal is 0. With
    // "<Alle>" the list itself is the source: the items "<Alle>", 4 and 9 give {4, 0, ""} and {9,
    // 0, ""}. Groups that the level-10 box keeps out of the list are therefore not copied.
    QVector<TGruppekopi> kopier;
    if (kilde > 0)
        kopier << TGruppekopi{kilde, mal, mal > 0 ? QString() : txtNyGruppeNavn->text().trimmed()};
    else
        for (int i = 0; i < cboFraGruppe->count(); ++i)
            if (cboFraGruppe->itemData(i).isValid())
                kopier << TGruppekopi{cboFraGruppe->itemData(i).toInt(), 0, QString()};
    try {
        const BusyCursor opptatt;
        // The copies go in one call, so a DbError from it ends the whole batch and gives the user
        // one message.
        TGruppeoverforing(db(), {fra, til, BrukerTilgang.SkoleId, AktivPedagogikk}).Overfor(kopier);
    } catch (const DbError& feil) {
        visStopp(QStringLiteral("Kopiere grupper: "), feil);
        return false;
    }
    return true;
}

// ---- Copying one pupil --------------------------------------------------------------------------

void TFRM_OverforElever::btnKopierElevClick() {
    // A year with no classes leaves cmbElevKlasse at -1, so it is stopped here before a class id
    // of 0 could be sent.
    if (cmbElevSkoleAr->currentIndex() < 0 || cmbElevKlasse->currentIndex() < 0) {
        VisMeldingBoks(QStringLiteral("Du må velge skoleår og klasse før du kan fortsette!"),
                       ProgNavn, mbAdvarsel);
        return;
    }
    bool kopiert = false;
    try {
        // The pupil comes from the shared Overfor values, which must be set before the dialog
        // opens; just the year and class are read from the lists. A false result leads to the
        // message that the pupil already is in that year, while a failure comes as a DbError.
        kopiert = KopierElevTilSkoleAr(db(), OverforElevId, cmbElevSkoleAr->currentText(),
                                       cmbElevKlasse->currentData().toInt(), OverforElevNr,
                                       OverforElevMalform, OverforSkoleId);
    } catch (const DbError& feil) {
        SkrivLogg(QStringLiteral("Kopiere elev: ") + feil.message() + u' ' + feil.detail(), 1);
        VisMeldingBoks(QStringLiteral("Fikk ikke kopiert eleven til valgt skoleår!"), ProgNavn,
                       mbStopp);
        return;
    }
    if (kopiert)
        VisMeldingBoks(QStringLiteral("Eleven ble kopiert til valgt skoleår og klasse."), ProgNavn,
                       mbInfo);
    else
        VisMeldingBoks(QStringLiteral("Eleven finnes allerede på valgt skoleår!"), ProgNavn,
                       mbAdvarsel);
}

// ---- Closing ------------------------------------------------------------------------------------

void TFRM_OverforElever::btnLukkClick() {
    reject();
}

// The close buttons, Esc and the window's own close button reach this by way of reject, so the
// refresh sits here and not in each handler. It also runs when nothing was copied.
void TFRM_OverforElever::done(int resultat) {
    QDialog::done(resultat);
    // The school-year list and the forms shown pick up the new classes and pupils.
    if (TFRM_Hoved* hoved = FRM_Hoved())
        hoved->CB_SkolearChange();
}

void TFRM_OverforElever::keyPressEvent(QKeyEvent* hendelse) {
    // The help key is tried first; when HjelpTast does not take the key, QDialog gets it, so Esc
    // still closes the dialog.
    if (!Hjelp::HjelpTast(this, hendelse))
        QDialog::keyPressEvent(hendelse);
}

void RegistrerOverforElever() {
    // Each call makes a new dialog with eier as its parent. FormShow runs before the dialog is
    // handed back, so OverforModus and the other shared values must be set by then.
    RegistrerDialog(QString::fromUtf8(HovedDialog::OverforElever), [](QWidget* eier) {
        auto* dialog = new TFRM_OverforElever(eier);
        dialog->FormShow();
        return dialog;
    });
}
