// The staff page and the rooms page of the school base data. The staff list is the data
// module's TLerer (every staff member of the current school, those who left hidden unless
// asked for); the rooms are the form's own sqlRom.

#include "admin/FRMGrunnlagsdata.h"

#include "admin/FRMGrunnlagsdataFelles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>

using Grunnlagsdata::trygt;

namespace {

const QString kId = QStringLiteral("Id");
const QString kPersonNr = QStringLiteral("PersonNr");
const QString kBildeFil = QStringLiteral("BildeFil");

constexpr int kJa = 6;
constexpr int kJaNei = 4 + 32;

bool nynorsk() {
    return AktivMalform == QString::fromUtf8("NN");
}

QString bmnn(const char* bm, const char* nn) {
    return QString::fromUtf8(nynorsk() ? nn : bm);
}

Dataset* lerer() {
    return DM_Skjema ? &DM_Skjema->TLerer : nullptr;
}

QString antallTekst(const Dataset& ds) {
    return QStringLiteral("Ant: ") + QString::number(ds.isOpen() ? ds.rowCount() : 0);
}

// The school's picture folder as a folder of this system: the stored text ends with a
// backslash, which is a separator here too.
QString bildeMappe() {
    if (!DM_Skjema || !DM_Skjema->TSkole.isOpen())
        return {};
    QString mappe = DM_Skjema->TSkole.text(QStringLiteral("BildeMappe")).trimmed();
    mappe.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return mappe;
}

QString bildeSti(const QString& mappe, const QString& fil) {
    if (mappe.isEmpty() || fil.trimmed().isEmpty())
        return {};
    return QDir(mappe).filePath(fil.trimmed());
}

// Reopens a dataset and returns to the row with the noted id, the first row otherwise.
void gjenapne(Dataset& ds, const QVariant& id) {
    ds.disableControls();
    try {
        ds.close();
        ds.open();
        if (id.isNull() || !ds.locate(kId, id))
            ds.first();
    } catch (...) {
        ds.enableControls();
        throw;
    }
    ds.enableControls();
}

QVariant gjeldendeId(const Dataset& ds) {
    return ds.isOpen() && !ds.isEmpty() ? ds.value(kId) : QVariant();
}

int tast(const QKeyEvent* e) {
    return e->key();
}

} // namespace

// ---- Wiring -------------------------------------------------------------------------------------

bool TFRM_Grunnlagsdata::redigerbar() const {
    return K_Ny_Lerer->isEnabledTo(const_cast<TFRM_Grunnlagsdata*>(this));
}

// The keys of the staff and room lists: Page Up/Down change the page, Insert adds a row while
// the form is editable.
void TFRM_Grunnlagsdata::listeTaster(GridView* liste, void (TFRM_Grunnlagsdata::*ny)()) {
    liste->setKeyHook([this, ny](QKeyEvent* e) {
        switch (tast(e)) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            trygt([&] { ByttFlipp(tast(e) == Qt::Key_PageUp ? 33 : 34); });
            return true;
        case Qt::Key_Insert:
            if (redigerbar())
                trygt([this, ny] { (this->*ny)(); });
            return true;
        default:
            return false;
        }
    });
}

void TFRM_Grunnlagsdata::kobleSidePersonale() {
    DBG_PersonaleView->setEditable(false);
    connect(K_Ny_Lerer, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Ny_LererClick(); }); });
    connect(K_Slett_Lerer, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_LererClick(); }); });
    connect(chkVisSluttet, &QCheckBox::clicked, this,
            [this] { trygt([this] { chkVisSluttetClick(); }); });
    connect(DBG_PersonaleView, &GridView::cellClicked, this,
            [this] { trygt([this] { VisPersonaleBilde(); }); });
    connect(popPersonale, &QMenu::aboutToShow, this,
            [this] { mnuLererMultiselect->setChecked(DBG_PersonaleView->isMultiSelect()); });
    connect(mnuLererMultiselect, &QAction::triggered, this,
            [this] { DBG_PersonaleView->setMultiSelect(!DBG_PersonaleView->isMultiSelect()); });
    connect(mnuBildeFil, &QAction::triggered, this,
            [this] { trygt([this] { mnuBildeFilClick(); }); });
    // Only digits and the separators a personal number may be typed with.
    dtxtPersonnr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,.]*")), dtxtPersonnr));
    connect(dtxtPersonnr, &QLineEdit::textChanged, this,
            [this] { trygt([this] { SjekkPersonnrPersonale(); }); });
    listeTaster(DBG_PersonaleView, &TFRM_Grunnlagsdata::K_Ny_LererClick);
    QWidget* felt = findChild<QWidget*>(QStringLiteral("pnlPersonaleHoyre"));
    connect(qApp, &QApplication::focusChanged, this, [this, felt](QWidget* fra, QWidget* til) {
        if (fra && felt->isAncestorOf(fra))
            trygt([&] { PersonaleFeltExit(fra); });
        if (fra && SidePersonale->isAncestorOf(fra) && !(til && SidePersonale->isAncestorOf(til)))
            trygt([this] { SidePersonaleExit(); });
    });
}

void TFRM_Grunnlagsdata::kobleSideRom() {
    sqlRom.setAfterInsert([](Dataset& ds) {
        ds.setValue(QStringLiteral("Kode"), QStringLiteral(""));
        ds.setValue(QStringLiteral("Navn"), QStringLiteral(""));
        ds.setValue(QStringLiteral("IkkeBruk"), false);
        ds.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    });
    connect(K_Ny_Rom, &QPushButton::clicked, this, [this] { trygt([this] { K_Ny_RomClick(); }); });
    connect(K_Slett_Rom, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_RomClick(); }); });
    listeTaster(DBG_RomView, &TFRM_Grunnlagsdata::K_Ny_RomClick);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && SideRom->isAncestorOf(fra) && !(til && SideRom->isAncestorOf(til)))
            trygt([this] { SideRomExit(); });
    });
}

void TFRM_Grunnlagsdata::lesemodusPersonaleRom(bool skrivebeskyttet) {
    for (QWidget* k : {static_cast<QWidget*>(K_Ny_Lerer), static_cast<QWidget*>(K_Slett_Lerer),
                       static_cast<QWidget*>(K_Ny_Rom), static_cast<QWidget*>(K_Slett_Rom)})
        k->setEnabled(!skrivebeskyttet);
    mnuBildeFil->setEnabled(!skrivebeskyttet);
    QWidget* felt = findChild<QWidget*>(QStringLiteral("pnlPersonaleHoyre"));
    for (auto* e : felt->findChildren<QLineEdit*>())
        e->setReadOnly(skrivebeskyttet);
    for (auto* c : felt->findChildren<QCheckBox*>())
        c->setEnabled(!skrivebeskyttet);
    DBG_RomView->setEditable(!skrivebeskyttet);
    findChild<DbMemo*>(QStringLiteral("dmemRomMerknad"))->setReadOnly(skrivebeskyttet);
}

// ---- Staff list ---------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::RefreshPersonale() {
    Dataset* ds = lerer();
    if (!ds)
        return;
    gjenapne(*ds, gjeldendeId(*ds));
    settAntallPersonale();
    VisPersonaleBilde();
}

void TFRM_Grunnlagsdata::settAntallPersonale() {
    if (Dataset* ds = lerer())
        lblAntallPersonale->setText(antallTekst(*ds));
}

void TFRM_Grunnlagsdata::chkVisSluttetClick() {
    Dataset* ds = lerer();
    if (!ds)
        return;
    if (chkVisSluttet->isChecked())
        ds->clearFilter();
    else
        ds->setFilter([](const Dataset& d, int rad) {
            return !d.rawRowValue(rad, QStringLiteral("Sluttet")).toBool();
        });
    settAntallPersonale();
}

void TFRM_Grunnlagsdata::K_Ny_LererClick() {
    Dataset* ds = lerer();
    if (!ds || !redigerbar())
        return;
    // No password is written: a new staff member has none until one is set in the settings.
    DM_Skjema->dbData.exec(
        QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Sluttet, RapportGruppeId, "
                       "Pedagogisk) VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral(""), BrukerTilgang.SkoleId, false, 0, true});
    try {
        gjenapne(*ds, QVariant());
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Personale: ") + e.detail(), 1);
    }
    settAntallPersonale();
    DBG_PersonaleView->setFocus();
}

void TFRM_Grunnlagsdata::K_Slett_LererClick() {
    Dataset* ds = lerer();
    if (!ds || !redigerbar() || !ds->isOpen() || ds->isEmpty())
        return;
    SlettPersonale();
    settAntallPersonale();
    DBG_PersonaleView->setFocus();
}

void TFRM_Grunnlagsdata::SlettPersonale() {
    Dataset& ds = *lerer();
    const QString navn = (ds.text(QStringLiteral("Fornavn")) + QLatin1Char(' ') +
                          ds.text(QStringLiteral("Etternavn")))
                             .trimmed();
    const QString sporsmal = navn.isEmpty()
                                 ? bmnn("Vil du slette den valgte personen fra personalet?",
                                        "Vil du slette den valde personen frå personalet?")
                                 : QStringLiteral("Vil du slette ") + navn +
                                       bmnn(" fra personalet?", " frå personalet?");
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slett personale"), kJaNei) != kJa)
        return;
    const QVariant id = ds.value(kId);
    Database& db = DM_Skjema->dbData;
    sqlLererAr.close();
    sqlKontaktLerer.close();
    {
        // The teacher rows and the staff row go together or not at all.
        Transaction t(db);
        for (const char* tabell : {"LererAr", "KontaktLerer"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE LererId = ? AND SkoleId = ?")
                        .arg(QString::fromUtf8(tabell)),
                    {id, BrukerTilgang.SkoleId});
        db.exec(QStringLiteral("DELETE FROM Lerer WHERE Id = ?"), {id});
        t.commit();
    }
    for (Dataset* d : {&sqlLererAr, &sqlKontaktLerer})
        if (!d->sql().isEmpty())
            d->open();
    gjenapne(ds, QVariant());
}

// ---- Staff fields -------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SjekkPersonnrPersonale() {
    Dataset* ds = lerer();
    if (!ds || !ds->isOpen())
        return;
    const QDate fodt = ds->asDate(QStringLiteral("Født"));
    const QString nummer = (fodt.isValid() ? fodt.toString(QStringLiteral("ddMMyy")) : QString()) +
                           dtxtPersonnr->text();
    QPalette p = dtxtPersonnr->palette();
    p.setColor(QPalette::Base, SjekkFodselsnummer(nummer) ? QColor(Qt::white) : FargeFeil);
    dtxtPersonnr->setPalette(p);
}

bool TFRM_Grunnlagsdata::PersonaleFeltExit(QWidget* felt) {
    Dataset* ds = lerer();
    if (!ds || !ds->isEditing())
        return true;
    if (felt == dtxtPersonnr && !BareSiffer(dtxtPersonnr->text())) {
        VisMeldingBoks(QStringLiteral("Personnummer kan kun inneholde nummer!"), ProgNavn, 48);
        dtxtPersonnr->setFocus();
        return false;
    }
    ds->post();
    if (felt == dtxtFodt)
        SjekkPersonnrPersonale();
    return true;
}

void TFRM_Grunnlagsdata::SidePersonaleExit() {
    Dataset* ds = lerer();
    if (ds && ds->isEditing() && BareSiffer(dtxtPersonnr->text()))
        ds->post();
    sqlVelgLerer.refresh();
}

// ---- Photo --------------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::VisPersonaleBilde() {
    Dataset* ds = lerer();
    const QString fil = ds && ds->isOpen() ? ds->text(kBildeFil).trimmed() : QString();
    const QString sti = bildeSti(bildeMappe(), fil);
    const QPixmap bilde = !sti.isEmpty() && QFileInfo::exists(sti) ? QPixmap(sti) : QPixmap();
    imgBilde->setPixmap(bilde);
    imgBilde->setVisible(!bilde.isNull());
    pnlBilde->setText(bilde.isNull() ? QStringLiteral("(Uten bilde)") : QString());
    lblBildeFil->setText(fil);
}

void TFRM_Grunnlagsdata::mnuBildeFilClick() {
    Dataset* ds = lerer();
    if (!ds || !ds->isOpen() || ds->isEmpty())
        return;
    const QString mappe = bildeMappe();
    const QString sti = bmnn("Sti til mappen med bilder finner du under Skolen - Generelt.",
                             "Sti til mappa med bilete finn du under Skolen - Generelt.");
    if (mappe.isEmpty()) {
        VisMeldingBoks(
            bmnn("Du har ikke gitt inn sti til mappen som inneholder bilde av personalet!",
                 "Du har ikkje gitt inn sti til mappa som inneheld bilete av personalet!") +
                QLatin1Char('\n') +
                bmnn("Du må fylle inn dette før du kan legge til bilde.",
                     "Du må fylle inn dette før du kan leggje til bilete.") +
                QLatin1Char('\n') + sti,
            ProgNavn, 48);
        return;
    }
    if (!QDir(mappe).exists()) {
        VisMeldingBoks(bmnn("Mappen som er oppført som skolens bildemappe er ugyldig!!",
                            "Mappa som er oppført som skolen si biletemappe er ugyldig!!") +
                           QLatin1Char('\n') +
                           bmnn("Du må rette opp dette før du kan legge til bilde.",
                                "Du må rette opp dette før du kan leggje til bilete.") +
                           QLatin1Char('\n') + sti,
                       ProgNavn, 48);
        return;
    }
    QFileDialog dialog(this, QStringLiteral("Velg bildefil"), mappe);
    dialog.setObjectName(QStringLiteral("dlgVelgFil"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QString naa = bildeSti(mappe, ds->text(kBildeFil));
    if (!naa.isEmpty() && QFileInfo::exists(naa))
        dialog.selectFile(naa);
    if (Dialogs::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!ds->isEditing())
        ds->edit();
    ds->setValue(kBildeFil, QFileInfo(dialog.selectedFiles().constFirst()).fileName());
    ds->post();
    VisPersonaleBilde();
}

// ---- Rooms --------------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::RefreshRom() {
    const QVariant id = gjeldendeId(sqlRom);
    sqlRom.close();
    sqlRom.setSql(QStringLiteral("SELECT * FROM Rom WHERE SkoleId = ? ORDER BY Kode, Navn"),
                  {BrukerTilgang.SkoleId});
    sqlRom.setBaseTable(QStringLiteral("Rom"));
    gjenapne(sqlRom, id);
}

void TFRM_Grunnlagsdata::settAntallRom() {
    lblAntallRom->setText(antallTekst(sqlRom));
}

void TFRM_Grunnlagsdata::K_Ny_RomClick() {
    if (!redigerbar() || !sqlRom.isOpen())
        return;
    sqlRom.insert();
    settAntallRom();
    DBG_RomView->setFocus();
}

void TFRM_Grunnlagsdata::K_Slett_RomClick() {
    if (!redigerbar() || !sqlRom.isOpen() || sqlRom.isEmpty())
        return;
    const QString sporsmal = QStringLiteral("Vil du slette rommet ") +
                             sqlRom.text(QStringLiteral("Kode")).trimmed() + QStringLiteral(" - ") +
                             sqlRom.text(QStringLiteral("Navn")).trimmed() + QLatin1Char('?');
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slett Rom"), kJaNei) != kJa)
        return;
    sqlRom.remove();
    settAntallRom();
}

void TFRM_Grunnlagsdata::SideRomExit() {
    if (!sqlRom.isEditing())
        return;
    sqlRom.post();
    sqlVelgRom.refresh();
}
