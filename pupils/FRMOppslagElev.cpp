/*
 * Lets the user tick pupils from the classes at chosen levels and hands their ElevAr ids back in
 * the global ElevValg. FormShow takes the levels and earlier ids from there, and each click on a
 * level box then runs ByggListe, which saves the ticks, empties memElev and fills it from the
 * database. The grid edits memElev, while m_valgt outlives the rebuilds and remembers pupils whose
 * level is not listed at the moment. OK replaces ElevValg.arId with the ticked rows, and
 * cancelling leaves those ids alone. Ticks must be saved before the dataset is emptied, or they
 * are lost.
 */
#include "pupils/FRMOppslagElev.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Lister.h"
#include "core/shared/Logg.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

// Set by the factory at the bottom. As a QPointer it becomes null by itself when the dialog is
// deleted, so it has to be tested before use.
QPointer<TFRM_OppslagElev> FRM_OppslagElev;

namespace {

constexpr int kTips = 6;
// Field names of memElev. byggSkjema and the caption keys below spell the same names as plain
// text, so a new name has to be entered in all three places.
const QString kId = QStringLiteral("Id");
const QString kTaMed = QStringLiteral("TaMed");
const QString kKlasse = QStringLiteral("Klasse");
const QString kNr = QStringLiteral("Nr");
const QString kNavn = QStringLiteral("Navn");

const CaptionTable kTekster{
    {"FRM_OppslagElev", "Oppslag elev", "Oppslag elev"},
    {"grpKlassetrinn", "  Utvalg klassetrinn   ", "  Utvalg klassetrinn   "},
    {"dbgListe.TaMed", "Ta med", "Ta med"},
    {"dbgListe.Klasse", "Klasse", "Klasse"},
    {"dbgListe.Nr", "Nr", "Nr"},
    {"dbgListe.Navn", "Navn", "Namn"},
    {"chkLagre", "Lagre", "Lagre"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

// The pupil years of the school's classes of the year, at the levels filled in for %2, that
// have not ended; %1 is the name. A missing name part counts as empty, so the pupil is listed
// all the same.
const char* const kSok =
    "SELECT ElevAr.Id, Klasse.KlasseNavn, ElevAr.Nr, %1 AS Navn "
    "FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId "
    "JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
    "WHERE Klasse.SkoleId = ? AND Klasse.SkoleAr = ? AND Klasse.KlasseTrinn IN (%2) "
    "AND COALESCE(ElevAr.Sluttet, FALSE) = FALSE "
    "ORDER BY COALESCE(Klasse.KlasseNavn, '') COLLATE norsk, COALESCE(ElevAr.Nr, 0), "
    "COALESCE(Elev.Etternavn, '') COLLATE norsk, COALESCE(Elev.Fornavn, '') COLLATE norsk";

} // namespace

TFRM_OppslagElev::TFRM_OppslagElev(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppslagElev"));
    // The fields must be defined before the dataset is opened, and the dataset is ready before
    // byggSkjema ties the grid to it. The lengths 10 and 60 are the ones lesElever cuts its texts
    // to.
    memElev.defineFields({{kId, FieldType::Integer},
                          {kTaMed, FieldType::Logical},
                          {kKlasse, FieldType::Character, 10},
                          {kNr, FieldType::Integer},
                          {kNavn, FieldType::Character, 60}});
    memElev.open();
    byggSkjema();
    SettSprak(Malform::Bokmal);
    // Needs the grid, so it can only run after byggSkjema.
    SettNorskSortering(dbgListe);
}

void TFRM_OppslagElev::byggSkjema() {
    grpKlassetrinn = navngi(new QGroupBox(this), "grpKlassetrinn");
    auto* trinnrad = new QHBoxLayout(grpKlassetrinn);
    for (int trinn = 1; trinn <= kAntallTrinn; ++trinn) {
        // The boxes are named chk1, chk2 and so on, and level 1 lies in m_trinn[0], one below its
        // number.
        const QByteArray navn = "chk" + QByteArray::number(trinn);
        QCheckBox* boks = navngi(new QCheckBox(QString::number(trinn), grpKlassetrinn), navn);
        // Only a click by the user rebuilds; FormShow sets the boxes without it.
        connect(boks, &QCheckBox::clicked, this, [this] { ByggListe(); });
        trinnrad->addWidget(boks);
        m_trinn[trinn - 1] = boks;
    }
    trinnrad->addStretch();

    dbgListe = navngi(new GridView(this), "dbgListe");
    dbgListe->setDataset(&memElev);
    // The id is part of the column set but not shown. The code reads ids from memElev, never from
    // the grid.
    GridColumn id{kId, kId};
    id.visible = false;
    GridColumn taMed = kolonne("TaMed");
    taMed.width = 60;
    taMed.editor = GridEditor::Check;
    dbgListe->setColumns({id, taMed, lesbarKolonne("Klasse", 70), lesbarKolonne("Nr", 40),
                          lesbarKolonne("Navn", 280)});
    // With sorting, filtering and grouping off, the user sees the rows in the order of the query.
    dbgListe->setSortingAllowed(false);
    dbgListe->setFilteringAllowed(false);
    dbgListe->setGroupingAllowed(false);
    dbgListe->setColumnsMovable(false);
    dbgListe->setEmptyText(QStringLiteral("<ingen elever i listen>"));
    dbgListe->setTag(kTips);

    // Never visible. It records how the dialog ended: cleared by FormShow and Avbryt, set by OK.
    chkLagre = navngi(new QCheckBox(this), "chkLagre");
    chkLagre->hide();
    btnOK = lagKnapp(this, "btnOK");
    btnOK->setDefault(true);
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    // Without this, Avbryt would become the default button while it has focus, and Enter would
    // cancel.
    btnAvbryt->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, vakt(this, &TFRM_OppslagElev::btnOKClick));
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_OppslagElev::btnAvbrytClick);

    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(grpKlassetrinn);
    oppsett->addWidget(dbgListe, 1);
    oppsett->addLayout(knapperTilHoyre({btnOK, btnAvbryt}));
    resize(520, 520);
}

void TFRM_OppslagElev::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

// ---- Levels -------------------------------------------------------------------------------------

QVector<int> TFRM_OppslagElev::TrinnFraTekst(const QString& trinn) {
    QVector<int> ut;
    // An empty text stands for every level. A text that holds no valid level gives an empty list
    // instead, and then no box is ticked.
    if (trinn.isEmpty()) {
        for (int n = 1; n <= kAntallTrinn; ++n)
            ut << n;
        return ut;
    }
    // Every level is followed by a comma: what follows the last comma is not a level.
    QStringList deler = trinn.split(u',');
    // The text "1,2," splits into "1", "2" and an empty part, which is dropped here. Without the
    // closing comma, "1,2" gives only level 1. The split of a text that is not empty has at least
    // one part, so there is always one to remove.
    deler.removeLast();
    for (const QString& del : deler) {
        bool tall = false;
        const int n = del.trimmed().toInt(&tall);
        // Parts that are not numbers, lie outside the levels or repeat an earlier one are passed
        // over without an error: "3,x,3,1," becomes 1 and 3 after the sorting.
        if (tall && n >= 1 && n <= kAntallTrinn && !ut.contains(n))
            ut << n;
    }
    std::sort(ut.begin(), ut.end());
    return ut;
}

// Gives the levels in rising order. The list is empty when no box is ticked, a case that LagSok
// handles.
QVector<int> TFRM_OppslagElev::ValgteTrinn() const {
    QVector<int> ut;
    for (int trinn = 1; trinn <= kAntallTrinn; ++trinn)
        if (chkTrinn(trinn)->isChecked())
            ut << trinn;
    return ut;
}

// ---- Showing and the list -----------------------------------------------------------------------

void TFRM_OppslagElev::FormShow() {
    SettSprak(GjeldendeMalform());
    chkLagre->setChecked(false);
    const QVector<int> trinn = TrinnFraTekst(ElevValg.Trinn);
    for (int n = 1; n <= kAntallTrinn; ++n)
        chkTrinn(n)->setChecked(trinn.contains(n));
    // Copied to a set, which drops duplicates and makes the lookup for each row quick. Ids that
    // match no listed pupil stay in the set.
    m_valgt = QSet<int>(ElevValg.arId.cbegin(), ElevValg.arId.cend());
    // The rows of an earlier show must not change the caller's choice.
    memElev.cancel();
    // Empties the dataset before ByggListe, which starts by reading the ticks of the rows present.
    // Old rows would otherwise overwrite the choice just taken from ElevValg.
    memElev.close();
    memElev.open();
    ByggListe();
}

TFRM_OppslagElev::Sok TFRM_OppslagElev::LagSok(const QVector<int>& trinn, int skoleId,
                                               const QString& skoleAr) {
    // No level ticked lists the classes of level 0.
    const QVector<int> liste = trinn.isEmpty() ? QVector<int>{0} : trinn;
    QStringList plasser;
    // The values must follow the order of the question marks: school, year, then the levels.
    // Levels 1 and 3 give "IN (?, ?)" with the values school, year, 1, 3.
    QVariantList verdier{skoleId, skoleAr};
    for (int n : liste) {
        plasser << QStringLiteral("?");
        verdier << n;
    }
    // Both places are filled in one call, so a percent sign in the name expression is not taken
    // for a place to fill.
    return {QString::fromUtf8(kSok).arg(EtternavnFornavnSql(QStringLiteral("Elev")),
                                        plasser.join(QStringLiteral(", "))),
            verdier};
}

// The ticks of the rows listed now go into the choice before the list is made again.
void TFRM_OppslagElev::husketAvkrysning() {
    // Completes an edit in progress, so that a tick just set in the current row is counted.
    memElev.post();
    for (int rad = 0; rad < memElev.rowCount(); ++rad) {
        const int id = memElev.valueAt(rad, kId).toInt();
        // Only listed rows are added or removed. A pupil ticked at level 1 stays in m_valgt when
        // level 1 is taken away, and is ticked again when the level comes back.
        if (memElev.valueAt(rad, kTaMed).toBool())
            m_valgt.insert(id);
        else
            m_valgt.remove(id);
    }
}

void TFRM_OppslagElev::ByggListe() {
    bool aktivert = true;
    {
        const BusyCursor venter;
        // Must stand before the dataset is emptied, since the rows hold the user's latest ticks.
        husketAvkrysning();
        // Keeps the grid from following each row while the list is filled. The matching
        // enableControls below is reached both after success and after a database error.
        memElev.disableControls();
        memElev.cancel();
        memElev.close();
        memElev.open();
        try {
            lesElever();
        } catch (const DbError& e) {
            // Nothing half-loaded stays in the list.
            memElev.setLoading(false);
            memElev.close();
            memElev.open();
            SkrivLogg(QStringLiteral("Elevvalg: ") + e.message() + u' ' + e.detail(), 1);
            aktivert = false;
        }
        memElev.first();
        memElev.enableControls();
    }
    // The message waits until the block above has ended, so the busy cursor is gone and the grid
    // is live again, with an empty list.
    if (!aktivert) {
        VisMeldingBoks(QStringLiteral("Får ikke aktivert liste!"), ProgNavn, mbStopp);
        return;
    }
    dbgListe->setFocus();
}

void TFRM_OppslagElev::lesElever() {
    const Sok sok = LagSok(ValgteTrinn(), BrukerTilgang.SkoleId, AktivtSkoleAr);
    // Holds the text with its question marks, not the values, and is set before the query runs, so
    // it changes even if the query fails or the user cancels later.
    ElevValg.Sql = sok.sql;
    QSqlQuery q = DM_Skjema->dbData.exec(sok.sql, sok.verdier);
    memElev.setLoading(true);
    // The column numbers follow the SELECT list of kSok: id, class, number, name. A change there
    // must be made here as well.
    while (q.next()) {
        const int id = q.value(0).toInt();
        memElev.insert();
        memElev.setValue(kId, id);
        memElev.setValue(kTaMed, m_valgt.contains(id));
        memElev.setValue(kKlasse, q.value(1).toString().left(10));
        // A missing number stays empty in the grid instead of showing as 0, although the query
        // sorts it as 0.
        memElev.setValue(kNr, q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toInt()));
        memElev.setValue(kNavn, q.value(3).toString().left(60));
        memElev.post();
    }
    memElev.setLoading(false);
}

// ---- Closing ------------------------------------------------------------------------------------

void TFRM_OppslagElev::btnOKClick() {
    memElev.post();
    QVector<int> valgt;
    // The result comes from the rows listed now, in list order. Pupils remembered only in m_valgt,
    // from levels that are not shown, are not included, and with no ticks the result is empty.
    for (int rad = 0; rad < memElev.rowCount(); ++rad)
        if (memElev.valueAt(rad, kTaMed).toBool())
            valgt << memElev.valueAt(rad, kId).toInt();
    ElevValg.arId = valgt;
    chkLagre->setChecked(true);
    done(QDialog::Accepted);
}

// Does not write ElevValg.arId, so the ids the caller came with are still there.
void TFRM_OppslagElev::btnAvbrytClick() {
    chkLagre->setChecked(false);
    done(QDialog::Rejected);
}

// Esc and the window's close button come here. btnAvbrytClick ends with done() and not reject(),
// so the two do not call each other in a circle.
void TFRM_OppslagElev::reject() {
    btnAvbrytClick();
}

void RegistrerOppslagElev() {
    // Each call makes a new dialog with eier as parent, and the global then points to the latest
    // one. FormShow runs before the dialog is returned, so the caller gets it with the list
    // already filled.
    RegistrerDialog(QStringLiteral("TFRM_OppslagElev"), [](QWidget* eier) {
        auto* skjema = new TFRM_OppslagElev(eier);
        FRM_OppslagElev = skjema;
        skjema->FormShow();
        return skjema;
    });
}
