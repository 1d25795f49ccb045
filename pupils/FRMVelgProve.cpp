/*
 * Lets the user pick a test from a downloaded catalogue and makes the groups for it. The
 * constructor builds the controls and then calls HentProver, which parses the answer into
 * m_katalog; fyllKatalog copies that into memProve, the dataset behind the grid. Choosing a kind
 * refills the level list, and either choice ends in settFilter, which narrows the grid and
 * refreshes the details. Each row's Id is its index in m_katalog, so the catalogue must keep its
 * order while the dialog lives. The caller reads the outcome from blnNedlastingOk and intProveId.
 */
#include "pupils/FRMVelgProve.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/PasKlient.h"
#include "pupils/Pasgrupper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kId = QStringLiteral("Id");
const QString kAlle = QStringLiteral("<Alle>");

// The dialog is shown in Bokmål.
const CaptionTable kTekster{
    {"FRM_VelgProve", "Fagnavn/lærer", "Fagnamn/lærar"},
    {"lblVelgType", "1. Velg prøvetype", "1. Vel prøvetype"},
    {"lblVelgTrinn", "2. Velg trinn", "2. Vel trinn"},
    {"lblVelgProve", "3. Velg prøve fra listen nedenfor, trykk OK",
     "3. Vel prøve frå lista nedanfor, trykk OK"},
    {"DBG_ProverView.Ferdighet", "Ferdighet", "Ferdigheit"},
    {"DBG_ProverView.Kode", "Kode", "Kode"},
    {"DBG_ProverView.Trinn", "Trinn", "Trinn"},
    {"gbDetaljer", "Prøvedetaljer", "Prøvedetaljar"},
    {"lblFerdighet", "Fedighet:", "Ferdigheit:"},
    {"lblKode", "Kode:", "Kode:"},
    {"lblPamelding", "Påmelding:", "Påmelding:"},
    {"lblGjennomforing", "Gjennomføring:", "Gjennomføring:"},
    {"lblBeskrivelse", "Beskrivelse:", "Skildring:"},
    {"lblSprak", "Språk:", "Språk:"},
    {"chkUtproving", "Utprøving", "Utprøving"},
    {"chkGruppePerKlasse", "Nasjonale prøver: opprett en gruppe per klasse for aktuelt årstrinn",
     "Nasjonale prøver: opprett ei gruppe per klasse for aktuelt årstrinn"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

// The code of a list item: its text up to the first blank.
QString kode(const QString& tekst) {
    // A text without a blank comes back whole, and an empty text gives an empty code.
    return tekst.section(u' ', 0, 0);
}

QString periode(const QDate& fra, const QDate& til) {
    return fra.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
           til.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

TFRM_VelgProve::TFRM_VelgProve(const PasProfil& profil, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_VelgProve"));
    // A fixed dialog without the title bar's buttons, above the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    // Id, Type and TrinnFra are not grid columns: Id leads back to the full entry in m_katalog,
    // and the other two serve the filter.
    memProve.defineFields({{kId, FieldType::Integer, 0, {}},
                           {QStringLiteral("Type"), FieldType::Character, 5, {}},
                           {QStringLiteral("Ferdighet"), FieldType::Character, 10, {}},
                           {QStringLiteral("Kode"), FieldType::Character, 40, {}},
                           {QStringLiteral("Trinn"), FieldType::Character, 10, {}},
                           {QStringLiteral("TrinnFra"), FieldType::Integer, 0, {}}});
    memProve.open();

    cbProveType = navngi(new QComboBox(this), "cbProveType");
    cbTrinn = navngi(new QComboBox(this), "cbTrinn");
    DBG_ProverView = navngi(new GridView(this), "DBG_ProverView");
    DBG_ProverView->setDataset(&memProve);
    DBG_ProverView->setColumns(
        {lesbarKolonne("Ferdighet", 80), lesbarKolonne("Kode", 220), lesbarKolonne("Trinn", 70)});
    DBG_ProverView->setRowSelect(true);

    auto* detaljer = lag<QGroupBox>(this, "gbDetaljer");
    auto* fl = new QFormLayout(detaljer);
    const char* const etiketter[] = {"lblFerdighet",     "lblKode",        "lblPamelding",
                                     "lblGjennomforing", "lblBeskrivelse", "lblSprak"};
    // The position ties label and value together: visDetaljer fills m_detaljer[i] in the order of
    // etiketter, so both arrays must be changed alike.
    for (int i = 0; i < 6; ++i) {
        m_detaljer[i] = new QLabel(detaljer);
        m_detaljer[i]->setWordWrap(true);
        fl->addRow(lagEtikett(detaljer, etiketter[i]), m_detaljer[i]);
    }
    chkUtproving = lag<QCheckBox>(detaljer, "chkUtproving");
    // Shows a property of the test and is not a choice, so the user cannot change it.
    chkUtproving->setEnabled(false);
    fl->addRow(chkUtproving);

    chkGruppePerKlasse = lag<QCheckBox>(this, "chkGruppePerKlasse");
    chkGruppePerKlasse->setChecked(true);
    btnOK = lagKnapp(this, "btnOK");
    btnAvbryt = lagKnapp(this, "btnAvbryt");

    auto* l = new QVBoxLayout(this);
    l->addWidget(lagEtikett(this, "lblVelgType"));
    l->addWidget(cbProveType);
    l->addWidget(lagEtikett(this, "lblVelgTrinn"));
    l->addWidget(cbTrinn);
    l->addWidget(lagEtikett(this, "lblVelgProve"));
    l->addWidget(DBG_ProverView, 1);
    l->addWidget(detaljer);
    l->addWidget(chkGruppePerKlasse);
    l->addLayout(knapperTilHoyre({btnOK, btnAvbryt}));
    brukTekster(this, kTekster, Malform::Bokmal);
    resize(520, 560);
    setFixedSize(size());

    // QComboBox::activated fires only on a choice by the user. Code that sets the index itself
    // must therefore call the follow-up, as fyllKatalog does with FyllCBTrinn.
    connect(cbProveType, &QComboBox::activated, this, [this] { cbProveTypeClick(); });
    connect(cbTrinn, &QComboBox::activated, this, [this] { cbTrinnClick(); });
    connect(&memProve, &Dataset::currentRowChanged, this, [this] { visDetaljer(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { trygt([this] { btnOKClick(); }); });
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_VelgProve::btnAvbrytClick);

    // Must come last, since filling the catalogue uses the lists, the dataset, the detail labels
    // and the check box made above.
    HentProver(profil);
}

// ---- The catalogue ------------------------------------------------------------------------------

void TFRM_VelgProve::HentProver(const PasProfil& profil) {
    // Stays false on each early return and turns true only after the catalogue has been read and
    // filled in.
    blnNedlastingOk = false;
    const BusyCursor venter;
    PasKlient klient(PasKlient::Skjema::Prover, profil);
    klient.settAccept("application/xml");
    klient.settContentType("application/xml");
    // Stays empty when there is no DM_Skjema or the user's school is not found; the request is
    // sent all the same, with an empty number.
    QString orgNr;
    if (DM_Skjema) {
        DM_Skjema->TSkole.refresh();
        if (DM_Skjema->TSkole.locateId(BrukerTilgang.SkoleId))
            orgNr = DM_Skjema->TSkole.text(QStringLiteral("OrgNr")).trimmed();
    }
    const PasSvar svar = klient.api("GET", QStringLiteral("/sas/proveoversikt?skoleorgno=") +
                                               QString::fromUtf8(QUrl::toPercentEncoding(orgNr)));
    if (svar.transportfeil())
        return; // the client has told the user
    QString feil;
    const std::optional<QVector<Katalogprove>> katalog = LesProvekatalog(svar.tekst, &feil);
    if (!katalog) {
        VisMeldingBoks(feil, ProgNavn, mbStopp);
        return;
    }
    m_katalog = *katalog;
    fyllKatalog();
    blnNedlastingOk = true;
}

// Adds to memProve and cbProveType without clearing them, so it counts on running once per dialog.
void TFRM_VelgProve::fyllKatalog() {
    memProve.setLoading(true);
    for (int i = 0; i < m_katalog.size(); ++i) {
        const Katalogprove& k = m_katalog[i];
        memProve.insert();
        memProve.setValue(kId, i);
        memProve.setValue(QStringLiteral("Type"), k.Type);
        memProve.setValue(QStringLiteral("Ferdighet"), k.Ferdighet);
        memProve.setValue(QStringLiteral("Kode"), k.Kode);
        // Cut to 10 characters, the width defined for the field.
        memProve.setValue(QStringLiteral("Trinn"), k.Trinn().left(10));
        memProve.setValue(QStringLiteral("TrinnFra"), k.TrinnFra);
        memProve.post();
        const QString tekst = ProvetypeTekst(k.Type);
        bool finnes = false;
        // Kinds are compared by code, so several tests of one kind give a single item, with the
        // text of the first.
        for (int j = 0; j < cbProveType->count() && !finnes; ++j)
            finnes = kode(cbProveType->itemText(j)) == kode(tekst);
        if (!finnes)
            cbProveType->addItem(tekst);
    }
    memProve.setLoading(false);
    // An empty catalogue leaves no kind chosen; valgtType() is then empty and the filter lets no
    // row through.
    cbProveType->setCurrentIndex(cbProveType->count() > 0 ? 0 : -1);
    FyllCBTrinn();
}

// Relies on the text from ProvetypeTekst beginning with the type code, because the result is
// compared with Katalogprove::Type.
QString TFRM_VelgProve::valgtType() const {
    return cbProveType->currentIndex() >= 0 ? kode(cbProveType->currentText()) : QString();
}

void TFRM_VelgProve::FyllCBTrinn() {
    cbTrinn->clear();
    cbTrinn->addItem(kAlle);
    const QString type = valgtType();
    for (const Katalogprove& k : std::as_const(m_katalog)) {
        // The item ends in a blank, which settFilter trims off again: TrinnFra 8 is listed as "8 "
        // and compared as "8". The search uses the same form, so each level is listed once.
        const QString trinn = QString::number(k.TrinnFra) + u' ';
        if (k.Type == type && cbTrinn->findText(trinn) < 0)
            cbTrinn->addItem(trinn);
    }
    cbTrinn->setCurrentIndex(0);
    // Disabling leaves the tick in place, so btnOKClick has to test isEnabled() as well as
    // isChecked().
    chkGruppePerKlasse->setEnabled(cbProveType->currentText().contains(QStringLiteral("NP")));
    settFilter();
}

void TFRM_VelgProve::cbProveTypeClick() {
    FyllCBTrinn();
}

void TFRM_VelgProve::cbTrinnClick() {
    settFilter();
}

void TFRM_VelgProve::settFilter() {
    const QString type = valgtType();
    // Index 0 is "<Alle>", which becomes an empty level and matches all levels of the kind.
    const QString trinn =
        cbTrinn->currentIndex() > 0 ? cbTrinn->currentText().trimmed() : QString();
    // Captures copies, since the dataset keeps the filter after this method has returned and its
    // locals are gone.
    memProve.setFilter([type, trinn](const Dataset& ds, int rad) {
        if (type.isEmpty() || ds.rawRowValue(rad, QStringLiteral("Type")).toString() != type)
            return false;
        return trinn.isEmpty() ||
               ds.rawRowValue(rad, QStringLiteral("TrinnFra")).toString().trimmed() == trinn;
    });
    memProve.first();
    // Called directly, so that the details are right whether or not first() reports a row change,
    // for example when the filter leaves no rows.
    visDetaljer();
}

void TFRM_VelgProve::visDetaljer() {
    const bool har = !memProve.isEmpty() && memProve.currentRow() >= 0;
    // Without a current row an empty entry stands in and clears the fields. The periods need their
    // own test, since periode() turns two invalid dates into " - " and not into an empty text.
    const Katalogprove k = har ? m_katalog.value(memProve.asInt(kId)) : Katalogprove{};
    const QString tekster[] = {har ? FerdighetTekst(k.Ferdighet) : QString(),
                               k.Kode,
                               har ? periode(k.PameldingStart, k.PameldingStopp) : QString(),
                               har ? periode(k.GjennomforingStart, k.GjennomforingStopp)
                                   : QString(),
                               k.Beskrivelse,
                               k.Sprak};
    for (int i = 0; i < 6; ++i)
        m_detaljer[i]->setText(tekster[i]);
    chkUtproving->setChecked(k.ErUtproving);
}

// ---- Answer -------------------------------------------------------------------------------------

void TFRM_VelgProve::btnOKClick() {
    // Stays empty when no row is current; OpprettProvegrupper is called even then and decides the
    // result.
    std::optional<Katalogprove> prove;
    if (!memProve.isEmpty() && memProve.currentRow() >= 0)
        prove = m_katalog.value(memProve.asInt(kId));
    const bool perKlasse = chkGruppePerKlasse->isChecked() && chkGruppePerKlasse->isEnabled();
    {
        // The block ends the busy cursor before the dialog closes. If making the groups throws,
        // done() is not reached and intProveId keeps its former value.
        const BusyCursor venter;
        intProveId = OpprettProvegrupper(DM_Skjema->dbData, prove, perKlasse);
    }
    done(QDialog::Accepted);
}

void TFRM_VelgProve::btnAvbrytClick() {
    // Escape goes through QDialog::reject and not through here, but intProveId is then still -1
    // from its initial value.
    intProveId = -1;
    done(QDialog::Rejected);
}
