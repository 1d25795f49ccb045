#include "pupils/FRMOppslagFaglerer.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/text/NorwegianText.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/Oppslagsliste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QVBoxLayout>

QPointer<TFRM_OppslagFaglerer> FRM_OppslagFaglerer;

namespace {

const QString kId = QStringLiteral("Id");
const QString kTaMed = QStringLiteral("TaMed");
const QString kLerer = QStringLiteral("Lerer");

// Before this school year a school offers only the subjects of its own school type.
const QString kForsteFellesAar = QStringLiteral("2008-2009");

const CaptionTable kTekster{
    {"FRM_OppslagFaglerer", "Fagnavn/lærer", "Fagnamn/lærar"},
    {"lblTittel", "Knytte faglærer til fag", "Knytte faglærar til fag"},
    {"lblFag", "Fag:", "Fag:"},
    {"chkVisSlutta", "Vis de som har sluttet", "Vis dei som har slutta"},
    {"dbgListe.TaMed", "Ta med", "Ta med"},
    {"dbgListe.Lerer", "Lærer", "Lærar"},
    {"btnOK", "OK", "OK"},
};

const QStringList kInfoBM{QStringLiteral("Her kan du knytte faglærer til fag."),
                          QStringLiteral("Det gjøres på følgende måte:"),
                          QStringLiteral("- velg Fag på toppen til høyre"),
                          QStringLiteral("- sett kryss i TaMed-kolonnen foran de"),
                          QStringLiteral("lærerne som underviser i faget i denne"),
                          QStringLiteral("klassen"),
                          QStringLiteral("- trykk Ok eller velg et annet fag for å"),
                          QStringLiteral("fortsette"),
                          QString(),
                          QStringLiteral("Tips for effektiv føring av faglærere:"),
                          QStringLiteral("- Bruk piltastene eller Page Up/Page"),
                          QStringLiteral("Down for å navigere i listen over lærere"),
                          QStringLiteral("- Trykk første bokstaven i lærers etternavn"),
                          QStringLiteral("for å hoppe til første lærer med denne"),
                          QStringLiteral("bokstaven som første bokstav i etternavnet"),
                          QStringLiteral("(for eksempel H hopper til Hansen)"),
                          QStringLiteral("- Trykk Mellomrom-tasten for å"),
                          QStringLiteral("sette/fjerne kryss i TaMed-kolonnen"),
                          QStringLiteral("- Bytt fag ved å trykke Ctrl+Page Up"),
                          QStringLiteral("(eller Page Down)")};

const QStringList kInfoNN{QStringLiteral("Her kan du knytte faglærar til fag."),
                          QStringLiteral("Det gjer ein på følgjande måte:"),
                          QStringLiteral("- velj Fag på toppen til høgre"),
                          QStringLiteral("- sett kryss i Ta med-kolonna framom dei"),
                          QStringLiteral("lærarane som underviser i faget i denne"),
                          QStringLiteral("klassen"),
                          QStringLiteral("- trykk Ok eller velj eit anna fag for å"),
                          QStringLiteral("fortsette"),
                          QString(),
                          QStringLiteral("Tips for effektiv føring av faglærarar:"),
                          QStringLiteral("- Bruk piltastane eller Page Up/Page"),
                          QStringLiteral("Down for å navigere i lista over lærarar"),
                          QStringLiteral("- Trykk første bokstaven i læraren sitt"),
                          QStringLiteral("etternamn for å hoppe til første lærar med"),
                          QStringLiteral("denne bokstaven som første bokstav i"),
                          QStringLiteral("etternamnet"),
                          QStringLiteral("(til dømes H hoppar til Hansen)"),
                          QStringLiteral("- Trykk Mellomrom-tasten for å"),
                          QStringLiteral("setje/fjerne kryss i Ta med-kolonna"),
                          QStringLiteral("- Bytt fag ved å trykke Ctrl+Page Up"),
                          QStringLiteral("(eller Page Down)")};

QPlainTextEdit* lagInfo(QWidget* eier, const char* navn, const QStringList& linjer) {
    auto* memo = navngi(new QPlainTextEdit(eier), navn);
    memo->setReadOnly(true);
    memo->setPlainText(linjer.join(u'\n'));
    // The lines are broken where the text wants them: wide enough for the longest.
    memo->setMinimumWidth(memo->fontMetrics().horizontalAdvance(
                              QStringLiteral("etternamn for å hoppe til første lærar med")) +
                          40);
    return memo;
}

Database& db() {
    return DM_Skjema->dbData;
}

} // namespace

TFRM_OppslagFaglerer::TFRM_OppslagFaglerer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppslagFaglerer"));
    // A dialog border without the title bar's buttons, above the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    memLerer.defineFields({{QStringLiteral("Id"), FieldType::Integer},
                           {QStringLiteral("Lerer"), FieldType::Character, 60},
                           {QStringLiteral("TaMed"), FieldType::Logical}});
    memLerer.open();
    byggSkjema();
    SettSprak(Malform::Bokmal);
}

void TFRM_OppslagFaglerer::byggSkjema() {
    lblTittel = lagEtikett(this, "lblTittel");
    QFont f = lblTittel->font();
    f.setBold(true);
    lblTittel->setFont(f);
    infoBM = lagInfo(this, "infoBM", kInfoBM);
    infoNN = lagInfo(this, "infoNN", kInfoNN);
    lblFag = lagEtikett(this, "lblFag");
    cbFag = navngi(new QComboBox(this), "cbFag");
    lblFag->setBuddy(cbFag);
    chkVisSlutta = navngi(new QCheckBox(this), "chkVisSlutta");
    dbgListe = navngi(new GridView(this), "dbgListe");
    dbgListe->setDataset(&memLerer);
    GridColumn taMed{kTaMed, {}, 60};
    taMed.editor = GridEditor::Check;
    dbgListe->setColumns({taMed, lesbarKolonne("Lerer", 260)});
    dbgListe->setSortingAllowed(false);
    dbgListe->setFilteringAllowed(false);
    dbgListe->setGroupingAllowed(false);
    dbgListe->setColumnsMovable(false);
    dbgListe->setEmptyText(QStringLiteral("ingen faglærere funnet"));
    dbgListe->setKeyHook([this](QKeyEvent* e) { return listeTast(e); });
    btnOK = lagKnapp(this, "btnOK");
    btnOK->setDefault(true);

    connect(cbFag, &QComboBox::activated, this, vakt([this] { cbFagChange(); }));
    connect(chkVisSlutta, &QCheckBox::clicked, this, vakt([this] { chkVisSluttaClick(); }));
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });

    auto* valg = new QGridLayout;
    valg->addWidget(lblFag, 0, 0);
    valg->addWidget(cbFag, 0, 1);
    valg->addWidget(chkVisSlutta, 1, 1);
    auto* venstre = new QVBoxLayout;
    venstre->addWidget(lblTittel);
    venstre->addWidget(infoBM, 1);
    venstre->addWidget(infoNN, 1);
    auto* hoyre = new QVBoxLayout;
    hoyre->addLayout(valg);
    hoyre->addWidget(dbgListe, 1);
    auto* midt = new QHBoxLayout;
    midt->addLayout(venstre);
    midt->addLayout(hoyre, 1);
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addLayout(midt, 1);
    oppsett->addLayout(knapperTilHoyre({btnOK}));
    resize(640, 420);
}

void TFRM_OppslagFaglerer::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    const bool nynorsk = malform == Malform::Nynorsk;
    infoBM->setVisible(!nynorsk);
    infoNN->setVisible(nynorsk);
}

std::optional<int> TFRM_OppslagFaglerer::Velg(int fagId, bool visAlleFag) {
    TFRM_OppslagFaglerer& skjema = Oppslagsskjema(FRM_OppslagFaglerer);
    skjema.ValgtFagId = fagId;
    skjema.VisAlleFag = visAlleFag;
    skjema.FormShow();
    Dialogs::execModal(skjema);
    if (skjema.cbFag->count() == 0)
        return std::nullopt;
    return skjema.ValgtFagId;
}

// ---- Showing ------------------------------------------------------------------------------------

void TFRM_OppslagFaglerer::FormShow() {
    SettSprak(GjeldendeMalform());
    fyllFag();
    byggLererliste();
}

void TFRM_OppslagFaglerer::fyllFag() {
    QString sql = QStringLiteral("SELECT Fag.Id, Fag.SkjermBM, Fag.SkjermNN FROM Fag "
                                 "JOIN FagVis ON Fag.Id = FagVis.FagId WHERE FagVis.SkoleId = ? "
                                 "AND (Fag.SkoleAr <= ? OR Fag.SkoleAr = '-') "
                                 "AND (Fag.TilSkoleAr >= ? OR Fag.TilSkoleAr = '-') "
                                 "AND (Fag.KlasseTrinn = 0 OR Fag.KlasseTrinn = ?) "
                                 "AND (Fag.Læreplan = '-' OR Fag.Læreplan = ?)");
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr, AktivtSkoleAr, AktivtTrinn,
                         KlasseLereplan(AktivKlasseId)};
    if (AktivtSkoleAr < kForsteFellesAar) {
        sql += QStringLiteral(" AND Fag.SkoleType = ?");
        verdier << AktivSkoleType;
    }
    if (!VisAlleFag)
        sql += QStringLiteral(" AND FagVis.Vis = TRUE");
    QSqlQuery q = db().exec(sql + QStringLiteral(" ORDER BY Fag.Sortering"), verdier);
    const bool nynorsk = GjeldendeMalform() == Malform::Nynorsk;
    const QSignalBlocker stille(cbFag);
    cbFag->clear();
    while (q.next())
        cbFag->addItem(q.value(nynorsk ? 2 : 1).toString().trimmed(), q.value(0).toInt());
    const int valgt = cbFag->findData(ValgtFagId);
    cbFag->setCurrentIndex(valgt >= 0 ? valgt : 0);
    m_fagIndeks = cbFag->currentIndex();
    if (m_fagIndeks >= 0)
        ValgtFagId = cbFag->currentData().toInt();
}

void TFRM_OppslagFaglerer::byggLererliste() {
    QString sql =
        QStringLiteral("SELECT Id, %1 FROM Lerer WHERE SkoleId = ?").arg(EtternavnFornavnSql());
    if (!chkVisSlutta->isChecked())
        sql += QStringLiteral(" AND COALESCE(Sluttet, FALSE) = FALSE");
    sql += QStringLiteral(" ORDER BY COALESCE(Etternavn, '') COLLATE norsk, "
                          "COALESCE(Fornavn, '') COLLATE norsk");
    QSqlQuery q = db().exec(sql, {BrukerTilgang.SkoleId});
    lesLagrede();
    memLerer.disableControls();
    memLerer.cancel();
    memLerer.close();
    memLerer.open();
    memLerer.setLoading(true);
    while (q.next()) {
        memLerer.insert();
        memLerer.setValue(kId, q.value(0).toLongLong());
        memLerer.setValue(kLerer, q.value(1).toString().left(60));
        memLerer.setValue(kTaMed, m_lagret.contains(q.value(0).toLongLong()));
        memLerer.post();
    }
    memLerer.setLoading(false);
    memLerer.first();
    memLerer.enableControls();
    dbgListe->setFocus();
}

void TFRM_OppslagFaglerer::lesLagrede() {
    m_lagret.clear();
    QSqlQuery q = db().exec(QStringLiteral("SELECT LererId, Id FROM LererAr WHERE SkoleAr = ? "
                                           "AND SkoleId = ? AND FagId = ? AND KlasseId = ?"),
                            {AktivtSkoleAr, BrukerTilgang.SkoleId, ValgtFagId, AktivKlasseId});
    while (q.next())
        m_lagret.insert(q.value(0).toLongLong(), q.value(1).toLongLong());
}

void TFRM_OppslagFaglerer::settAvkrysning() {
    lesLagrede();
    memLerer.disableControls();
    memLerer.setLoading(true);
    for (int rad = 0; rad < memLerer.rowCount(); ++rad) {
        memLerer.setCurrentRow(rad);
        memLerer.setValue(kTaMed, m_lagret.contains(memLerer.value(kId).toLongLong()));
        memLerer.post();
    }
    memLerer.setLoading(false);
    memLerer.first();
    memLerer.enableControls();
}

// ---- Saving -------------------------------------------------------------------------------------

void TFRM_OppslagFaglerer::LagreLerere() {
    memLerer.post();
    if (ValgtFagId == 0 || m_fagIndeks < 0)
        return;
    {
        Transaction t(db());
        for (int rad = 0; rad < memLerer.rowCount(); ++rad) {
            const qint64 lerer = memLerer.valueAt(rad, kId).toLongLong();
            const bool taMed = memLerer.valueAt(rad, kTaMed).toBool();
            if (taMed && !m_lagret.contains(lerer))
                db().exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, FagId, LererId, "
                                         "SkoleId) VALUES (?, ?, ?, ?, ?)"),
                          {AktivtSkoleAr, AktivKlasseId, ValgtFagId, lerer, BrukerTilgang.SkoleId});
            else if (!taMed && m_lagret.contains(lerer))
                // unchecked: stores the subject-teacher choice the user made, in one transaction
                db().exec(QStringLiteral("DELETE FROM LererAr WHERE Id = ?"),
                          {m_lagret.value(lerer)});
        }
        t.commit();
    }
    lesLagrede();
}

// Saving failed: the message, and the list stays as the user left it.
static bool lagret(TFRM_OppslagFaglerer& skjema) {
    try {
        skjema.LagreLerere();
        return true;
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
        return false;
    }
}

void TFRM_OppslagFaglerer::velgFag(int indeks) {
    if (!lagret(*this)) {
        const QSignalBlocker stille(cbFag);
        cbFag->setCurrentIndex(m_fagIndeks);
        return;
    }
    const QSignalBlocker stille(cbFag);
    cbFag->setCurrentIndex(indeks);
    m_fagIndeks = indeks;
    ValgtFagId = cbFag->currentData().toInt();
    settAvkrysning();
}

void TFRM_OppslagFaglerer::cbFagChange() {
    velgFag(cbFag->currentIndex());
}

void TFRM_OppslagFaglerer::ByttFag(int retning) {
    const int ny = m_fagIndeks + retning;
    if (ny < 0 || ny >= cbFag->count())
        return;
    const QVariant lerer = memLerer.isEmpty() ? QVariant() : memLerer.value(kId);
    velgFag(ny);
    if (!lerer.isNull())
        memLerer.locate(kId, lerer);
}

void TFRM_OppslagFaglerer::chkVisSluttaClick() {
    memLerer.cancel();
    byggLererliste();
}

void TFRM_OppslagFaglerer::btnOKClick() {
    if (lagret(*this))
        done(mrOk);
}

void TFRM_OppslagFaglerer::reject() {
    btnOKClick();
}

// ---- Keys ---------------------------------------------------------------------------------------

void TFRM_OppslagFaglerer::HoppTilBokstav(QChar bokstav) {
    const QString tast(bokstav.toUpper());
    for (int rad = 0; rad < memLerer.rowCount(); ++rad) {
        const QString forste = memLerer.valueAt(rad, kLerer).toString().left(1).toUpper();
        if (NorwegianText::compare(forste, tast) >= 0) {
            memLerer.setCurrentRow(rad);
            return;
        }
    }
    memLerer.last();
}

bool TFRM_OppslagFaglerer::listeTast(QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (ctrl && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        ByttFag(e->key() == Qt::Key_PageUp ? -1 : 1);
        return true;
    }
    if (e->key() == Qt::Key_Space && !memLerer.isEmpty()) {
        memLerer.setValue(kTaMed, !memLerer.asBool(kTaMed));
        memLerer.post();
        return true;
    }
    const QString tekst = e->text();
    if (!ctrl && tekst.size() == 1 &&
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅ").contains(tekst.toUpper())) {
        HoppTilBokstav(tekst[0]);
        return true;
    }
    return false;
}
