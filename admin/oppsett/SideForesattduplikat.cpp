/*
 * Finds groups of guardians that look alike under the ticked criteria, shows the rows of the
 * current group, and merges them with the values the user marked. A search goes from the criteria
 * boxes through FinnGrupper into m_grupper and the left grid. The current row there then decides
 * which group FinnMedlemmer loads into m_medlemmer and the right grid. Marks made in the right
 * grid stay in m_medlemmer until the merge button hands that list to SlaSammen. Each list follows
 * the one before it, so a new search must select a row before the values are filled.
 */
#include "admin/oppsett/SideForesattduplikat.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Verditabell.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;
using namespace Foresattduplikat;

namespace {

// The criteria's boxes, in criterion order.
constexpr const char* kBokser[AntallKriterier] = {
    "chkSjekkEtternavn", "chkSjekkFornavn", "chkSjekkTlfArbeid", "chkSjekkTlfMobil",
    "chkSjekkTlfPrivat", "chkSjekkAdresse", "chkSjekkPersonNr",  "chkSjekkFodselsdato",
    "chkSjekkPostnr",    "chkSjekkEpost"};

// The values grid's columns and the field each shows; the last name is hidden.
constexpr int kVerdikolonner[] = {vEtternavn, vFornavn, vAdresse,  vPostNr,   vDag,  vKveld,
                                  vEpost,     vFodt,    vPersonNr, vInternId, vMobil};
// These titles run parallel to kVerdikolonner: entry k heads the column that shows field
// kVerdikolonner[k]. Both have 11 entries, and a field must be added or moved in both at the same
// place.
constexpr const char* kVerdititler[] = {"Etternavn", "Fornavn",  "Adresse", "PostNr",
                                        "Dag",       "Kveld",    "Epost",   "Fodt",
                                        "PersonNr",  "InternId", "Mobil"};

// The first string of each entry is the name the page gives the widget when it is built. The count
// label, lblAntallForesatte, has no entry because its text comes from antallTekst.
const CaptionTable kTekster{
    {"pnlTittelForesatte", " Administrere foresatte med duplikater (duplikatfjerning)",
     " Administrere føresette med duplikatar (duplikatfjerning)"},
    {"gbSokekriterier", "  Søkekriterier (1)   ", "  Søkjekriterium (1)   "},
    {"chkSjekkEtternavn", "Etternavn:", "Etternamn:"},
    {"chkSjekkFornavn", "Fornavn:", "Fornamn:"},
    {"chkSjekkTlfArbeid", "Telefon, arbeid", "Telefon, arbeid"},
    {"chkSjekkTlfMobil", "Mobiltelefon", "Mobiltelefon"},
    {"chkSjekkTlfPrivat", "Telefon, privat", "Telefon, privat"},
    {"chkSjekkAdresse", "Adresse", "Adresse"},
    {"chkSjekkPersonNr", "Personnummer", "Personnummer"},
    {"chkSjekkFodselsdato", "Fødselsdato", "Fødselsdato"},
    {"chkSjekkPostnr", "Postnummer", "Postnummer"},
    {"chkSjekkEpost", "E-post", "E-post"},
    {"lblForesatteFunnet", "Foresatte funnet (2):", "Føresette funnet (2):"},
    {"btnFjernDup", "Fjern Duplikater (4)", "Fjern Duplikatar (4)"},
    {"lblVerdiLagring", "Verdier til lagring (3):", "Verdiar til lagring (3):"},
};

// Background of the value marked for keeping in each field; unmarked cells are white.
const QColor kValgt(0, 255, 255);

QTableWidgetItem* celle(const QString& verdi) {
    return new QTableWidgetItem(verdi);
}

QString antallTekst(qsizetype antall) {
    return QStringLiteral("Ant: %1").arg(antall);
}

// Needs DM_Skjema to be set. The searches and the merge call it, while the constructor of this
// page does not.
Database& db() {
    return DM_Skjema->dbData;
}

} // namespace

// Builds the criteria and groups on the left and the values on the right, with one and two parts
// of the width. No search runs here; the grids stay empty until OppdaterForesatte is called.
TSideForesattduplikat::TSideForesattduplikat(QWidget* eier)
    : TOppsettSide(eier, "SideForesatte", "pnlTittelForesatte") {
    auto* venstre = new QVBoxLayout;
    venstre->addWidget(lagKriterier());
    venstre->addWidget(lagEtikett(this, "lblForesatteFunnet"));
    DBG_Foresatte = lagVerditabell(
        this, "DBG_Foresatte",
        {QStringLiteral("Etternavn"), QStringLiteral("Fornavn"), QStringLiteral("Antall")});
    DBG_Foresatte->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Foresatte->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a user's click emits cellClicked. Code that moves the current cell itself must
    // therefore call FyllMinnetabellForesatt afterwards.
    connect(DBG_Foresatte, &QTableWidget::cellClicked, this,
            [this](int rad, int) { trygt([this, rad] { DBG_ForesatteViewCellClick(rad); }); });
    venstre->addWidget(DBG_Foresatte, 1);
    lblAntall = lagEtikett(this, "lblAntallForesatte");
    lblAntall->setText(antallTekst(0));
    venstre->addWidget(lblAntall);

    auto* hoyre = new QVBoxLayout;
    hoyre->addWidget(lagEtikett(this, "lblVerdiLagring"));
    QStringList titler;
    for (const char* t : kVerdititler)
        titler << QString::fromUtf8(t);
    DBG_ForesattVerdi = lagVerditabell(this, "DBG_ForesattVerdi", titler);
    DBG_ForesattVerdi->setColumnHidden(0, true);
    connect(DBG_ForesattVerdi, &QTableWidget::cellClicked, this, [this](int rad, int kolonne) {
        trygt([this, rad, kolonne] { DBG_ForesattVerdiViewCellClick(rad, kolonne); });
    });
    hoyre->addWidget(DBG_ForesattVerdi, 1);
    btnFjernDup = lagKnapp(this, "btnFjernDup", true);
    connect(btnFjernDup, &QPushButton::clicked, this,
            [this] { trygt([this] { btnFjernDupClick(); }); });
    hoyre->addWidget(btnFjernDup, 0, Qt::AlignRight);

    auto* rad = new QHBoxLayout;
    rad->addLayout(venstre, 1);
    rad->addLayout(hoyre, 2);
    innhold()->addLayout(rad, 1);
}

// Creates the boxes in criterion order, so index k means the same in kriterier, kBokser and the
// Kriterier array.
QWidget* TSideForesattduplikat::lagKriterier() {
    auto* g = lag<QGroupBox>(this, "gbSokekriterier");
    auto* l = new QVBoxLayout(g);
    const Kriterier standard = StandardKriterier();
    for (int k = 0; k < AntallKriterier; ++k) {
        kriterier[k] = lag<QCheckBox>(g, kBokser[k]);
        kriterier[k]->setChecked(standard[k]);
        // The clicked signal is not emitted by setChecked, so setting a box from code starts no
        // search. All the boxes share one handler, since any change calls for the same new search.
        connect(kriterier[k], &QCheckBox::clicked, this,
                [this] { trygt([this] { chkSjekkFodselsdatoClick(); }); });
        l->addWidget(kriterier[k]);
    }
    // Every group is of one last name.
    kriterier[Etternavn]->setEnabled(false);
    return g;
}

Kriterier TSideForesattduplikat::valgteKriterier() const {
    Kriterier k{};
    for (int i = 0; i < AntallKriterier; ++i)
        k[i] = kriterier[i]->isChecked();
    // Set regardless of the box, so the last name takes part in each search even if the box's
    // state was changed from code.
    k[Etternavn] = true;
    return k;
}

// Returns the index into m_grupper, or -1 when no row is current or the row lies outside the list.
// With three groups, row 2 gives 2 and row 3 gives -1.
int TSideForesattduplikat::gjeldendeGruppe() const {
    const int rad = DBG_Foresatte->currentRow();
    return rad >= 0 && rad < m_grupper.size() ? rad : -1;
}

void TSideForesattduplikat::OppdaterForesatte() {
    SettFilterForesatt();
    FyllMinnetabellForesatt();
    SettSprak(m_malform);
    setFocus();
}

// Searches again and selects a row, but leaves the values grid as it was; callers follow up with
// FyllMinnetabellForesatt.
void TSideForesattduplikat::SettFilterForesatt() {
    // Read before m_grupper is replaced, because the row number means nothing in the new list. If
    // the group with Fid 25 was in row 1 and now comes first, row 0 is selected; if it is gone,
    // the first row is used.
    const int fid = gjeldendeGruppe() >= 0 ? m_grupper[gjeldendeGruppe()].Fid : 0;
    m_grupper = FinnGrupper(db(), BrukerTilgang.SkoleId, valgteKriterier());
    visGrupper();
    // Stay on the group shown when it is still there.
    int rad = 0;
    for (int i = 0; i < m_grupper.size(); ++i)
        if (m_grupper[i].Fid == fid)
            rad = i;
    if (!m_grupper.isEmpty())
        DBG_Foresatte->setCurrentCell(rad, 0);
}

void TSideForesattduplikat::visGrupper() {
    // Dropping all rows first also clears the current cell, so each caller must select a row again
    // afterwards.
    DBG_Foresatte->setRowCount(0);
    DBG_Foresatte->setRowCount(int(m_grupper.size()));
    for (int i = 0; i < m_grupper.size(); ++i) {
        const Gruppe& g = m_grupper[i];
        DBG_Foresatte->setItem(i, 0, celle(g.Etternavn));
        DBG_Foresatte->setItem(i, 1, celle(g.Fornavn));
        DBG_Foresatte->setItem(i, 2, celle(QString::number(g.antall)));
    }
    lblAntall->setText(antallTekst(m_grupper.size()));
}

// Loads the current group's members afresh, which discards marks not yet merged. Without a current
// group the list and the grid become empty.
void TSideForesattduplikat::FyllMinnetabellForesatt() {
    const int rad = gjeldendeGruppe();
    m_medlemmer =
        rad < 0 ? QVector<Medlem>()
                : FinnMedlemmer(db(), BrukerTilgang.SkoleId, valgteKriterier(), m_grupper[rad]);
    visVerdier();
}

void TSideForesattduplikat::visVerdier() {
    DBG_ForesattVerdi->setRowCount(int(m_medlemmer.size()));
    for (int r = 0; r < m_medlemmer.size(); ++r)
        for (int k = 0; k < int(std::size(kVerdikolonner)); ++k) {
            // The grid column is translated to a field number, which indexes both the text and the
            // std mark. setItem takes ownership of the cell and deletes the one it replaces.
            const int felt = kVerdikolonner[k];
            QTableWidgetItem* c = celle(Tekst(m_medlemmer[r], felt));
            c->setBackground(m_medlemmer[r].std[felt] ? kValgt : QColor(Qt::white));
            DBG_ForesattVerdi->setItem(r, k, c);
        }
}

void TSideForesattduplikat::chkSjekkFodselsdatoClick() {
    SettFilterForesatt();
    FyllMinnetabellForesatt();
}

void TSideForesattduplikat::DBG_ForesatteViewCellClick(int rad) {
    DBG_Foresatte->setCurrentCell(rad, 0);
    FyllMinnetabellForesatt();
}

// Marks the clicked cell's value through VelgVerdi, which works on m_medlemmer in memory and gets
// no database. Clicking column 2, for example, chooses for vAdresse. The whole grid is redrawn so
// that the colours follow the marks.
void TSideForesattduplikat::DBG_ForesattVerdiViewCellClick(int rad, int kolonne) {
    if (kolonne < 0 || kolonne >= int(std::size(kVerdikolonner)) || rad < 0 ||
        rad >= m_medlemmer.size())
        return;
    const BusyCursor venter;
    VelgVerdi(m_medlemmer, rad, kVerdikolonner[kolonne]);
    visVerdier();
}

// Merges the current group after a Yes; any other answer leaves everything unchanged.
void TSideForesattduplikat::btnFjernDupClick() {
    const int rad = gjeldendeGruppe();
    if (rad < 0 || m_medlemmer.isEmpty())
        return;
    if (VisMeldingBoks(QStringLiteral("Vil du slå sammen aktuelle foresatte?"),
                       QStringLiteral("Duplikater"), mbJaNei + mbSporsmal) != mrYes)
        return;
    const BusyCursor venter;
    // The group after the merged one is shown next (or the first when there is none).
    const int neste = rad + 1 < m_grupper.size() ? m_grupper[rad + 1].Fid : 0;
    SlaSammen(db(), BrukerTilgang.SkoleId, m_medlemmer);
    m_grupper = FinnGrupper(db(), BrukerTilgang.SkoleId, valgteKriterier());
    visGrupper();
    int ny = 0;
    for (int i = 0; i < m_grupper.size(); ++i)
        if (m_grupper[i].Fid == neste)
            ny = i;
    if (!m_grupper.isEmpty())
        DBG_Foresatte->setCurrentCell(ny, 0);
    // Runs after the row is selected, since it reads the current group. When no groups remain it
    // empties the values grid.
    FyllMinnetabellForesatt();
}

void TSideForesattduplikat::SettSprak(Malform malform) {
    // Kept so that OppdaterForesatte can apply the same language again.
    m_malform = malform;
    kTekster.apply(this, malform);
    DBG_Foresatte->setHorizontalHeaderLabels({iMalform(malform, "Etternavn", "Etternamn"),
                                              iMalform(malform, "Fornavn", "Fornamn"),
                                              iMalform(malform, "Antall", "Antal")});
    // Only the first two value headings change with the language; the others keep their text from
    // kVerdititler.
    DBG_ForesattVerdi->horizontalHeaderItem(0)->setText(
        iMalform(malform, "Etternavn", "Etternamn"));
    DBG_ForesattVerdi->horizontalHeaderItem(1)->setText(iMalform(malform, "Fornavn", "Fornamn"));
}
