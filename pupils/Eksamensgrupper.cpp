/*
 * Runs the page where exam groups are set up, with subject codes and variants taken from a
 * downloaded exam plan. The button stores the plan's XML in Pas2def; OppdaterProvedefinisjoner
 * reads the newest one for the period into m_plan and fills the subject box. visGruppe then sets
 * both boxes from the current row of sqlGruppe, and a choice made by the user is posted back to
 * that row. The variant list depends on the chosen subject, so the subject box must be set before
 * fyllCbVariant is called.
 */
#include "pupils/Eksamensgrupper.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/PasKlient.h"
#include "pupils/PasXml.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The test type that new groups and stored plans are marked with. The candidate list and the grade
// choice test for the same value, so they must change together.
const QString kEG = QStringLiteral("EG");
const QString kFagKode = QStringLiteral("FagKode");
const QString kVariant = QStringLiteral("Variant");

const QStringList kTekniskAnsvarlig{
    QStringLiteral("Her kan det registreres teknisk ansvarlige for "),
    QStringLiteral("gjennomføringen av eksamen."),
    QString(),
    QStringLiteral("Merk at teknisk ansvarlig kan få meldiger fra "),
    QStringLiteral("eksamensystemet om at de er lagt til, og det kan derfor"),
    QStringLiteral("være uheldig om faglærer for det aktuelle faget "),
    QStringLiteral("registreres som ansvarlig."),
};

// The plan status when no plan is downloaded; a downloaded plan shows its date.
const CaptionTable kStatus{
    {"lblStatusPas2Def.ingen", "Ingen definisjoner nedlastet", "Ingen definisjonar lasta ned"},
};

// Tells the shared group page which tables and key column to work on, and which words to use in
// its texts, the definite form in both written forms.
PasGruppeart eksamensart() {
    PasGruppeart art;
    art.gruppe = QStringLiteral("Eksamen");
    art.elev = QStringLiteral("EksamenElev");
    art.lerer = QStringLiteral("EksamenLerer");
    art.nokkel = QStringLiteral("EksamenId");
    art.ogsaSlett = {QStringLiteral("EksamenSensor")};
    art.hintOrd = QStringLiteral("eksamen");
    art.ord = QStringLiteral("eksamensgruppe");
    art.ordBestemtBm = QStringLiteral("eksamensgruppen");
    art.ordBestemtNn = QStringLiteral("eksamensgruppa");
    return art;
}

} // namespace

// Built from the last four characters: a school year ending in 2024 gives "V-2024". The download,
// the stored plan and new groups all use it, so a plan is found again under the same period.
QString Eksamensperiode(const QString& skoleAr) {
    return QStringLiteral("V-") + skoleAr.right(4);
}

// Only the first plan in the document is used. XML that cannot be read, or that lacks one of the
// levels, gives an empty plan and no error.
QVector<Eksamensplanrad> LesEksamensplan(const QByteArray& xml) {
    QVector<Eksamensplanrad> plan;
    const std::optional<PasXmlNode> rot = LesPasXml(xml);
    const PasXmlNode* planer = rot ? rot->forste(QStringLiteral("ep:Eksamensplaner")) : nullptr;
    if (!planer || planer->barn.isEmpty())
        return plan;
    const PasXmlNode* eksamener = planer->barn.first().forste(QStringLiteral("ep:Eksamener"));
    if (!eksamener)
        return plan;
    // Codes are limited to 12 characters and variants to 6. These shortened texts are what the
    // boxes offer and what is saved on the group, so visGruppe can find them again by exact match.
    for (const PasXmlNode& e : eksamener->barn)
        plan << Eksamensplanrad{e.tekstAv(QStringLiteral("ep:Fagkode")).left(12),
                                e.tekstAv(QStringLiteral("ep:Variant")).left(6)};
    // The sort must be stable so that variants of one code keep their plan order: (B,1), (A,2),
    // (B,0) becomes (A,2), (B,1), (B,0).
    std::stable_sort(
        plan.begin(), plan.end(),
        [](const Eksamensplanrad& a, const Eksamensplanrad& b) { return a.Fagkode < b.Fagkode; });
    return plan;
}

TSideEksamensgrupper::TSideEksamensgrupper(TPasSidevert& vert, QWidget* side)
    : TPasGruppeside(vert, eksamensart(), "sqlEksamenLerer", side) {
    // Called here and not left to the base constructor, since virtual calls made while the base is
    // being constructed do not reach the overrides in this class.
    bygg();
}

// ---- Building -----------------------------------------------------------------------------------

const CaptionTable& TSideEksamensgrupper::tekster() const {
    // Built at the first call and kept, so the returned reference stays valid. A row's key must
    // equal the object name given when the control is made.
    static const CaptionTable t{
        {"btnHentPas2Def", "Last ned definisjoner", "Last ned definisjonar"},
        {"lblGruppeNavn", "Gruppenavn:", "Gruppenamn:"},
        {"lblFag", "Fagkode:", "Fagkode:"},
        {"lblVariant", "Testvariant:", "Testvariant:"},
        {"DBG_GrupperView.FagKode", "Fag", "Fag"},
        {"DBG_ElevView.PAS_KandidatNr", "PAS_Nr", "PAS_Nr"},
        {"SideSensor", "Teknisk ansvarlige", "Teknisk ansvarlege"},
        {"btnNySensor", " Legg inn teknisk ansvarlig", " Legg inn teknisk ansvarleg"},
    };
    return t;
}

void TSideEksamensgrupper::byggOverGrupper(QVBoxLayout* over) {
    // Has no row in tekster(), because OppdaterProvedefinisjoner sets its text according to
    // whether a plan is stored.
    lblStatusPas2Def = lagEtikett(this, "lblStatusPas2Def");
    btnHentPas2Def = lagKnapp(this, "btnHentPas2Def");
    over->addWidget(lblStatusPas2Def);
    over->addWidget(btnHentPas2Def);
    connect(btnHentPas2Def, &QPushButton::clicked, this,
            [this] { trygt([this] { btnHentPas2DefClick(); }); });
}

void TSideEksamensgrupper::byggDetaljer(QVBoxLayout* detaljer) {
    auto* fl = new QFormLayout;
    cbFag = navngi(new QComboBox(pnlGruppe), "cbFag");
    cbVariant = navngi(new QComboBox(pnlGruppe), "cbVariant");
    fl->addRow(lagEtikett(pnlGruppe, "lblFag"), cbFag);
    fl->addRow(lagEtikett(pnlGruppe, "lblVariant"), cbVariant);
    detaljer->addLayout(fl);
    // The activated signal comes only when the user picks an entry, not when code sets the index,
    // so showing a group never writes to it.
    connect(cbFag, &QComboBox::activated, this, [this] { trygt([this] { cbFagClick(); }); });
    connect(cbVariant, &QComboBox::activated, this,
            [this] { trygt([this] { cbVariantClick(); }); });
}

void TSideEksamensgrupper::byggLererside(QVBoxLayout* lerere) {
    // Takes its parent from btnNySensor, so that button must exist before this is called.
    auto* merknad = navngi(new QPlainTextEdit(btnNySensor->parentWidget()), "memTekniskAnsvarlig");
    merknad->setReadOnly(true);
    merknad->setPlainText(kTekniskAnsvarlig.join(u'\n'));
    merknad->setMaximumHeight(130);
    lerere->addWidget(merknad);
}

// ---- Queries ------------------------------------------------------------------------------------

QString TSideEksamensgrupper::gruppeSql(QVariantList& verdier) const {
    // The values must stand in the order of the question marks. The count covers all candidates of
    // a group, also those that elevSql leaves out, and gives 0 for an empty group.
    verdier = {BrukerTilgang.SkoleId, AktivtSkoleAr};
    return QStringLiteral(
        "SELECT Eksamen.*, (SELECT COUNT(*) FROM EksamenElev ee WHERE ee.EksamenId = Eksamen.Id) "
        "AS Ant FROM Eksamen WHERE SkoleId = ? AND SkoleAr = ? AND ProveType = 1 "
        "ORDER BY Navn COLLATE norsk, Id");
}

// Only candidates in grade-10 classes are listed.
QString TSideEksamensgrupper::elevSql(int gruppe, QVariantList& verdier) const {
    // Four values for four question marks, in the order group, school, school year, test type. The
    // name expression is not a value but part of the SQL, and goes in through %1.
    verdier = {gruppe, BrukerTilgang.SkoleId, AktivtSkoleAr, kEG};
    return QStringLiteral(
               "SELECT ea.Id AS ElevArId, %1 AS ElevNavn, e.Etternavn, e.Fornavn, e.Født, "
               "e.PersonNr, e.Id AS ElevId, x.EksamenId, x.PAS_Status, x.PAS_KandidatNr, "
               "k.KlasseNavn "
               "FROM EksamenElev x JOIN Eksamen g ON g.Id = x.EksamenId "
               "JOIN ElevAr ea ON ea.Id = x.ElevArId JOIN Elev e ON e.Id = ea.ElevId "
               "JOIN Klasse k ON k.Id = ea.KlasseId "
               "WHERE x.EksamenId = ? AND ea.SkoleId = ? AND ea.SkoleAr = ? AND k.KlasseTrinn = 10 "
               "AND g.TestType = ? "
               "ORDER BY COALESCE(e.Etternavn, '') COLLATE norsk, "
               "COALESCE(e.Fornavn, '') COLLATE norsk")
        .arg(EtternavnFornavnSql(QStringLiteral("e")));
}

// The column must also be selected in elevSql; its caption comes from the DBG_ElevView row in
// tekster().
QStringList TSideEksamensgrupper::ekstraElevkolonner() const {
    return {QStringLiteral("PAS_KandidatNr")};
}

// Offers grade 10 for the same groups that elevSql lists; a candidate from another grade would be
// stored but not shown in the list.
QString TSideEksamensgrupper::trinnForValg() const {
    return sqlGruppe.text(QStringLiteral("TestType")).trimmed() == kEG ? QStringLiteral("10,")
                                                                       : QString();
}

// ---- The exam plan ------------------------------------------------------------------------------

// The answer is cached as it came, whatever its status: an error answer gives an empty plan
// until a good download is made. Without an answer nothing is cached.
void TSideEksamensgrupper::btnHentPas2DefClick() {
    SjekkLagring();
    const QString periode = Eksamensperiode(AktivtSkoleAr);
    const PasSvar svar =
        m_vert.Klient().api("GET", QStringLiteral("/sas/eksamensplan?eksamensperiode=") +
                                       QString::fromUtf8(QUrl::toPercentEncoding(periode)) +
                                       QStringLiteral("&opplaeringsniva=GS"));
    if (svar.transportfeil())
        return;
    {
        const BusyCursor venter;
        // Each download adds a row and keeps the older ones; the reader takes the one with the
        // highest Id.
        sqlGruppe.database()->exec(
            QStringLiteral("INSERT INTO Pas2def (DatoNedlastet, Prøvetype, Prøveperiode, xml) "
                           "VALUES (?, ?, ?, ?)"),
            {QDate::currentDate(), kEG, periode, QString::fromUtf8(svar.tekst)});
    }
    Forbered();
}

void TSideEksamensgrupper::OppdaterProvedefinisjoner() {
    QSqlQuery q = sqlGruppe.database()->exec(
        QStringLiteral("SELECT DatoNedlastet, xml FROM Pas2def WHERE Prøvetype = ? AND "
                       "Prøveperiode = ? ORDER BY Id DESC LIMIT 1"),
        {kEG, Eksamensperiode(AktivtSkoleAr)});
    // Tells whether a download is stored, not whether it holds any exams. After an error answer
    // the date is shown and the controls are enabled, but the subject box is empty.
    const bool har = q.next();
    m_plan.clear();
    if (har) {
        lblStatusPas2Def->setText(QStringLiteral("Sist nedlastet: ") +
                                  q.value(0).toDate().toString(QStringLiteral("dd.MM.yyyy")));
        m_plan = LesEksamensplan(q.value(1).toString().toUtf8());
    } else {
        lblStatusPas2Def->setText(kStatus.text(u"lblStatusPas2Def.ingen", Malform::Bokmal));
    }
    // Without a stored plan there are no codes to choose from, so the group list, its buttons and
    // the detail panel are locked.
    for (QWidget* w : {static_cast<QWidget*>(DBG_GrupperView), static_cast<QWidget*>(btnNyGruppe),
                       static_cast<QWidget*>(btnSlettGruppe), pnlGruppe})
        w->setEnabled(har);
    const QSignalBlocker blokk(cbFag);
    cbFag->clear();
    // The plan has one row for each code and variant, so a code with three variants appears three
    // times but is offered once.
    for (const Eksamensplanrad& r : std::as_const(m_plan))
        if (cbFag->findText(r.Fagkode, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            cbFag->addItem(r.Fagkode);
    // Adding the first entry to an empty box selects it. Resetting the index keeps the box from
    // showing a subject that no group has chosen.
    cbFag->setCurrentIndex(-1);
}

// ---- Groups -------------------------------------------------------------------------------------

void TSideEksamensgrupper::OpprettGruppe() {
    SjekkLagring();
    // The row is stored at once with a placeholder name, and the page is then reopened on its id.
    // ProveType 1 brings it into gruppeSql's list. It has no subject code yet, and
    // SjekkEksamenEksport refuses the upload until one is chosen.
    const qint64 id = sqlGruppe.database()->insertReturningId(
        QStringLiteral("INSERT INTO Eksamen (Navn, SkoleAr, SkoleId, Digital, Testeksamen, "
                       "ProveType, Årstrinn, TestType, TestPeriode) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING Id"),
        {QStringLiteral("<Ny>"), AktivtSkoleAr, BrukerTilgang.SkoleId, false, false, 1, 10, kEG,
         Eksamensperiode(AktivtSkoleAr)});
    aapneGrupperPaa(int(id));
    dtxtGruppeNavn->setFocus();
}

void TSideEksamensgrupper::visGruppe() {
    const QSignalBlocker b1(cbFag);
    const QSignalBlocker b2(cbVariant);
    // A code that is missing from the current plan gives −1 and blank boxes, but the stored value
    // is left alone.
    const int fag = sqlGruppe.isEmpty()
                        ? -1
                        : cbFag->findText(sqlGruppe.text(kFagKode).trimmed(),
                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
    cbFag->setCurrentIndex(fag);
    // Must come between the two settings: it reads the subject chosen above and empties the
    // variant box that is set below.
    fyllCbVariant();
    if (fag >= 0)
        cbVariant->setCurrentIndex(cbVariant->findText(sqlGruppe.text(kVariant).trimmed(),
                                                       Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The variants of the chosen subject code, in plan order; duplicates are kept.
void TSideEksamensgrupper::fyllCbVariant() {
    // The blocker restores the state it found, so when visGruppe already blocks the box, it stays
    // blocked after this returns.
    const QSignalBlocker blokk(cbVariant);
    cbVariant->clear();
    if (cbFag->currentIndex() < 0)
        return;
    const QString fag = cbFag->currentText();
    for (const Eksamensplanrad& r : std::as_const(m_plan))
        if (r.Fagkode == fag)
            cbVariant->addItem(r.Variant);
    cbVariant->setCurrentIndex(-1);
}

void TSideEksamensgrupper::cbFagClick() {
    // With no group to write to, or no entry chosen, the row is left as it is.
    if (gruppeId() <= 0 || cbFag->currentIndex() < 0)
        return;
    sqlGruppe.setValue(kFagKode, cbFag->currentText());
    // A variant belongs to its subject code, so the old one is emptied in the same post; otherwise
    // the group could be saved with a pair the plan does not have.
    sqlGruppe.setValue(kVariant, QString());
    sqlGruppe.post();
    fyllCbVariant();
}

void TSideEksamensgrupper::cbVariantClick() {
    if (gruppeId() <= 0 || cbVariant->currentIndex() < 0)
        return;
    // The text is saved, not the position in the list, so the choice survives a new plan with
    // another order.
    sqlGruppe.setValue(kVariant, cbVariant->currentText());
    sqlGruppe.post();
}
