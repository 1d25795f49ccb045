/*
 * Builds a grid of pupils and keeps it in step with four pickers: unit type, unit, level and
 * status. A new unit type refills the units, and that refill, like a choice in one of the other
 * pickers, ends in SettFilterElevData. There the picker states become a selection, and
 * LesStatistikk fills the dataset behind the grid only if the SQL and values differ from those
 * last read. The constructor fills the pickers through the same path, so the first rows are read
 * before the dialog is shown.
 */
#include "exchange/FRMEksportNy.h"

#include "core/help/Hjelp.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "exchange/Eksportverktoy.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Kommunestatistikk;

namespace {

const CaptionTable kTekster{
    {"FRM_EksportNy", "Statistikk", "Statistikk"},       {"sideElevdata", "Elevdata", "Elevdata"},
    {"lbl_cboEnhetstype", "Enhettype:", "Einingstype:"}, {"lbl_cboEnhet", "Enhet:", "Eining:"},
    {"lbl_cboTrinn", "Årstrinn:", "Årstrinn:"},          {"lbl_cboStatus", "Status:", "Status:"},
};

const QString kAlle = QStringLiteral("<Alle>");

// "StatistikkElever" of "DBGStatistikkEleverView".
QString foreslattNavn(const GridView& grid) {
    // Cuts the 3 letters in front and the 4 of "View": 23 characters give mid(3, 16). A name of 7
    // characters or fewer is returned whole.
    const QString navn = grid.objectName();
    return navn.size() > 7 ? navn.mid(3, navn.size() - 7) : navn;
}

// The label is named after its picker with "lbl_" in front, the key its caption has in kTekster;
// rename both together.
QComboBox* combo(QWidget* eier, const char* navn, QHBoxLayout* lay) {
    lay->addWidget(lagEtikett(eier, (std::string("lbl_") + navn).c_str()));
    auto* c = navngi(new QComboBox(eier), navn);
    c->setMinimumWidth(110);
    lay->addWidget(c);
    return c;
}

} // namespace

TFRM_EksportNy::TFRM_EksportNy(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_EksportNy"));
    resize(685, 486);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* lay = new QVBoxLayout(this);
    verktoylinje = navngi(new QToolBar(this), "verktoylinje");
    m_verktoy = new Eksportverktoy(verktoylinje, false, foreslattNavn);
    lay->addWidget(verktoylinje);
    Sider = navngi(new QTabWidget(this), "Sider");
    Sider->tabBar()->hide();
    lay->addWidget(Sider);
    auto* side = navngi(new QWidget, "sideElevdata");
    Sider->addTab(side, QString());
    auto* sideLay = new QVBoxLayout(side);
    auto* valg = new QHBoxLayout;
    cboEnhetstype = combo(side, "cboEnhetstype", valg);
    cboEnhet = combo(side, "cboEnhet", valg);
    cboTrinn = combo(side, "cboTrinn", valg);
    cboStatus = combo(side, "cboStatus", valg);
    valg->addStretch();
    sideLay->addLayout(valg);
    DBGStatistikkEleverView = navngi(new GridView(side), "DBGStatistikkEleverView");
    DBGStatistikkEleverView->setDataset(&sqlEksportElevData);
    sqlEksportElevData.defineFields(Eksport::Felter(Kolonner()));
    sqlEksportElevData.open();
    DBGStatistikkEleverView->setColumns(Eksport::Gridkolonner(Kolonner(), Malform::Bokmal));
    DBGStatistikkEleverView->setEditable(false);
    DBGStatistikkEleverView->setColumnsMovable(false);
    DBGStatistikkEleverView->setEmptyText(QStringLiteral("<ingen eksportdata funnet>"));
    sideLay->addWidget(DBGStatistikkEleverView);
    m_verktoy->SettGrid(DBGStatistikkEleverView);

    // "<Alle>" carries no item data, which SettFilterElevData turns into -1. Level 0 has the data
    // 0 and so stays a choice of its own.
    cboTrinn->addItem(kAlle);
    for (int trinn = 0; trinn <= 10; ++trinn)
        cboTrinn->addItem(QString::number(trinn), trinn);
    // The position in this list is cast straight to Eksport::Status, so the order of the texts
    // must follow the enum's values.
    cboStatus->addItems({QStringLiteral("<Aktive>"), kAlle, QStringLiteral("<Sluttet>")});
    // Set before the unit types are filled, as it picks their name column. Level and status must
    // also be filled by now, because FyllCboEnheter ends by reading the grid with them.
    m_malform = malformFraKode(AktivMalform);
    FyllCboEnhetstyper();
    FyllCboEnheter();
    // QComboBox::activated comes only from the user's choice, so clearing and filling the pickers
    // in code starts no extra reads.
    connect(cboEnhetstype, &QComboBox::activated, this,
            vakt(this, &TFRM_EksportNy::cboEnhetstypeClick));
    for (QComboBox* c : {cboEnhet, cboTrinn, cboStatus})
        connect(c, &QComboBox::activated, this, &TFRM_EksportNy::SettFilterElevData);
    SettSprak(m_malform);
}

void TFRM_EksportNy::FormShow() {
    SettSprak(malformFraKode(AktivMalform));
    DBGStatistikkEleverView->setFocus();
}

void TFRM_EksportNy::SettSprak(Malform malform) {
    m_malform = malform;
    kTekster.apply(this, malform);
    m_verktoy->SettSprak(malform);
    // Column captions belong to the column list, not to kTekster, and are set one by one by field
    // name.
    for (const Eksport::Kolonne& k : Kolonner())
        DBGStatistikkEleverView->setColumnCaption(k.felt, k.tekst(malform));
}

void TFRM_EksportNy::FyllCboEnhetstyper() {
    cboEnhetstype->clear();
    cboEnhetstype->addItem(kAlle);
    const QString navn =
        m_malform == Malform::Nynorsk ? QStringLiteral("NavnNN") : QStringLiteral("NavnBM");
    QSqlQuery q = DM_Skjema->dbData.exec(
        QStringLiteral("SELECT Kode, NavnBM, NavnNN FROM SkoleType ORDER BY Sortering"));
    while (q.next())
        cboEnhetstype->addItem(q.value(navn).toString(), q.value(0).toString());
}

// Refilling drops the earlier unit: the first item added, "<Alle>", becomes current, so a unit of
// another type can't stay selected. The grid is then read for the new type.
void TFRM_EksportNy::FyllCboEnheter() {
    cboEnhet->clear();
    cboEnhet->addItem(kAlle);
    const QString type = cboEnhetstype->currentData().toString();
    QString sql = QStringLiteral("SELECT Id, SkoleNavnNytt FROM Skole");
    QVariantList verdier;
    if (!type.isEmpty()) {
        sql += QStringLiteral(" WHERE SkoleType = ?");
        verdier << type;
    }
    QSqlQuery q = DM_Skjema->dbData.exec(sql + QStringLiteral(" ORDER BY SkoleNavnNytt"), verdier);
    while (q.next())
        cboEnhet->addItem(q.value(1).toString(), q.value(0).toInt());
    SettFilterElevData();
}

void TFRM_EksportNy::cboEnhetstypeClick() {
    FyllCboEnheter();
}

void TFRM_EksportNy::SettFilterElevData() {
    Utvalg u;
    u.skoleAr = AktivtSkoleAr;
    u.skoleType = cboEnhetstype->currentData().toString();
    // "<Alle>" has no data and gives 0 here, as it gives an empty type above; a picked unit gives
    // its Id.
    u.skoleId = cboEnhet->currentData().toInt();
    const QVariant trinn = cboTrinn->currentData();
    u.trinn = trinn.isValid() ? trinn.toInt() : -1;
    // An empty picker has index -1, which is raised to 0, the first status.
    u.status = static_cast<Eksport::Status>(std::max(cboStatus->currentIndex(), 0));
    QVariantList verdier;
    const QString sql = StatistikkSql(u, verdier);
    // Read again only when the selection changed.
    if (!m_lest || sql.trimmed() != m_sql.trimmed() || verdier != m_verdier) {
        BusyCursor opptatt;
        LesStatistikk(DM_Skjema->dbData, u, sqlEksportElevData);
        // Noted after the read, so a selection whose read throws isn't remembered as the one in
        // the grid.
        m_sql = sql;
        m_verdier = verdier;
        m_lest = true;
    }
    // During construction the dialog isn't visible yet; FormShow gives the grid its focus then.
    if (isVisible())
        DBGStatistikkEleverView->setFocus();
}

void TFRM_EksportNy::keyPressEvent(QKeyEvent* hendelse) {
    if (Hjelp::HjelpTast(this, hendelse))
        return;
    QDialog::keyPressEvent(hendelse);
}
