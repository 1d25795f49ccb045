#include "admin/oppsett/SideFlyttemelding.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Grunnlagsdata;

namespace {

constexpr int kAdressatLengde = 150;
constexpr int kFelles = 0;
// A Yes/No question with its icon.

const QString kSide = QStringLiteral("OppsettFlyttemeldingSide");

const CaptionTable kTekster{
    {"lblFlyttemeldingNavn", "Navn:", "Namn:"},
    {"lblFlyttemeldingToppHoyre", "Topp høyre:", "Topp høgre:"},
    {"lblFlyttemeldingInnledning", "Innledning:", "Innleiing:"},
    {"lblFlyttemeldingBunn", "Bunn:", "Botn:"},
};

DbEdit* felt(QWidget* eier, const char* navn, Dataset* data, const char* kolonne) {
    auto* f = lag<DbEdit>(eier, navn);
    f->bind(data, QString::fromUtf8(kolonne));
    return f;
}

DbMemo* memo(QWidget* eier, const char* navn, Dataset* data, const char* kolonne) {
    auto* m = lag<DbMemo>(eier, navn);
    m->bind(data, QString::fromUtf8(kolonne));
    return m;
}

DbCheckBox* avkryss(QWidget* eier, const char* navn, const QString& tekst, Dataset* data,
                    const char* kolonne) {
    auto* b = new DbCheckBox(tekst, eier);
    b->setObjectName(QString::fromUtf8(navn));
    b->bind(data, QString::fromUtf8(kolonne));
    return b;
}

} // namespace

TSideFlyttemelding::TSideFlyttemelding(QWidget* eier)
    : TOppsettSide(eier, "SideFlyttemelding", "pnlTittelFlyttemelding",
                   QStringLiteral(" Oppsett av flyttemelding")) {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlOppsettFlyttemelding.setDatabase(db);
    sqlOppsettFlyttemeldingSide.setDatabase(db);
    SiderFlyttemelding = lag<QTabWidget>(this, "SiderFlyttemelding");
    SiderFlyttemelding->addTab(lagFelles(), QStringLiteral("Felles"));
    SiderFlyttemelding->addTab(lagSider(), QStringLiteral("Sider"));
    innhold()->addWidget(SiderFlyttemelding, 1);
    connect(SiderFlyttemelding, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { SiderFlyttemeldingChange(); }); });
    for (QRadioButton* r : {rbFodselsdato, rbFodselsnummer})
        connect(r, &QRadioButton::clicked, this,
                [this] { trygt([this] { rgFlyttemeldingFodselsdatoClick(); }); });
    const std::pair<QPushButton*, void (TSideFlyttemelding::*)()> knapper[] = {
        {btnNySide, &TSideFlyttemelding::btnNySideClick},
        {btnSlettSide, &TSideFlyttemelding::btnSlettSideClick},
        {btnFlyttOpp, &TSideFlyttemelding::btnFlyttOppClick},
        {btnFlyttNed, &TSideFlyttemelding::btnFlyttNedClick}};
    for (const auto& [k, handling] : knapper)
        connect(k, &QPushButton::clicked, this,
                [this, handling] { trygt([this, handling] { (this->*handling)(); }); });
}

QWidget* TSideFlyttemelding::lagFelles() {
    auto* felles = lag<QWidget>(this, "tabFelles");
    Dataset* data = &sqlOppsettFlyttemelding;
    dchkFlyttemeldingAdressat =
        avkryss(felles, "dchkFlyttemeldingAdressat", QStringLiteral("Vis felt for adressat"), data,
                "BrukAdressat");
    dchkFlyttemeldingMerknad = avkryss(felles, "dchkFlyttemeldingMerknad",
                                       QStringLiteral("Vis felt for merknad"), data, "BrukMerknad");
    rgFlyttemeldingFodselsdato = lag<QGroupBox>(felles, "rgFlyttemeldingFodselsdato");
    rgFlyttemeldingFodselsdato->setTitle(QStringLiteral(" Bruk eleven sin/sitt .. "));
    rbFodselsdato = new QRadioButton(QStringLiteral("Fødselsdato"), rgFlyttemeldingFodselsdato);
    rbFodselsnummer = new QRadioButton(QStringLiteral("Fødselsnummer"), rgFlyttemeldingFodselsdato);
    QVBoxLayout* lr = lodrett(rgFlyttemeldingFodselsdato);
    lr->addWidget(rbFodselsdato);
    lr->addWidget(rbFodselsnummer);
    dmemFlyttemeldingUnderskrift =
        memo(felles, "dmemFlyttemeldingUnderskrift", data, "Underskrift");
    QVBoxLayout* l = lodrett(felles);
    l->addWidget(dchkFlyttemeldingAdressat);
    l->addWidget(dchkFlyttemeldingMerknad);
    l->addWidget(rgFlyttemeldingFodselsdato);
    l->addWidget(etikett(felles, "lblUnderskrift", QStringLiteral("Adresse")));
    l->addWidget(dmemFlyttemeldingUnderskrift, 1);
    return felles;
}

QWidget* TSideFlyttemelding::lagSider() {
    auto* side = lag<QWidget>(this, "tabSider");
    DBG_FlyttemeldingSider = lagTabell(side, "DBG_FlyttemeldingSider", &sqlOppsettFlyttemeldingSide,
                                    {lesbar("Navn", QStringLiteral("Side"))}, 0);
    btnNySide = knapp(side, "btnNySide", QStringLiteral("Ny"));
    btnSlettSide = knapp(side, "btnSlettSide", QStringLiteral("Slett"));
    btnFlyttOpp = knapp(side, "btnFlyttOpp", QStringLiteral("Flytt opp"));
    btnFlyttNed = knapp(side, "btnFlyttNed", QStringLiteral("Flytt ned"));
    auto* knapper = new QHBoxLayout;
    for (QPushButton* k : {btnNySide, btnSlettSide, btnFlyttOpp, btnFlyttNed})
        knapper->addWidget(k);
    auto* liste = new QVBoxLayout;
    liste->addWidget(DBG_FlyttemeldingSider, 1);
    liste->addLayout(knapper);
    memFlettefelt = lag<QPlainTextEdit>(side, "memFlettefelt");
    memFlettefelt->setReadOnly(true);
    memFlettefelt->setPlainText(
        QStringLiteral("Tilgjengelige flettefelt:\n\n[Skole]\n[NySkole]\n[Kommune]\n[NyKommune]\n"
                       "[Utskriftsdato]"));
    liste->addWidget(memFlettefelt);
    QHBoxLayout* l = vannrett(side);
    l->addLayout(liste);
    l->addWidget(lagSidefelt(side), 2);
    return side;
}

QWidget* TSideFlyttemelding::lagSidefelt(QWidget* eier) {
    auto* panel = lag<QWidget>(eier, "pnlSide");
    Dataset* data = &sqlOppsettFlyttemeldingSide;
    dtxtNavn = felt(panel, "dtxtNavn", data, "Navn");
    dtxtToppVenstre = felt(panel, "dtxtToppVenstre", data, "ToppVenstre");
    dtxtToppHoyre = felt(panel, "dtxtToppHoyre", data, "ToppHoyre");
    dmemInnledning = memo(panel, "dmemInnledning", data, "Innledning");
    dmemBunn = memo(panel, "dmemBunn", data, "Bunn");
    dmemAdressat = memo(panel, "dmemAdressat", data, "Adressat");
    begrensLengde(dmemAdressat, kAdressatLengde);
    const std::tuple<const char*, const char*, QWidget*> rader[] = {
        {"lblFlyttemeldingNavn", "Navn:", dtxtNavn},
        {"lblFlyttemeldingToppVenstre", "Topp venstre:", dtxtToppVenstre},
        {"lblFlyttemeldingToppHoyre", "Topp høyre:", dtxtToppHoyre},
        {"lblFlyttemeldingInnledning", "Innledning:", dmemInnledning},
        {"lblFlyttemeldingBunn", "Bunn:", dmemBunn},
        {"lblFlyttemeldingAdressat", "Adressat:", dmemAdressat}};
    auto* l = new QGridLayout(panel);
    int rad = 0;
    for (const auto& [navn, tekst, kontroll] : rader) {
        l->addWidget(etikett(panel, navn, QString::fromUtf8(tekst)), rad, 0, Qt::AlignTop);
        l->addWidget(kontroll, rad++, 1);
    }
    return panel;
}

void TSideFlyttemelding::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideFlyttemelding::SjekkLagring() {
    for (Dataset* ds : {&sqlOppsettFlyttemelding, &sqlOppsettFlyttemeldingSide})
        if (ds->isEditing())
            ds->post();
}

void TSideFlyttemelding::SettFlyttemelding() {
    if (!sqlOppsettFlyttemelding.database())
        return;
    SjekkLagring();
    sqlOppsettFlyttemelding.close();
    sqlOppsettFlyttemelding.setSql(
        QStringLiteral("SELECT * FROM OppsettFlyttemelding WHERE SkoleId = ?"),
        {BrukerTilgang.SkoleId});
    sqlOppsettFlyttemelding.setBaseTable(QStringLiteral("OppsettFlyttemelding"));
    sqlOppsettFlyttemelding.open();
    lesSider(sqlOppsettFlyttemeldingSide.isOpen() ? gjeldendeId(sqlOppsettFlyttemeldingSide)
                                                  : QVariant());
    SiderFlyttemeldingChange();
}

void TSideFlyttemelding::lesSider(const QVariant& id) {
    sqlOppsettFlyttemeldingSide.close();
    sqlOppsettFlyttemeldingSide.setSql(
        QStringLiteral("SELECT * FROM OppsettFlyttemeldingSide WHERE SkoleId = ? ORDER BY "
                       "Sortering"),
        {BrukerTilgang.SkoleId});
    sqlOppsettFlyttemeldingSide.setBaseTable(kSide);
    gjenapne(sqlOppsettFlyttemeldingSide, id);
}

void TSideFlyttemelding::SiderFlyttemeldingChange() {
    if (SiderFlyttemelding->currentIndex() != kFelles) {
        SiderFlyttemelding->currentWidget()->setFocus();
        return;
    }
    const bool personNr = sqlOppsettFlyttemelding.isOpen() &&
                          sqlOppsettFlyttemelding.asBool(QStringLiteral("BrukPersonNr"));
    (personNr ? rbFodselsnummer : rbFodselsdato)->setChecked(true);
}

// A school without its settings row has nothing to store the choice in.
void TSideFlyttemelding::rgFlyttemeldingFodselsdatoClick() {
    if (!sqlOppsettFlyttemelding.isOpen() || sqlOppsettFlyttemelding.isEmpty())
        return;
    sqlOppsettFlyttemelding.edit();
    sqlOppsettFlyttemelding.setValue(QStringLiteral("BrukPersonNr"), rbFodselsnummer->isChecked());
    sqlOppsettFlyttemelding.post();
}

void TSideFlyttemelding::btnNySideClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    if (!sider.isOpen())
        return;
    SjekkLagring();
    const int n = sider.rowCount();
    sider.insert();
    sider.setValue(QStringLiteral("Navn"), QStringLiteral("<Ny>"));
    sider.setValue(QStringLiteral("Sortering"), n + 1);
    sider.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    sider.post();
    dtxtNavn->setFocus();
    dtxtNavn->selectAll();
}

// The page goes and the pages after it close up in one transaction, so the numbering never
// shows a gap.
void TSideFlyttemelding::btnSlettSideClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    if (!sider.isOpen() || sider.isEmpty())
        return;
    SjekkLagring();
    const QString sporsmal =
        iMalform(GjeldendeMalform(), "Vil du slette siden", "Vil du slette sida") +
        QStringLiteral(" \"") + sider.text(QStringLiteral("Navn")).trimmed() +
        QStringLiteral("\"?");
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slette side"), mbJaNei + mbSporsmal) != mrYes)
        return;
    const BusyCursor venter;
    Database& db = *sider.database();
    const QVariant id = sider.value(QStringLiteral("Id"));
    const int plass = sider.asInt(QStringLiteral("Sortering"));
    {
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM OppsettFlyttemeldingSide WHERE Id = ?"), {id});
        db.exec(QStringLiteral("UPDATE OppsettFlyttemeldingSide SET Sortering = Sortering - 1 "
                               "WHERE SkoleId = ? AND Sortering > ?"),
                {BrukerTilgang.SkoleId, plass});
        t.commit();
    }
    lesSider(QVariant());
}

void TSideFlyttemelding::btnFlyttOppClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    if (sider.isOpen() && sider.rowCount() >= 2 && sider.asInt(QStringLiteral("Sortering")) > 1)
        flytt(-1);
}

void TSideFlyttemelding::btnFlyttNedClick() {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    if (sider.isOpen() && !sider.isEmpty() &&
        sider.asInt(QStringLiteral("Sortering")) < sider.rowCount())
        flytt(1);
}

// Both rows change in one transaction: a half-done move would give two pages the same place.
void TSideFlyttemelding::flytt(int steg) {
    Dataset& sider = sqlOppsettFlyttemeldingSide;
    SjekkLagring();
    const int nabo = sider.currentRow() + steg;
    if (nabo < 0 || nabo >= sider.rowCount())
        return;
    const QVariant id = sider.value(QStringLiteral("Id"));
    const QVariant naboId = sider.valueAt(nabo, QStringLiteral("Id"));
    Database& db = *sider.database();
    const QString sql = QStringLiteral(
        "UPDATE OppsettFlyttemeldingSide SET Sortering = Sortering + ? WHERE Id = ?");
    {
        Transaction t(db);
        db.exec(sql, {-steg, naboId});
        db.exec(sql, {steg, id});
        t.commit();
    }
    lesSider(id);
}
