/*
 * Fits the shared group page to the national tests: it gives the table names and wording, the SQL
 * for groups and pupils, and a read-only panel of details. The base class keeps the current
 * group's row in sqlGruppe, from which the level list and the details are both read. New groups
 * come from a catalogue dialog that is kept between uses and hands the new group's id back in
 * intProveId, after which the group list is opened on that id.
 */
#include "pupils/Provegrupper.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/FRMVelgProve.h"
#include "pupils/PasKlient.h"
#include "pupils/Provekatalog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// The table and key names must agree with those spelled out in gruppeSql and elevSql: Prove,
// ProveElev and ProveId.
PasGruppeart proveart() {
    PasGruppeart art;
    art.gruppe = QStringLiteral("Prove");
    art.elev = QStringLiteral("ProveElev");
    art.lerer = QStringLiteral("ProveLerer");
    art.nokkel = QStringLiteral("ProveId");
    art.elevMedSkole = true;
    art.hintOrd = QStringLiteral("prøve");
    art.ord = QStringLiteral("prøvegruppe");
    art.ordBestemtBm = QStringLiteral("prøvegruppen");
    art.ordBestemtNn = QStringLiteral("prøvegruppa");
    return art;
}

} // namespace

TSideProvegrupper::TSideProvegrupper(TPasSidevert& vert, QWidget* side)
    : TPasGruppeside(vert, proveart(), "sqlProveLerer", side) {
    // Called from this body because a virtual call made during the base's construction would not
    // reach the overrides here, and the null initialisers of memGruppeInfo and pnlLasterNed would
    // then wipe what had been set.
    bygg();
}

QString TSideProvegrupper::gruppeSql(QVariantList& verdier) const {
    // The values follow the order of the question marks: the first school id belongs to the pupil
    // count in the subquery, the second to the outer WHERE.
    verdier = {BrukerTilgang.SkoleId, BrukerTilgang.SkoleId, AktivtSkoleAr};
    return QStringLiteral(
        "SELECT Prove.*, (SELECT COUNT(*) FROM ProveElev pe WHERE pe.ProveId = Prove.Id AND "
        "pe.SkoleId = ?) AS Ant FROM Prove WHERE SkoleId = ? AND SkoleAr = ? "
        "ORDER BY Navn COLLATE norsk, Id");
}

// %1 takes the name expression, the question marks take `verdier`. The LEFT JOIN keeps pupils who
// have no class, and COALESCE sorts a missing name as an empty one.
QString TSideProvegrupper::elevSql(int gruppe, QVariantList& verdier) const {
    verdier = {gruppe, BrukerTilgang.SkoleId, AktivtSkoleAr};
    return QStringLiteral(
               "SELECT ea.Id AS ElevArId, %1 AS ElevNavn, e.Etternavn, e.Fornavn, "
               "e.Født, e.PersonNr, e.Id AS ElevId, x.ProveId, k.KlasseNavn "
               "FROM ProveElev x JOIN ElevAr ea ON ea.Id = x.ElevArId "
               "JOIN Elev e ON e.Id = ea.ElevId LEFT JOIN Klasse k ON k.Id = ea.KlasseId "
               "WHERE x.ProveId = ? AND ea.SkoleId = ? AND ea.SkoleAr = ? "
               "ORDER BY COALESCE(e.Etternavn, '') COLLATE norsk, "
               "COALESCE(e.Fornavn, '') COLLATE norsk")
        .arg(EtternavnFornavnSql(QStringLiteral("e")));
}

// Every level of the test, each followed by a comma: "5,6,7,".
QString TSideProvegrupper::trinnForValg() const {
    QString trinn;
    // Both ends count, so a test for level 8 alone gives "8,". With TrinnFra above TrinnTil the
    // loop doesn't run and the text is empty.
    for (int t = sqlGruppe.asInt(QStringLiteral("TrinnFra"));
         t <= sqlGruppe.asInt(QStringLiteral("TrinnTil")); ++t)
        trinn += QString::number(t) + u',';
    return trinn;
}

const CaptionTable& TSideProvegrupper::tekster() const {
    static const CaptionTable t{
        {"lblGruppeNavn", "Angi gruppenavn:", "Oppgje gruppenamn:"},
        {"DBG_GrupperView.Kode", "Kode", "Kode"},
        {"lblGruppeInfo", "Info: ", "Info: "},
        {"pnlLasterNed", "Laster ned prøver....", "Lastar ned prøver...."},
    };
    return t;
}

void TSideProvegrupper::byggDetaljer(QVBoxLayout* detaljer) {
    detaljer->addWidget(lagEtikett(pnlGruppe, "lblGruppeInfo"));
    memGruppeInfo = navngi(new QPlainTextEdit(pnlGruppe), "memGruppeInfo");
    memGruppeInfo->setReadOnly(true);
    memGruppeInfo->setMaximumHeight(110);
    detaljer->addWidget(memGruppeInfo);
    // Stands outside the layout, so OpprettGruppe has to size, centre and raise it by hand before
    // showing it.
    pnlLasterNed = lagEtikett(this, "pnlLasterNed");
    pnlLasterNed->hide();
}

void TSideProvegrupper::visGruppe() {
    // Without a current row the text of the former group must go, or it would stay on show beside
    // an empty list.
    if (sqlGruppe.isEmpty()) {
        memGruppeInfo->clear();
        return;
    }
    const auto d = [this](const char* f) { return sqlGruppe.asDate(QString::fromUtf8(f)); };
    memGruppeInfo->setPlainText(Gruppeinfo(sqlGruppe.text(QStringLiteral("TestType")).trimmed(),
                                           sqlGruppe.text(QStringLiteral("Ferdighet")).trimmed(),
                                           d("PameldingStart"), d("PameldingStopp"),
                                           d("GjennomforingStart"), d("GjennomforingStopp"),
                                           sqlGruppe.text(QStringLiteral("Beskrivelse")),
                                           sqlGruppe.asBool(QStringLiteral("ErUtproving"))));
}

// The catalogue is downloaded once per run. A failed download is dropped, so the next "Ny" tries
// again (a passing network fault would otherwise block new groups until a restart).
void TSideProvegrupper::OpprettGruppe() {
    if (!m_velgProve) {
        pnlLasterNed->adjustSize();
        pnlLasterNed->move((width() - pnlLasterNed->width()) / 2,
                           (height() - pnlLasterNed->height()) / 2);
        pnlLasterNed->raise();
        pnlLasterNed->show();
        // Lets the label be painted now; constructing the dialog holds this thread until the
        // download is over.
        Dialogs::serveEvents();
        m_velgProve = new TFRM_VelgProve(m_vert.Klient().profil(), m_vert.Vindu());
        pnlLasterNed->hide();
    }
    if (!m_velgProve->blnNedlastingOk) {
        VisMeldingBoks(QStringLiteral("Feil i nedlasting av prøver..."), ProgNavn, mbStopp);
        // deleteLater leaves the dialog alive until the event loop runs, so the pointer is cleared
        // by hand; otherwise the next call could find the failed dialog again.
        m_velgProve->deleteLater();
        m_velgProve = nullptr;
        return;
    }
    // The dialog is reused, so the id from an earlier round is reset and can't pass for the result
    // of this one.
    m_velgProve->intProveId = -1;
    Dialogs::execModal(*m_velgProve);
    aapneGrupperPaa(m_velgProve->intProveId);
}
