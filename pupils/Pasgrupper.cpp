/*
 * Builds and runs a page where groups are listed on the left and the chosen group's pupils and
 * staff are edited on the right. The constructor places the widget, bygg fills it, and Forbered
 * reads the groups each time the page is shown. A change of group row leads through gruppeValgt to
 * the member list of the open tab, so control runs from sqlGruppe to sqlElev or sqlLerer.
 * PasGruppeart supplies the table names, key column and words, so the same code serves different
 * kinds of group. Pending edits are posted before the datasets holding them are closed and read
 * again.
 */
#include "pupils/Pasgrupper.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Lister.h"
#include "core/shared/Logg.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Feltnavigering.h"
#include "platform/ui/Malform.h"
#include "platform/ui/Widgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kId = QStringLiteral("Id");
const QString kNavn = QStringLiteral("Navn");
const QString kElevArId = QStringLiteral("ElevArId");

// Hints of the main window's tips panel (51, once given here too, is the explanatory sheet's).
constexpr int kTipsRegistrering = 133;
constexpr int kTipsElever = 129;

// Staff of the school who have not left: "Etternavn, Fornavn".
QString faglerereSql() {
    // A missing Sluttet counts as not left, and missing names sort as empty text. Id and the three
    // other columns are what the lookup fields of sqlLerer draw on.
    return QStringLiteral("SELECT Id, %1 AS Navn, Født, PersonNr FROM Lerer WHERE SkoleId = ? "
                          "AND COALESCE(Sluttet, FALSE) = FALSE ORDER BY COALESCE(Etternavn, '') "
                          "COLLATE norsk, COALESCE(Fornavn, '') COLLATE norsk")
        .arg(EtternavnFornavnSql());
}

const QStringList kTomGruppe{
    QStringLiteral("Det er ikke registrert noen prøve-"),
    QStringLiteral("grupper for det valgte skoleåret."),
    QString(),
    QStringLiteral("Du må legge inn minst en gruppe for at "),
    QStringLiteral("du skal kunne legge inn elever, "),
    QStringLiteral("lærere og registrere annen aktuell "),
    QStringLiteral("informasjon."),
    QString(),
    QStringLiteral("Klikk <Ny> knappen over gruppelisten "),
    QStringLiteral("til venstre for å opprette en ny gruppe."),
};

// What both kinds of group show; each kind's own table follows (TPasGruppeside::tekster).
const CaptionTable kTekster{
    {"btnNyGruppe", "Ny", "Ny"},
    {"btnSlettGruppe", "Slett", "Slett"},
    {"DBG_GrupperView.Navn", "Navn", "Namn"},
    {"DBG_GrupperView.Ant", "Ant", "Ant"},
    {"SideElever", "Elever", "Elevar"},
    {"btnNyElev", "Ny", "Ny"},
    {"btnSlettElev", "Slett", "Slett"},
    {"DBG_ElevView.ElevArId", "ElevArId", "ElevArId"},
    {"DBG_ElevView.KlasseNavn", "Klasse", "Klasse"},
    {"DBG_ElevView.ElevNavn", "Navn", "Namn"},
    {"DBG_ElevView.Født", "Født", "Fødd"},
    {"DBG_ElevView.PersonNr", "Personnr.", "Personnr."},
    {"SideSensor", "Lærere", "Lærarar"},
    {"btnNySensor", "Ny", "Ny"},
    {"btnSlettSensor", "Slett", "Slett"},
    {"DBG_SensorView.Navn", "Navn", "Namn"},
    {"DBG_SensorView.Født", "Født", "Fødd"},
    {"DBG_SensorView.PersonNr", "Personnr.", "Personnr."},
};

// The grid starts out read-only with whole-row selection; a caller that wants editing turns it on
// afterwards, as the staff list does.
GridView* liste(QWidget* eier, const char* navn, Dataset* ds, const QVector<GridColumn>& kolonner,
                const char* tom) {
    auto* v = navngi(new GridView(eier), navn);
    v->setDataset(ds);
    v->setColumns(kolonner);
    v->setRowSelect(true);
    v->setEditable(false);
    v->setEmptyText(QString::fromUtf8(tom));
    SettNorskSortering(v);
    return v;
}

QHBoxLayout* knapperTilVenstre(std::initializer_list<QWidget*> knapper) {
    auto* l = new QHBoxLayout;
    for (QWidget* k : knapper)
        l->addWidget(k);
    l->addStretch();
    return l;
}

bool ja(const QString& tekst, const QString& tittel) {
    // An answer other than Yes, such as closing the box, counts as no.
    return VisMeldingBoks(tekst, tittel, mbSporsmal, mbJaNei) == mrYes;
}

} // namespace

// The host is held by reference and must outlive the page. Nothing but the placing in `side`
// happens here; bygg has to be called before the page is used, since the datasets and widgets are
// set up there.
TPasGruppeside::TPasGruppeside(TPasSidevert& vert, PasGruppeart art, const char* lererSett,
                               QWidget* side)
    : QWidget(side), sqlLerer(QString::fromUtf8(lererSett)), m_vert(vert), m_art(std::move(art)) {
    setObjectName(QStringLiteral("pnlRegistrering"));
    setProperty(kTipsEgenskap, kTipsRegistrering);
    auto* l = new QVBoxLayout(side);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(this);
}

void TPasGruppeside::bygg() {
    // The datasets come first, because the grids and the name field are bound to them as they are
    // made.
    byggDatasett();
    auto* l = new QHBoxLayout(this);
    l->addWidget(byggGruppeliste());
    auto* hoyre = new QVBoxLayout;
    memIngenGruppe = navngi(new QPlainTextEdit(this), "memIngenGruppe");
    memIngenGruppe->setReadOnly(true);
    memIngenGruppe->setPlainText(kTomGruppe.join(u'\n'));
    // The text brings its own line breaks, so wrapping is off and the box has a fixed size.
    memIngenGruppe->setLineWrapMode(QPlainTextEdit::NoWrap);
    memIngenGruppe->setFixedSize(340, 230);
    memIngenGruppe->hide();
    hoyre->addWidget(memIngenGruppe, 0, Qt::AlignLeft | Qt::AlignTop);
    hoyre->addWidget(byggGruppe(), 1);
    l->addLayout(hoyre, 1);
    // The page is shown in Bokmål; the group list's name column follows the written form.
    brukTekster(this, kTekster, Malform::Bokmal);
    brukTekster(this, tekster(), Malform::Bokmal);
}

void TPasGruppeside::byggDatasett() {
    // Without the data module the datasets get a null database.
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    for (Dataset* ds : {&sqlGruppe, &sqlElev, &sqlLerer, &sqlFaglerer})
        ds->setDatabase(db);
    sqlGruppe.setBaseTable(m_art.gruppe);
    sqlElev.setReadOnly(true);
    sqlLerer.setBaseTable(m_art.lerer);
    // The staff table stores only LererId for the person; name, birth date and personal number are
    // looked up in sqlFaglerer where its Id equals LererId.
    for (const char* felt : {"Navn", "Født", "PersonNr"})
        sqlLerer.addLookupField(QString::fromUtf8(felt), QStringLiteral("LererId"), &sqlFaglerer,
                                kId, QString::fromUtf8(felt));
    // The group key is filled in as the row is inserted, not when it is posted, so a row still
    // pending when the user moves to another group keeps the group it was made for.
    sqlLerer.setAfterInsert([this](Dataset& ds) { ds.setValue(m_art.nokkel, gruppeId()); });
    connect(&sqlGruppe, &Dataset::currentRowChanged, this, [this] {
        // Closing, opening and locating in aapneGrupperPaa also move the current row. Those moves
        // are skipped while m_leser is set, and the members are read once at the end instead.
        if (!m_leser)
            trygt([this] { gruppeValgt(); });
    });
}

QWidget* TPasGruppeside::byggGruppeliste() {
    pnlGrupper = navngi(new QWidget(this), "pnlGrupper");
    auto* l = new QVBoxLayout(pnlGrupper);
    l->setContentsMargins(0, 0, 0, 0);
    byggOverGrupper(l);
    btnNyGruppe = lagKnapp(pnlGrupper, "btnNyGruppe");
    btnSlettGruppe = lagKnapp(pnlGrupper, "btnSlettGruppe");
    l->addLayout(knapperTilVenstre({btnNyGruppe, btnSlettGruppe}));
    DBG_GrupperView = liste(
        pnlGrupper, "DBG_GrupperView", &sqlGruppe,
        {lesbarKolonne("Navn", 150), GridColumn(kodefelt(), {}, 110), lesbarKolonne("Ant", 40)},
        "ingen grupper funnet");
    l->addWidget(DBG_GrupperView, 1);
    pnlGrupper->setFixedWidth(360);
    connect(btnNyGruppe, &QPushButton::clicked, this, [this] {
        trygt([this] {
            // Pending edits of the current group and its staff are stored before a new group
            // becomes current.
            SjekkLagring();
            OpprettGruppe();
        });
    });
    connect(btnSlettGruppe, &QPushButton::clicked, this,
            [this] { trygt([this] { SlettGruppe(); }); });
    // A click reads the members again even when the clicked group is already the current one, a
    // case where the row does not change.
    connect(DBG_GrupperView, &GridView::cellClicked, this,
            [this] { trygt([this] { SiderElevSensorChange(); }); });
    return pnlGrupper;
}

QWidget* TPasGruppeside::byggGruppe() {
    pnlGruppe = navngi(new QWidget(this), "pnlGruppe");
    auto* l = new QVBoxLayout(pnlGruppe);
    l->setContentsMargins(0, 0, 0, 0);
    auto* navn = new QHBoxLayout;
    QLabel* etikett = lagEtikett(pnlGruppe, "lblGruppeNavn");
    dtxtGruppeNavn = navngi(new DbEdit(pnlGruppe), "dtxtGruppeNavn");
    dtxtGruppeNavn->bind(&sqlGruppe, kNavn);
    // Lets eventFilter handle Enter and the arrow keys in the name field.
    dtxtGruppeNavn->installEventFilter(this);
    navn->addWidget(etikett);
    navn->addWidget(dtxtGruppeNavn, 1);
    l->addLayout(navn);
    byggDetaljer(l);
    l->addWidget(byggMedlemmer(), 1);
    return pnlGruppe;
}

QWidget* TPasGruppeside::byggMedlemmer() {
    SiderElevSensor = navngi(new QTabWidget(pnlGruppe), "SiderElevSensor");

    auto* elever = navngi(new QWidget(SiderElevSensor), "SideElever");
    elever->setProperty(kTipsEgenskap, kTipsElever);
    btnNyElev = lagKnapp(elever, "btnNyElev");
    btnSlettElev = lagKnapp(elever, "btnSlettElev");
    QVector<GridColumn> kolonner{lesbarKolonne("ElevArId", 0), lesbarKolonne("KlasseNavn", 60),
                                 lesbarKolonne("ElevNavn", 180), lesbarKolonne("Født", 80),
                                 lesbarKolonne("PersonNr", 70)};
    // The pupil's key stays a column of the grid but is not shown.
    kolonner[0].visible = false;
    // Extra columns for the kind of group go after the common ones and become read-only together
    // with them in the loop below.
    for (const QString& felt : ekstraElevkolonner())
        kolonner << GridColumn(felt, {}, 80);
    for (GridColumn& c : kolonner)
        c.readOnly = true;
    DBG_ElevView =
        liste(elever, "DBG_ElevView", &sqlElev, kolonner, "ingen elever i valgt gruppen");
    // Several pupils can be marked and removed in one go; SlettElev reads the marked rows.
    DBG_ElevView->setMultiSelect(true);
    auto* le = new QVBoxLayout(elever);
    le->addLayout(knapperTilVenstre({btnNyElev, btnSlettElev}));
    le->addWidget(DBG_ElevView, 1);
    SiderElevSensor->addTab(elever, QString());

    auto* lerere = navngi(new QWidget(SiderElevSensor), "SideSensor");
    btnNySensor = lagKnapp(lerere, "btnNySensor");
    btnSlettSensor = lagKnapp(lerere, "btnSlettSensor");
    // The staff member is chosen by name; the row stores the id.
    GridColumn navn(QStringLiteral("LererId"), {}, 180);
    // The column edits LererId but is named Navn. The caption key "DBG_SensorView.Navn" and the
    // editCell call in btnNySensorClick both use that name.
    navn.name = kNavn;
    navn.editor = GridEditor::Combo;
    navn.lookup = &sqlFaglerer;
    navn.lookupKey = kId;
    navn.lookupText = kNavn;
    DBG_SensorView = liste(lerere, "DBG_SensorView", &sqlLerer,
                           {navn, lesbarKolonne("Født", 80), lesbarKolonne("PersonNr", 70)},
                           "ingen faglærere i valgt gruppe");
    // Undoes the read-only setting from liste, since the staff member is picked directly in the
    // row.
    DBG_SensorView->setEditable(true);
    auto* ll = new QVBoxLayout(lerere);
    ll->addLayout(knapperTilVenstre({btnNySensor, btnSlettSensor}));
    ll->addWidget(DBG_SensorView, 1);
    byggLererside(ll);
    SiderElevSensor->addTab(lerere, QString());

    connect(btnNyElev, &QPushButton::clicked, this,
            [this] { trygt([this] { btnNyElevClick(); }); });
    connect(btnSlettElev, &QPushButton::clicked, this, [this] { trygt([this] { SlettElev(); }); });
    connect(btnNySensor, &QPushButton::clicked, this,
            [this] { trygt([this] { btnNySensorClick(); }); });
    connect(btnSlettSensor, &QPushButton::clicked, this,
            [this] { trygt([this] { btnSlettSensorClick(); }); });
    // Connected after both tabs are added, because adding the first tab changes the current index
    // and would start reading members while the page is still being built.
    connect(SiderElevSensor, &QTabWidget::currentChanged, this, [this] {
        trygt([this] {
            // Leaving the staff tab posts its pending row.
            if (sqlLerer.isOpen())
                sqlLerer.post();
            SiderElevSensorChange();
        });
    });
    return SiderElevSensor;
}

// Enter and Down move on, Up back; the key is used up either way.
bool TPasGruppeside::eventFilter(QObject* objekt, QEvent* hendelse) {
    auto* felt = qobject_cast<QWidget*>(objekt);
    if (felt && hendelse->type() == QEvent::KeyPress) {
        const auto* tast = static_cast<QKeyEvent*>(hendelse);
        if (tast->key() == Qt::Key_Return || tast->key() == Qt::Key_Enter ||
            tast->key() == Qt::Key_Down || tast->key() == Qt::Key_Up) {
            // The typed value must leave the field before the focus moves.
            if (auto* edit = qobject_cast<DbEdit*>(felt))
                edit->link().leave(); // stored even when there is no field to move to
            Feltnavigering::Piltast(felt, tast);
            // Returning true stops the key here, so the edit field does not handle it a second
            // time.
            return true;
        }
    }
    return QWidget::eventFilter(objekt, hendelse);
}

// ---- The page -----------------------------------------------------------------------------------

void TPasGruppeside::Forbered() {
    const BusyCursor venter;
    // The preparation for the kind of group runs before the group query is built and read.
    forberedFoer();
    SettFilterGrupper();
    setFocus();
}

void TPasGruppeside::SjekkLagring() {
    // First the text in the field goes into the current row, then the loop posts the row to the
    // database. In the opposite order a name still being typed would miss the post. sqlElev is
    // left out because it is read-only.
    if (sqlGruppe.isOpen() && !sqlGruppe.isEmpty())
        dtxtGruppeNavn->link().commit(); // a name still being typed
    for (Dataset* ds : {&sqlGruppe, &sqlLerer})
        if (ds->isOpen())
            ds->post();
}

// ---- Groups -------------------------------------------------------------------------------------

void TPasGruppeside::SettFilterGrupper() {
    // Reads the list again and stays on the current group if it is still there.
    aapneGrupperPaa(gruppeId());
}

// Reads the group list again and makes group `id` current. With an id of 0, or one no longer in
// the list, the first group is chosen; SlettGruppe passes 0 for that reason.
void TPasGruppeside::aapneGrupperPaa(int id) {
    // A pending edit has to be stored before close, and before the query reads the groups back.
    if (sqlGruppe.isOpen())
        sqlGruppe.post();
    QVariantList verdier;
    const QString sql = gruppeSql(verdier);
    m_leser = true;
    try {
        sqlGruppe.close();
        sqlGruppe.setSql(sql, verdier);
        sqlGruppe.open();
        if (id <= 0 || !sqlGruppe.locateId(id))
            sqlGruppe.first();
    } catch (...) {
        // The flag must be cleared on failure too, or later changes of group would no longer
        // refresh the right side.
        m_leser = false;
        throw;
    }
    m_leser = false;
    DBG_GrupperView->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr);
    // Set on each reading, so that a changed written form shows the next time the list is filled.
    DBG_GrupperView->setColumnCaption(kNavn,
                                      kTekster.text(u"DBG_GrupperView.Navn", GjeldendeMalform()));
    visGrupper();
}

// Shows either the help text or the group panel, never both. The members are read in both cases;
// with no group the id is 0, so the lists do not keep the rows of a group that is gone.
void TPasGruppeside::visGrupper() {
    const bool harGruppe = !sqlGruppe.isEmpty();
    memIngenGruppe->setVisible(!harGruppe);
    pnlGruppe->setVisible(harGruppe);
    gruppeValgt();
}

void TPasGruppeside::gruppeValgt() {
    visGruppe();
    SiderElevSensorChange();
}

// Gives 0 when the list is closed or empty. Callers treat 0 or less as "no group" and stop before
// changing anything.
int TPasGruppeside::gruppeId() const {
    return sqlGruppe.isOpen() && !sqlGruppe.isEmpty() ? sqlGruppe.asInt(kId) : 0;
}

void TPasGruppeside::SlettGruppe() {
    const int id = gruppeId();
    if (id <= 0)
        return;
    // Posted before the question, so that the name shown and the stored values compared in
    // SlettGruppeData match what is in the database.
    sqlGruppe.post();
    const Malform m = GjeldendeMalform();
    const QString navn = sqlGruppe.text(kNavn).trimmed();
    // A named group is asked about by its name, for example the kind's word followed by "10A"; a
    // group without a name is called "den valgte" or "den valde" with the definite form of the
    // word.
    const QString sporsmal =
        navn.isEmpty() ? iMalform(m, "Vil du slette den valgte ", "Vil du slette den valde ") +
                             (m == Malform::Nynorsk ? m_art.ordBestemtNn : m_art.ordBestemtBm) +
                             QStringLiteral(" for dette skoleåret?")
                       : QStringLiteral("Vil du slette ") + m_art.ord + u' ' + navn +
                             QStringLiteral(" for dette skoleåret?");
    if (!ja(sporsmal, QStringLiteral("Slette ") + m_art.ord))
        return;
    {
        const BusyCursor venter;
        sqlGruppe.refreshOnConflict([&] { SlettGruppeData(id); });
    }
    aapneGrupperPaa(0);
}

// Nothing is half deleted: the member rows and the group go together or not at all. Only the
// group the user saw and confirmed: one changed meanwhile is refused.
void TPasGruppeside::SlettGruppeData(int id) {
    Database& db = *sqlGruppe.database();
    Transaction t(db);
    // The group row goes first, with the stored values as the check, so a refusal comes before any
    // member row is touched.
    deleteOrRefuse(db, m_art.gruppe, kId, id, sqlGruppe.storedValues());
    // unchecked: the member rows of the group just deleted, in the same transaction
    for (const QString& tabell :
         QStringList{m_art.elev} + m_art.ogsaSlett + QStringList{m_art.lerer})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tabell, m_art.nokkel), {id});
    t.commit();
}

// ---- Members ------------------------------------------------------------------------------------

void TPasGruppeside::SiderElevSensorChange() {
    // Only the list on the open tab is read; the other is read when its tab is opened.
    if (SiderElevSensor->currentIndex() == Lerere)
        lesLerere();
    else
        lesElever();
}

void TPasGruppeside::lesElever() {
    const int gruppe = gruppeId();
    QVariantList verdier;
    const QString sql = elevSql(gruppe, verdier);
    // The current pupil is remembered before the dataset closes and found again afterwards, so a
    // refresh does not move the user. After a change of group the pupil may be absent, and then
    // there is nothing to return to.
    const QVariant fokus =
        sqlElev.isOpen() && !sqlElev.isEmpty() ? sqlElev.value(kElevArId) : QVariant();
    sqlElev.close();
    sqlElev.setSql(sql, verdier);
    sqlElev.open();
    if (fokus.isValid())
        sqlElev.locate(kElevArId, fokus);
    const QString hint = QStringLiteral("Skoleår: ") + AktivtSkoleAr +
                         QStringLiteral(", eksamen ") + sqlGruppe.text(kNavn).trimmed();
    DBG_ElevView->setToolTip(hint);
}

void TPasGruppeside::lesLerere() {
    // The pending row is stored before sqlLerer closes further down.
    if (sqlLerer.isOpen())
        sqlLerer.post();
    // The school's staff must be open before sqlLerer, which takes names, birth dates and personal
    // numbers from it. Reading it anew also brings in staff changes made since last time.
    sqlFaglerer.close();
    sqlFaglerer.setSql(faglerereSql(), {BrukerTilgang.SkoleId});
    sqlFaglerer.open();
    const QVariant fokus =
        sqlLerer.isOpen() && !sqlLerer.isEmpty() ? sqlLerer.value(kId) : QVariant();
    sqlLerer.close();
    sqlLerer.setSql(
        QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY Id").arg(m_art.lerer, m_art.nokkel),
        {gruppeId()});
    sqlLerer.open();
    if (fokus.isValid())
        sqlLerer.locate(kId, fokus);
    DBG_SensorView->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr + QStringLiteral(", ") +
                               m_art.hintOrd + u' ' + sqlGruppe.text(kNavn).trimmed());
}

void TPasGruppeside::btnNyElevClick() {
    const int gruppe = gruppeId();
    if (gruppe <= 0)
        return;
    // Read again so that the dialog starts from the members as they are now, also when the staff
    // tab is open and the pupil list is old.
    lesElever();
    // ElevValg is shared with the dialog: it goes in holding the current members and is read back
    // as the complete new choice, not as additions alone.
    ElevValg.arId.clear();
    for (int rad = 0; rad < sqlElev.rowCount(); ++rad)
        ElevValg.arId << sqlElev.valueAt(rad, kElevArId).toInt();
    ElevValg.Trinn = trinnForValg();
    // If the dialog is not accepted, the group's pupils are left as they are.
    if (VisDialog(QStringLiteral("TFRM_OppslagElev"), this) != QDialog::Accepted)
        return;
    LagreElevvalg(ElevValg.arId);
}

// The chosen pupils already in the group stay as they are; the others leave or come.
void TPasGruppeside::LagreElevvalg(const QVector<int>& valgt) {
    const int gruppe = gruppeId();
    if (gruppe <= 0)
        return;
    {
        const BusyCursor venter;
        Database& db = *sqlGruppe.database();
        Transaction t(db);
        QVariantList ider;
        QStringList plasser;
        for (int id : valgt) {
            ider << id;
            plasser << QStringLiteral("?");
        }
        // unchecked: stores or deletes the test-group rows the user chose and confirmed
        QString slett = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_art.elev, m_art.nokkel);
        // An empty choice leaves the condition out, so all the group's pupils are removed.
        // Otherwise there is one placeholder per id, as in NOT IN (?,?) for two, and the ids
        // follow the group id in the bound values.
        if (!ider.isEmpty())
            slett += QStringLiteral(" AND ElevArId NOT IN (%1)").arg(plasser.join(u','));
        db.exec(slett, QVariantList{gruppe} + ider);
        const QString finnes =
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND ElevArId = ?")
                .arg(m_art.elev, m_art.nokkel);
        // The row is made from ElevAr, so an id not found there inserts nothing. For kinds with
        // elevMedSkole the school is copied from the pupil's own ElevAr row.
        const QString settInn =
            m_art.elevMedSkole
                ? QStringLiteral("INSERT INTO %1 (%2, ElevArId, SkoleId) SELECT ?, Id, SkoleId "
                                 "FROM ElevAr WHERE Id = ?")
                : QStringLiteral("INSERT INTO %1 (%2, ElevArId) SELECT ?, Id FROM ElevAr WHERE "
                                 "Id = ?");
        // The count is taken inside the loop, so an id that occurs twice in the choice is found
        // the second time and not inserted again.
        for (const QVariant& id : ider)
            if (db.scalar(finnes, {gruppe, id}).toInt() == 0)
                db.exec(settInn.arg(m_art.elev, m_art.nokkel), {gruppe, id});
        t.commit();
    }
    SettFilterGrupper(); // the counts and the pupil list
}

QString TPasGruppeside::medlemsnavn(Medlem art, int rad) const {
    const Dataset& ds = art == Elever ? sqlElev : sqlLerer;
    // The names lie in different fields: ElevNavn for pupils, the lookup field Navn for staff. The
    // result is empty when a staff row has no person chosen yet, and sporSlett then words the
    // question without a name.
    return ds.valueAt(rad, art == Elever ? QStringLiteral("ElevNavn") : kNavn).toString().trimmed();
}

// The questions follow the school's written form.
bool TPasGruppeside::sporSlett(Medlem art, const QVector<int>& rader) {
    const Malform m = GjeldendeMalform();
    const bool elev = art == Elever;
    if (elev && rader.size() > 1)
        return ja(iMalform(m, "Vil du slette de valgte elevene fra denne gruppen?",
                           "Vil du slette dei valde elevane frå denne gruppa?"),
                  iMalform(m, "Slett elever fra gruppe", "Slett elevar frå gruppe"));
    const QString navn = medlemsnavn(art, rader.first());
    const QString fra = iMalform(m, " fra denne gruppen?", " frå denne gruppa?");
    QString sporsmal;
    if (elev)
        sporsmal = navn.isEmpty()
                       ? iMalform(m, "Vil du slette den valgte eleven fra denne gruppen?",
                                  "Vil du slette den valde eleven frå denne gruppa?")
                       : QStringLiteral("Vil du slette eleven ") + navn + fra;
    else
        sporsmal =
            navn.isEmpty()
                ? iMalform(m, "Vil du slette den valgte læreren fra denne gruppen?",
                           "Vil du slette den valde leraren frå denne gruppa?")
                : iMalform(m, "Vil du slette læreren ", "Vil du slette leraren ") + navn + fra;
    const QString tittel = elev ? iMalform(m, "Slett elev fra gruppe", "Slett elev frå gruppe")
                                : iMalform(m, "Slett lærer fra gruppe", "Slett lerer frå gruppe");
    return ja(sporsmal, tittel);
}

void TPasGruppeside::SlettElev() {
    const int gruppe = gruppeId();
    if (gruppe <= 0 || !sqlElev.isOpen() || sqlElev.isEmpty())
        return;
    // Without a marking the current row is used, so the button also works on a single pupil who is
    // not marked.
    const QVector<int> rader = DBG_ElevView->selectedOrCurrentRows();
    if (rader.isEmpty() || !sporSlett(Elever, rader))
        return;
    {
        const BusyCursor venter;
        Database& db = *sqlGruppe.database();
        Transaction t(db);
        // unchecked: stores or deletes the test-group rows the user chose and confirmed
        for (int rad : rader)
            db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND ElevArId = ?")
                        .arg(m_art.elev, m_art.nokkel),
                    {gruppe, sqlElev.valueAt(rad, kElevArId)});
        t.commit();
    }
    // The marking is cleared before the list is filled again, as the old row numbers would then
    // stand for other pupils.
    DBG_ElevView->selectRows({});
    SettFilterGrupper();
}

void TPasGruppeside::btnNySensorClick() {
    if (gruppeId() <= 0)
        return;
    if (SiderElevSensor->currentIndex() != Lerere)
        SiderElevSensor->setCurrentIndex(Lerere); // reads the staff list
    // When the staff tab was already open no tab change took place, so the list may still need to
    // be opened here.
    if (!sqlLerer.isOpen())
        lesLerere();
    // Stores the row being edited before a new one is begun.
    sqlLerer.post();
    sqlLerer.insert();
    try {
        // The new row is stored at once with its group key, before a person is chosen. If that
        // fails, the row is taken back so that no half-made row stays in the list, and the error
        // goes on to the caller.
        sqlLerer.post();
    } catch (...) {
        sqlLerer.cancel();
        throw;
    }
    DBG_SensorView->setFocus();
    // Opens the name cell of the new row, where the choice fills LererId.
    DBG_SensorView->editCell(sqlLerer.currentRow(), kNavn);
}

void TPasGruppeside::btnSlettSensorClick() {
    if (gruppeId() <= 0 || !sqlLerer.isOpen() || sqlLerer.isEmpty())
        return;
    // Asked before the post below, so a no leaves an edit in progress as it was.
    if (!sporSlett(Lerere, {sqlLerer.currentRow()}))
        return;
    // Clears any pending edit before the row is deleted. lesLerere begins with a post of its own,
    // which would otherwise try to store changes to a row that is gone.
    sqlLerer.post();
    // unchecked: stores or deletes the test-group rows the user chose and confirmed
    sqlGruppe.database()->exec(
        QStringLiteral("DELETE FROM %1 WHERE Id = ? AND %2 = ?").arg(m_art.lerer, m_art.nokkel),
        {sqlLerer.value(kId), gruppeId()});
    lesLerere();
}
