#include "pupils/FRMElevKartotek.h"

#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/Epostadresser.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Navn.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Feltnavigering.h"
#include "platform/ui/Widgets.h"
#include "pupils/Elevbilde.h"
#include "pupils/FRMElevFlyttemelding.h"
#include "pupils/Feltrad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Feltrad;

namespace {

const QString kNavn = QStringLiteral("FRM_ElevKartotek");

const CaptionTable kTekster{
    {"SideElev", "Elev", "Elev"},
    {"SideF1", "Foresatt 1", "Føresett 1"},
    {"SideF2", "Foresatt 2", "Føresett 2"},
    {"SideGrupper", "Grupper", "Grupper"},
    {"SideSFO", "SFO", "SFO"},
    {"SideSFO", "Barnehage", "Barnehage", "BA"},
    {"DBG_ElevGruppeView.Navn", "Navn", "Namn"},
    {"DBG_ElevGruppeView.Merknad", "Merknad #1", "Merknad #1"},
    {"DBG_ElevGruppeView.Merknad2", "Merknad #2", "Merknad #2"},
    {"DBG_ElevGruppeView.Merknad3", "Merknad #3", "Merknad #3"},
    {"SideFlyttemelding", "Flyttemelding", "Flyttemelding"},
    {"sideElevOpplysninger", "Ekstra opplysninger", "Ekstra opplysingar"},
    {"lblFornavn", "Fornavn:", "Fornamn:"},
    {"lblEtternavn", "Etternavn:", "Etternamn:"},
    {"lblFodt", "Født:", "Fødd:"},
    {"lblPersonNr", "Personnr:", "Personnr:"},
    {"lblKjonn", "Kjønn:", "Kjønn:"},
    {"lblAdresse", "Adresse:", "Adresse:"},
    {"lblPostNr", "Postnr/-sted:", "Postnr/-stad:"},
    {"lblKommuneNr", "Kommune:", "Kommune:"},
    {"lblTelefon", "Telefon:", "Telefon:"},
    {"lblMobil", "Mobil:", "Mobil:"},
    {"lblEpost", "E-post:", "E-post:"},
    {"lblMalform", "Målform:", "Målform:"},
    {"chkSluttet", "Sluttet", "Slutta"},
    {"pnlBilde", "(Uten bilde)", "(Utan bilete)"},
    {"mnuBildeFil", "Velg bilde ..", "Vel bilete .."},
    {"mnuBrukStandardBilde", "Bruk standard bilde", "Bruk standard bilete"},
    {"chkIkkeOff", "Ikke synlig på offentlige lister", "Ikkje synleg på offentlege lister"},
    {"lblMerknad", "Merknad:", "Merknad:"},
    {"chkForesatteSkilt", "Foresatte bor ikke sammen", "Føresette bur ikkje saman"},
    {"lblInternId", "Intern ID:", "Intern ID:"},
    {"btnTelefonKode", "Landskode", "Landskode"},
    {"Button1", "Landskode", "Landskode"},
    {"lblDnr", "D-nr:", "D-nr:"},
    {"lblFiktivId", "Fiktivt fnr.", "Fiktivt fnr."},
    {"lblSFOPlass", "Plasstørrelse (%):", "Plasstorleik (%):"},
    {"lblSFOStart", "Start dato:", "Start dato:"},
    {"lblSFOEndret", "Endret dato:", "Endra dato:"},
    {"lblSFOSlutt", "Slutt dato:", "Slutt dato:"},
    {"lblSFOModerasjon", "Søskenmod. (%):", "Søskenmod. (%):"},
    {"lblSFOFirma", "Firma:", "Firma:"},
    {"dchkSFOKost", "Kost:", "Kost:"},
    {"lblElevStart", "Startdato:", "Startdato:"},
    {"lblElevSlutt", "Sluttdato:", "Sluttdato:"},
    {"lblTidSkoler", "Notat (skolehistorikk o.l.):", "Notat (skolehistorikk o.l.):"},
    {"lblElevNOpp", "Elev:", "Elev:"},
    {"lblFriTekstTittel", "Frie felt (settes opp i Oppsett)", "Frie felt (setjast opp i Oppsett)"},
    {"lblAvgiverskoleTittel",
     "Hvilken skole gikk eleven på i 7. årstrinn? (brukes i eksport til PAS)",
     "Kva for skule gjekk eleven på i 7. årssteg? (brukast i eksport til PAS)"},
    {"lblAvgiverskoleOrgnr", "Org. nr.:", "Org. nr.:"},
    {"lblAvgiverskoleNavn", "Skole:", "Skole:"},
    {"lblParorendeTittel", "Andre pårørende (valgfritt)", "Andre pårørande (valfritt)"},
    {"lblElevParorende", "Navn:", "Namn:"},
    {"dchkParorendeOffentlig", "Offentlig (på lister)", "Offentlig (på lister)"},
    {"dchkTilVIGO", "Til VIGO", "Til VIGO"},
    {"DBCheckBox1", "FVO (Forberedende VO)", "FVO (Forberedende VO)"},
};

// Fields whose exit posts the card's pending edits; the free-text and giving-school fields have
// none (they are stored at the next exit, on deactivation or on close).
const char* const kFeltExit = "feltExit";

// The free fields and their default captions, shown while the school names none.
struct Frifelt {
    const char* kontroll;
    const char* tittel;
    const char* standard;
};
const Frifelt kFrifelt[] = {
    {"lblFriTekst1", "ElevFriTekst1Tittel", "FriTekst1"},
    {"lblFriTekst2", "ElevFriTekst2Tittel", "FriTekst2"},
    {"lblFriTekst3", "ElevFriTekst3Tittel", "FriTekst3"},
    {"dchkFriJaNei1", "ElevFriJaNei1Tittel", "FriJaNei1"},
    {"dchkFriJaNei2", "ElevFriJaNei2Tittel", "FriJaNei2"},
    {"dchkFriJaNei3", "ElevFriJaNei3Tittel", "FriJaNei3"},
};

QString tekstAv(QWidget* w) {
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->text();
    return {};
}

} // namespace

std::optional<QString> KjonnFraPersonNr(const QString& personNr) {
    if (personNr.size() != 5 || !personNr.at(2).isDigit() || personNr.at(2).unicode() > u'9')
        return std::nullopt;
    return (personNr.at(2).unicode() - u'0') % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

QVariant ElevNavn(const Dataset& ds, int rad) {
    return ds.rawRowValue(rad, QStringLiteral("Fornavn")).toString().trimmed() + u' ' +
           ds.rawRowValue(rad, QStringLiteral("Etternavn")).toString().trimmed();
}

void RegistrerElevKartotek() {
    RegistrerSkjema(kNavn, [] { return new TFRM_ElevKartotek; });
}

TFRM_ElevKartotek::TFRM_ElevKartotek(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(kNavn);
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlElevKartotek.setDatabase(db);
    sqlElevKartotek.setSql(QStringLiteral("SELECT * FROM Elev WHERE Id = ?"));
    sqlElevKartotek.setBaseTable(QStringLiteral("Elev"));
    sqlElevKartotek.addCalculatedField(QStringLiteral("Navn"), ElevNavn);
    if (DM_Skjema) {
        sqlElevKartotek.addLookupField(QStringLiteral("ElevPoststed"), QStringLiteral("PostNr"),
                                       &DM_Skjema->sqlPoststed, QStringLiteral("Postnr"),
                                       QStringLiteral("Poststed"));
        sqlElevKartotek.addLookupField(QStringLiteral("ElevKommune"), QStringLiteral("KommuneNr"),
                                       &DM_Skjema->sqlKommune, QStringLiteral("KommuneNr"),
                                       QStringLiteral("KommuneNavn"));
    }
    sqlElevArKartotek.setDatabase(db);
    sqlElevArKartotek.setSql(
        QStringLiteral("SELECT Id, Malform, Sluttet, SFOPlasstørrelse, SFOStart, SFOEndret, "
                       "SFOSlutt, SFOKost, SFOModerasjon, SFOFirma FROM ElevAr WHERE Id = ?"));
    sqlElevArKartotek.setBaseTable(QStringLiteral("ElevAr"));
    // Dates: empty stores null; an unreadable text says "Ugyldig dato!" and the stored one stays.
    for (const char* dato : {"Født", "StartDato", "SluttDato"})
        sqlElevKartotek.setSetTextHook(QString::fromUtf8(dato), SettDatoTekst);
    for (const char* dato : {"SFOStart", "SFOEndret", "SFOSlutt"})
        sqlElevArKartotek.setSetTextHook(QString::fromUtf8(dato), SettDatoTekst);
    // A refused address is shown and not stored: the old one stays.
    sqlElevKartotek.setValidateHook(QStringLiteral("Epost"), EpostGodtas);
    // What the card stores, the lists that show the same pupil take into their copies.
    for (Dataset* ds : {&sqlElevKartotek, &sqlElevArKartotek})
        ds->setAfterWrite([this](Dataset& lagret, const QVector<ColumnChange>& skrevet) {
            speilLagret(lagret, skrevet);
        });
    connect(&sqlElevKartotek, &Dataset::opened, this, &TFRM_ElevKartotek::visVerdier);
    connect(&sqlElevKartotek, &Dataset::valueChanged, this, [this] { visVerdier(); });

    auto* lay = new QVBoxLayout(this);
    Sider = navngi(new QTabWidget(this), "Sider");
    lay->addWidget(Sider);
    const char* sidenavn[] = {"SideElev",
                              "SideF1",
                              "SideF2",
                              "SideSFO",
                              "SideGrupper",
                              "SideFlyttemelding",
                              "sideElevOpplysninger"};
    for (const char* navn : sidenavn)
        Sider->addTab(navngi(new QWidget(Sider), navn), QString());
    byggElevside(Sider->widget(Elev));
    byggElevmeny(Sider->widget(Elev));
    byggForesattside(Sider->widget(F1), 1);
    byggForesattside(Sider->widget(F2), 2);
    byggSfoSide(Sider->widget(SFO));
    byggGruppeside(Sider->widget(Grupper));
    byggFlyttemeldingside(Sider->widget(Flyttemelding));
    byggOpplysninger(Sider->widget(Opplysninger));
    connect(Sider, &QTabWidget::currentChanged, this, vakt([this] { SiderChange(); }));
    // Every single-line edit (and the school-history memo) moves the focus on Enter, Up, Down.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    if (auto* tidl = findChild<QWidget*>(QStringLiteral("dmemTidSkoler")))
        tidl->installEventFilter(this);
    resize(640, 560);
    SettSprak(Malform::Bokmal);
    SettSkoletype();
    brukSkrivetilgang();
}

namespace {

// A shown-only companion without a label (the place, the municipality, a dialling code) sits
// beside the field before it.
bool erFolgefelt(const Felt& f) {
    return !f.etikett && f.type == Type::Visning;
}

// Label in column 0 and control in columns 1-2, one row each; a companion takes column 2 of
// the row before; a control without a label spans the label's column too.
void leggUt(QGridLayout* g, QWidget* eier, std::initializer_list<Felt> felt, Dataset* ds,
            const std::function<void(QWidget*)>& ny) {
    for (auto f = felt.begin(); f != felt.end(); ++f) {
        QWidget* w = lagFelt(eier, *f, ds);
        const bool medFolge = f + 1 != felt.end() && erFolgefelt(*(f + 1));
        if (erFolgefelt(*f) && g->rowCount() > 0) {
            g->addWidget(w, g->rowCount() - 1, 2);
        } else {
            const int rad = g->rowCount();
            if (f->etikett)
                g->addWidget(lagEtikett(eier, f->etikett), rad, 0);
            g->addWidget(w, rad, f->etikett ? 1 : 0, 1, (medFolge ? 1 : 2) + (f->etikett ? 0 : 1));
        }
        ny(w);
    }
}

} // namespace

void TFRM_ElevKartotek::byggElevside(QWidget* side) {
    auto* g = new QGridLayout(side);
    const auto ny = [this](QWidget* w) { kobleFelt(w); };
    Dataset* e = &sqlElevKartotek;
    leggUt(g, side,
           {{"lblFornavn", "dtxtFornavn", "Fornavn", Type::Tekst, 69},
            {"lblEtternavn", "dtxtEtternavn", "Etternavn", Type::Tekst, 70},
            {"lblFodt", "dtxtFodt", "Født", Type::Dato, 71},
            {"lblPersonNr", "dtxtPersonNr", "PersonNr", Type::Tekst, 72}},
           e, ny);
    CB_Kjonn = navngi(new QComboBox(side), "CB_Kjonn");
    CB_Kjonn->addItems({QStringLiteral("Gutt"), QStringLiteral("Jente")});
    g->addWidget(lagEtikett(side, "lblKjonn"), g->rowCount(), 0);
    g->addWidget(CB_Kjonn, g->rowCount() - 1, 1);
    leggUt(g, side,
           {{"lblAdresse", "dmemAdresse", "Adresse", Type::Memo, 73},
            {"lblPostNr", "dtxtPostNr", "PostNr", Type::Tekst, 74},
            {nullptr, "dtxtPoststed", "ElevPoststed", Type::Visning, 74},
            {"lblKommuneNr", "dtxtKommuneNr", "KommuneNr", Type::Tekst, 1027},
            {nullptr, "dtxtKommune", "ElevKommune", Type::Visning, 1027},
            {"lblTelefon", "dtxtTelefon", "Telefon", Type::Tekst, 76},
            {nullptr, "dtxtTelefonKode", "TelefonKode", Type::Visning, 76},
            {"lblMobil", "dtxtMobil", "Mobil", Type::Tekst, 76},
            {nullptr, "dtxtMobilKode", "MobilKode", Type::Visning, 76},
            {"lblEpost", "dtxtEpost", "Epost", Type::Tekst, 77}},
           e, ny);
    CB_Malform = navngi(new QComboBox(side), "CB_Malform");
    CB_Malform->addItems({QStringLiteral("BM"), QStringLiteral("NN")});
    CB_Malform->setProperty("Tag", 1008);
    g->addWidget(lagEtikett(side, "lblMalform"), g->rowCount(), 0);
    g->addWidget(CB_Malform, g->rowCount() - 1, 1);
    chkSluttet = navngi(new QCheckBox(side), "chkSluttet");
    connect(chkSluttet, &QCheckBox::clicked, this, vakt(this, &TFRM_ElevKartotek::chkSluttetClick));
    // A choice stores the first letter ("Gutt" G, "Jente" J) or the written form itself.
    connect(CB_Kjonn, &QComboBox::activated, this, vakt([this] {
                if (!m_settes)
                    LagreKjonn(CB_Kjonn->currentText().left(1));
            }));
    connect(CB_Malform, &QComboBox::activated, this, vakt([this] {
                if (!m_settes)
                    LagreMalform(CB_Malform->currentText());
            }));
    CB_Kjonn->installEventFilter(this);
    CB_Malform->installEventFilter(this);
    g->addWidget(chkSluttet, g->rowCount(), 0, 1, 2);
    leggUt(g, side,
           {{nullptr, "chkIkkeOff", "IkkeOffentlig", Type::Avkrysning, 0},
            {"lblMerknad", "dmemMerknad", "Merknad", Type::Memo, 79},
            {nullptr, "chkForesatteSkilt", "ForesatteSkilt", Type::Avkrysning, 0},
            {"lblInternId", "dtxtInternId", "InternID", Type::Tekst, 72},
            {"lblDnr", "dtxtDnr", "Dnr", Type::Tekst, 72},
            {"lblFiktivId", "dtxtFiktivId", "FiktivId", Type::Tekst, 72}},
           e, ny);
    pnlBilde = navngi(new QLabel(side), "pnlBilde");
    pnlBilde->setAlignment(Qt::AlignCenter);
    pnlBilde->setMinimumSize(120, 150);
    pnlBilde->setFrameShape(QFrame::Panel);
    pnlBilde->setProperty("Tag", 78);
    imgBilde = navngi(new QLabel(pnlBilde), "imgBilde");
    imgBilde->setAlignment(Qt::AlignCenter);
    imgBilde->setProperty("Tag", 78);
    imgBilde->installEventFilter(this); // a click shows the photo's hint
    imgBilde->hide();
    auto* bildeLay = new QVBoxLayout(pnlBilde);
    bildeLay->setContentsMargins(0, 0, 0, 0);
    bildeLay->addWidget(imgBilde);
    lblBildeFil = navngi(new QLabel(side), "lblBildeFil");
    g->addWidget(pnlBilde, 0, 4, 6, 1);
    g->addWidget(lblBildeFil, 6, 4);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 1);
    auto* popBilde = navngi(new QMenu(pnlBilde), "popBilde");
    connect(navngi(popBilde->addAction(QString()), "mnuBildeFil"), &QAction::triggered, this,
            vakt(this, &TFRM_ElevKartotek::mnuBildeFilClick));
    connect(navngi(popBilde->addAction(QString()), "mnuBrukStandardBilde"), &QAction::triggered,
            this, vakt(this, &TFRM_ElevKartotek::mnuBrukStandardBildeClick));
    pnlBilde->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pnlBilde, &QWidget::customContextMenuRequested, this,
            [pnlBilde = pnlBilde, popBilde](const QPoint& p) {
                popBilde->popup(pnlBilde->mapToGlobal(p));
            });
    // "Landskode" at the end of the row of the number it belongs to.
    const auto iRad = [g, side](const char* felt, QWidget* knapp) {
        int rad = 0, kolonne = 0, rader = 0, kolonner = 0;
        g->getItemPosition(g->indexOf(side->findChild<QWidget*>(QString::fromUtf8(felt))), &rad,
                           &kolonne, &rader, &kolonner);
        g->addWidget(knapp, rad, 3);
    };
    QPushButton* tlf = lagKnapp(side, "btnTelefonKode");
    // Kept as named: the read-only lists of the rights name the mobile's country-code button so.
    QPushButton* mobil = lagKnapp(side, "Button1");
    iRad("dtxtTelefon", tlf);
    iRad("dtxtMobil", mobil);
    connect(tlf, &QPushButton::clicked, this, vakt([this] { velgLandskode("TelefonKode"); }));
    connect(mobil, &QPushButton::clicked, this, vakt([this] { velgLandskode("MobilKode"); }));
    dtxtFornavn = side->findChild<DbEdit*>(QStringLiteral("dtxtFornavn"));
    dtxtEtternavn = side->findChild<DbEdit*>(QStringLiteral("dtxtEtternavn"));
    dtxtFodt = side->findChild<DbDateEdit*>(QStringLiteral("dtxtFodt"));
    dtxtPersonNr = side->findChild<DbEdit*>(QStringLiteral("dtxtPersonNr"));
    dtxtPostNr = side->findChild<DbEdit*>(QStringLiteral("dtxtPostNr"));
    dtxtKommuneNr = side->findChild<DbEdit*>(QStringLiteral("dtxtKommuneNr"));
    dtxtKommune = side->findChild<DbEdit*>(QStringLiteral("dtxtKommune"));
    dtxtPoststed = side->findChild<DbEdit*>(QStringLiteral("dtxtPoststed"));
}

void TFRM_ElevKartotek::velgLandskode(const char* felt) {
    if (harElev())
        VisOppslagRetningsnummer(sqlElevKartotek, QString::fromUtf8(felt));
}

void TFRM_ElevKartotek::byggSfoSide(QWidget* side) {
    auto* g = new QGridLayout(side);
    leggUt(g, side,
           {{"lblSFOPlass", "dtxtSFOPlass", "SFOPlasstørrelse", Type::Tekst, 1028},
            {"lblSFOStart", "dtxtSFOStart", "SFOStart", Type::Dato, 1029},
            {"lblSFOEndret", "dtxtSFOEndret", "SFOEndret", Type::Dato, 1030},
            {"lblSFOSlutt", "dtxtSFOSlutt", "SFOSlutt", Type::Dato, 1031},
            {"lblSFOModerasjon", "dtxtSFOModerasjon", "SFOModerasjon", Type::Tekst, 1032},
            {"lblSFOFirma", "dtxtSFOFirma", "SFOFirma", Type::Tekst, 1033},
            {nullptr, "dchkSFOKost", "SFOKost", Type::Avkrysning, 0}},
           &sqlElevArKartotek, [this](QWidget* w) { kobleFelt(w); });
    g->setRowStretch(g->rowCount(), 1);
}

void TFRM_ElevKartotek::byggOpplysninger(QWidget* side) {
    auto* g = new QGridLayout(side);
    side->setProperty("Tag", 1022);
    const auto ingen = [](QWidget*) {};
    Dataset* e = &sqlElevKartotek;
    leggUt(g, side,
           {{"lblElevStart", "dtxtElevStart", "StartDato", Type::Dato, 1023},
            {"lblElevSlutt", "dtxtElevSlutt", "SluttDato", Type::Dato, 1024},
            {"lblTidSkoler", "dmemTidSkoler", "TidlSkoler", Type::Memo, 1025}},
           e, [this](QWidget* w) { kobleFelt(w); });
    leggUt(g, side, {{"lblElevNOpp", "dtxtElevNOpp", "Navn", Type::Visning, 0}}, e, ingen);
    g->addWidget(lagEtikett(side, "lblFriTekstTittel"), g->rowCount(), 0, 1, 2);
    leggUt(g, side,
           {{"lblFriTekst1", "dtxtFriTekst1", "FriTekst1", Type::Tekst, 1044},
            {"lblFriTekst2", "dtxtFriTekst2", "FriTekst2", Type::Tekst, 0},
            {"lblFriTekst3", "dtxtFriTekst3", "FriTekst3", Type::Tekst, 0},
            {nullptr, "dchkFriJaNei1", "FriJaNei1", Type::Avkrysning, 0},
            {nullptr, "dchkFriJaNei2", "FriJaNei2", Type::Avkrysning, 0},
            {nullptr, "dchkFriJaNei3", "FriJaNei3", Type::Avkrysning, 0}},
           e, ingen);
    g->addWidget(lagEtikett(side, "lblAvgiverskoleTittel"), g->rowCount(), 0, 1, 2);
    leggUt(g, side,
           {{"lblAvgiverskoleOrgnr", "dtxtAvgiverskoleOrgnr", "AvgiverskoleOrgnr", Type::Tekst, 0},
            {"lblAvgiverskoleNavn", "dtxtAvgiverskoleNavn", "AvgiverskoleNavn", Type::Tekst, 0}},
           e, ingen);
    g->addWidget(lagEtikett(side, "lblParorendeTittel"), g->rowCount(), 0, 1, 2);
    leggUt(g, side,
           {{"lblElevParorende", "dtxtParorende", "Parorende", Type::Tekst, 1023},
            {nullptr, "dchkParorendeOffentlig", "ParorendeOffentlig", Type::Avkrysning, 0},
            {nullptr, "dchkTilVIGO", "TilVIGO", Type::Avkrysning, 0},
            // Kept as named: the read-only lists of the rights name the FVO mark so.
            {nullptr, "DBCheckBox1", "fvo", Type::Avkrysning, 0}},
           e, ingen);
    if (auto* navn = side->findChild<QWidget*>(QStringLiteral("dtxtElevNOpp")))
        navn->setEnabled(false);
    g->setRowStretch(g->rowCount(), 1);
}

void TFRM_ElevKartotek::byggGruppeside(QWidget* side) {
    sqlElevGruppe.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    sqlElevGruppe.setSql(QStringLiteral(
        "SELECT eg.Id, eg.ElevArId, eg.Merknad, eg.Merknad2, eg.Merknad3, g.Navn FROM ElevGruppe "
        "eg INNER JOIN Gruppe g ON g.Id = eg.GruppeId WHERE eg.ElevArId = ? ORDER BY g.Navn"));
    DBG_ElevGruppeView = navngi(new GridView(side), "DBG_ElevGruppeView");
    DBG_ElevGruppeView->setDataset(&sqlElevGruppe);
    DBG_ElevGruppeView->setColumns({GridColumn(QStringLiteral("Navn"), {}, 120), kolonne("Merknad"),
                                    kolonne("Merknad2"), kolonne("Merknad3")});
    DBG_ElevGruppeView->setTag(1034);
    DBG_ElevGruppeView->setEditable(false);
    DBG_ElevGruppeView->setSortingAllowed(false);
    DBG_ElevGruppeView->setFilteringAllowed(false);
    DBG_ElevGruppeView->setGroupingAllowed(false);
    DBG_ElevGruppeView->setColumnsMovable(false);
    sidetasterIListe(DBG_ElevGruppeView);
    auto* lay = new QVBoxLayout(side);
    lay->addWidget(DBG_ElevGruppeView);
}

// Page Up and Page Down leave the list for the neighbouring page.
void TFRM_ElevKartotek::sidetasterIListe(GridView* liste) {
    liste->setKeyHook([this](QKeyEvent* e) { return blaSide(e); });
}

QString TFRM_ElevKartotek::klassenavn() const {
    const TElevkortVert* vert = ElevkortVert();
    return vert ? vert->KlasseNavn() : QString();
}

// Reloads the pupil year's groups and stays on the group that was current.
void TFRM_ElevKartotek::VisElevGruppe() {
    const bool rad = m_kilde && m_kilde->isOpen() && !m_kilde->isEmpty();
    lesListePaNytt(sqlElevGruppe, rad ? m_kilde->value(QStringLiteral("Id")) : QVariant());
    DBG_ElevGruppeView->setToolTip(listehint());
}

void TFRM_ElevKartotek::lesListePaNytt(Dataset& liste, const QVariant& param) {
    try {
        const QVariant id =
            liste.isOpen() && !liste.isEmpty() ? liste.value(QStringLiteral("Id")) : QVariant();
        liste.disableControls();
        liste.close();
        if (!param.isNull()) {
            liste.setParams({param});
            liste.open();
            if (!id.isNull())
                liste.locate(QStringLiteral("Id"), id);
        }
        liste.enableControls();
    } catch (const DbError&) {
        // A failed refresh leaves the list as it was; the card goes on.
        liste.enableControls();
    }
}

QString TFRM_ElevKartotek::listehint() const {
    return QStringLiteral("Elev: ") + dtxtFornavn->text() + u' ' + dtxtEtternavn->text() +
           QStringLiteral(", Skoleår: ") + AktivtSkoleAr + QStringLiteral(", Klasse: ") +
           klassenavn();
}

void TFRM_ElevKartotek::VisElevNavn() {
    if (auto* navn = findChild<DbEdit*>(QStringLiteral("dtxtElevNOpp")))
        navn->link().refresh();
}

// The school names its free fields in its own row; a field it leaves unnamed keeps its default.
void TFRM_ElevKartotek::SettTittelFrifelt() {
    QStringList titler;
    try {
        if (DM_Skjema) {
            QSqlQuery q = DM_Skjema->dbData.exec(
                QStringLiteral("SELECT ElevFriTekst1Tittel, ElevFriTekst2Tittel, "
                               "ElevFriTekst3Tittel, ElevFriJaNei1Tittel, ElevFriJaNei2Tittel, "
                               "ElevFriJaNei3Tittel FROM Skole WHERE Id = ?"),
                {BrukerTilgang.SkoleId});
            if (q.next())
                for (int i = 0; i < 6; ++i)
                    titler << q.value(i).toString().trimmed();
        }
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    for (int i = 0; i < 6; ++i) {
        const QString tittel = i < titler.size() && !titler[i].isEmpty()
                                   ? titler[i]
                                   : QString::fromUtf8(kFrifelt[i].standard);
        QWidget* w = findChild<QWidget*>(QString::fromUtf8(kFrifelt[i].kontroll));
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(tittel);
        else if (auto* c = qobject_cast<QAbstractButton*>(w))
            c->setText(tittel);
    }
}

// Field-exit posting when a bound single-line edit or memo is left.
void TFRM_ElevKartotek::kobleFelt(QWidget* felt) {
    felt->setProperty(kFeltExit, true);
    felt->installEventFilter(this);
}

// Enter and Down to the next field of the same page or panel, Up to the previous one; the key
// is used only when the focus moved.
bool TFRM_ElevKartotek::txtKeyDown(QWidget* felt, QKeyEvent* e) {
    return Feltnavigering::Piltast(felt, e);
}

bool TFRM_ElevKartotek::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (objekt == imgBilde && hendelse->type() == QEvent::MouseButtonRelease) {
        imgBildeClick();
        return true;
    }
    // Delete on a closed combo clears it and stores an empty value.
    if (hendelse->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(hendelse)->key() == Qt::Key_Delete &&
        (objekt == CB_Kjonn || objekt == CB_Malform)) {
        m_settes = true;
        static_cast<QComboBox*>(objekt)->setCurrentIndex(-1);
        m_settes = false;
        trygt([&] {
            if (objekt == CB_Kjonn)
                LagreKjonn(QString());
            else
                LagreMalform(QString());
        });
        return true;
    }
    auto* w = qobject_cast<QWidget*>(objekt);
    if (w && hendelse->type() == QEvent::KeyPress &&
        (qobject_cast<QLineEdit*>(w) || w->objectName() == u"dmemTidSkoler") &&
        txtKeyDown(w, static_cast<QKeyEvent*>(hendelse)))
        return true;
    if (w && hendelse->type() == QEvent::FocusOut && w->property(kFeltExit).toBool() &&
        !FeltExit(w))
        if (DataLink* link = linkAv(w))
            link->passOverThisLeave();
    return QWidget::eventFilter(objekt, hendelse);
}

bool TFRM_ElevKartotek::FeltExit(QWidget* sender) {
    try {
        DataLink* link = sender ? linkAv(sender) : nullptr;
        // Our filter runs before the control's own: take its text into the row first. A refused
        // text has been told; the control's own exit handler after ours leaves it unsaid.
        if (link && !link->commitOnLeaving())
            return true; // refused and told by the control, which handles its own leaving
        // The control shows what was stored ("1.2.04" as 01.02.2004), so that its own exit
        // handler after ours finds nothing left to write.
        if (link)
            link->refresh();
        const QString felt = link ? link->fieldName() : QString();
        const bool linje = qobject_cast<QLineEdit*>(sender) != nullptr;
        const QString tekst = tekstAv(sender);
        if (sqlElevKartotek.isEditing() && sqlElevKartotek.postUnlessRefused()) {
            if (linje && felt == QStringLiteral("PersonNr"))
                if (const auto kjonn = KjonnFraPersonNr(tekst)) {
                    sqlElevKartotek.edit();
                    sqlElevKartotek.setValue(QStringLiteral("Kjonn"), *kjonn);
                    sqlElevKartotek.post();
                }
            if (linje && felt == QStringLiteral("PostNr"))
                settKommuneFraPostNr();
        }
        if (sqlElevArKartotek.isEditing())
            sqlElevArKartotek.postUnlessRefused();
        postForesatte();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
        return false;
    }
    return true;
}

// Every column the card has written, the class pupil list (on any page: it may hold the row)
// and the list the card follows take into their copies, so that neither shows an old value or
// expects one at its next save.
void TFRM_ElevKartotek::speilLagret(const Dataset& ds, const QVector<ColumnChange>& skrevet) {
    const bool elev = &ds == &sqlElevKartotek;
    const QString tabell = elev ? QStringLiteral("Elev") : QStringLiteral("ElevAr");
    const QVariant id = ds.value(QStringLiteral("Id"));
    TElevkortVert* vert = ElevkortVert();
    for (const ColumnChange& c : skrevet) {
        if (vert)
            vert->ElevkortLagret(tabell, id, c.column, c.written);
        if (m_kilde)
            m_kilde->acceptStored(elev ? QStringLiteral("ElevId") : QStringLiteral("Id"), id,
                                  c.column, c.written);
    }
}

void TFRM_ElevKartotek::ElevlisteLagret(const QString& tabell, const QVariant& id,
                                        const QString& felt, const QVariant& verdi) {
    Dataset& ds = tabell == u"Elev" ? sqlElevKartotek : sqlElevArKartotek;
    if (ds.isOpen() && ds.hasField(felt))
        ds.acceptStored(QStringLiteral("Id"), id, felt, verdi);
}

void TFRM_ElevKartotek::LagreVentende() {
    if (isVisible() && !lagreVentende())
        forkastVentende();
}

// Gender, written form and "Sluttet" are stored through the card's own rows on any page (a
// direct update would leave the card's rows behind).
void TFRM_ElevKartotek::lagreFelt(Dataset& ds, const QString& felt, const QVariant& verdi) {
    if (!ds.isOpen() || ds.isEmpty()) {
        visVerdier();
        return;
    }
    lagreUbundet([&] {
        ds.edit();
        ds.setValue(felt, verdi);
        ds.post();
    });
    visVerdier();
}

void TFRM_ElevKartotek::LagreKjonn(const QString& kjonn) {
    lagreFelt(sqlElevKartotek, QStringLiteral("Kjonn"), kjonn);
}

void TFRM_ElevKartotek::LagreMalform(const QString& malform) {
    lagreFelt(sqlElevArKartotek, QStringLiteral("Malform"), malform);
}

// The unbound controls store their value with the card's flag set; a refused store is told and
// the controls show again what is stored.
void TFRM_ElevKartotek::lagreUbundet(const std::function<void()>& lagre) {
    bool lagret = false;
    {
        m_settes = true;
        const auto igjen = qScopeGuard([this] { m_settes = false; });
        lagret = trygt(lagre);
    }
    if (!lagret)
        visVerdier();
}

void TFRM_ElevKartotek::chkSluttetClick(bool sluttet) {
    if (m_settes)
        return;
    // Without a pupil (or a row in the list) there is nothing to change: the box shows no tick.
    if (!harElev() || !m_kilde || !m_kilde->isOpen() || m_kilde->isEmpty()) {
        visVerdier();
        return;
    }
    if (VisMeldingBoks(QStringLiteral("Vil du endre status på eleven for dette skoleåret?"),
                       QStringLiteral("Endre status på elev"), mbJaNei + mbSporsmal) != mrYes) {
        m_settes = true;
        chkSluttet->setChecked(!sluttet);
        m_settes = false;
        return;
    }
    lagreFelt(sqlElevArKartotek, QStringLiteral("Sluttet"), sluttet);
}

void TFRM_ElevKartotek::ByttDataSource(Dataset* kilde) {
    if (kilde == m_kilde)
        return;
    if (m_kilde)
        disconnect(m_kilde, nullptr, this, nullptr);
    m_kilde = kilde;
    if (kilde) {
        connect(kilde, &Dataset::currentRowChanged, this, vakt(this, &TFRM_ElevKartotek::FormShow));
        connect(kilde, &Dataset::opened, this, vakt(this, &TFRM_ElevKartotek::FormShow));
        connect(kilde, &Dataset::closed, this, vakt(this, &TFRM_ElevKartotek::FormShow));
        connect(kilde, &QObject::destroyed, this, [this] { m_kilde = nullptr; });
    }
    if (isVisible())
        FormShow();
}

// Opens the card's pupil and pupil year for the master's current row; with no row (or while
// hidden) the card holds nothing open and shows an empty card on which nothing can be written.
void TFRM_ElevKartotek::FormShow() {
    const bool rad = isVisible() && m_kilde && m_kilde->isOpen() && !m_kilde->isEmpty();
    try {
        if (rad) {
            apneElev();
        } else {
            sqlElevKartotek.close();
            sqlElevArKartotek.close();
            lukkForesatte();
        }
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    visVerdier();
    brukSkrivetilgang();
    etterElevbytte();
}

void TFRM_ElevKartotek::apneElev() {
    // The municipality register is read the first time a card needs its names.
    if (DM_Skjema && !DM_Skjema->sqlKommune.isOpen())
        DM_Skjema->sqlKommune.open();
    const QVariant elevId = m_kilde->value(QStringLiteral("ElevId"));
    const QVariant elevArId = m_kilde->value(QStringLiteral("Id"));
    if (!(sqlElevKartotek.isOpen() && sqlElevKartotek.value(QStringLiteral("Id")) == elevId)) {
        sqlElevKartotek.setParams({elevId});
        sqlElevKartotek.open();
    }
    if (!(sqlElevArKartotek.isOpen() &&
          sqlElevArKartotek.value(QStringLiteral("Id")) == elevArId)) {
        sqlElevArKartotek.setParams({elevArId});
        sqlElevArKartotek.open();
    }
}

// The controls that write are locked while the card is read-only and while it shows no pupil.
void TFRM_ElevKartotek::brukSkrivetilgang() {
    BrukSkrivebeskyttListe(this, SkrivebeskyttListeFor(kNavn), m_skrivebeskyttet || !harElev());
}

// The pages show the new pupil (or nothing, without one).
void TFRM_ElevKartotek::etterElevbytte() {
    SiderChange();
    if (sqlElevKartotek.isOpen())
        visForesatte();
}

// The caption and the unbound controls from the pupil and the master row.
void TFRM_ElevKartotek::visVerdier() {
    const bool apen = sqlElevKartotek.isOpen() && !sqlElevKartotek.isEmpty();
    setWindowTitle(QStringLiteral("Elevdata - ") +
                   (apen ? sqlElevKartotek.text(QStringLiteral("Navn")) : QString()));
    m_settes = true;
    const QString kjonn = apen ? sqlElevKartotek.text(QStringLiteral("Kjonn")) : QString();
    CB_Kjonn->setCurrentIndex(kjonn == u"G" ? 0 : kjonn == u"J" ? 1 : -1);
    const bool rad = m_kilde && m_kilde->isOpen() && !m_kilde->isEmpty();
    const QString malform = rad ? m_kilde->text(QStringLiteral("Malform")) : QString();
    CB_Malform->setCurrentIndex(CB_Malform->findText(malform));
    chkSluttet->setChecked(rad && m_kilde->asBool(QStringLiteral("Sluttet")));
    m_settes = false;
    forklarKommune();
}

void TFRM_ElevKartotek::settKommuneFraPostNr() {
    const QString postNr = sqlElevKartotek.text(QStringLiteral("PostNr")).trimmed();
    // A post number is digits: letters are no place to search for, and the municipality
    // stored stays (the place box says the number is unknown).
    if (!postNr.isEmpty() && !BareSiffer(postNr))
        return;
    sqlElevKartotek.edit();
    sqlElevKartotek.setValue(QStringLiteral("KommuneNr"),
                             postNr.isEmpty() ? QString() : FinnPoststed(postNr).KommuneNr);
    sqlElevKartotek.post();
}

void TFRM_ElevKartotek::forklarKommune() {
    const bool apen = sqlElevKartotek.isOpen() && !sqlElevKartotek.isEmpty();
    // The box of a looked-up name says why it is empty when the register lacks the number.
    const auto forklar = [&](DbEdit* boks, const char* nrFelt, const char* navnFelt,
                             const char* bokmal, const char* nynorsk) {
        const QString nr =
            apen ? sqlElevKartotek.text(QString::fromUtf8(nrFelt)).trimmed() : QString();
        const bool ukjent =
            !nr.isEmpty() && sqlElevKartotek.text(QString::fromUtf8(navnFelt)).trimmed().isEmpty();
        boks->setToolTip(ukjent ? iMalform(m_malform, bokmal, nynorsk).arg(nr) : QString());
        boks->setPlaceholderText(ukjent ? iMalform(m_malform, "(ukjent)", "(ukjend)") : QString());
    };
    forklar(dtxtPoststed, "PostNr", "ElevPoststed",
            "Postnummer %1 finnes ikke i postnummerregisteret.",
            "Postnummer %1 finst ikkje i postnummerregisteret.");
    forklar(dtxtKommune, "KommuneNr", "ElevKommune",
            "Kommunenummer %1 finnes ikke i kommuneregisteret.",
            "Kommunenummer %1 finst ikkje i kommuneregisteret.");
}

void TFRM_ElevKartotek::SiderChange() {
    if (!isVisible())
        return;
    switch (Sider->currentIndex()) {
    case Elev:
        VisElevBilde();
        break;
    case Grupper:
        VisElevGruppe();
        break;
    case Flyttemelding:
        VisElevFlyttemelding();
        break;
    case Opplysninger:
        VisElevNavn();
        SettTittelFrifelt();
        break;
    default:
        break;
    }
}

namespace {

struct Bildeklasse {
    QString mappe;
    int kode = 0;
    QString type;
};

// The class's picture fields, read by id (the base data's class list is not moved).
Bildeklasse bildeklasse(const QVariant& klasseId) {
    Bildeklasse k;
    if (!DM_Skjema || klasseId.isNull())
        return k;
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT BildeMappe, BildeNavnKode, BildeType FROM Klasse WHERE Id = ?"),
        {klasseId});
    if (q.next())
        k = {q.value(0).toString().trimmed(), q.value(1).toInt(), q.value(2).toString().trimmed()};
    return k;
}

} // namespace

void TFRM_ElevKartotek::VisElevBilde() {
    imgBilde->hide();
    imgBilde->clear();
    lblBildeFil->clear();
    if (!sqlElevKartotek.isOpen() || sqlElevKartotek.isEmpty())
        return;
    try {
        const TElevkortVert* vert = ElevkortVert();
        const Bildeklasse k = bildeklasse(vert ? vert->KlasseId() : QVariant());
        QString navn = sqlElevKartotek.text(QStringLiteral("BildeFil")).trimmed();
        const bool avledet = navn.isEmpty();
        if (avledet)
            navn = FinnStandardBilde(k.kode, k.type, k.mappe,
                                     {sqlElevKartotek.text(QStringLiteral("Fornavn")),
                                      sqlElevKartotek.text(QStringLiteral("Etternavn")),
                                      sqlElevKartotek.value(QStringLiteral("Id")).toLongLong(),
                                      sqlElevKartotek.asDate(QStringLiteral("Født")),
                                      sqlElevKartotek.text(QStringLiteral("PersonNr"))});
        const QString sti = BildeSti(k.mappe, navn);
        QPixmap bilde;
        if (!sti.isEmpty() && bilde.load(sti)) {
            imgBilde->setPixmap(
                bilde.scaled(pnlBilde->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
            imgBilde->show();
        }
        lblBildeFil->setText(avledet && !navn.isEmpty() ? u'[' + navn + u']' : navn);
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}

void TFRM_ElevKartotek::mnuBrukStandardBildeClick() {
    if (!kanSkrive())
        return;
    try {
        sqlElevKartotek.edit();
        sqlElevKartotek.setValue(QStringLiteral("BildeFil"), QString());
        sqlElevKartotek.post();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
    VisElevBilde();
}

namespace {

// The guard before choosing a file: the class folder must be given and exist. Says why not.
bool bildemappeGyldig(const QString& mappe, Malform m) {
    if (!mappe.isEmpty() && QDir(mappe).exists())
        return true;
    const QString forste =
        mappe.isEmpty()
            ? iMalform(m, "Du har ikke gitt inn sti til mappen som inneholder bilde av elevene!",
                       "Du har ikkje gitt inn sti til mappa som inneheld bilete av elevane!")
            : iMalform(m, "Mappen som er oppført som klassens bildemappe er ugyldig!!",
                       "Mappa som er oppført som klassa si biletemappe er ugyldig!!");
    const QString andre = mappe.isEmpty()
                              ? iMalform(m, "Du må fylle inn dette før du kan legge til bilde.",
                                         "Du må fylle inn dette før du kan leggje til bilete.")
                              : iMalform(m, "Du må rette opp dette før du kan legge til bilde.",
                                         "Du må rette opp dette før du kan leggje til bilete.");
    VisMeldingBoks(forste + u'\n' + andre + u'\n' +
                       iMalform(m,
                                "Sti til mappen med bilder finner du under Skolen - Klasser - "
                                "Generelt.",
                                "Sti til mappa med bilete finn du under Skolen - Klasser - "
                                "Generelt."),
                   ProgNavn, mbAdvarsel);
    return false;
}

} // namespace

void TFRM_ElevKartotek::mnuBildeFilClick() {
    if (!kanSkrive())
        return;
    // The folder the photo is shown from: the pupil's own class (also on the search page).
    const TElevkortVert* vert = ElevkortVert();
    const QString mappe = bildeklasse(vert ? vert->KlasseId() : QVariant()).mappe;
    const Malform m = GjeldendeMalform();
    if (!bildemappeGyldig(mappe, m))
        return;
    const QString valgt = VelgBildefil(
        this, mappe, BildeSti(mappe, sqlElevKartotek.text(QStringLiteral("BildeFil")).trimmed()),
        m);
    if (!valgt.isEmpty())
        lagreBildeFil(mappe, valgt, m);
    VisElevBilde();
}

void TFRM_ElevKartotek::lagreBildeFil(const QString& mappe, const QString& valgt, Malform m) {
    // Only a name is stored, so a file elsewhere would name nothing the card can show.
    const QString navn = QFileInfo(valgt).fileName();
    if (BildeSti(mappe, navn) != QFileInfo(valgt).canonicalFilePath()) {
        VisMeldingBoks(iMalform(m, "Bildefilen må ligge i klassens bildemappe.",
                                "Biletefila må liggje i klassa si biletemappe."),
                       ProgNavn, mbAdvarsel);
        return;
    }
    try {
        sqlElevKartotek.edit();
        sqlElevKartotek.setValue(QStringLiteral("BildeFil"), navn);
        sqlElevKartotek.post();
    } catch (const DbError& e) {
        DataWidgets::reportError(e.message());
    }
}

void TFRM_ElevKartotek::imgBildeClick() {
    if (TFRM_Hoved* hoved = FRM_Hoved())
        hoved->VisTips(78);
}

void TFRM_ElevKartotek::SettLesemodus(bool skrivebeskyttet) {
    // What was typed before the switch is stored while it still can be; an edit that is
    // refused has been told and goes.
    if (skrivebeskyttet && !lagreVentende())
        forkastVentende();
    m_skrivebeskyttet = skrivebeskyttet;
    trygt([&] {
        for (Dataset* ds : kortetsData())
            ds->setReadOnly(skrivebeskyttet);
        TFRM_ElevFlyttemelding::Lesemodus(skrivebeskyttet);
        brukSkrivetilgang();
        // The guardian pages decide their protection from the same rights.
        visForesatte();
    });
}

bool TFRM_ElevKartotek::kanSkrive() const {
    return harElev() && !m_skrivebeskyttet && !sqlElevKartotek.isReadOnly();
}

QList<Dataset*> TFRM_ElevKartotek::kortetsData() {
    return {&sqlElevKartotek, &sqlElevArKartotek, &sqlElevGruppe, &sqlElevFlyttemelding};
}

bool TFRM_ElevKartotek::lagreVentende() {
    trygt([this] {
        FeltExit(focusWidget());
        // The notices are edited in their own form; the groups are shown only.
        sqlElevFlyttemelding.post();
        sqlElevGruppe.post();
    });
    for (Dataset* ds : kortetsData())
        if (ds->isEditing())
            return false;
    return !sqlForesatt1.isEditing() && !sqlForesatt2.isEditing();
}

void TFRM_ElevKartotek::forkastVentende() {
    for (Dataset* ds : kortetsData())
        ds->cancel();
    sqlForesatt1.cancel();
    sqlForesatt2.cancel();
}

void TFRM_ElevKartotek::SettSprak(Malform malform) {
    m_malform = malform;
    kTekster.apply(this, malform, AktivSkoleType);
    foresatteSprak(malform);
    flyttemeldingSprak(malform);
    SettSkoletype();
    forklarKommune();
}

void TFRM_ElevKartotek::SettSkoletype() {
    Sider->setTabText(SFO, kTekster.text(u"SideSFO", m_malform, AktivSkoleType));
}

// Closing hides: the card lives until the program ends.
void TFRM_ElevKartotek::closeEvent(QCloseEvent* e) {
    e->ignore();
    QWidget* felt = focusWidget();
    if (!lagreVentende()) {
        // The refusal has been told: the card stays open on the field, to be put right.
        if (felt)
            felt->setFocus();
        return;
    }
    // A row of the class list left in edit mode is stored before the card goes.
    if (TElevkortVert* vert = ElevkortVert())
        trygt([vert] { vert->PostElevliste(); });
    hide();
}

// Hidden without a close (the base data changed its page): an edit that is refused has been
// told and goes with the pupil.
void TFRM_ElevKartotek::hideEvent(QHideEvent* e) {
    if (!lagreVentende())
        forkastVentende();
    trygt([this] {
        for (Dataset* ds : kortetsData())
            ds->close();
        lukkForesatte();
    });
    QWidget::hideEvent(e);
}

void TFRM_ElevKartotek::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (GjeldendeMalform() != m_malform)
        SettSprak(GjeldendeMalform());
    SettSkoletype();
    FormShow();
}

void TFRM_ElevKartotek::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F10) {
        close();
        return;
    }
    if (blaSide(e))
        return;
    QWidget::keyPressEvent(e);
}

// Page Up and Page Down to the neighbouring page, which is refreshed like a page chosen with
// the mouse (the quiet page change would leave the notices or the free-field captions of the
// pupil before).
bool TFRM_ElevKartotek::blaSide(QKeyEvent* e) {
    if (e->key() != Qt::Key_PageUp && e->key() != Qt::Key_PageDown)
        return false;
    if (blaSider(Sider, e->key() == Qt::Key_PageUp ? 33 : 34))
        trygt([this] { SiderChange(); });
    return true;
}

void TFRM_ElevKartotek::changeEvent(QEvent* e) {
    // Leaving for another window stores the field; a message box of this program over the
    // card (the very message that a store failed) must not store it behind the user's back.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() &&
        !QApplication::activeModalWidget())
        FeltExit(focusWidget());
    QWidget::changeEvent(e);
}
