/*
 * Fills an editor with one class-list set-up at a time and turns what its controls show back into
 * an Egenoppsett for saving or printing. LastInn reads the catalogue and the list, visLagret sends
 * an item's stored text through VisOppsett to the controls, and Oppsett reads them back;
 * oppdaterUtvalg then rewrites the hidden memo. m_laster mutes the handlers while the controls are
 * being filled, m_vist holds the id that saving writes to, and m_endret decides whether changing
 * set-up asks first. LastInn must run before the field combos are made, since they list
 * m_feltnavn.
 */
#include "reports/EgendefinertRedigering.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace {

// The values are the grid's column numbers, so their order must match the caption keys
// dbgEgenDef.0 to dbgEgenDef.10 below; kAntall, here 11, sizes the grid and must stay last.
enum Kol {
    kId,
    kFelt,
    kTittel,
    kAvstand,
    kBredde,
    kJustering,
    kFet,
    kUthev,
    kUnderstrek,
    kSkygge,
    kRamme,
    kAntall
};
enum Sort { sFelt, sSorter, sRetning };

// These words are data as well as captions: tekstI reads the chosen one straight into the
// Egenoppsett. They stay the same in both written forms, and a changed spelling would make values
// stored earlier show up as extra entries through liste.
const QStringList kJusteringer{QStringLiteral("Venstre"), QStringLiteral("Høyre"),
                               QStringLiteral("Midtstill")};
const QStringList kRetninger{QStringLiteral("Opp"), QStringLiteral("Ned")};

QTableWidgetItem* celle(const QString& verdi) {
    return new QTableWidgetItem(verdi);
}

QTableWidgetItem* avkrysning(bool verdi) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(verdi ? Qt::Checked : Qt::Unchecked);
    return item;
}

// Reads a cell whichever way it is filled: combo cells hold a widget, the rest an item. A cell
// with neither gives an empty string, which the callers' toInt turns into 0, as it does with text
// that is not a number.
QString tekstI(const QTableWidget* t, int rad, int kol) {
    if (auto* c = qobject_cast<QComboBox*>(t->cellWidget(rad, kol)))
        return c->currentText();
    const QTableWidgetItem* item = t->item(rad, kol);
    return item ? item->text() : QString();
}

bool krysset(const QTableWidget* t, int rad, int kol) {
    const QTableWidgetItem* item = t->item(rad, kol);
    return item && item->checkState() == Qt::Checked;
}

// Builds a combo that keeps a stored value even when it is not among the choices. With
// kJusteringer and the value "Sentrert", indexOf gives -1, the word is added as entry 3 and
// currentText returns it unchanged. Callers connect signals afterwards, so this first choice is
// not taken for a change.
QComboBox* liste(const QStringList& valg, const QString& verdi) {
    auto* c = new QComboBox;
    c->addItems(valg);
    c->setCurrentIndex(int(valg.indexOf(verdi)));
    if (c->currentIndex() < 0 && !verdi.isEmpty()) {
        c->addItem(verdi);
        c->setCurrentIndex(c->count() - 1);
    }
    return c;
}

// The editor and its grids' headers follow the school's written form.
const CaptionTable kTekster{
    {"lblEgendefMineOppsett", "Mine oppsett", "Mine oppsett"},
    {"btnOppsettNy", "Nytt oppsett", "Nytt oppsett"},
    {"btnOppsettLagre", "Lagre oppsett", "Lagre oppsett"},
    {"btnOppsettSlett", "Slett oppsett", "Slett oppsett"},
    {"btnOppsettLagKopi", "Lagre som ny", "Lagre som ny"},
    {"lblEgendefTilpasning", "Tilpasning\nav kolonner", "Tilpassing\nav kolonnar"},
    {"lblEgendefSortering", "Sortering", "Sortering"},
    {"btnSorteringNy", "Legg til", "Legg til"},
    {"btnSorteringFjern", "Fjern", "Fjern"},
    {"chkUnderstrek", "Understreking", "Understreking"},
    {"chkEgendefLiggende", "Liggende utskrift", "Liggjande utskrift"},
    {"lblEgendefSkrift", "Skrift type:", "Skrifttype:"},
    {"lblEgendefSkriftStorrelse", "Skriftstørrelse:", "Skriftstorleik:"},
    {"dbgEgenDef.0", "Id", "Id"},
    {"dbgEgenDef.1", "Felt", "Felt"},
    {"dbgEgenDef.2", "Tittel", "Tittel"},
    {"dbgEgenDef.3", "Avstand venstre", "Avstand venstre"},
    {"dbgEgenDef.4", "Bredde", "Breidd"},
    {"dbgEgenDef.5", "Justering", "Justering"},
    {"dbgEgenDef.6", "Fet", "Feit"},
    {"dbgEgenDef.7", "Uthev", "Uthev"},
    {"dbgEgenDef.8", "Understrek", "Understrek"},
    {"dbgEgenDef.9", "Skygge", "Skugge"},
    {"dbgEgenDef.10", "Ramme", "Ramme"},
    {"dbgVelgSortering.0", "Felt", "Felt"},
    {"dbgVelgSortering.1", "Sorter", "Sorter"},
    {"dbgVelgSortering.2", "Retning", "Retning"},
};

} // namespace

TEgendefRedigering::TEgendefRedigering(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EgendefRedigering"));
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);

    dbgOppsett = navngi(new QListWidget(this), "dbgOppsett");
    lay->addWidget(lagEtikett(this, "lblEgendefMineOppsett"), 0, 0);
    lay->addWidget(dbgOppsett, 1, 0, 4, 1);
    QPushButton* btnNy = lagKnapp(this, "btnOppsettNy");
    QPushButton* btnLagre = lagKnapp(this, "btnOppsettLagre");
    QPushButton* btnSlett = lagKnapp(this, "btnOppsettSlett");
    QPushButton* btnKopi = lagKnapp(this, "btnOppsettLagKopi");
    lay->addWidget(btnNy, 1, 1);
    lay->addWidget(btnLagre, 2, 1);
    lay->addWidget(btnSlett, 3, 1);
    lay->addWidget(btnKopi, 4, 1);

    dbgEgenDef = navngi(new QTableWidget(0, kAntall, this), "dbgEgenDef");
    dbgEgenDef->verticalHeader()->hide();
    // Ten column slots: the grid shows them all without scrolling where the page has room.
    dbgEgenDef->setMinimumHeight(240);
    lay->addWidget(lagEtikett(this, "lblEgendefTilpasning"), 5, 0);
    lay->addWidget(dbgEgenDef, 6, 0, 1, 3);
    lblMaks = navngi(new QLabel(this), "lblEgendefMaks");
    lay->addWidget(lblMaks, 7, 0);

    dbgVelgSortering = navngi(new QTableWidget(0, 3, this), "dbgVelgSortering");
    dbgVelgSortering->verticalHeader()->hide();
    dbgVelgSortering->setMinimumHeight(120);
    lay->addWidget(lagEtikett(this, "lblEgendefSortering"), 8, 0);
    lay->addWidget(dbgVelgSortering, 9, 0, 2, 1);
    QPushButton* btnSortNy = lagKnapp(this, "btnSorteringNy");
    QPushButton* btnSortFjern = lagKnapp(this, "btnSorteringFjern");
    lay->addWidget(btnSortNy, 9, 1);
    lay->addWidget(btnSortFjern, 10, 1);

    cbFont = navngi(new QFontComboBox(this), "cbFont");
    txtSkriftStr = navngi(new QLineEdit(QStringLiteral("8"), this), "txtSkriftStr");
    // txt carries the set-up's hoyde. It is hidden, so the user does not edit it, yet Oppsett and
    // VisOppsett pass it along and a stored value survives editing.
    txt = navngi(new QLineEdit(QStringLiteral("3,704"), this), "txt");
    txt->hide();
    chkUnderstrek = lag<QCheckBox>(this, "chkUnderstrek");
    chkEgendefLiggende = lag<QCheckBox>(this, "chkEgendefLiggende");
    lay->addWidget(lagEtikett(this, "lblEgendefSkrift"), 11, 0);
    lay->addWidget(cbFont, 11, 1);
    lay->addWidget(lagEtikett(this, "lblEgendefSkriftStorrelse"), 12, 0);
    lay->addWidget(txtSkriftStr, 12, 1);
    lay->addWidget(chkUnderstrek, 13, 0);
    lay->addWidget(chkEgendefLiggende, 14, 0);
    m_tekst = navngi(new QPlainTextEdit(this), "memEgendefOppsett");
    m_tekst->hide();
    m_tittel = navngi(new QLineEdit(this), "txtEgendefTittel");
    m_tittel->hide();

    connect(btnNy, &QPushButton::clicked, this, &TEgendefRedigering::NyttOppsett);
    connect(btnLagre, &QPushButton::clicked, this, &TEgendefRedigering::LagreOppsett);
    connect(btnSlett, &QPushButton::clicked, this, &TEgendefRedigering::SlettOppsettet);
    connect(btnKopi, &QPushButton::clicked, this, &TEgendefRedigering::LagreSomNy);
    connect(btnSortNy, &QPushButton::clicked, this, &TEgendefRedigering::LeggTilSortering);
    connect(btnSortFjern, &QPushButton::clicked, this, &TEgendefRedigering::FjernSortering);
    // Ticks and typed cells arrive here through itemChanged; the combos in the cells raise no such
    // signal and are connected one by one as they are made.
    connect(dbgEgenDef, &QTableWidget::itemChanged, this, [this] { endret(); });
    connect(dbgVelgSortering, &QTableWidget::itemChanged, this, [this] { endret(); });
    connect(chkEgendefLiggende, &QCheckBox::toggled, this, [this] {
        visMaks();
        oppdaterUtvalg();
    });
    connect(chkUnderstrek, &QCheckBox::toggled, this, [this] { oppdaterUtvalg(); });
    connect(txtSkriftStr, &QLineEdit::textChanged, this, [this] { oppdaterUtvalg(); });
    connect(cbFont, &QComboBox::currentTextChanged, this, [this] { oppdaterUtvalg(); });
    connect(dbgOppsett, &QListWidget::currentRowChanged, this, &TEgendefRedigering::VelgOppsett);
    // The id comes from the item itself, so a new title goes to the set-up that was edited even
    // when another is shown in the editor. lesListe fills items too, hence the m_laster test.
    connect(dbgOppsett, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (m_laster)
            return;
        try {
            EndreOppsettTittel(DM_Skjema->dbData, BrukerTilgang.SkoleId,
                               item->data(Qt::UserRole).toLongLong(), item->text());
        } catch (const DbError& e) {
            VisMeldingBoks(e.message(), ProgNavn, mbStopp);
        }
        oppdaterUtvalg();
    });
    SettSprak(Malform::Bokmal);
    visMaks();
}

void TEgendefRedigering::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    kolonnerEtterTitler(dbgEgenDef);
}

void TEgendefRedigering::LastInn() {
    m_katalog = LesKatalog(DM_Skjema->dbData);
    m_feltnavn.clear();
    for (const Katalogfelt& f : m_katalog)
        m_feltnavn << f.felt;
    lesListe(0);
    // With no stored set-ups the defaults are shown under id 0, and LagreOppsett then has no row
    // to write to.
    if (dbgOppsett->count() == 0) {
        m_vist = 0;
        VisOppsett(StandardEgenoppsett(Oppsett()));
        m_endret = false;
    } else {
        visLagret(0);
    }
}

// Refills the set-up list and makes the set-up `velg` (or the first) current without showing it.
void TEgendefRedigering::lesListe(qint64 velg) {
    // Clearing, filling and selecting would otherwise run VelgOppsett and the title handler; it is
    // for the caller to decide what the editor shows.
    m_laster = true;
    const QSignalBlocker blokk(dbgOppsett);
    dbgOppsett->clear();
    int valgt = 0;
    for (const LagretOppsett& o : HentLagredeOppsett(DM_Skjema->dbData, BrukerTilgang.SkoleId)) {
        auto* item = new QListWidgetItem(o.tittel, dbgOppsett);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // The item carries its id in UserRole and its set-up text in UserRole + 1, so visLagret
        // can show a row without asking the database.
        item->setData(Qt::UserRole, o.id);
        item->setData(Qt::UserRole + 1, o.tekst);
        if (o.id == velg)
            valgt = dbgOppsett->count() - 1;
    }
    dbgOppsett->setCurrentRow(dbgOppsett->count() ? valgt : -1);
    m_laster = false;
}

qint64 TEgendefRedigering::rad(int i) const {
    const QListWidgetItem* item = dbgOppsett->item(i);
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TEgendefRedigering::visLagret(int i) {
    QListWidgetItem* item = dbgOppsett->item(i);
    if (!item)
        return;
    {
        // Moving the current row would otherwise call VelgOppsett, which calls this method again.
        const QSignalBlocker blokk(dbgOppsett);
        dbgOppsett->setCurrentRow(i);
    }
    // The text comes from the item and not from the database, which is why LagreOppsett has to
    // keep the item's copy up to date.
    VisOppsett(LesEgenoppsett(item->data(Qt::UserRole + 1).toString()));
    m_vist = rad(i);
    m_endret = false;
    oppdaterUtvalg();
}

void TEgendefRedigering::VelgOppsett(int i) {
    if (m_laster || i < 0)
        return;
    // The list has moved on, but the controls and m_vist still belong to the previous set-up, so
    // saving must come before visLagret overwrites them. With m_vist 0 there is no stored row to
    // save into and no question is asked; after a No the changes are gone.
    if (m_endret && m_vist > 0 &&
        VisMeldingBoks(QStringLiteral("Vil du lagre endringene?"),
                       QStringLiteral("Lagre endringer"), mbSporsmal, mbJaNei) == mrYes)
        LagreOppsett();
    visLagret(i);
}

// Builds the set-up from the controls alone, in grid order. Memo and database both get their text
// through this method, so a new property has to be added here and in VisOppsett or it is lost at
// the next save.
Egenoppsett TEgendefRedigering::Oppsett() const {
    Egenoppsett o;
    o.skrift = cbFont->currentText();
    o.skriftStr = txtSkriftStr->text();
    o.hoyde = txt->text();
    o.liggende = chkEgendefLiggende->isChecked();
    o.understrek = chkUnderstrek->isChecked();
    for (int r = 0; r < dbgEgenDef->rowCount(); ++r) {
        Egenkolonne k;
        k.id = tekstI(dbgEgenDef, r, kId).toInt();
        k.felt = tekstI(dbgEgenDef, r, kFelt);
        k.tittel = tekstI(dbgEgenDef, r, kTittel);
        k.avstand = tekstI(dbgEgenDef, r, kAvstand).toInt();
        k.bredde = tekstI(dbgEgenDef, r, kBredde).toInt();
        k.justering = tekstI(dbgEgenDef, r, kJustering);
        k.fet = krysset(dbgEgenDef, r, kFet);
        k.uthev = krysset(dbgEgenDef, r, kUthev);
        k.understrek = krysset(dbgEgenDef, r, kUnderstrek);
        k.skygge = krysset(dbgEgenDef, r, kSkygge);
        k.ramme = krysset(dbgEgenDef, r, kRamme);
        o.kolonner << k;
    }
    for (int r = 0; r < dbgVelgSortering->rowCount(); ++r)
        o.sortering << Egensortering{tekstI(dbgVelgSortering, r, sFelt),
                                     tekstI(dbgVelgSortering, r, sSorter).toInt(),
                                     tekstI(dbgVelgSortering, r, sRetning)};
    return o;
}

QComboBox* TEgendefRedigering::feltvalg(const QString& felt) {
    QComboBox* c = liste(m_feltnavn, felt);
    // currentIndexChanged marks any change, while activated comes only when the user picks an
    // entry, and only then are the catalogue's values copied into the row. Qt sends activated
    // last, so feltValgt has the final word.
    connect(c, &QComboBox::activated, this, [this, c] { feltValgt(c); });
    connect(c, &QComboBox::currentIndexChanged, this, [this] { endret(); });
    return c;
}

// Fills the cells of row r, which must already exist. setCellWidget hands the combos to the grid,
// which deletes the ones they replace.
void TEgendefRedigering::settKolonnerad(int r, const Egenkolonne& k, bool medFelt) {
    auto* id = celle(QString::number(k.id));
    id->setFlags(Qt::ItemIsEnabled);
    dbgEgenDef->setItem(r, kId, id);
    // The field's own combo stays when it is the one that changed the row.
    if (medFelt)
        dbgEgenDef->setCellWidget(r, kFelt, feltvalg(k.felt));
    dbgEgenDef->setItem(r, kTittel, celle(k.tittel));
    dbgEgenDef->setItem(r, kAvstand, celle(QString::number(k.avstand)));
    dbgEgenDef->setItem(r, kBredde, celle(QString::number(k.bredde)));
    QComboBox* j = liste(kJusteringer, k.justering);
    connect(j, &QComboBox::currentIndexChanged, this, [this] { endret(); });
    dbgEgenDef->setCellWidget(r, kJustering, j);
    dbgEgenDef->setItem(r, kFet, avkrysning(k.fet));
    dbgEgenDef->setItem(r, kUthev, avkrysning(k.uthev));
    dbgEgenDef->setItem(r, kUnderstrek, avkrysning(k.understrek));
    dbgEgenDef->setItem(r, kSkygge, avkrysning(k.skygge));
    dbgEgenDef->setItem(r, kRamme, avkrysning(k.ramme));
}

void TEgendefRedigering::settSorteringsrad(int r, const Egensortering& s) {
    QComboBox* felt = liste(m_feltnavn, s.felt);
    connect(felt, &QComboBox::currentIndexChanged, this, [this] { endret(); });
    dbgVelgSortering->setCellWidget(r, sFelt, felt);
    dbgVelgSortering->setItem(r, sSorter, celle(QString::number(s.sorter)));
    QComboBox* retning = liste(kRetninger, s.retning);
    connect(retning, &QComboBox::currentIndexChanged, this, [this] { endret(); });
    dbgVelgSortering->setCellWidget(r, sRetning, retning);
}

void TEgendefRedigering::VisOppsett(const Egenoppsett& o) {
    // m_laster silences the general boxes and the cells' combos, and the two grids are blocked as
    // well, so that the memo is not rewritten from a half-filled set-up; one update follows at the
    // end.
    m_laster = true;
    if (!o.skrift.isEmpty())
        cbFont->setCurrentFont(QFont(o.skrift));
    txtSkriftStr->setText(o.skriftStr);
    txt->setText(o.hoyde);
    chkEgendefLiggende->setChecked(o.liggende);
    chkUnderstrek->setChecked(o.understrek);
    {
        const QSignalBlocker b1(dbgEgenDef);
        const QSignalBlocker b2(dbgVelgSortering);
        dbgEgenDef->setRowCount(int(o.kolonner.size()));
        for (int r = 0; r < o.kolonner.size(); ++r)
            settKolonnerad(r, o.kolonner.at(r));
        dbgVelgSortering->setRowCount(int(o.sortering.size()));
        for (int r = 0; r < o.sortering.size(); ++r)
            settSorteringsrad(r, o.sortering.at(r));
    }
    // Lowered before oppdaterUtvalg, which returns at once while it is set. visMaks is called
    // outright because toggled stays silent when the landscape box already had the right value.
    m_laster = false;
    visMaks();
    oppdaterUtvalg();
}

// A catalogue field brings its own title, distance, width and alignment.
void TEgendefRedigering::feltValgt(QComboBox* valg) {
    for (int r = 0; r < dbgEgenDef->rowCount(); ++r) {
        if (dbgEgenDef->cellWidget(r, kFelt) != valg)
            continue;
        // The row is read back first, so whatever VelgFelt does not touch is written out again as
        // it stood.
        Egenoppsett o = Oppsett();
        Egenkolonne k = o.kolonner.at(r);
        VelgFelt(k, valg->currentText(), m_katalog);
        // Each setItem would otherwise raise itemChanged and send a half-written row to the memo.
        // The false below leaves the field combo in place: replacing it would have the grid delete
        // the widget whose signal is being handled.
        const QSignalBlocker blokk(dbgEgenDef);
        settKolonnerad(r, k, false);
    }
    endret();
}

void TEgendefRedigering::endret() {
    if (!m_laster)
        m_endret = true;
    oppdaterUtvalg();
}

void TEgendefRedigering::oppdaterUtvalg() {
    if (m_laster)
        return;
    m_tekst->setPlainText(SkrivEgenoppsett(Oppsett()));
    const QListWidgetItem* item = dbgOppsett->currentItem();
    m_tittel->setText(item ? item->text() : QString());
}

void TEgendefRedigering::visMaks() {
    lblMaks->setText(
        QStringLiteral("Maks %1").arg(Utskriftsbredde(chkEgendefLiggende->isChecked())));
}

void TEgendefRedigering::NyttOppsett() {
    try {
        VisOppsett(StandardEgenoppsett(Oppsett()));
        // The new set-up is stored at once, so it has an id before the user edits it. lesListe
        // selects it with signals blocked, so VelgOppsett does not run and m_vist and m_endret are
        // set here.
        const qint64 id =
            LeggTilOppsett(DM_Skjema->dbData, BrukerTilgang.SkoleId,
                           QStringLiteral("<Ny klasseliste>"), SkrivEgenoppsett(Oppsett()));
        lesListe(id);
        m_vist = id;
        m_endret = false;
        oppdaterUtvalg();
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
}

// Saves into the set-up shown, which need not be the list's current row.
void TEgendefRedigering::LagreOppsett() {
    if (m_vist <= 0)
        return;
    try {
        const QString tekst = SkrivEgenoppsett(Oppsett());
        LagreOppsettTekst(DM_Skjema->dbData, BrukerTilgang.SkoleId, m_vist, tekst);
        // Found by id, since VelgOppsett calls this when the current row is already another. The
        // item's copy changes only once the database has taken the text, because a DbError jumps
        // past this loop.
        for (int i = 0; i < dbgOppsett->count(); ++i)
            if (rad(i) == m_vist)
                dbgOppsett->item(i)->setData(Qt::UserRole + 1, tekst);
        m_endret = false;
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
}

void TEgendefRedigering::SlettOppsettet() {
    const qint64 id = rad(dbgOppsett->currentRow());
    if (id <= 0)
        return;
    try {
        SlettOppsett(DM_Skjema->dbData, BrukerTilgang.SkoleId, id);
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
    // Reloads whether or not the deletion went through, so the list shows what the database holds
    // and the editor goes to the first set-up or the defaults.
    LastInn();
}

void TEgendefRedigering::LagreSomNy() {
    const QListWidgetItem* item = dbgOppsett->currentItem();
    try {
        // The copy gets what the controls show, unsaved changes included, under a title such as
        // "Kopi: 10A"; with no current item the title is only the prefix.
        const qint64 id =
            LeggTilOppsett(DM_Skjema->dbData, BrukerTilgang.SkoleId,
                           QStringLiteral("Kopi: ") + (item ? item->text() : QString()),
                           SkrivEgenoppsett(Oppsett()));
        lesListe(id);
        oppdaterUtvalg();
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
}

void TEgendefRedigering::LeggTilSortering() {
    // The new row sorts last: with sort numbers 1 and 4 in use it gets 5, in an empty grid 1.
    int maks = 0;
    for (const Egensortering& s : Oppsett().sortering)
        maks = std::max(maks, s.sorter);
    const int r = dbgVelgSortering->rowCount();
    {
        const QSignalBlocker blokk(dbgVelgSortering);
        dbgVelgSortering->setRowCount(r + 1);
        settSorteringsrad(r, {kIngenFelt, maks + 1, QStringLiteral("Opp")});
    }
    dbgVelgSortering->setCurrentCell(r, sFelt);
    dbgVelgSortering->setFocus();
    endret();
}

void TEgendefRedigering::FjernSortering() {
    const int r = dbgVelgSortering->currentRow();
    if (r < 0)
        return;
    // removeRow raises no itemChanged, so the change has to be reported by hand.
    dbgVelgSortering->removeRow(r);
    endret();
}
