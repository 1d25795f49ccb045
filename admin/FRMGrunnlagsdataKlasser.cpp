// The classes page of the school base data: the class list of the current school year, the
// chosen class (which is the current class of the whole program), new and deleted classes and
// the class's own fields on sub-page "Generelt".

#include "admin/FRMGrunnlagsdata.h"

#include "admin/FRMGrunnlagsdataFelles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

using Grunnlagsdata::Timeglass;
using Grunnlagsdata::trygt;

namespace {

constexpr int kTastPgUp = 33;
constexpr int kTastPgDn = 34;
constexpr int kTastOpp = 38;
constexpr int kTastHoyre = 39;
constexpr int kTastNed = 40;

const QString kId = QStringLiteral("Id");
const QString kLereplan = QStringLiteral("Læreplan");
const QString kBildeMappe = QStringLiteral("BildeMappe");

// The first school year in which only the newer curriculum may be chosen.
const QString kForsteAarUtenL97 = QStringLiteral("2008-2009");

bool nynorsk() {
    return AktivMalform == QString::fromUtf8("NN");
}

QString slettHinderTekst(const char* bm, const char* nn) {
    return nynorsk()
               ? QStringLiteral("Du kan ikkje slette klassa så lenge\n") + QString::fromUtf8(nn)
               : QStringLiteral("Du kan ikke slette klassen så lenge\n") + QString::fromUtf8(bm);
}

// Whether the counting statement finds rows.
bool finsRader(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.scalar(sql, verdier).toLongLong() > 0;
}

bool finsElever(Database& db, const QVariant& klasse) {
    // Pupils who have left count too: their year rows still name the class.
    return finsRader(db, QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE KlasseId = ?"),
                     {klasse});
}

bool finsKontaktLerer(Database& db, const QVariant& klasse) {
    return finsRader(db,
                     QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE KlasseId = ? "
                                    "AND SkoleAr = ? AND SkoleId = ?"),
                     {klasse, AktivtSkoleAr, BrukerTilgang.SkoleId});
}

bool finsFagLerer(Database& db, const QVariant& klasse) {
    return finsRader(
        db, QStringLiteral("SELECT COUNT(*) FROM LererAr WHERE KlasseId = ? AND SkoleAr = ?"),
        {klasse, AktivtSkoleAr});
}

// A folder ends with a separator; one typed with either kind is left as it is.
bool harSkilletegn(const QString& mappe) {
    return mappe.endsWith(u'/') || mappe.endsWith(u'\\');
}

} // namespace

void TFRM_Grunnlagsdata::kobleKlasseside() {
    connect(&sqlVelgRom, &Dataset::rowsChanged, this, [this] {
        if (sqlVelgRom.isOpen())
            DBCB_Rom->fillFrom(sqlVelgRom, kId, QStringLiteral("KodeNavn"));
    });
    connect(DBG_KlasselisteView, &GridView::cellClicked, this,
            [this] { trygt([this] { DBG_KlasselisteViewCellClick(); }); });
    connect(K_Ny_Klasse, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Ny_KlasseClick(); }); });
    connect(K_Slett_Klasse, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_KlasseClick(); }); });
    connect(K_VelgKlasseBildeMappe, &QPushButton::clicked, this,
            [this] { trygt([this] { K_VelgKlasseBildeMappeClick(); }); });
    // Before the list's own store on activation, so "L97" never reaches the class row where
    // it is not allowed.
    connect(cmbLereplan, &QComboBox::currentIndexChanged, this,
            [this] { trygt([this] { cmbLereplanChange(); }); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && SideKlasseGenerelt->isAncestorOf(fra) &&
            !(til && SideKlasseGenerelt->isAncestorOf(til)))
            trygt([this] { SideKlasseGenereltExit(); });
    });
}

// ---- The chosen class ---------------------------------------------------------------------------

void TFRM_Grunnlagsdata::settValgtKlasse() {
    const bool finnes = sqlKlasse.isOpen() && !sqlKlasse.isEmpty();
    AktivKlasseId = finnes ? sqlKlasse.asInt(kId) : 0;
    AktivtTrinn = finnes ? sqlKlasse.asInt(QStringLiteral("KlasseTrinn")) : 0;
    AktivLereplan = finnes ? sqlKlasse.text(kLereplan).trimmed().left(10) : QString();
}

void TFRM_Grunnlagsdata::DBG_KlasselisteViewCellClick() {
    settValgtKlasse();
    if (!sqlKlasse.isEmpty())
        lastAktivKlasseside();
    elevkortFolgerKlasse();
}

void TFRM_Grunnlagsdata::DBG_KlasselisteViewKeyUp(int tast) {
    if (tast == kTastOpp || tast == kTastNed)
        DBG_KlasselisteViewCellClick();
}

bool TFRM_Grunnlagsdata::DBG_KlasselisteViewKeyDown(int tast) {
    if (tast == kTastPgUp || tast == kTastPgDn) {
        ByttFlipp(tast);
        return true;
    }
    if (tast == kTastHoyre)
        SiderKlasserChange();
    return false;
}

// ---- New and deleted classes --------------------------------------------------------------------

void TFRM_Grunnlagsdata::K_Ny_KlasseClick() {
    if (!sqlKlasse.isOpen())
        SettFilterKlasse();
    if (sqlKlasse.isReadOnly())
        return;
    sqlKlasse.insert();
    try {
        sqlKlasse.setValue(QStringLiteral("SkoleAr"), AktivtSkoleAr);
        sqlKlasse.setValue(QStringLiteral("KlasseNavn"), QStringLiteral("<Ny>"));
        sqlKlasse.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
        sqlKlasse.setValue(QStringLiteral("KlasseTrinn"), 0);
        sqlKlasse.setValue(kLereplan, QStringLiteral("LK06"));
        sqlKlasse.post();
    } catch (const DbError&) {
        sqlKlasse.cancel();
        throw;
    }
    SettFilterKlasse(); // the new row stays current
    SettFilterKontaktLerer();
    if (SiderKlasser->isHidden())
        VisKlassesider(true);
    {
        const QSignalBlocker stille(SiderKlasser);
        SiderKlasser->setCurrentIndex(KlasseGenerelt);
    }
    // The user types the name over "<Ny>".
    F_KlasseNavn->setFocus();
    F_KlasseNavn->selectAll();
}

bool TFRM_Grunnlagsdata::FinsElever() {
    return !sqlKlasse.isEmpty() && finsElever(*sqlKlasse.database(), sqlKlasse.value(kId));
}

bool TFRM_Grunnlagsdata::FinsKontaktLerer() {
    return !sqlKlasse.isEmpty() && finsKontaktLerer(*sqlKlasse.database(), sqlKlasse.value(kId));
}

bool TFRM_Grunnlagsdata::FinsFagLerer() {
    return !sqlKlasse.isEmpty() && finsFagLerer(*sqlKlasse.database(), sqlKlasse.value(kId));
}

// Deletes the class unless something still points at it; checked and deleted in one
// transaction, so that a pupil registered meanwhile by another user is not left without a
// class. Returns why the class was kept, or an empty text when it is gone.
QString TFRM_Grunnlagsdata::slettKlasse(const QVariant& id) {
    Database& db = *sqlKlasse.database();
    Transaction t(db);
    if (finsElever(db, id))
        return slettHinderTekst("det er registrert elever på den.",
                                "det er registrert elevar på ho.");
    if (finsKontaktLerer(db, id))
        return slettHinderTekst("det er registrert kontaktlærere på den.",
                                "det er registrert kontaktlærarar på ho.");
    if (finsFagLerer(db, id))
        return slettHinderTekst("det er registrert faglærere på den.",
                                "det er registrert faglærarar på ho.");
    db.exec(QStringLiteral("DELETE FROM Klasse WHERE Id = ? AND SkoleId = ?"),
            {id, BrukerTilgang.SkoleId});
    t.commit();
    return QString();
}

void TFRM_Grunnlagsdata::K_Slett_KlasseClick() {
    if (!sqlKlasse.isOpen() || sqlKlasse.isEmpty() || sqlKlasse.isReadOnly())
        return;
    const Timeglass timeglass;
    sqlKlasse.post();
    // The lists that show why a class can't go are brought up to date first.
    SettFilterElever();
    SettFilterKontaktLerer();
    const QString hinder = slettKlasse(sqlKlasse.value(kId));
    if (!hinder.isEmpty()) {
        VisMeldingBoks(hinder, ProgNavn, 0);
        return;
    }
    SettFilterKlasse();
    SiderKlasserChange();
    if (sqlKlasse.isEmpty())
        VisKlassesider(false);
}

// ---- The class's own fields ---------------------------------------------------------------------

void TFRM_Grunnlagsdata::cmbLereplanChange() {
    // Showing the stored value is no choice.
    const QString vist = cmbLereplan->currentData().toString();
    if (sqlKlasse.isEmpty() || vist == sqlKlasse.text(kLereplan).trimmed())
        return;
    if (AktivtSkoleAr >= kForsteAarUtenL97 && cmbLereplan->currentIndex() == 0) {
        VisMeldingBoks(
            QStringLiteral(
                "Læreplan L97 er ikke gyldig for klasser fra og med skoleåret 2008/2009"),
            ProgNavn, 0);
        cmbLereplan->setCurrentIndex(1);
    }
}

void TFRM_Grunnlagsdata::dtxtKlasseBildeMappeExit() {
    if (sqlKlasse.isEmpty() || sqlKlasse.isReadOnly())
        return;
    dtxtKlasseBildeMappe->link().commitAndPost();
    QString mappe = dtxtKlasseBildeMappe->text();
    if (mappe.isEmpty())
        return;
    if (!harSkilletegn(mappe)) {
        mappe += u'/';
        try {
            if (!sqlKlasse.isEditing())
                sqlKlasse.edit();
            sqlKlasse.setValue(kBildeMappe, mappe);
            sqlKlasse.post();
        } catch (const DbError&) {
            sqlKlasse.cancel(); // e.g. too long with the separator: the typed folder stays
            throw;
        }
    }
    if (!QDir(mappe).exists())
        VisMeldingBoks(nynorsk()
                           ? QStringLiteral("Mappa som er vald som biletemappe er ugyldig!")
                           : QStringLiteral("Mappen som er angitt som bildemappe er ugyldig!"),
                       ProgNavn, 0);
}

void TFRM_Grunnlagsdata::K_VelgKlasseBildeMappeClick() {
    if (sqlKlasse.isEmpty() || sqlKlasse.isReadOnly())
        return;
    QFileDialog dialog(this, dlgVelgKatalog.tittel, ExeMappe);
    dialog.setObjectName(QStringLiteral("dlgVelgKatalog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, dlgVelgKatalog.stasjoner);
    dialog.setLabelText(QFileDialog::FileName, dlgVelgKatalog.ledetekst);
    if (Dialogs::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!sqlKlasse.isEditing())
        sqlKlasse.edit();
    sqlKlasse.setValue(kBildeMappe, dialog.selectedFiles().constFirst());
    // The separator rule runs when the user leaves the edit.
    dtxtKlasseBildeMappe->setFocus();
    dtxtKlasseBildeMappe->selectAll();
}

void TFRM_Grunnlagsdata::DBCB_RomDropDown() {
    if (sqlRom.isEditing())
        sqlRom.post();
    sqlVelgRom.close();
    sqlVelgRom.open();
}

// Delete on the room, picture-name or picture-type list clears the class's value. The list's
// own Delete would store nothing (null) instead of "none", so the key stops here.
bool TFRM_Grunnlagsdata::klasseOppslagSlett(QWidget* felt) {
    const std::pair<QWidget*, QVariant> oppslag[] = {
        {DBCB_Rom, 0}, {DBCB_KlasseBildeNavn, 0}, {DBCB_KlasseBildeType, QString()}};
    for (const auto& [kombo, tom] : oppslag) {
        if (felt != kombo)
            continue;
        if (sqlKlasse.isEmpty() || sqlKlasse.isReadOnly())
            return true;
        auto* k = static_cast<DbComboBox*>(kombo);
        if (!sqlKlasse.isEditing())
            sqlKlasse.edit();
        sqlKlasse.setValue(k->link().fieldName(), tom);
        sqlKlasse.post();
        return true;
    }
    return false;
}

void TFRM_Grunnlagsdata::SideKlasseGenereltExit() {
    if (sqlKlasse.isEditing())
        sqlKlasse.post();
    if (sqlKontaktLerer.isEditing())
        sqlKontaktLerer.post();
}
