#include "admin/grunnlagsdata/SideForesatte.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "admin/grunnlagsdata/Sokefelt.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/ForesattNavn.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"chkUtenElever", "Vis foresatte uten elever", "Vis føresette uten elevar"},
    {"pnlHeaderForesattElever", "Registrerte elever", "Registrerte elevar"},
    {"pnlHeaderForesatt", "Foresatte", "Føresette"},
    {"lblForesattFornavn", "Fornavn", "Fornamn"},
    {"lblForesattFodt", "Født:", "Fødd:"},
    {"DBG_ForesatteView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_ForesatteView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_ForesattElevView.ElevensNavn", "Navn", "Namn"},
};

// The group modes of the filter, by index.
const char* const kGruppevalgBm[] = {"<Alle>", "Foresatte i gruppe", "Foresatte med elev i gruppe",
                                     "Både foresatt og elev i gruppe"};
const char* const kGruppevalgNn[] = {"<Alle>", "Føresette i gruppe", "Føresette med elev i gruppe",
                                     "Både føresett og elev i gruppe"};

// The guardian's pupils, each with its enrolment of its latest school year at this school.
const char* const kForesattElev =
    "SELECT e.SkoleId, e.Foresatt1Id, e.Foresatt2Id, k.KlasseNavn, ea.SkoleAr AS Skolear, e.Id, "
    "RTRIM(COALESCE(e.Fornavn, '')) || ' ' || COALESCE(e.Etternavn, '') AS ElevensNavn "
    "FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId JOIN Klasse k ON k.Id = ea.KlasseId "
    "WHERE ea.SkoleId = ? AND (e.Foresatt1Id = ? OR e.Foresatt2Id = ?) AND ? > 0 "
    "AND ea.SkoleAr = (SELECT MAX(x.SkoleAr) FROM ElevAr x WHERE x.ElevId = ea.ElevId) "
    "ORDER BY ea.SkoleAr DESC, ea.KlasseId DESC, ElevensNavn";

// Guardians joined with the pupils they are guardian 1 or 2 of, those pupils' enrolments and
// the enrolments' classes; the filters add their conditions.
const char* const kForesattIder =
    "SELECT f.Id FROM Foresatt f "
    "LEFT JOIN Elev e1 ON e1.Foresatt1Id = f.Id LEFT JOIN ElevAr ea1 ON ea1.ElevId = e1.Id "
    "LEFT JOIN Klasse k1 ON k1.Id = ea1.KlasseId "
    "LEFT JOIN Elev e2 ON e2.Foresatt2Id = f.Id LEFT JOIN ElevAr ea2 ON ea2.ElevId = e2.Id "
    "LEFT JOIN Klasse k2 ON k2.Id = ea2.KlasseId";

const char* const kIGruppe =
    "EXISTS (SELECT 1 FROM ForesattGruppe fg WHERE fg.ForesattId = f.Id AND fg.GruppeId = ?)";
const char* const kElevIGruppe =
    "EXISTS (SELECT 1 FROM ElevGruppe eg JOIN ElevAr xa ON xa.Id = eg.ElevArId "
    "JOIN Elev xe ON xe.Id = xa.ElevId WHERE eg.GruppeId = ? "
    "AND (xe.Foresatt1Id = f.Id OR xe.Foresatt2Id = f.Id))";

QString ddmmyy(const QVariant& dato) {
    const QDate d = dato.toDate();
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString();
}

QString epostMelding(const QString& verdi) {
    return verdi + QStringLiteral(": Ugyldig epostadresse!\nDet kan være skjulte tegn i "
                                  "epostadressen. Prøv å slett den og skriv den inn på nytt.");
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSideForesatte::TSideForesatte(TFRM_Grunnlagsdata& ramme)
    : TGrunnlagSide(ramme, "SideForesatte", 0) {
    byggDatasett();
    QWidget* filter = byggFilter();
    QWidget* liste = byggListe();
    QWidget* felt = byggFelt();
    auto* venstre = lag<QWidget>(this, "pnlForesattListe");
    QVBoxLayout* lv = lodrett(venstre);
    lv->addWidget(filter);
    lv->addWidget(liste, 1);
    QHBoxLayout* l = vannrett(this);
    l->addWidget(venstre, 3);
    l->addWidget(felt, 2);
    koble();
}

void TSideForesatte::byggDatasett() {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlVelgForesatte.setDatabase(db);
    sqlForesattElev.setDatabase(db);
    sqlVelgForesatte.addCalculatedField(QStringLiteral("Eksport"), &TSideForesatte::Eksport);
    if (DM_Skjema)
        sqlVelgForesatte.addLookupField(QStringLiteral("Poststed"), QStringLiteral("PostNr"),
                                        &DM_Skjema->sqlPoststed, QStringLiteral("Postnr"),
                                        QStringLiteral("Poststed"));
    sqlVelgForesatte.setSetTextHook(QStringLiteral("Født"), SettDatoTekst);
    sqlVelgForesatte.setValidateHook(QStringLiteral("Epost"),
                                     [this](const QVariant& v, QString*) { return sjekkEpost(v); });
    sqlVelgForesatte.setBeforePost([this](Dataset& ds) {
        if (m_avvistEpost)
            throw DbError(epostMelding(*m_avvistEpost), DbError::Kind::Validation);
        OppdaterForesattNavn(ds);
    });
    sqlForesattElev.setSql(QString::fromUtf8(kForesattElev), {0, 0, 0, 0});
    sqlForesattElev.setMaster(&sqlVelgForesatte, [](const Dataset& f) {
        const QVariant id = f.isEmpty() ? QVariant(0) : f.value(QStringLiteral("Id"));
        return QVariantList{BrukerTilgang.SkoleId, id, id, id};
    });
}

QWidget* TSideForesatte::byggFilter() {
    auto* sok = lag<QWidget>(this, "pnlSokForesatt");
    txtSokForesatt = lag<QLineEdit>(sok, "txtSokForesatt");
    btnSokForesatte = knapp(sok, "btnSokForesatte", QStringLiteral("Søk"));
    CB_ForesattSkolear = lag<QComboBox>(sok, "CB_ForesattSkolear");
    CB_ForesattSkolear->setProperty("Tag", 112);
    CB_ForesattArstrinn = lag<QComboBox>(sok, "CB_ForesattArstrinn");
    CB_ForesattArstrinn->setProperty("Tag", 113);
    cb_ForesattGruppeValg = lag<QComboBox>(sok, "cb_ForesattGruppeValg");
    cb_ForesattGruppeValg->setProperty("Tag", 112);
    for (const char* t : kGruppevalgBm)
        cb_ForesattGruppeValg->addItem(QString::fromUtf8(t));
    cb_ForesattGruppeValg->setCurrentIndex(0);
    // The groups themselves (item data: the group's id) are filled by the groups page.
    CB_ForesattGruppe = lag<QComboBox>(sok, "CB_ForesattGruppe");
    CB_ForesattGruppe->setProperty("Tag", 112);
    CB_ForesattGruppe->addItem(alleTekst());
    chkVisSluttede = lag<QCheckBox>(sok, "chkVisSluttede");
    chkVisSluttede->setText(QStringLiteral("Vis foresatte til elever som har sluttet"));
    chkUtenElever = lag<QCheckBox>(sok, "chkUtenElever");
    chkUtenElever->setText(QStringLiteral("Vis foresatte uten elever"));

    auto* g = new QGridLayout(sok);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(etikett(sok, "lblSokForesatt", QStringLiteral("Søk:")), 0, 0);
    g->addWidget(txtSokForesatt, 0, 1, 1, 2);
    g->addWidget(btnSokForesatte, 0, 3);
    g->addWidget(etikett(sok, "lblForesattSkolear", QStringLiteral("Skoleår:")), 1, 0);
    g->addWidget(CB_ForesattSkolear, 1, 1);
    g->addWidget(etikett(sok, "lblForesattArstrinn", QStringLiteral("Årstrinn:")), 1, 2);
    g->addWidget(CB_ForesattArstrinn, 1, 3);
    g->addWidget(etikett(sok, "lblForesattGruppe", QStringLiteral("Gruppe:")), 2, 0);
    g->addWidget(cb_ForesattGruppeValg, 2, 1);
    g->addWidget(CB_ForesattGruppe, 2, 2, 1, 2);
    g->addWidget(chkVisSluttede, 3, 0, 1, 4);
    g->addWidget(chkUtenElever, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    return sok;
}

QWidget* TSideForesatte::byggListe() {
    auto* liste = lag<QWidget>(this, "pnlForesatte");
    pnlHeaderForesatt = overskrift(liste, "pnlHeaderForesatt", QStringLiteral("Foresatte"));
    btnSlettForesatte = knapp(liste, "btnSlettForesatte", QStringLiteral("Slett"));
    GridColumn eksport = kolonne("Eksport", QStringLiteral("Eksport"));
    eksport.readOnly = true;
    DBG_ForesatteView = lagTabell(liste, "DBG_ForesatteView", &sqlVelgForesatte,
                               {skjultKolonne("Id"), kolonne("Etternavn", QStringLiteral("Etternavn")),
                                kolonne("Fornavn", QStringLiteral("Fornavn")),
                                kolonne("Dag", QStringLiteral("Tlf, arb.")),
                                kolonne("Kveld", QStringLiteral("Tlf, priv.")),
                                kolonne("Mobil", QStringLiteral("Mobil")), eksport},
                               1052);
    SettNorskSortering(DBG_ForesatteView);
    const auto merket = [](const Dataset& ds, int rad, const QString&) {
        return !ds.valueAt(rad, QStringLiteral("Eksport")).toString().isEmpty();
    };
    GridCellStyle lime;
    lime.background = QColor(0, 255, 0);
    DBG_ForesatteView->addStyleRule(QStringLiteral("Eksport"), merket, lime);
    GridCellStyle feil;
    feil.background = FargeFeil;
    DBG_ForesatteView->addStyleRule(
        QStringLiteral("Eksport"),
        [merket](const Dataset& ds, int rad, const QString& f) { return !merket(ds, rad, f); },
        feil);

    auto* popForesatte = lag<QMenu>(DBG_ForesatteView, "popForesatte");
    // Filled by the groups page when the menu opens.
    auto* leggIGruppe = lag<QMenu>(popForesatte, "mnuLeggForesattGruppe");
    leggIGruppe->setTitle(QStringLiteral("Legg i gruppe .."));
    popForesatte->addMenu(leggIGruppe);
    mnuForesattMultiselect = popForesatte->addAction(QStringLiteral("Markere flere samtidig"));
    mnuForesattMultiselect->setObjectName(QStringLiteral("mnuForesattMultiselect"));
    mnuForesattMultiselect->setCheckable(true);
    mnuForesattMultiselect->setShortcut(Qt::Key_F2);
    Kopierepostadresser1 = popForesatte->addAction(QStringLiteral("Kopier epostadresser"));
    Kopierepostadresser1->setObjectName(QStringLiteral("Kopierepostadresser1"));
    Settinternidmobil1 = popForesatte->addAction(QStringLiteral("Sett internid = mobil"));
    Settinternidmobil1->setObjectName(QStringLiteral("Settinternidmobil1"));
    DBG_ForesatteView->setPopupMenu(popForesatte);
    connect(popForesatte, &QMenu::aboutToShow, this, [this, leggIGruppe] {
        mnuForesattMultiselect->setChecked(DBG_ForesatteView->isMultiSelect());
        trygt([&] {
            ramme().grupper->FyllLeggIGruppe(leggIGruppe, TSideGrupper::Foresatte,
                                             DBG_ForesatteView);
        });
    });

    DBG_ForesattElevView = lagTabell(liste, "DBG_ForesattElevView", &sqlForesattElev,
                                  {kolonne("ElevensNavn", QStringLiteral("Navn")),
                                   kolonne("KlasseNavn", QStringLiteral("Klasse")),
                                   kolonne("Skolear", QStringLiteral("Skoleår"))},
                                  0);
    DBG_ForesattElevView->setEditable(false);

    auto* topp = new QHBoxLayout;
    topp->addWidget(pnlHeaderForesatt, 1);
    topp->addWidget(btnSlettForesatte);
    QVBoxLayout* l = lodrett(liste);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(topp);
    l->addWidget(DBG_ForesatteView, 2);
    l->addWidget(
        overskrift(liste, "pnlHeaderForesattElever", QStringLiteral("Registrerte elever")));
    l->addWidget(DBG_ForesattElevView, 1);
    return liste;
}

// The guardian's fields share one panel: Enter and the arrows move between them.
QWidget* TSideForesatte::byggFelt() {
    m_felt = lag<QWidget>(this, "pnlForesattFelt");
    auto* g = new QGridLayout(m_felt);
    Dataset* ds = &sqlVelgForesatte;
    int r = 0;
    const auto edit = [&](const char* navn, const char* felt) {
        auto* e = lag<DbEdit>(m_felt, navn);
        e->bind(ds, QString::fromUtf8(felt));
        return e;
    };
    const auto memo = [&](const char* navn, const char* felt) {
        auto* m = lag<DbMemo>(m_felt, navn);
        m->bind(ds, QString::fromUtf8(felt));
        m->setMaximumHeight(60);
        return m;
    };
    const auto rad = [&](QWidget* etikett_, std::initializer_list<QWidget*> w) {
        g->addWidget(etikett_, r, 0);
        int k = 1;
        for (QWidget* x : w)
            g->addWidget(x, r, k++, 1, w.size() == 1 ? 3 : 1);
        ++r;
    };
    const auto telefon = [&](const char* lbl, const QString& tekst, const char* kode,
                             const char* kodeFelt, const char* knappNavn, const char* nr,
                             const char* nrFelt) {
        DbEdit* k = edit(kode, kodeFelt);
        k->link().setForcedReadOnly(true);
        k->setMaximumWidth(60);
        QPushButton* b = knapp(m_felt, knappNavn, QStringLiteral("Landskode"));
        rad(etikett(m_felt, lbl, tekst), {k, b, edit(nr, nrFelt)});
        return b;
    };
    rad(etikett(m_felt, "lblForesattFornavn", QStringLiteral("Fornavn")),
        {edit("dtxtForesatteFornavn", "Fornavn"), edit("dtxtForesatteEtternavn", "Etternavn")});
    rad(etikett(m_felt, "lblForesattAdresse", QStringLiteral("Adresse:")),
        {memo("dtxtForesatteAdresse", "Adresse")});
    auto* fodt = lag<DbDateEdit>(m_felt, "dtxtForesatteFodt");
    fodt->bind(ds, QStringLiteral("Født"));
    rad(etikett(m_felt, "lblForesattFodt", QStringLiteral("Født:")), {fodt});
    dtxtForesattePersnr = edit("dtxtForesattePersnr", "PersonNr");
    rad(etikett(m_felt, "lblForesattPersnr", QStringLiteral("Personnr.:")), {dtxtForesattePersnr});
    DbEdit* sted = edit("dtxtForesattePoststed", "Poststed");
    sted->link().setForcedReadOnly(true);
    rad(etikett(m_felt, "lblForesattPostNr", QStringLiteral("Postnr.:")),
        {edit("dtxtForesattePostNr", "PostNr"), sted});
    Button3 = telefon("lblForesattTlfArb", QStringLiteral("Tlf, Arbeid:"), "DBEdit11", "DagKode",
                      "Button3", "dtxtForesatteTlfArb", "Dag");
    Button4 = telefon("lblForesattMobil", QStringLiteral("Mobil:"), "DBEdit12", "MobilKode",
                      "Button4", "dtxtForesatteMobil", "Mobil");
    Button5 = telefon("lblForesattTlfPriv", QStringLiteral("Tlf, Privat:"), "DBEdit13", "KveldKode",
                      "Button5", "dtxtForesatteTlfPriv", "Kveld");
    dtxtForesatteEpost = edit("dtxtForesatteEpost", "Epost");
    rad(etikett(m_felt, "lblForesattEpost", QStringLiteral("E-post:")), {dtxtForesatteEpost});
    rad(etikett(m_felt, "lblForesattAbbNr", QStringLiteral("Ab.Nr.:")),
        {edit("dtxtForesatteAbbNr", "AbbNr"),
         etikett(m_felt, "lblForesattKundeNr", QStringLiteral("Kundenr.:")),
         edit("dtxtForesatteKundeNr", "KundeNr")});
    rad(etikett(m_felt, "lblForesattMerk", QStringLiteral("Merk.:")),
        {memo("dtxtForesatteMerk", "Notat")});
    rad(etikett(m_felt, "lblForesattInternId", QStringLiteral("Intern ID:")),
        {edit("dtxtForesatteInternId", "InternId")});
    // The next of kin are kept, but not shown on this page.
    QLabel* parorende = etikett(m_felt, "lblParorende", QStringLiteral("Pårørende:"));
    rad(parorende, {edit("DBEdit3", "PaarorendeNavn"), edit("DBEdit4", "PaarorendeTlf1"),
                    edit("DBEdit6", "PaarorendeEpost")});
    for (const char* skjul : {"lblParorende", "DBEdit3", "DBEdit4", "DBEdit6"})
        m_felt->findChild<QWidget*>(QString::fromUtf8(skjul))->hide();
    g->setRowStretch(r, 1);
    g->setColumnStretch(3, 1);
    return m_felt;
}

void TSideForesatte::koble() {
    const auto friskOpp = [this] { trygt([this] { RefreshForesatte(); }); };
    connect(btnSokForesatte, &QPushButton::clicked, this, friskOpp);
    for (QComboBox* c : {CB_ForesattSkolear, CB_ForesattArstrinn, CB_ForesattGruppe})
        connect(c, &QComboBox::activated, this, friskOpp);
    for (QCheckBox* c : {chkVisSluttede, chkUtenElever})
        connect(c, &QCheckBox::clicked, this, friskOpp);
    connect(btnSlettForesatte, &QPushButton::clicked, this,
            [this] { trygt([this] { btnSlettForesatteClick(); }); });
    connect(mnuForesattMultiselect, &QAction::triggered, this,
            [this] { DBG_ForesatteView->setMultiSelect(!DBG_ForesatteView->isMultiSelect()); });
    connect(Kopierepostadresser1, &QAction::triggered, this,
            [this] { trygt([this] { Kopierepostadresser1Click(); }); });
    connect(Settinternidmobil1, &QAction::triggered, this,
            [this] { trygt([this] { Settinternidmobil1Click(); }); });
    const std::pair<QPushButton*, const char*> koder[] = {
        {Button3, "DagKode"}, {Button4, "MobilKode"}, {Button5, "KveldKode"}};
    for (const auto& [b, felt] : koder)
        connect(b, &QPushButton::clicked, this,
                [this, felt = QString::fromUtf8(felt)] { trygt([&] { Landskode(felt); }); });
    // Only digits and the separators a personal number may be typed with.
    dtxtForesattePersnr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,.]*")), dtxtForesattePersnr));
    connect(&sqlVelgForesatte, &Dataset::currentRowChanged, this, [this] { ForesatteFeltExit(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget*) {
        if (fra && m_felt->isAncestorOf(fra))
            ForesatteFeltExit();
    });
}

// ---- Captions and read-only ---------------------------------------------------------------------

void TSideForesatte::SettSprak(Malform malform) {
    m_malform = malform;
    brukTekster(this, kTekster, malform);
    settGruppevalg();
}

void TSideForesatte::settGruppevalg() {
    const auto& tekster = m_malform == Malform::Nynorsk ? kGruppevalgNn : kGruppevalgBm;
    for (int i = 0; i < cb_ForesattGruppeValg->count(); ++i)
        cb_ForesattGruppeValg->setItemText(i, QString::fromUtf8(tekster[i]));
}

void TSideForesatte::SettLesemodus(bool skrivebeskyttet) {
    try {
        byttLesemodus(sqlVelgForesatte, skrivebeskyttet);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Foresatte: ") + e.detail(), 1);
    }
    for (QPushButton* b : {btnSlettForesatte, Button3, Button4, Button5})
        b->setEnabled(!skrivebeskyttet);
    Settinternidmobil1->setEnabled(!skrivebeskyttet);
}

bool TSideForesatte::KanLukkes() {
    if (sqlVelgForesatte.isEditing()) {
        try {
            sqlVelgForesatte.post();
        } catch (const DbError& e) {
            VisMeldingBoks(e.message(), ProgNavn, mbAdvarsel);
        }
    }
    return !sqlVelgForesatte.isEditing();
}

// ---- Loading ------------------------------------------------------------------------------------

void TSideForesatte::Vis() {
    // Enter in the search box searches; this filter must come before the frame's field moves.
    txtSokForesatt->removeEventFilter(this);
    txtSokForesatt->installEventFilter(this);
    RefreshForesatte();
}

bool TSideForesatte::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (objekt == txtSokForesatt && hendelse->type() == QEvent::KeyPress &&
        tastkode(static_cast<QKeyEvent*>(hendelse)) == kTastEnter) {
        trygt([this] { RefreshForesatte(); });
        return true;
    }
    return TGrunnlagSide::eventFilter(objekt, hendelse);
}

void TSideForesatte::RefreshForesatte() {
    if (!DM_Skjema)
        return;
    const BusyCursor venter;
    fyllSkolear(CB_ForesattSkolear);
    fyllKlassetrinn(CB_ForesattArstrinn, CB_ForesattSkolear->currentText());
    settGruppevalg();
    fyllCB_ForesattGruppe();
    if (CB_ForesattGruppe->currentText() == alleTekst())
        cb_ForesattGruppeValg->setCurrentIndex(0);
    QVariantList verdier;
    const QString sql = foresattSql(verdier);
    if (sqlVelgForesatte.isOpen())
        sqlVelgForesatte.post();
    const QVariant id = gjeldendeId(sqlVelgForesatte);
    sqlVelgForesatte.close();
    sqlVelgForesatte.setBaseTable(QStringLiteral("Foresatt"));
    sqlVelgForesatte.setSql(sql, verdier);
    gjenapne(sqlVelgForesatte, id);
    ForesatteFeltExit();
}

// "<Alle>" and the school's groups of the chosen school year (of every year for "<Alle>"); the
// group shown before stays chosen by its name (the last group of that name).
void TSideForesatte::fyllCB_ForesattGruppe() {
    const QString vist = CB_ForesattGruppe->currentText();
    const QString ar = valgt(CB_ForesattSkolear);
    QVariantList verdier{BrukerTilgang.SkoleId};
    if (!ar.isEmpty())
        verdier << ar;
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Id, Navn FROM Gruppe WHERE SkoleId = ? %1 ORDER BY SkoleAr, Id")
            .arg(ar.isEmpty() ? QString() : QStringLiteral("AND SkoleAr = ?")),
        verdier);
    const QSignalBlocker stille(CB_ForesattGruppe);
    CB_ForesattGruppe->clear();
    CB_ForesattGruppe->addItem(alleTekst());
    int valgtRad = 0;
    while (q.next()) {
        const QString navn = q.value(1).toString();
        CB_ForesattGruppe->addItem(navn, q.value(0).toInt());
        if (navn == vist)
            valgtRad = CB_ForesattGruppe->count() - 1;
    }
    CB_ForesattGruppe->setCurrentIndex(valgtRad);
}

// The guardians of the school that the filters let through, by last and first name.
QString TSideForesatte::foresattSql(QVariantList& verdier) const {
    QStringList vilkar{QStringLiteral("f.SkoleId = ?")};
    verdier = {BrukerTilgang.SkoleId};
    if (!chkVisSluttede->isChecked())
        vilkar << QStringLiteral("COALESCE(ea1.Sluttet, FALSE) = FALSE")
               << QStringLiteral("COALESCE(ea2.Sluttet, FALSE) = FALSE");
    if (chkUtenElever->isChecked()) {
        vilkar << QStringLiteral("NOT EXISTS (SELECT 1 FROM Elev x WHERE x.Foresatt1Id = f.Id "
                                 "OR x.Foresatt2Id = f.Id)");
    } else {
        const QString ar = valgt(CB_ForesattSkolear);
        const QString trinn = valgt(CB_ForesattArstrinn);
        if (!ar.isEmpty() && !trinn.isEmpty()) {
            vilkar << QStringLiteral("((ea1.SkoleAr = ? AND k1.KlasseTrinn = ?) OR "
                                     "(ea2.SkoleAr = ? AND k2.KlasseTrinn = ?))");
            verdier << ar << trinn.toInt() << ar << trinn.toInt();
        } else if (!ar.isEmpty()) {
            vilkar << QStringLiteral("(ea1.SkoleAr = ? OR ea2.SkoleAr = ?)");
            verdier << ar << ar;
        } else if (!trinn.isEmpty()) {
            vilkar << QStringLiteral("(k1.KlasseTrinn = ? OR k2.KlasseTrinn = ?)");
            verdier << trinn.toInt() << trinn.toInt();
        }
        const QString tekst = txtSokForesatt->text().trimmed();
        if (tekst != QStringLiteral("*"))
            leggTilSokeord(tekst, {QStringLiteral("f.Etternavn"), QStringLiteral("f.Fornavn")},
                           Ordtreff::Begynner, vilkar, verdier);
    }
    const QVariant gruppe = CB_ForesattGruppe->currentData();
    const int modus = cb_ForesattGruppeValg->currentIndex();
    if (modus > 0 && gruppe.isValid()) {
        const QString i = QString::fromUtf8(kIGruppe);
        const QString elev = QString::fromUtf8(kElevIGruppe);
        vilkar << (modus == 1   ? i
                   : modus == 2 ? elev
                                : u'(' + i + QStringLiteral(" OR ") + elev + u')');
        verdier << gruppe;
        if (modus == 3)
            verdier << gruppe;
    }
    verdier.prepend(BrukerTilgang.SkoleId);
    return QStringLiteral("SELECT * FROM Foresatt WHERE SkoleId = ? AND Id IN (%1 WHERE %2 "
                          "GROUP BY f.Id) ORDER BY COALESCE(Etternavn, '') COLLATE norsk, "
                          "COALESCE(Fornavn, '') COLLATE norsk")
        .arg(QString::fromUtf8(kForesattIder), vilkar.join(QStringLiteral(" AND ")));
}

// ---- The guardian's fields ----------------------------------------------------------------------

QString TSideForesatte::Eksport(const Dataset& ds, int rad) {
    const QString nummer = ddmmyy(ds.rawRowValue(rad, QStringLiteral("Født"))) +
                           ds.rawRowValue(rad, QStringLiteral("PersonNr")).toString();
    const bool internId = !ds.rawRowValue(rad, QStringLiteral("InternId")).toString().isEmpty();
    return SjekkFodselsnummer(nummer) || internId ? QStringLiteral("OK") : QString();
}

void TSideForesatte::ForesatteFeltExit() {
    const QString nr = dtxtForesattePersnr->text();
    const bool gyldig =
        nr.isEmpty() ||
        (sqlVelgForesatte.isOpen() &&
         SjekkFodselsnummer(ddmmyy(sqlVelgForesatte.value(QStringLiteral("Født"))) + nr));
    QPalette p = dtxtForesattePersnr->palette();
    p.setColor(QPalette::Base, gyldig ? QColor(Qt::white) : QColor(Qt::red));
    dtxtForesattePersnr->setPalette(p);
}

// A refused address is shown and kept in its edit so that it can be mended; the stored one
// stays, and the row stays in edit so that it can't be stored or left until then.
bool TSideForesatte::sjekkEpost(const QVariant& verdi) {
    const QString adresse = verdi.toString();
    if (SjekkEpost(adresse, true)) {
        m_avvistEpost.reset();
        return true;
    }
    VisMeldingBoks(epostMelding(adresse), ProgNavn, mbAdvarsel);
    m_avvistEpost = adresse;
    if (!sqlVelgForesatte.isEditing())
        sqlVelgForesatte.edit();
    QPointer<DbEdit> e = dtxtForesatteEpost;
    QMetaObject::invokeMethod(
        this,
        [e, adresse] {
            if (e)
                e->setText(adresse);
        },
        Qt::QueuedConnection);
    return false;
}

void TSideForesatte::btnSlettForesatteClick() {
    if (!redigerbar() || !sqlVelgForesatte.isOpen())
        return;
    const QString sporsmal = QStringLiteral("Er du sikker på at du vil slette ") +
                             sqlVelgForesatte.text(QStringLiteral("Fornavn")) + u' ' +
                             sqlVelgForesatte.text(QStringLiteral("Etternavn")) + u'?';
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slette valgt foresatt"), mbJaNei + mbSporsmal) ==
            mrYes &&
        !sqlVelgForesatte.isEmpty()) {
        // The pupils keep their links and the groups their rows, as before.
        if (sqlVelgForesatte.isEditing())
            sqlVelgForesatte.cancel();
        m_avvistEpost.reset();
        sqlVelgForesatte.remove();
    }
    DBG_ForesatteView->setFocus();
}

// ---- Menu and buttons ---------------------------------------------------------------------------

void TSideForesatte::Kopierepostadresser1Click() {
    QString adresser;
    for (int rad = 0; rad < sqlVelgForesatte.rowCount(); ++rad) {
        const QString epost = sqlVelgForesatte.valueAt(rad, QStringLiteral("Epost")).toString();
        if (epost.contains(u'@'))
            adresser += epost + u';';
    }
    QApplication::clipboard()->setText(adresser);
    VisMeldingBoks(QStringLiteral("Epostadresser kopiert til utklippstavla!"), ProgNavn, mbInfo);
}

void TSideForesatte::Settinternidmobil1Click() {
    if (!redigerbar() || !DM_Skjema)
        return;
    const QString tekst = QStringList{QStringLiteral("Denne funksjonen gjør følgende:"),
                                      QStringLiteral(" - setter InternId = Mobilnr"),
                                      QStringLiteral(" - for ALLE foresatte på skolen "
                                                     "(uavhengig av filter)"),
                                      QStringLiteral(" - der InternId er blank fra før"),
                                      QStringLiteral(" - OG mobilnummer er utfylt"),
                                      QStringLiteral("Vil du fortsette?")}
                              .join(u'\n');
    if (VisMeldingBoks(tekst, QStringLiteral("Sett InternId=mobilnr"), mbJaNei + mbSporsmal) !=
        mrYes)
        return;
    // A pending edit of the shown guardian goes first, so that it can't overwrite the update.
    sqlVelgForesatte.post();
    // unchecked: fills only empty ids from the stored mobile number, in one statement
    DM_Skjema->dbData.exec(QStringLiteral("UPDATE Foresatt SET InternId = REPLACE(Mobil, ' ', '') "
                                          "WHERE SkoleId = ? AND COALESCE(InternId, '') = '' "
                                          "AND COALESCE(Mobil, '') <> ''"),
                           {BrukerTilgang.SkoleId});
}

void TSideForesatte::Landskode(const QString& felt) {
    if (!redigerbar() || !sqlVelgForesatte.isOpen() || sqlVelgForesatte.isEmpty())
        return;
    VisOppslagRetningsnummer(sqlVelgForesatte, felt);
}
