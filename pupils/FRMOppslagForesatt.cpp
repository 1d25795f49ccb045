#include "pupils/FRMOppslagForesatt.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "platform/grid/GridView.h"
#include "platform/text/NorwegianText.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/Oppslagsliste.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFRM_OppslagForesatt> FRM_OppslagForesatt;

namespace {

// The new-guardian line sorts first by its own key, whatever the collation makes of blanks.
const char* const kNyLinje =
    "SELECT 0 AS Id, ' <- Ny -> ' COLLATE norsk AS Navn, CAST(NULL AS DATE) AS FodtDato, "
    "'' AS PostNrSted, '' AS Adresse, 0 AS Sortering FROM Sys_Union";

// "Etternavn, Fornavn", or "<blank>" for a guardian without either.
QString foresatteSql() {
    return QStringLiteral(
               " UNION ALL SELECT Foresatt.Id, COALESCE(NULLIF(%1, ''), '<blank>') COLLATE norsk, "
               "Foresatt.Født, COALESCE(Foresatt.PostNr, '') || ' ' || "
               "COALESCE(Poststed.Poststed, ''), Foresatt.Adresse, 1 FROM Foresatt "
               "LEFT JOIN Poststed ON Poststed.Postnr = Foresatt.PostNr WHERE Foresatt.SkoleId = ?")
        .arg(EtternavnFornavnSql(QStringLiteral("Foresatt")));
}

const char* const kOrden = " ORDER BY Sortering, Navn";

// Only used to append new guardians; it never needs to hold rows.
const char* const kNyKontakt =
    "SELECT Id, Navn, Fornavn, Etternavn, SkoleId FROM Foresatt WHERE FALSE";

QString inneholder(const QString& tekst) {
    return u'%' + NorwegianText::escapeLike(tekst) + u'%';
}

QString likt(const char* felt) {
    return QStringLiteral("Foresatt.%1 LIKE ? ESCAPE '\\'").arg(QString::fromUtf8(felt));
}

QString datoTekst(const QVariant& verdi) {
    const QDate dato = verdi.metaType().id() == QMetaType::QDate
                           ? verdi.toDate()
                           : QDate::fromString(verdi.toString().left(10), Qt::ISODate);
    return dato.isValid() ? dato.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The same in both written forms; the list's columns follow the written form.
const CaptionTable kTekster{
    {"FRM_OppslagForesatt", "Oppslag kontakt", "Oppslag kontakt"},
    {"lblSokeNavn", "Angi navn:", "Angi navn:"},
    {"btnSok", "Søk", "Søk"},
    {"dbgListe.Navn", "Navn", "Namn"},
    {"dbgListe.Født", "Født", "Fødd"},
    {"dbgListe.PostNrSted", "Postadresse", "Postadresse"},
    {"btnOk", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

TFRM_OppslagForesatt::Sok TFRM_OppslagForesatt::LagSok(const QString& sokeNavn, int skoleId) {
    Sok sok{QString::fromUtf8(kNyLinje) + foresatteSql(), {skoleId}};
    if (!sokeNavn.trimmed().isEmpty()) {
        const QString etternavn = HentEtternavn(sokeNavn);
        const QString fornavn = HentFornavn(sokeNavn);
        if (fornavn.isEmpty()) {
            sok.sql += QStringLiteral(" AND (%1 OR %2)").arg(likt("Etternavn"), likt("Fornavn"));
            sok.verdier << inneholder(etternavn) << inneholder(etternavn);
        } else {
            // A double first name typed before the last name is found too.
            sok.sql +=
                QStringLiteral(" AND ((%1 AND %2) OR %2)").arg(likt("Etternavn"), likt("Fornavn"));
            sok.verdier << inneholder(etternavn) << inneholder(fornavn)
                        << inneholder(fornavn + u' ' + etternavn);
        }
    }
    sok.sql += QString::fromUtf8(kOrden);
    return sok;
}

TFRM_OppslagForesatt::TFRM_OppslagForesatt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppslagForesatt"));
    sql.setDatabase(&DM_Skjema->dbData);
    sql.addCalculatedField(QStringLiteral("Født"), [](const Dataset& ds, int rad) -> QVariant {
        return datoTekst(ds.rawRowValue(rad, QStringLiteral("FodtDato")));
    });
    sqlNyKontakt.setDatabase(&DM_Skjema->dbData);
    sqlNyKontakt.setSql(QString::fromUtf8(kNyKontakt));
    sqlNyKontakt.setBaseTable(QStringLiteral("Foresatt"));
    sqlNyKontakt.open();
    byggSkjema();
    SettSprak(Malform::Bokmal);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* ny) { fokusEndret(ny); });
}

void TFRM_OppslagForesatt::byggSkjema() {
    lblSokeNavn = lagEtikett(this, "lblSokeNavn");
    txtSokeNavn = new QLineEdit(this);
    txtSokeNavn->setObjectName(QStringLiteral("txtSokeNavn"));
    lblSokeNavn->setBuddy(txtSokeNavn);
    btnSok = lagKnapp(this, "btnSok");
    byggListe();
    btnOk = lagKnapp(this, "btnOk");
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    connect(btnSok, &QPushButton::clicked, this, vakt(this, &TFRM_OppslagForesatt::btnSokClick));
    connect(btnOk, &QPushButton::clicked, this, &TFRM_OppslagForesatt::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);

    auto* sok = new QHBoxLayout;
    sok->addWidget(lblSokeNavn);
    sok->addWidget(txtSokeNavn, 1);
    sok->addWidget(btnSok);
    auto* knapper = knapperTilHoyre({btnOk, btnAvbryt});
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addLayout(sok);
    oppsett->addWidget(dbgListe);
    oppsett->addLayout(knapper);
    resize(560, 400);
}

void TFRM_OppslagForesatt::byggListe() {
    dbgListe = new GridView(this);
    dbgListe->setObjectName(QStringLiteral("dbgListe"));
    dbgListe->setDataset(&sql);
    dbgListe->setColumns({kolonne("Id"), kolonne("Navn"), kolonne("Født"), kolonne("PostNrSted")});
    dbgListe->setColumnVisible(QStringLiteral("Id"), false);
    SettOppslagsliste(dbgListe);
    dbgListe->setEmptyText(QStringLiteral("ingen foresatte funnet"));
    connect(dbgListe, &GridView::cellDoubleClicked, this, &TFRM_OppslagForesatt::btnOKClick);
}

int TFRM_OppslagForesatt::Vis(const QString& sokeNavn) {
    {
        const BusyCursor opptatt;
        Oppslagsskjema(FRM_OppslagForesatt);
        FRM_OppslagForesatt->txtSokeNavn->setText(sokeNavn);
        FRM_OppslagForesatt->btnSokClick();
    }
    FRM_OppslagForesatt->FormShow();
    return Dialogs::execModal(*FRM_OppslagForesatt);
}

std::optional<int> TFRM_OppslagForesatt::Velg(const QString& sokeNavn) {
    const int id = Vis(sokeNavn);
    return id > 0 ? std::optional<int>(id) : std::nullopt;
}

void TFRM_OppslagForesatt::btnSokClick() {
    const Sok sok = LagSok(txtSokeNavn->text(), BrukerTilgang.SkoleId);
    if (!sql.isOpen() || sok.sql != m_vist.sql || sok.verdier != m_vist.verdier) {
        sql.close();
        sql.setSql(sok.sql, sok.verdier);
        sql.open();
        m_vist = sok;
    }
    dbgListe->setFocus();
}

void TFRM_OppslagForesatt::FormShow() {
    SettSprak(GjeldendeMalform());
    if (txtSokeNavn->text().isEmpty())
        txtSokeNavn->setFocus();
    else
        dbgListe->setFocus();
    m_venter = true;
}

void TFRM_OppslagForesatt::fokusEndret(QWidget* ny) {
    // Enter searches while the search edit has the focus and chooses while the list has it.
    if (ny == txtSokeNavn) {
        btnOk->setDefault(false);
        btnSok->setDefault(true);
    } else if (ny && dbgListe->isAncestorOf(ny)) {
        btnSok->setDefault(false);
        btnOk->setDefault(true);
    }
}

int TFRM_OppslagForesatt::nyForesatt() {
    const QString navn = txtSokeNavn->text();
    sqlNyKontakt.insert();
    try {
        sqlNyKontakt.setValue(QStringLiteral("Navn"), navn);
        sqlNyKontakt.setValue(QStringLiteral("Etternavn"), HentEtternavn(navn));
        sqlNyKontakt.setValue(QStringLiteral("Fornavn"), HentFornavn(navn));
        sqlNyKontakt.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
        sqlNyKontakt.post();
    } catch (...) {
        sqlNyKontakt.cancel();
        throw;
    }
    return sqlNyKontakt.asInt(QStringLiteral("Id"));
}

void TFRM_OppslagForesatt::btnOKClick() {
    int id = sql.asInt(QStringLiteral("Id"));
    if (id == 0) {
        try {
            id = nyForesatt();
        } catch (const DbError& feil) {
            // The list stays open, still pending, so that closing it later answers -1.
            VisMeldingBoks(feil.message(), ProgNavn, mbStopp);
            return;
        }
    }
    m_venter = false;
    done(id);
}

void TFRM_OppslagForesatt::done(int resultat) {
    QDialog::done(m_venter ? -1 : resultat);
}

void TFRM_OppslagForesatt::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}
