// The actions of the pupil list: its menu, delete, move, contact teacher, key information,
// e-mail lists, transfer notice and copy to another school.

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Elevdata.h"
#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/OverforVerdier.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

using namespace Grunnlagsdata;

namespace {

const QString kId = QStringLiteral("Id");
const QString kElevId = QStringLiteral("ElevId");

// The entries take their captions from the page's caption table.
QMenu* undermeny(QMenu* meny, const char* navn) {
    auto* under = lag<QMenu>(meny, navn);
    meny->addMenu(under);
    return under;
}

QAction* handling(QMenu* meny, const char* navn, const std::function<void()>& gjor) {
    QAction* a = navngi(meny->addAction(QString()), navn);
    QObject::connect(a, &QAction::triggered, meny, [gjor] { trygt(gjor); });
    return a;
}

QString idListe(const QVariantList& ider) {
    QStringList ut;
    for (const QVariant& id : ider)
        ut << QString::number(id.toLongLong());
    return ut.join(u',');
}

// "Fyll inn informasjon": one line of text, empty at start; nullopt when cancelled.
std::optional<QString> spor(QWidget* eier, const QString& ledetekst) {
    return SporTekst(eier, "dlgFyllInn", QStringLiteral("Fyll inn informasjon"), ledetekst,
                     QString());
}

} // namespace

// ---- The menu -----------------------------------------------------------------------------------

void TSideElever::byggMeny() {
    popElever = lag<QMenu>(DBG_ElevArView, "popElever");
    // Filled by the groups page when the menu opens.
    mnuLeggIGruppe = undermeny(popElever, "mnuLeggIGruppe");
    mnuFlyttTilKlasseMeny = undermeny(popElever, "mnuFlyttTilKlasse");
    mnuFlyttTilKlasse = mnuFlyttTilKlasseMeny->menuAction();
    mnuKnyttTilKontaktLererMeny = undermeny(popElever, "mnuKnyttTilKontaktLerer");
    mnuKnyttTilKontaktLerer = mnuKnyttTilKontaktLererMeny->menuAction();
    QMenu* epost = undermeny(popElever, "popmHentEpost");
    handling(epost, "popmEpostForesatt1", [this] { HentEpost(1); });
    handling(epost, "popmEpostForesatt2", [this] { HentEpost(2); });
    handling(epost, "popmEpostBeggeforesatte", [this] { HentEpost(3); });
    QMenu* nokkel = undermeny(popElever, "mnuNokkelInfo");
    handling(nokkel, "mnuStartdato", [this] { EndreNokkelInfo(QStringLiteral("StartDato")); });
    handling(nokkel, "mnuAvgiverSkole",
             [this] { EndreNokkelInfo(QStringLiteral("AvgiverskoleNavn")); });
    handling(nokkel, "mnuOrgNr", [this] { EndreNokkelInfo(QStringLiteral("AvgiverskoleOrgnr")); });
    mnuMultiSelect = handling(popElever, "mnuMultiSelect", [this] { mnuMultiSelectClick(); });
    mnuMultiSelect->setCheckable(true);
    mnuMultiSelect->setShortcut(Qt::Key_F2); // shown; the grid's key handler does the work
    popElever->addSeparator();
    QAction* flyttemelding =
        handling(popElever, "mnuLagFlytteMelding", [this] { mnuLagFlytteMeldingClick(); });
    handling(popElever, "mnuKopierelevtilnyskole", [this] { mnuKopierelevtilnyskoleClick(); });
    popElever->addSeparator();
    QAction* autoNr = handling(popElever, "mnuAutoNr", [this] {
        Nummerer(DBG_ElevArView, memElever,
                 "Vil du nummerere elevene i den rekkefølgen de står på skjermen?",
                 "Vil du nummerere elevane i den rekkjefølgja dei står på skjermen?",
                 [this] { SettFilterElever(); });
    });
    // What writes is offered only while the form is editable.
    connect(popElever, &QMenu::aboutToShow, this, [this, autoNr, flyttemelding] {
        for (QAction* a : {autoNr, flyttemelding})
            a->setEnabled(!memElever.isReadOnly());
    });
    DBG_ElevArView->setPopupMenu(popElever);
    connect(popElever, &QMenu::aboutToShow, this, [this] { trygt([this] { popEleverPopup(); }); });

    // The transfer notice and the pupil card's neighbours find the chosen pupil year here.
    QPointer<TSideElever> side(this);
    Oppslag().GrunnlagsdataElevAr = [side] { return side ? side->ValgtElevAr() : 0; };
}

void TSideElever::fyllUndermeny(QMenu* meny, Dataset& kilde, const char* tekstFelt,
                                const char* idFelt,
                                const std::function<void(int, const QString&)>& valgt) {
    meny->clear();
    for (int rad = 0; rad < kilde.rowCount(); ++rad) {
        const QString tekst = kilde.valueAt(rad, QString::fromUtf8(tekstFelt)).toString().trimmed();
        const int id = kilde.valueAt(rad, QString::fromUtf8(idFelt)).toInt();
        // "&&" shows one "&"; the action takes the caption with every "&" removed.
        QAction* a = meny->addAction(QString(tekst).replace(u'&', QStringLiteral("&&")));
        a->setData(id);
        connect(a, &QAction::triggered, this,
                [a, valgt] { trygt([&] { valgt(a->data().toInt(), a->text().remove(u'&')); }); });
    }
    meny->menuAction()->setEnabled(!meny->isEmpty());
}

void TSideElever::popEleverPopup() {
    mnuMultiSelect->setChecked(DBG_ElevArView->isMultiSelect());
    ramme().grupper->FyllLeggIGruppe(mnuLeggIGruppe, TSideGrupper::Elever, DBG_ElevArView);
    TSideKlasser& klasser = *ramme().klasser;
    klasser.SettFilterKlasse();
    fyllUndermeny(mnuFlyttTilKlasseMeny, klasser.sqlKlasse, "KlasseNavn", "Id",
                  [this](int id, const QString& navn) { FlyttEleverTilKlasse(id, navn); });
    klasser.SettFilterKontaktLerer();
    fyllUndermeny(mnuKnyttTilKontaktLererMeny, ramme().sqlKontaktLerer, "Initialer", "LererId",
                  [this](int id, const QString&) { KnyttEleverTilKontaktLerer(id); });
}

QVector<int> TSideElever::berorteRader() const {
    return DBG_ElevArView->selectedOrCurrentRows();
}

QString TSideElever::elevNavn(int rad) const {
    return (memElever.valueAt(rad, QStringLiteral("Fornavn")).toString().trimmed() + u' ' +
            memElever.valueAt(rad, QStringLiteral("Etternavn")).toString().trimmed())
        .trimmed();
}

namespace {

QVariantList verdier(const Dataset& ds, const QVector<int>& rader, const QString& felt) {
    QVariantList ut;
    for (int rad : rader)
        ut << ds.valueAt(rad, felt);
    return ut;
}

} // namespace

// ---- Delete -------------------------------------------------------------------------------------

QVector<int> TSideElever::endringsRader() {
    if (memElever.isEmpty() || memElever.isReadOnly())
        return {};
    memElever.post();
    return berorteRader();
}

void TSideElever::K_Slett_ElevClick() {
    const QVector<int> rader = endringsRader();
    if (rader.isEmpty())
        return;
    const Malform m = GjeldendeMalform();
    QString sporsmal;
    QString tittel = QStringLiteral("Slette elev");
    if (rader.size() > 1) {
        sporsmal = iMalform(m, "Vil du slette de valgte elevene for dette skoleåret?",
                            "Vil du slette dei valde elevane for dette skoleåret?");
        tittel = iMalform(m, "Slette elever", "Slette elevar");
    } else if (const QString navn = elevNavn(rader.first()); !navn.isEmpty()) {
        sporsmal = QStringLiteral("Vil du slette eleven ") + navn +
                   QStringLiteral(" for dette skoleåret?");
    } else {
        sporsmal = iMalform(m, "Vil du slette den valgte eleven for dette skoleåret?",
                            "Vil du slette den valde eleven for dette skoleåret?");
    }
    if (VisMeldingBoks(sporsmal, tittel, mbJaNei + mbSporsmal) != mrYes)
        return;
    const BusyCursor venter;
    const QVariantList elevIder = verdier(memElever, rader, kElevId);
    const QVariantList elevArIder = verdier(memElever, rader, kId);
    try {
        for (qsizetype i = elevIder.size() - 1; i >= 0; --i)
            SlettElevData(elevIder[i], elevArIder[i]);
    } catch (const DbError&) {
        SettFilterElever(); // what is gone is gone; the rest stays listed
        throw;
    }
    SettFilterElever();
    if (!memElever.isEmpty() && DBG_ElevArView->isVisible())
        DBG_ElevArView->setFocus();
}

void TSideElever::SlettElevData(const QVariant& elevId, const QVariant& elevArId) {
    Elevdata::slettElevAr(*memElever.database(), elevId, elevArId);
}

// ---- Move and link ------------------------------------------------------------------------------

void TSideElever::FlyttEleverTilKlasse(int klasseId, const QString& klasse) {
    const QVector<int> rader = klasseId > 0 ? endringsRader() : QVector<int>();
    if (rader.isEmpty())
        return;
    const Malform m = GjeldendeMalform();
    const QString sitert = u'"' + klasse + u'"';
    QString sporsmal;
    QString tittel = QStringLiteral("Flytt elev mellom klasser");
    if (rader.size() > 1) {
        sporsmal = m == Malform::Nynorsk
                       ? QStringLiteral("Vil du flytte dei valde elevane til klassen ") + klasse
                       : QStringLiteral("Vil du flytte de valgte elevene til klassen ") + sitert;
        tittel = iMalform(m, "Flytt elever mellom klasser", "Flytt elevar mellom klasser");
    } else if (const QString navn = elevNavn(rader.first()); !navn.isEmpty()) {
        sporsmal = QStringLiteral("Vil du flytte eleven ") + navn +
                   QStringLiteral(" til klassen ") + klasse;
    } else {
        sporsmal = m == Malform::Nynorsk
                       ? QStringLiteral("Vil du flytte den valde eleven til klassen ") + klasse
                       : QStringLiteral("Vil du flytte den vagte eleven til klassen ") + sitert;
    }
    if (VisMeldingBoks(sporsmal + u'?', tittel, mbJaNei + mbSporsmal) != mrYes)
        return;
    const QVariantList ider = verdier(memElever, rader, kId);
    // The list is read again after the move.
    UtforSql(Elevdata::flyttTilKlasseSql(ider.size()), QVariantList{klasseId} + ider);
    SettFilterElever();
}

// The link is stored through the list's own write-back, row by row.
void TSideElever::KnyttEleverTilKontaktLerer(int lererId) {
    if (lererId <= 0 || memElever.isEmpty() || memElever.isReadOnly())
        return;
    const BusyCursor venter;
    const QVariant naa = memElever.value(kId);
    const QVariantList ider = verdier(memElever, berorteRader(), kId);
    memElever.disableControls();
    try {
        for (qsizetype i = ider.size() - 1; i >= 0; --i) {
            if (!memElever.locate(kId, ider[i]))
                continue;
            memElever.setValue(QStringLiteral("KontaktLererId"), lererId);
            memElever.post();
        }
        memElever.locate(kId, naa);
    } catch (...) {
        memElever.enableControls();
        throw;
    }
    memElever.enableControls();
}

// ---- E-mail, key information --------------------------------------------------------------------

void TSideElever::HentEpost(int hvilke) {
    const BusyCursor venter;
    const QString ider =
        memElever.isEmpty() ? QString() : idListe(verdier(memElever, berorteRader(), kElevId));
    const QString eposter = ider.isEmpty() ? QString() : ForesattEposter(ider, hvilke, true);
    const Malform m = GjeldendeMalform();
    VisMeldingBoks(eposter.isEmpty()
                       ? iMalform(m, "Ingen e-postaddresser å kopiere til utklippstavle!",
                                  "Ingen e-postadresser å kopiere til utklippstavle!")
                       : iMalform(m, "E-postadresser kopiert til utklippstavlen!",
                                  "E-postadresser kopiert til utklippstavlen"),
                   ProgNavn, mbInfo);
}

void TSideElever::EndreNokkelInfo(const QString& felt) {
    const QVector<int> rader = endringsRader();
    if (rader.isEmpty())
        return;
    const Malform m = GjeldendeMalform();
    const bool dato = felt == u"StartDato";
    const QString ledetekst =
        dato ? QStringLiteral("Skriv inn startdato:")
        : felt == u"AvgiverskoleNavn"
            ? iMalform(m, "Skriv inn navn på avgiverskolen:", "Skriv inn namn på avgivarskulen:")
            : iMalform(m, "Skriv inn organisasjonsnummer på avgiverskolen:",
                       "Skriv inn organisasjonsnummer på avgivarskulen:");
    const std::optional<QString> svar = spor(this, ledetekst);
    if (!svar)
        return;
    QVariant verdi = *svar;
    if (dato) {
        bool ok = false;
        verdi = TolkDato(*svar, ok);
        if (!ok) {
            VisMeldingBoks(QStringLiteral("Ugyldig datoformat!"), ProgNavn, mbStopp);
            return;
        }
    }
    for (qsizetype i = rader.size() - 1; i >= 0; --i)
        EndreElevData(felt, verdi, rader[i]);
    SettFilterElever();
}

// One pupil's key value; a value that can't be stored is told with the pupil's name, and the
// other pupils are still done.
void TSideElever::EndreElevData(const QString& felt, const QVariant& verdi, int rad) {
    try {
        const QVariant elevId = memElever.valueAt(rad, kElevId);
        const QString kolonne =
            Elevdata::settNokkelverdi(*memElever.database(), felt, verdi, elevId);
        elevkortFolgerLagring(QStringLiteral("Elev"), elevId, kolonne, verdi);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Nøkkelinformasjon: ") + e.message() + u' ' + e.detail(), 1);
        VisMeldingBoks(QStringLiteral("Fikk ikke satt nøkkelverdi på ") +
                           memElever.valueAt(rad, QStringLiteral("Fornavn")).toString().trimmed() +
                           u' ' +
                           memElever.valueAt(rad, QStringLiteral("Etternavn")).toString().trimmed(),
                       ProgNavn, mbStopp);
    }
}

// ---- Transfer notice, copy ----------------------------------------------------------------------

void TSideElever::mnuLagFlytteMeldingClick() {
    if (memElever.isReadOnly())
        return;
    memElever.post();
    NyFlyttemelding();
}

void TSideElever::mnuKopierelevtilnyskoleClick() {
    memElever.post();
    KopierElevIder =
        memElever.isEmpty() ? QString() : idListe(verdier(memElever, berorteRader(), kId));
    AntallValgteElever = int(DBG_ElevArView->selectedRows().size());
    VisDialog(QString::fromUtf8(kOppslagSkoleKlasse), this);
}
