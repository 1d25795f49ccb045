#include "admin/grunnlagsdata/SideElever.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Elevdata.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "admin/grunnlagsdata/SideSok.h"
#include "admin/grunnlagsdata/Skoletype.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const QString kId = QStringLiteral("Id");
const QString kElevId = QStringLiteral("ElevId");
const QString kFodt = QStringLiteral("Født");
const QString kPersonNr = QStringLiteral("PersonNr");
const QString kKjonn = QStringLiteral("Kjonn");

// A kindergarten's and after-school care's words are shown in both written forms.
const CaptionTable kTekster{
    {"pnlSideElever", " Elever", " Elevar"},
    {"pnlSideElever", " Barn", " Barn", kVariantBarn},
    {"K_Ny_Elev", "Ny", "Ny"},
    {"K_Slett_Elev", "Slett", "Slett"},
    {"K_Vis_Elev", "Åpne skjema", "Åpne skjema"},
    {"lblEleverKontaktLerer", "Kontaktlærer:", "Kontaktlærar:"},
    {"chkVisElevSluttet", "Vis de som har sluttet", "Vis dei som har slutta"},
    {"DBG_ElevArView.Nr", "Nr", "Nr"},
    {"DBG_ElevArView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_ElevArView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_ElevArView.Født", "Født", "Fødd"},
    {"DBG_ElevArView.PersonNr", "Personnr.", "Personnr."},
    {"DBG_ElevArView.Malform", "MF", "MF"},
    {"DBG_ElevArView.KontaktLerer", "KL", "KL"},
    {"DBG_ElevArView.SFOPlasstørrelse", "Plass", "Plass"},
    {"mnuLeggIGruppe", "Legg i gruppe ..", "Legg i gruppe .."},
    {"mnuFlyttTilKlasse", "Flytt til klasse ..", "Flytt til klasse .."},
    {"mnuFlyttTilKlasse", "Flytt til avdeling ..", "Flytt til avdeling ..", kVariantBarn},
    {"mnuKnyttTilKontaktLerer", "Knytt til kontaktlærer ..", "Knyt til kontaktlærar .."},
    {"popmHentEpost", "Hent e-post adresser", "Hent e-post adresser"},
    {"popmEpostForesatt1", "Foresatt 1", "Føresett 1"},
    {"popmEpostForesatt2", "Foresatt 2", "Føresett 2"},
    {"popmEpostBeggeforesatte", "Begge foresatte", "Begge føresette"},
    {"mnuNokkelInfo", "Endre nøkkelinformasjon", "Endre nøkkelinformasjon"},
    {"mnuStartdato", "Startdato", "Startdato"},
    {"mnuAvgiverSkole", "Avgiverskoles navn", "Namnet på avgiverskolen"},
    {"mnuOrgNr", "Avgiverskolens org.nummer", "Org.nummeret til avgiverskolen"},
    {"mnuMultiSelect", "Markere flere samtidig", "Markere fleire samtidig"},
    {"mnuLagFlytteMelding", "Lag flyttemelding ..", "Lag flyttemelding .."},
    {"mnuKopierelevtilnyskole", "Kopier elev(er) til ny skole", "Kopier elev(ar) til ny skole"},
    {"mnuAutoNr", "Automatisk nummerering ..", "Automatisk nummerering .."},
};

// The list's fields; the first sixteen are read from the database in this order.
const QVector<FieldDef> kFelt{
    {"Id", FieldType::Integer},
    {"ElevId", FieldType::Integer},
    {"SkoleAr", FieldType::Character, 9},
    {"Nr", FieldType::Integer},
    {"Etternavn", FieldType::Character, 30},
    {"Fornavn", FieldType::Character, 45},
    {"KlasseId", FieldType::Integer},
    {"Født", FieldType::Date},
    {"Kjonn", FieldType::Character, 1},
    {"PersonNr", FieldType::Character, 5},
    {"Malform", FieldType::Character, 2},
    {"Sluttet", FieldType::Logical},
    {"KontaktLererId", FieldType::Integer},
    {"SFOPlasstørrelse", FieldType::Double},
    {"IkkeOffentlig", FieldType::Logical},
    {"ForesatteSkilt", FieldType::Logical},
    {"SkoleId", FieldType::Integer},
    {"StartDato", FieldType::Date},
};
constexpr int kLesteFelt = 16;

// How a changed field of the list is stored: names trimmed, flags and numbers never null.
enum class Lagres { Tekst, Verdi, Flagg, Tall };

struct Listekolonne {
    const char* navn;
    bool elevAr; // a column of the pupil year, else of the pupil
    Lagres som;
};

const Listekolonne kLagredeKolonner[] = {
    {"Etternavn", false, Lagres::Tekst},      {"Fornavn", false, Lagres::Tekst},
    {"Født", false, Lagres::Verdi},           {"IkkeOffentlig", false, Lagres::Flagg},
    {"ForesatteSkilt", false, Lagres::Flagg}, {"Kjonn", false, Lagres::Verdi},
    {"PersonNr", false, Lagres::Verdi},       {"Nr", true, Lagres::Tall},
    {"Malform", true, Lagres::Verdi},         {"Sluttet", true, Lagres::Flagg},
    {"KontaktLererId", true, Lagres::Tall},   {"SFOPlasstørrelse", true, Lagres::Verdi},
};

QString feilVedLagring() {
    return QStringLiteral("Feil ved lagring av elev. Data leses inn på nytt!");
}

// "G" for an odd third digit of a five-character personal number, "J" for an even one; any
// other number keeps the gender the pupil has (no digit there says nothing).
QString kjonnFra(const QString& personNr, const QString& naa) {
    if (personNr.size() != 5 || !personNr[2].isDigit())
        return naa;
    return personNr[2].digitValue() % 2 == 1 ? QStringLiteral("G") : QStringLiteral("J");
}

QVariant somLagret(const Dataset& ds, const Listekolonne& k) {
    const QString navn = QString::fromUtf8(k.navn);
    switch (k.som) {
    case Lagres::Tekst:
        return ds.text(navn).trimmed();
    case Lagres::Flagg:
        return ds.asBool(navn);
    case Lagres::Tall:
        return ds.asInt(navn);
    case Lagres::Verdi:
        break;
    }
    return ds.value(navn);
}

// A text no longer than its column, checked before anything is written.
void sjekkBredder(const Dataset& ds) {
    for (const Dataset::Field& f : ds.fields())
        if (!f.calculated)
            ds.requireWidth(f, ds.text(f.name).trimmed());
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSideElever::TSideElever(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideElever", 0) {
    memElever.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    definerFelt();
    byggListe();
    byggMeny();
    kobleListe();
    brukTekster(this, kTekster, m_malform);
}

void TSideElever::definerFelt() {
    memElever.defineFields(kFelt);
    memElever.addLookupField(QStringLiteral("KontaktLerer"), QStringLiteral("KontaktLererId"),
                             &ramme().sqlVelgLerer, kId, QStringLiteral("Initialer"));
    memElever.open();
    memElever.setBeforePost([this](Dataset& ds) { memEleverBeforePost(ds); });
    memElever.setAfterPost([this](Dataset&) { settAntall(); });
    memElever.setAfterScroll([this](Dataset& ds) { memEleverAfterScroll(ds); });
    memElever.setReload([this](Dataset&) { SettFilterElever(); });
    memElever.setSetTextHook(kPersonNr, [this](Dataset& ds, const QString&, const QString& t) {
        memEleverPersonNrSetText(ds, t);
    });
    memElever.setSetTextHook(kFodt, [this](Dataset& ds, const QString&, const QString& t) {
        memEleverFodtSetText(ds, t);
    });
    memElever.setValidateHook(kFodt, [this](const QVariant& verdi, QString* hvorfor) {
        return memEleverFodtValidate(verdi, hvorfor);
    });
}

void TSideElever::byggListe() {
    pnlSideElever = lagOverskrift(this, "pnlSideElever");
    auto* filter = lag<QWidget>(this, "pnlEleverFilter");
    lblEleverKontaktLerer = lagEtikett(filter, "lblEleverKontaktLerer");
    CB_EleverKontaktLerer = lag<QComboBox>(filter, "CB_EleverKontaktLerer");
    chkVisElevSluttet = lag<QCheckBox>(filter, "chkVisElevSluttet");
    lblAntallElever = lagEtikett(filter, "lblAntallElever");
    lblAntallElever->setText(QStringLiteral("-")); // no count before the first load
    K_Ny_Elev = lagKnapp(filter, "K_Ny_Elev", true);
    K_Slett_Elev = lagKnapp(filter, "K_Slett_Elev", true);
    K_Vis_Elev = lagKnapp(filter, "K_Vis_Elev", true);
    QHBoxLayout* lf = vannrett(filter);
    lf->addWidget(K_Ny_Elev);
    lf->addWidget(K_Slett_Elev);
    lf->addWidget(K_Vis_Elev);
    lf->addWidget(lblAntallElever);
    lf->addStretch();
    lf->addWidget(lblEleverKontaktLerer);
    lf->addWidget(CB_EleverKontaktLerer, 1);
    lf->addWidget(chkVisElevSluttet);

    const auto fast = [](GridColumn k) {
        k.readOnly = true;
        k.focusable = false;
        return k;
    };
    GridColumn fodt = kolonne("Født");
    fodt.editor = GridEditor::Date;
    GridColumn plass = kolonne("SFOPlasstørrelse");
    plass.visible = false;
    DBG_ElevArView = lagTabell(this, "DBG_ElevArView", &memElever,
                               {skjultKolonne("Id"), skjultKolonne("KlasseId"), kolonne("Nr"),
                                kolonne("Etternavn"), kolonne("Fornavn"), fodt, kolonne("PersonNr"),
                                fast(kolonne("Malform")), fast(kolonne("KontaktLerer")), plass},
                               2);
    SettNorskSortering(DBG_ElevArView);

    QVBoxLayout* l = lodrett(this);
    l->addWidget(pnlSideElever);
    l->addWidget(filter);
    l->addWidget(DBG_ElevArView, 1);
}

void TSideElever::kobleListe() {
    const auto knytt = [this](QPushButton* k, void (TSideElever::*gjor)()) {
        connect(k, &QPushButton::clicked, this, [this, gjor] { trygt([&] { (this->*gjor)(); }); });
    };
    knytt(K_Ny_Elev, &TSideElever::K_Ny_ElevClick);
    knytt(K_Slett_Elev, &TSideElever::K_Slett_ElevClick);
    knytt(K_Vis_Elev, &TSideElever::K_Vis_ElevClick);
    connect(DBG_ElevArView, &GridView::cellDoubleClicked, this,
            [this] { trygt([this] { K_Vis_ElevClick(); }); });
    // Choosing a teacher reloads the list; the left pupils box only filters it again.
    connect(CB_EleverKontaktLerer, &QComboBox::activated, this,
            [this] { trygt([this] { SettFilterElever(); }); });
    connect(chkVisElevSluttet, &QCheckBox::clicked, this, [this] {
        trygt([this] {
            settFilter();
            settAntall();
        });
    });
    DBG_ElevArView->setKeyHook([this](QKeyEvent* e) {
        bool brukt = false;
        trygt([&] { brukt = listeTast(tastkode(e), e->key()); });
        return brukt;
    });
    // Only a move to another control of the window leaves the page: a question box that the
    // checks open while a value is being set must not post the row under them.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && isAncestorOf(fra) && til && til->window() == window() && !isAncestorOf(til))
            trygt([this] { SideEleverExit(); });
    });
}

bool TSideElever::listeTast(int tast, int qtTast) {
    if (tast == kTastPgUp || tast == kTastPgDn) {
        ramme().klasser->ByttFlippKlasser(tast);
        return true;
    }
    switch (qtTast) {
    case Qt::Key_Insert:
        if (!memElever.isReadOnly())
            K_Ny_ElevClick();
        return true;
    case Qt::Key_F2:
        mnuMultiSelectClick();
        return true;
    case Qt::Key_F10:
        K_Vis_ElevClick();
        return true;
    default:
        return false;
    }
}

// ---- Captions and modes -------------------------------------------------------------------------

void TSideElever::SettLesemodus(bool skrivebeskyttet) {
    memElever.setReadOnly(skrivebeskyttet);
}

void TSideElever::SettSprak(Malform malform) {
    m_malform = malform;
    brukTekster(this, kTekster, malform, ramme().Skoletypevariant());
}

// Kindergartens and after-school care have children in departments, with a place size and
// without contact teachers.
void TSideElever::SettSkoletype(bool barn, bool) {
    brukTekster(this, kTekster, m_malform, ramme().Skoletypevariant());
    lblEleverKontaktLerer->setVisible(!barn);
    CB_EleverKontaktLerer->setVisible(!barn);
    DBG_ElevArView->setColumnVisible(QStringLiteral("KontaktLerer"), !barn);
    DBG_ElevArView->setColumnVisible(QStringLiteral("SFOPlasstørrelse"), barn);
    mnuKnyttTilKontaktLerer->setVisible(!barn);
}

// ---- Loading ------------------------------------------------------------------------------------

void TSideElever::SettFilterElever() {
    const QScopedValueRollback<bool> fodt(m_fodtBryter, true);
    ramme().klasser->FriskOppKontaktLererVelger(CB_EleverKontaktLerer, true);
    // What the card and the list hold unsaved is stored before the rows are read anew.
    elevkortLagrerVentende();
    memElever.post();
    memElever.disableControls();
    try {
        lesElever();
    } catch (...) {
        memElever.setLoading(false);
        memElever.enableControls();
        throw;
    }
    memElever.enableControls();
    settAntall();
    DBG_ElevArView->setToolTip(
        QStringLiteral("Skoleår: ") + AktivtSkoleAr + QStringLiteral(", Klasse ") +
        ramme().klasser->sqlKlasse.text(QStringLiteral("KlasseNavn")).trimmed());
    settFargeregler();
}

// Every row of the class in one read, copied in without writing anything back; then the
// filter of the contact teacher and the left pupils.
void TSideElever::lesElever() {
    memElever.clearFilter();
    memElever.setReadOnly(false);
    memElever.open();
    Database* db = memElever.database();
    if (!db)
        return;
    QSqlQuery q = db->exec(Elevdata::lesEleverSql(), {AktivKlasseId});
    memElever.setLoading(true);
    while (q.next()) {
        memElever.insert();
        for (int i = 0; i < kLesteFelt; ++i)
            memElever.setValue(kFelt[i].name, q.value(i));
        memElever.post();
    }
    memElever.setLoading(false);
    settFilter();
    memElever.first();
    memElever.setReadOnly(!redigerbar());
}

// Only the pupils of the chosen contact teacher, and those who left only when asked for.
void TSideElever::settFilter() {
    const QVariant lerer = CB_EleverKontaktLerer->currentData();
    const bool visSluttet = chkVisElevSluttet->isChecked();
    memElever.setFilter([lerer, visSluttet](const Dataset& ds, int rad) {
        if (!lerer.isNull() && ds.rawRowValue(rad, QStringLiteral("KontaktLererId")) != lerer)
            return false;
        return visSluttet || !ds.rawRowValue(rad, QStringLiteral("Sluttet")).toBool();
    });
}

void TSideElever::settAntall() {
    lblAntallElever->setText(antallTekst(memElever));
}

// A missing birth date, and a birth date and personal number that are no valid identity
// number, show in the error colour.
void TSideElever::settFargeregler() {
    DBG_ElevArView->clearStyleRules();
    const GridCellStyle feil{FargeFeil};
    DBG_ElevArView->addStyleRule(
        kFodt,
        [](const Dataset& ds, int rad, const QString&) {
            return !ds.valueAt(rad, kFodt).toDate().isValid();
        },
        feil);
    DBG_ElevArView->addStyleRule(
        kPersonNr,
        [](const Dataset& ds, int rad, const QString&) {
            return !SjekkFodselsnummer(LagFodselsnummer(ds.valueAt(rad, kPersonNr).toString(),
                                                        ds.valueAt(rad, kFodt).toDate()));
        },
        feil);
}

// ---- Writing back -------------------------------------------------------------------------------

// Only the fields the user changed are written, each only while it still holds the value the
// list had; the row's copy then holds what was stored, and so does the pupil card's.
void TSideElever::memEleverBeforePost(Dataset& ds) {
    Database& db = *ds.database();
    try {
        sjekkBredder(ds);
        if (ds.value(kPersonNr) != ds.oldValue(kPersonNr)) {
            const QString kjonn = kjonnFra(ds.text(kPersonNr), ds.text(kKjonn));
            if (kjonn != ds.text(kKjonn))
                ds.setValue(kKjonn, kjonn);
        }
        QVector<ColumnChange> elev, elevAr;
        for (const Listekolonne& k : kLagredeKolonner) {
            const QString navn = QString::fromUtf8(k.navn);
            const QVariant lest = ds.oldValue(navn);
            if (ds.value(navn) == lest)
                continue;
            const QVariant lagres = somLagret(ds, k);
            if (lagres != ds.value(navn)) {
                const QScopedValueRollback<bool> fodt(m_fodtBryter, true);
                ds.setValue(navn, lagres);
            }
            if (ds.value(navn) != lest)
                (k.elevAr ? elevAr : elev) << ColumnChange{navn, lest, lagres};
        }
        Elevdata::lagreEndringer(db, ds.value(kElevId), elev, ds.value(kId), elevAr);
        for (const ColumnChange& c : elev)
            elevkortFolgerLagring(QStringLiteral("Elev"), ds.value(kElevId), c.column, c.written);
        for (const ColumnChange& c : elevAr)
            elevkortFolgerLagring(QStringLiteral("ElevAr"), ds.value(kId), c.column, c.written);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Lagring av elev: ") + e.message() + u' ' + e.detail(), 1);
        // The list cancels the edit and reads the class again; the user is told once.
        if (e.kind() == DbError::Kind::RowChanged)
            throw;
        throw DbError(feilVedLagring(), e.kind());
    }
}

void TSideElever::memEleverAfterScroll(Dataset& ds) {
    const bool tom = ds.isEmpty();
    m_husketFodt = tom ? QDate() : ds.asDate(kFodt);
    m_husketPersonNr = tom ? QString() : ds.text(kPersonNr);
}

bool TSideElever::haddeGyldigNr() const {
    return SjekkFodselsnummer(LagFodselsnummer(m_husketPersonNr, m_husketFodt));
}

void TSideElever::sjekkDuplikat(const QDate& fodt, const QString& personNr,
                                const QString& melding) const {
    if (!fodt.isValid() || personNr.isEmpty())
        return;
    if (PersonFinnes(
            QStringLiteral("Elev"), personNr,
            FormaterDato(fodt.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("/"), 1)))
        VisMeldingBoks(melding, ProgNavn, mbAdvarsel);
}

namespace {

QString duplikatElever() {
    return QStringLiteral(
        "ADVARSEL! Det er allerede registrert en eller flere elever med samme fødselsnummer!");
}

bool bekreftNyttNr() {
    return VisMeldingBoks(QStringLiteral("Eleven hadde allerede gyldige verdier for fødselsnr. "
                                         "Vil du virkelig lagre endringene?"),
                          QStringLiteral("Lagre endringer"), mbJaNei + mbSporsmal) == mrYes;
}

} // namespace

void TSideElever::ElevkortLagret(const QString& tabell, const QVariant& id, const QString& felt,
                                 const QVariant& verdi) {
    if (memElever.isOpen() && memElever.hasField(felt))
        memElever.acceptStored(tabell == u"Elev" ? kElevId : kId, id, felt, verdi);
}

void TSideElever::memEleverPersonNrSetText(Dataset& ds, const QString& tekst) {
    if (haddeGyldigNr() && !bekreftNyttNr())
        return; // the number the pupil had stays
    sjekkDuplikat(ds.asDate(kFodt), tekst, duplikatElever());
    ds.setValue(kPersonNr, tekst);
}

// The date typed in the grid: a blank one means no date; one that is no date is refused; a
// pupil whose identity number was valid is asked first.
void TSideElever::memEleverFodtSetText(Dataset& ds, const QString& tekst) {
    if (tekst.trimmed().isEmpty()) {
        const QScopedValueRollback<bool> fodt(m_fodtBryter, true);
        ds.setValue(kFodt, QVariant());
        return;
    }
    bool ok = false;
    const QDate dato = TolkDato(tekst, ok);
    if (!ok)
        throw DbError(QStringLiteral("Ugyldig dato!"), DbError::Kind::Validation);
    if (haddeGyldigNr() &&
        VisMeldingBoks(QStringLiteral("Eleven hadde allerede gyldige verdier for "
                                      "fødselsnummer. Vil du lagre endringene likevel?"),
                       QStringLiteral("Lagre endring?"), mbJaNei) != mrYes)
        return; // the remembered date stays
    ds.setValue(kFodt, dato);
}

bool TSideElever::memEleverFodtValidate(const QVariant& verdi, QString* hvorfor) {
    if (m_fodtBryter)
        return true;
    const QDate dato = verdi.toDate();
    if (!dato.isValid()) {
        *hvorfor = QStringLiteral("Ugyldig dato!");
        return false;
    }
    const QString personNr = memElever.text(kPersonNr);
    if (!haddeGyldigNr()) {
        // This one message says "elev".
        sjekkDuplikat(dato, personNr,
                      QStringLiteral("ADVARSEL! Det er allerede registrert en eller flere elev "
                                     "med samme fødselsnummer!"));
    } else if (bekreftNyttNr()) {
        sjekkDuplikat(dato, personNr, duplikatElever());
    }
    return true;
}

// ---- New pupil ----------------------------------------------------------------------------------

void TSideElever::K_Ny_ElevClick() {
    if (memElever.isReadOnly() || AktivKlasseId <= 0 || !memElever.database())
        return;
    memElever.post();
    Database& db = *memElever.database();
    Elevdata::NyElev ny;
    // The pupil year is written in the school's written form until the card says otherwise.
    const QString malform = malformKode(GjeldendeMalform());
    try {
        ny =
            Elevdata::leggTilElev(db, BrukerTilgang.SkoleId, AktivtSkoleAr, AktivKlasseId, malform);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Ny elev: ") + e.message() + u' ' + e.detail(), 1);
        VisMeldingBoks(feilVedLagring(), ProgNavn, mbStopp);
        SettFilterElever();
        return;
    }
    {
        // The row as just stored; nothing more is written.
        memElever.setLoading(true);
        const auto ferdig = qScopeGuard([this] { memElever.setLoading(false); });
        memElever.insert();
        const std::pair<const char*, QVariant> verdier[] = {
            {"Id", ny.elevArId},
            {"ElevId", ny.elevId},
            {"SkoleAr", AktivtSkoleAr},
            {"KlasseId", AktivKlasseId},
            {"SkoleId", BrukerTilgang.SkoleId},
            {"StartDato", QDate::currentDate()},
            {"Etternavn", QString()},
            {"Fornavn", QString()},
            {"Nr", 0},
            {"Malform", malform},
            {"KontaktLererId", 0},
            {"Sluttet", false},
            {"IkkeOffentlig", false},
            {"ForesatteSkilt", false},
        };
        for (const auto& [felt, verdi] : verdier)
            memElever.setValue(QString::fromUtf8(felt), verdi);
        memElever.post();
    }
    // Number 0 comes before every numbered pupil.
    SettFilterElever();
    memElever.locate(kId, ny.elevArId);
    if (DBG_ElevArView->isVisible())
        DBG_ElevArView->setFocus();
}

// ---- The pupil card and leaving -----------------------------------------------------------------

void TSideElever::K_Vis_ElevClick() {
    QWidget* kort = elevkort();
    if (!kort || memElever.isEmpty())
        return;
    if (kort->isVisible())
        kort->close();
    else
        kort->show();
}

void TSideElever::SideEleverExit() {
    memElever.postUnlessRefused();
}

void TSideElever::mnuMultiSelectClick() {
    DBG_ElevArView->setMultiSelect(!DBG_ElevArView->isMultiSelect());
    mnuMultiSelect->setChecked(DBG_ElevArView->isMultiSelect());
}

// Away from the classes page the pupil search's result is the list the user looks at.
int TSideElever::ValgtElevAr() const {
    const bool klasser = ramme().Sider->currentIndex() == TFRM_Grunnlagsdata::Klasser;
    return gjeldendeId(klasser ? memElever : ramme().sok->sqlFinnElev).toInt();
}
