#include "admin/oppsett/SideRapportgruppe.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/text/NorwegianText.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

using namespace Grunnlagsdata;

namespace {

constexpr int kNavnLengde = 50; // the width of RapportGruppe.Navn
// The diploma not offered at upper-secondary schools in their first year of the reform.
constexpr int kVitnemal74 = 74;

const QString kTittel = QStringLiteral("Slette rapportgruppe");

const CaptionTable kTekster{
    {"pnlTittelRapportgruppe", "Redigere rapportgrupper", "Redigere rapportgrupper"},
    {"dbgRapportGruppe.Navn", "Navn", "Namn"},
    {"DBCheckBox1", "Tillat eksport (program - eksporter..)",
     "Tillat eksport (program - eksporter..)"},
    {"Button4", "Ny rapportgruppe", "Ny rapportgruppe"},
    {"Button5", "Lag kopi av valgt gruppe", "Lag kopi av vald gruppe"},
    {"Button6", "Slett gruppe", "Slett gruppe"},
    {"dbgRapportGruppeRad.Rapport", "Rapport", "Rapport"},
    {"dbgRapportGruppeRad.Beskrivelse", "Beskrivelse", "Skildring"},
    {"dbgRapportGruppeRad.TaMed", "TaMed", "TaMed"},
};

struct Rapport {
    int id = 0;
    QString rapport;
    QString beskrivelse;
};

bool barnehage(const QString& skoleType) {
    return skoleType == u"BA" || skoleType == u"SF";
}

// The switched-on reports that fit the school type, written form and year, by their Bokmål
// title without regard to case (the registry's order among equal titles).
QVector<Rapport> rapporterForSkolen(Database& db) {
    QString sql = QStringLiteral(
        "SELECT Id, BeskrivelseBM, BhBeskrivelseBM FROM Rapporter WHERE TaMed = TRUE "
        "AND (SkoleType = '-' OR SkoleType LIKE ? ESCAPE '\\') "
        "AND (Malform = '-' OR Malform = ?) AND SkoleAr <= ? "
        "AND (TilSkoleAr = '-' OR TilSkoleAr >= ?)");
    QVariantList p{u'%' + NorwegianText::escapeLike(AktivSkoleType) + u'%', AktivMalform,
                   AktivtSkoleAr, AktivtSkoleAr};
    if (AktivtSkoleAr == u"2007-2008" && AktivSkoleType == u"VO") {
        sql += QStringLiteral(" AND Id <> ?");
        p << kVitnemal74;
    }
    sql += QStringLiteral(" ORDER BY Sortering, Id");
    const bool bh = barnehage(AktivSkoleType);
    QVector<Rapport> ut;
    QSqlQuery q = db.exec(sql, p);
    while (q.next()) {
        const QString beskrivelse = q.value(1).toString().trimmed();
        const QString bhTittel = q.value(2).toString().trimmed();
        ut.append(
            {q.value(0).toInt(), bh && !bhTittel.isEmpty() ? bhTittel : beskrivelse, beskrivelse});
    }
    std::stable_sort(ut.begin(), ut.end(), [](const Rapport& a, const Rapport& b) {
        return NorwegianText::compare(a.rapport.toLower(), b.rapport.toLower()) < 0;
    });
    return ut;
}

} // namespace

TSideRapportgruppe::TSideRapportgruppe(QWidget* eier)
    : TOppsettSide(eier, "sideRapportgruppe", "pnlTittelRapportgruppe") {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlRapportGruppe.setDatabase(db);
    sqlRapportGruppeRad.setDatabase(db);
    sqlRapportGruppe.setAfterScroll([this](Dataset&) { sqlRapportGruppeAfterScroll(); });
    memRapportGruppeRad.defineFields(
        {{QStringLiteral("Id"), FieldType::Integer, 0, {}},
         {QStringLiteral("RapportGruppeId"), FieldType::Integer, 0, {}},
         {QStringLiteral("RapportId"), FieldType::Integer, 0, {}},
         {QStringLiteral("TaMed"), FieldType::Logical, 0, {}},
         {QStringLiteral("Rapport"), FieldType::Character, 50, {}},
         {QStringLiteral("Beskrivelse"), FieldType::Character, 100, {}}});
    memRapportGruppeRad.open();
    connect(&memRapportGruppeRad, &Dataset::valueChanged, this, [this](const QString& felt) {
        if (felt == u"TaMed" && !m_fyller)
            trygt([this] { cxGridDBTableView2EditChanged(); });
    });

    auto* grupper = lag<QWidget>(this, "pnlRapportGruppe");
    dbgRapportGruppe =
        lagTabell(grupper, "dbgRapportGruppe", &sqlRapportGruppe, {kolonne("Navn")}, 0);
    DBCheckBox1 = navngi(new DbCheckBox(QString(), grupper), "DBCheckBox1");
    DBCheckBox1->bind(&sqlRapportGruppe, QStringLiteral("TillatEksport"));
    Button4 = lagKnapp(grupper, "Button4", true);
    Button5 = lagKnapp(grupper, "Button5", true);
    Button6 = lagKnapp(grupper, "Button6", true);
    QVBoxLayout* lg = lodrett(grupper);
    lg->addWidget(dbgRapportGruppe, 1);
    lg->addWidget(DBCheckBox1);
    for (QPushButton* b : {Button4, Button5, Button6})
        lg->addWidget(b);

    GridColumn taMed = kolonne("TaMed");
    taMed.editor = GridEditor::Check;
    dbgRapportGruppeRad =
        lagTabell(this, "dbgRapportGruppeRad", &memRapportGruppeRad,
                  {lesbarKolonne("Rapport"), lesbarKolonne("Beskrivelse"), taMed}, 0);
    auto* rad = new QHBoxLayout;
    rad->addWidget(grupper);
    rad->addWidget(dbgRapportGruppeRad, 2);
    innhold()->addLayout(rad, 1);

    connect(Button4, &QPushButton::clicked, this, [this] { trygt([this] { Button4Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { trygt([this] { Button5Click(); }); });
    connect(Button6, &QPushButton::clicked, this, [this] { trygt([this] { Button6Click(); }); });
}

void TSideRapportgruppe::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideRapportgruppe::InitRapportGruppeSide() {
    if (!sqlRapportGruppe.database())
        return;
    sideRapportgruppeExit();
    sqlRapportGruppe.close();
    sqlRapportGruppe.setSql(
        QStringLiteral("SELECT * FROM RapportGruppe WHERE SkoleId = ? ORDER BY Id"),
        {BrukerTilgang.SkoleId});
    sqlRapportGruppe.setBaseTable(QStringLiteral("RapportGruppe"));
    sqlRapportGruppe.open();
    sqlRapportGruppe.first();
    OppdaterRapportGruppeRad();
}

void TSideRapportgruppe::OppdaterRapportGruppeRad() {
    Database* db = sqlRapportGruppe.database();
    if (!db)
        return;
    const BusyCursor venter;
    memRapportGruppeRad.clearFilter();
    sqlRapportGruppeRad.close();
    sqlRapportGruppeRad.setSql(QStringLiteral("SELECT * FROM RapportGruppeRad WHERE SkoleId = ?"),
                               {BrukerTilgang.SkoleId});
    sqlRapportGruppeRad.open();
    QSet<QPair<int, int>> medlem;
    for (int i = 0; i < sqlRapportGruppeRad.rowCount(); ++i)
        medlem.insert({sqlRapportGruppeRad.valueAt(i, QStringLiteral("RapportGruppeId")).toInt(),
                       sqlRapportGruppeRad.valueAt(i, QStringLiteral("RapportId")).toInt()});
    const QVector<Rapport> rapporter = rapporterForSkolen(*db);

    m_fyller = true;
    memRapportGruppeRad.disableControls();
    const auto ferdig = qScopeGuard([this] {
        memRapportGruppeRad.enableControls();
        m_fyller = false;
    });
    memRapportGruppeRad.open(); // empties it
    int id = 0;
    for (int g = 0; g < sqlRapportGruppe.rowCount(); ++g) {
        const int gruppe = sqlRapportGruppe.valueAt(g, QStringLiteral("Id")).toInt();
        for (const Rapport& r : rapporter) {
            memRapportGruppeRad.insert();
            memRapportGruppeRad.setValue(QStringLiteral("Id"), ++id);
            memRapportGruppeRad.setValue(QStringLiteral("RapportGruppeId"), gruppe);
            memRapportGruppeRad.setValue(QStringLiteral("RapportId"), r.id);
            memRapportGruppeRad.setValue(QStringLiteral("TaMed"), medlem.contains({gruppe, r.id}));
            memRapportGruppeRad.setValue(QStringLiteral("Rapport"), r.rapport);
            memRapportGruppeRad.setValue(QStringLiteral("Beskrivelse"), r.beskrivelse);
            memRapportGruppeRad.post();
        }
    }
    sqlRapportGruppe.first();
    sqlRapportGruppeAfterScroll(); // also when the first group was focused already
}

void TSideRapportgruppe::sqlRapportGruppeAfterScroll() {
    if (!memRapportGruppeRad.isOpen())
        return;
    const QVariant gruppe = gjeldendeId(sqlRapportGruppe);
    const int id = gruppe.isNull() ? -1 : gruppe.toInt();
    memRapportGruppeRad.setFilter([id](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("RapportGruppeId")).toInt() == id;
    });
    memRapportGruppeRad.first();
}

// The stored membership follows the tick, whatever is stored already: a tick adds the member row
// unless it exists, an untick removes every row of the pair.
void TSideRapportgruppe::cxGridDBTableView2EditChanged() {
    Database& db = *sqlRapportGruppe.database();
    const QVariant gruppe = memRapportGruppeRad.value(QStringLiteral("RapportGruppeId"));
    const QVariant rapport = memRapportGruppeRad.value(QStringLiteral("RapportId"));
    Transaction t(db);
    if (memRapportGruppeRad.asBool(QStringLiteral("TaMed"))) {
        db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                               "SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM RapportGruppeRad "
                               "WHERE RapportGruppeId = ? AND RapportId = ?)"),
                {gruppe, rapport, BrukerTilgang.SkoleId, gruppe, rapport});
    } else {
        db.exec(QStringLiteral(
                    "DELETE FROM RapportGruppeRad WHERE RapportGruppeId = ? AND RapportId = ?"),
                {gruppe, rapport});
    }
    t.commit();
}

qint64 TSideRapportgruppe::nyGruppe(const QString& navn, bool tillatEksport) {
    return sqlRapportGruppe.database()->insertReturningId(
        QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId, TillatEksport) VALUES (?, ?, ?) "
                       "RETURNING Id"),
        {navn.left(kNavnLengde), BrukerTilgang.SkoleId, tillatEksport});
}

void TSideRapportgruppe::Button4Click() {
    if (!sqlRapportGruppe.isOpen())
        return;
    const BusyCursor venter;
    sideRapportgruppeExit();
    Database& db = *sqlRapportGruppe.database();
    Transaction t(db);
    const qint64 id = nyGruppe(QStringLiteral("<Angi gruppenavn>"), true);
    db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                           "SELECT ?, Id, ? FROM Rapporter WHERE TaMed = TRUE"),
            {id, BrukerTilgang.SkoleId});
    t.commit();
    sqlRapportGruppe.refresh();
    OppdaterRapportGruppeRad();
}

void TSideRapportgruppe::Button5Click() {
    if (!sqlRapportGruppe.isOpen() || sqlRapportGruppe.isEmpty())
        return;
    const BusyCursor venter;
    sideRapportgruppeExit(); // the copy takes the name and export setting as shown
    Database& db = *sqlRapportGruppe.database();
    const QVariant gammel = sqlRapportGruppe.value(QStringLiteral("Id"));
    Transaction t(db);
    const qint64 id = nyGruppe(sqlRapportGruppe.text(QStringLiteral("Navn")).trimmed() +
                                   QStringLiteral(" - kopi"),
                               sqlRapportGruppe.asBool(QStringLiteral("TillatEksport")));
    db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                           "SELECT ?, RapportId, SkoleId FROM RapportGruppeRad "
                           "WHERE RapportGruppeId = ?"),
            {id, gammel});
    t.commit();
    sqlRapportGruppe.refresh();
    OppdaterRapportGruppeRad();
}

void TSideRapportgruppe::Button6Click() {
    if (!sqlRapportGruppe.isOpen() || sqlRapportGruppe.isEmpty())
        return;
    sideRapportgruppeExit();
    Database& db = *sqlRapportGruppe.database();
    const QVariant id = sqlRapportGruppe.value(QStringLiteral("Id"));
    const QVariant standard =
        db.scalar(QStringLiteral("SELECT StdRapportGruppeId FROM Skole WHERE Id = ?"),
                  {BrukerTilgang.SkoleId});
    if (!standard.isNull() && standard.toInt() == id.toInt()) {
        VisMeldingBoks(QStringLiteral("Kan ikke slette gruppen fordi den er satt som standard "
                                      "rapportgruppe på skolen!"),
                       kTittel, mbAdvarsel);
        return;
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE SkoleId = ? AND "
                                 "RapportGruppeId = ?"),
                  {BrukerTilgang.SkoleId, id})
            .toInt() > 0) {
        VisMeldingBoks(
            QStringLiteral("Kan ikke slette gruppen fordi den er koblet til brukere på skolen!"),
            kTittel, mbAdvarsel);
        return;
    }
    if (VisMeldingBoks(QStringLiteral("Vil du slette rapportgruppen ") +
                           sqlRapportGruppe.text(QStringLiteral("Navn")).trimmed() + u'?',
                       kTittel, mbSporsmal, mbJaNei) == mrNo)
        return;
    const BusyCursor venter;
    {
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM RapportGruppeRad WHERE RapportGruppeId = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM RapportGruppe WHERE Id = ?"), {id});
        t.commit();
    }
    sqlRapportGruppe.refresh();
    OppdaterRapportGruppeRad();
}

void TSideRapportgruppe::sideRapportgruppeExit() {
    if (sqlRapportGruppe.isEditing())
        sqlRapportGruppe.post();
}
