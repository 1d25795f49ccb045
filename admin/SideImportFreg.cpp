/*
 * Lets a user pick children from imported population register data and import them into a school
 * class. The InitFregImport method fills the choices and opens the dataset sqlFreg, which feeds
 * both the grid and the detail fields. District and birth year narrow the rows through a filter on
 * that dataset, without a new query. A change of filter, class or selection ends in oppdaterKnapp,
 * which decides whether the import may start. The import itself turns the selected rows into ids,
 * hands them to ImporterFregElever and then refreshes the list.
 */
#include "admin/SideImportFreg.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "exchange/FregElever.h"
#include "exchange/FregImport.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// First entry of the birth year list. The filter compares the chosen text with this constant, so
// list and filter must share it.
const QString kAlle = QStringLiteral("<Alle>");
const QString kTittel = QStringLiteral("Import folkeregister");

// The fields the list shows at first; the others wait in the column chooser.
const QStringList kSynlige{QStringLiteral("ElevNavn"), QStringLiteral("Fødselsdato"),
                           QStringLiteral("ElevAdresse"), QStringLiteral("Foresatt1Navn"),
                           QStringLiteral("Foresatt2Navn")};

// The list's field names as written here: PostgreSQL gives them back in lower case.
const QStringList kFeltnavn{QStringLiteral("fregid"),
                            QStringLiteral("ElevNavn"),
                            QStringLiteral("Id"),
                            QStringLiteral("Fødselsdato"),
                            QStringLiteral("Personnummer"),
                            QStringLiteral("Etternavn"),
                            QStringLiteral("Fornavn"),
                            QStringLiteral("Adresse"),
                            QStringLiteral("Postnummer"),
                            QStringLiteral("Krets"),
                            QStringLiteral("Status"),
                            QStringLiteral("Foresatt1Født"),
                            QStringLiteral("Foresatt1Personnr"),
                            QStringLiteral("Foresatt1Etternavn"),
                            QStringLiteral("Foresatt1Fornavn"),
                            QStringLiteral("Foresatt1Adresse"),
                            QStringLiteral("Foresatt1Postnr"),
                            QStringLiteral("Foresatt2Født"),
                            QStringLiteral("Foresatt2Personnr"),
                            QStringLiteral("Foresatt2Fornavn"),
                            QStringLiteral("Foresatt2Etternavn"),
                            QStringLiteral("Foresatt2Adresse"),
                            QStringLiteral("Foresatt2Postnr"),
                            QStringLiteral("Foresatt1Telefon"),
                            QStringLiteral("Foresatt2Telefon"),
                            QStringLiteral("ElevAdresse"),
                            QStringLiteral("Foresatt1Navn"),
                            QStringLiteral("Foresatt2Navn"),
                            QStringLiteral("Aar")};

// Gives a database field name the spelling of kFeltnavn, ignoring case: "elevnavn" comes back as
// "ElevNavn". A name that is not in the list is returned unchanged, so a new query field still
// gets a heading.
QString visningsnavn(const QString& felt) {
    for (const QString& navn : kFeltnavn)
        if (navn.compare(felt, Qt::CaseInsensitive) == 0)
            return navn;
    return felt;
}

// Steps 3 and 4 matter to the code too: fyllKlasser offers only classes of the active school year,
// and with no class to choose the import button stays disabled.
const char* const kVeiledning = "1. Importer fil fra folkeregisteret\n"
                                "2. Kjør opprykk av øvrige klasser/elever til nytt skoleår\n"
                                "3. Stå i riktig skoleår (dit du vil importere elevene)\n"
                                "4. Legg inn klasse(r) for de nye elevene\n"
                                "5. Kjør gjennom folkeregistervask (Oppsett - Folkeregister)\n"
                                "6. Angi krets\n"
                                "7. Velg klasse, dit du vil importere elevene\n"
                                "8. Importer!";

// The page is shown in Bokmål: its Nynorsk column repeats the Bokmål captions.
const CaptionTable kTekster{
    {"lblImportFregTittel", " Importere nye elever fra folkeregister",
     " Importere nye elever fra folkeregister"},
    {"lblImportFregKrets", "Velg krets:", "Velg krets:"},
    {"lblImportFregFodtAr", "Velg fødselsår:", "Velg fødselsår:"},
    {"lblTilKlasse", "Til klasse:", "Til klasse:"},
    {"lblImportFregVeiledning", kVeiledning, kVeiledning},
    {"btnVelgAlle", "Velg alle", "Velg alle"},
    {"btnVisKolonner", "Vis kolonner", "Vis kolonner"},
    {"chkVisAlle", "Vis detaljer", "Vis detaljer"},
    {"btnFregImporter", "Importer valgte elever", "Importer valgte elever"},
    {"pnlFregMelding", "Ingen valg ELLER flere valgt....", "Ingen valg ELLER flere valgt...."},
};

// The style defaults to 64; the error branches of the import pass 16 instead.
void melding(const QString& tekst, int stil = 64) {
    VisMeldingBoks(tekst, kTittel, stil);
}

} // namespace

// The calculated field is registered before any query is opened, so it is in place when
// InitFregImport opens the dataset and builds the columns.
TSideImportFreg::TSideImportFreg(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlImportFreg"));
    sqlFreg.setReadOnly(true);
    // The birth year is derived from the date of each row: 17 May 2018 gives 2018. A missing or
    // invalid date gives an empty value instead of year 0.
    sqlFreg.addCalculatedField(QStringLiteral("Aar"), [](const Dataset& ds, int rad) {
        const QDate fodt = ds.rawRowValue(rad, QStringLiteral("Fødselsdato")).toDate();
        return fodt.isValid() ? QVariant(fodt.year()) : QVariant();
    });
    byggSkjema();
}

void TSideImportFreg::byggSkjema() {
    auto* lag = new QVBoxLayout(this);
    auto* tittel = lagTittel(this, "lblImportFregTittel");
    lag->addWidget(tittel);

    auto* topp = new QHBoxLayout;
    auto* valg = new QFormLayout;
    cbImportFregKrets = navngi(new QComboBox(this), "cbImportFregKrets");
    cbImportFregFodtAr = navngi(new QComboBox(this), "cbImportFregFodtAr");
    cbTilKlasse = navngi(new QComboBox(this), "cbTilKlasse");
    valg->addRow(lagEtikett(this, "lblImportFregKrets"), cbImportFregKrets);
    valg->addRow(lagEtikett(this, "lblImportFregFodtAr"), cbImportFregFodtAr);
    valg->addRow(lagEtikett(this, "lblTilKlasse"), cbTilKlasse);
    // Both filter boxes share one slot, since the filter is always built from the two together.
    // The activated signal comes only from the user's own choice, not from setCurrentIndex, so
    // InitFregImport has to call the slot itself.
    connect(cbImportFregKrets, &QComboBox::activated, this,
            &TSideImportFreg::cbImportFregFodtArClick);
    connect(cbImportFregFodtAr, &QComboBox::activated, this,
            &TSideImportFreg::cbImportFregFodtArClick);
    connect(cbTilKlasse, &QComboBox::activated, this, &TSideImportFreg::cbTilKlasseClick);
    topp->addLayout(valg);
    topp->addWidget(lagEtikett(this, "lblImportFregVeiledning"), 1);
    lag->addLayout(topp);

    dbgFregImportView = navngi(new GridView(this), "dbgFregImportView");
    dbgFregImportView->setDataset(&sqlFreg);
    dbgFregImportView->setEditable(false);
    // Several rows may be selected, because one import can take many children into the same class.
    dbgFregImportView->setMultiSelect(true);
    dbgFregImportView->setRowSelect(true);
    dbgFregImportView->setColumnsMovable(true);
    dbgFregImportView->setEmptyText(QStringLiteral("ingen data funnet"));
    connect(dbgFregImportView->table()->selectionModel(), &QItemSelectionModel::selectionChanged,
            this, &TSideImportFreg::dbgFregImportViewSelectionChanged);
    lag->addWidget(dbgFregImportView, 1);

    auto* knapper = new QHBoxLayout;
    btnFregImporter = lagKnapp(this, "btnFregImporter");
    btnVelgAlle = lagKnapp(this, "btnVelgAlle");
    btnVisKolonner = lagKnapp(this, "btnVisKolonner");
    chkVisAlle = navngi(new QCheckBox(this), "chkVisAlle");
    connect(btnFregImporter, &QPushButton::clicked, this, &TSideImportFreg::btnFregImporterClick);
    connect(btnVelgAlle, &QPushButton::clicked, this, &TSideImportFreg::btnVelgAlleClick);
    connect(btnVisKolonner, &QPushButton::clicked, this, &TSideImportFreg::btnVisKolonnerClick);
    connect(chkVisAlle, &QCheckBox::clicked, this, &TSideImportFreg::chkVisAlleClick);
    for (QWidget* w : std::initializer_list<QWidget*>{btnVelgAlle, btnVisKolonner, chkVisAlle})
        knapper->addWidget(w);
    knapper->addStretch();
    knapper->addWidget(btnFregImporter);
    // Nothing is selected yet; oppdaterKnapp enables the button once there are both rows and a
    // class.
    btnFregImporter->setEnabled(false);
    lag->addLayout(knapper);
    lag->addWidget(byggDetaljer());
    // The captions are applied by object name, so this comes after all the named widgets have been
    // made.
    brukTekster(this, kTekster, Malform::Bokmal);
    // The check box starts unticked, and this call hides the detail panel to match. It must follow
    // byggDetaljer, which creates the panel.
    chkVisAlleClick();
}

// Builds the read-only detail fields for a single child and, on top of them, the label that covers
// them when the selection is not exactly one row.
QWidget* TSideImportFreg::byggDetaljer() {
    pnlImportFregBunn = navngi(new QWidget(this), "pnlImportFregBunn");
    auto* rutenett = new QGridLayout(pnlImportFregBunn);
    // Makes one field bound to sqlFreg and places it in the grid layout. The field name doubles as
    // object name, and the birth date gets a date editor instead of a plain one.
    const auto felt = [&](const char* navn, int rad, int kolonne, bool skyggelagt = false) {
        QLineEdit* edit = nullptr;
        if (QString::fromUtf8(navn) == QStringLiteral("Fødselsdato")) {
            auto* dato = new DbDateEdit(pnlImportFregBunn);
            dato->link().bind(&sqlFreg, QString::fromUtf8(navn));
            edit = dato;
        } else {
            auto* tekst = new DbEdit(pnlImportFregBunn);
            tekst->bind(&sqlFreg, QString::fromUtf8(navn));
            edit = tekst;
        }
        edit->setObjectName(QString::fromUtf8(navn));
        edit->setReadOnly(true);
        if (skyggelagt)
            edit->setStyleSheet(QStringLiteral("background: palette(window);"));
        rutenett->addWidget(edit, rad, kolonne);
    };
    felt("ElevNavn", 0, 0);
    felt("Fødselsdato", 0, 1);
    felt("Adresse", 1, 0, true);
    felt("Postnummer", 1, 1, true);
    felt("Foresatt1Navn", 2, 0);
    felt("Foresatt1Adresse", 3, 0);
    felt("Foresatt1Postnr", 3, 1);
    felt("Foresatt2Navn", 4, 0);
    felt("Foresatt2Adresse", 5, 0);
    felt("Foresatt2Postnr", 5, 1);
    pnlFregMelding = lagEtikett(pnlImportFregBunn, "pnlFregMelding");
    pnlFregMelding->setAlignment(Qt::AlignCenter);
    pnlFregMelding->setAutoFillBackground(true);
    // Spans rows 0 to 5 and both columns, the same cells as the fields. Its filled background
    // keeps the fields from showing through.
    rutenett->addWidget(pnlFregMelding, 0, 0, 6, 2);
    return pnlImportFregBunn;
}

// Lists the classes of the user's school in the active school year, by level and then name. Each
// entry carries the class id as its data, which the import reads back. The first class is
// preselected; with none the index is -1, which blocks the import.
void TSideImportFreg::fyllKlasser() {
    cbTilKlasse->clear();
    Database& db = DM_Skjema->dbData;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND "
                                         "SkoleAr = ? ORDER BY KlasseTrinn, KlasseNavn"),
                          {BrukerTilgang.SkoleId, AktivtSkoleAr});
    while (q.next())
        cbTilKlasse->addItem(q.value(1).toString(), q.value(0));
    cbTilKlasse->setCurrentIndex(cbTilKlasse->count() > 0 ? 0 : -1);
}

// Loads the page from the database and may be called again to reload it. The order matters: the
// dataset needs its database before it opens, and the columns can be built only from the fields of
// an open query.
void TSideImportFreg::InitFregImport() {
    Database& db = DM_Skjema->dbData;
    sqlFreg.setDatabase(&db);
    cbImportFregKrets->clear();
    const std::optional<QStringList> kretser = FregKretser(db);
    // No value means that the data lack school districts, and the rest of the loading is skipped.
    // An empty list is a different case: loading goes on and no district filter applies.
    if (!kretser) {
        melding(QStringLiteral("Importerte data er for gamle. Dataene må inneholde skolekrets for "
                               "at importen skal virke."));
        return;
    }
    cbImportFregKrets->addItems(*kretser);
    cbImportFregKrets->setCurrentIndex(kretser->isEmpty() ? -1 : 0);
    cbImportFregFodtAr->clear();
    cbImportFregFodtAr->addItem(kAlle);
    for (const int ar : FregFodselsar(db))
        cbImportFregFodtAr->addItem(QString::number(ar));
    cbImportFregFodtAr->setCurrentIndex(0);
    fyllKlasser();
    try {
        sqlFreg.close();
        // Drops the filter of an earlier load; a new one is set from the boxes once the query is
        // open.
        sqlFreg.clearFilter();
        sqlFreg.setSql(FregSql(), FregParametre(BrukerTilgang.SkoleId, AktivtSkoleAr));
        sqlFreg.open();
        byggKolonner();
    } catch (const DbError&) {
        melding(QStringLiteral("Data fra folkeregisteret er ikke klargjort."));
        return;
    }
    // Applies the preselected district and "<Alle>" to the new rows, as if the user had chosen
    // them.
    cbImportFregFodtArClick();
}

// Makes a column for each field of the open query. Visibility is tested on the caption and not on
// the field name, because kSynlige is case sensitive and the database returns lower case names.
void TSideImportFreg::byggKolonner() {
    QVector<GridColumn> kolonner;
    for (const Dataset::Field& f : sqlFreg.fields()) {
        GridColumn k(f.name, visningsnavn(f.name));
        k.visible = kSynlige.contains(k.caption);
        k.readOnly = true;
        kolonner << k;
    }
    dbgFregImportView->setColumns(kolonner);
    oppdaterKnapp();
}

// Replaces the row filter with one built from both boxes. With a district chosen and the year
// 2018, a row stays only if its district matches, ignoring case, and the child was born in 2018.
void TSideImportFreg::cbImportFregFodtArClick() {
    const QString krets =
        cbImportFregKrets->currentIndex() >= 0 ? cbImportFregKrets->currentText() : QString();
    const bool medKrets = cbImportFregKrets->currentIndex() >= 0;
    const QString arTekst = cbImportFregFodtAr->currentText();
    // Year 0 stands for no year limit.
    const int ar = arTekst == kAlle ? 0 : arTekst.toInt();
    // The values are captured by copy, since the dataset keeps the filter after this method has
    // returned.
    sqlFreg.setFilter([=](const Dataset& ds, int rad) {
        if (medKrets && ds.rawRowValue(rad, QStringLiteral("Krets"))
                            .toString()
                            .compare(krets, Qt::CaseInsensitive))
            return false;
        // An invalid date has year 0 in Qt, so a child without a birth date is shown under
        // "<Alle>" but under no specific year.
        return ar == 0 || ds.rawRowValue(rad, QStringLiteral("Fødselsdato")).toDate().year() == ar;
    });
    // The selection is held as row numbers, which may point to other children after a new filter,
    // so it is emptied.
    dbgFregImportView->selectRows({});
    oppdaterKnapp();
}

void TSideImportFreg::cbTilKlasseClick() {
    oppdaterKnapp();
}

void TSideImportFreg::dbgFregImportViewSelectionChanged() {
    oppdaterKnapp();
}

// The import needs at least one row and a class, while the details need exactly one row. With
// three rows and a class, the button is enabled and the message covers the fields; with one row,
// the message is hidden.
void TSideImportFreg::oppdaterKnapp() {
    const int valgt = int(dbgFregImportView->selectedRows().size());
    btnFregImporter->setEnabled(valgt > 0 && cbTilKlasse->currentIndex() >= 0);
    pnlFregMelding->setVisible(valgt != 1);
}

void TSideImportFreg::chkVisAlleClick() {
    pnlImportFregBunn->setVisible(chkVisAlle->isChecked());
}

void TSideImportFreg::btnVelgAlleClick() {
    QVector<int> alle;
    for (int rad = 0; rad < sqlFreg.rowCount(); ++rad)
        alle << rad;
    dbgFregImportView->selectRows(alle);
    oppdaterKnapp();
}

void TSideImportFreg::btnVisKolonnerClick() {
    // Places the chooser at the middle of the grid's top edge, in screen coordinates: a grid 800
    // wide gives x = 400 before the mapping.
    const QPoint hjorne = dbgFregImportView->mapToGlobal(QPoint(dbgFregImportView->width() / 2, 0));
    dbgFregImportView->setColumnsMovable(true);
    dbgFregImportView->showColumnChooser(hjorne, QSize(200, 300));
}

// Imports the selected children into the chosen class. The two opening checks repeat the
// conditions of oppdaterKnapp. On an error the method returns before the selection is cleared, so
// the user can try again with the same rows.
void TSideImportFreg::btnFregImporterClick() {
    const QVector<int> valgt = dbgFregImportView->selectedRows();
    if (valgt.isEmpty()) {
        melding(QStringLiteral("Ingen elever valgt"));
        return;
    }
    if (cbTilKlasse->currentIndex() < 0)
        return;
    // Row numbers are turned into register ids before the import, as only the ids identify the
    // children outside this list.
    QVector<qint64> ider;
    for (const int rad : valgt)
        ider << sqlFreg.valueAt(rad, QStringLiteral("fregid")).toLongLong();
    const int klasseId = cbTilKlasse->currentData().toInt();
    try {
        // Lives only inside the try block, so it is gone before any message box opens, on success
        // as well as on error.
        BusyCursor opptatt;
        ImporterFregElever(DM_Skjema->dbData, ider, klasseId, BrukerTilgang.SkoleId, AktivtSkoleAr);
    } catch (const FregFeil& e) {
        melding(e.tekst(), 16);
        return;
    } catch (const DbError& e) {
        melding(e.message(), 16);
        return;
    }
    melding(QString::number(valgt.size()) + QStringLiteral(" elever importert"));
    // The selection is emptied before the refresh, so that old row numbers are not carried over to
    // the reloaded list.
    dbgFregImportView->selectRows({});
    sqlFreg.refresh();
    oppdaterKnapp();
}
