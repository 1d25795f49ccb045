/*
 * Takes pupil data from a file to the database in wizard steps. lesKilde parses the chosen file
 * into m_kilde, visKilde lays it out in the preview, settBokser derives the check boxes from its
 * field table, and OverforData passes m_kilde and the boxes still checked to the import. The
 * preview model fetches its cells from m_kilde when asked, so the two must be replaced together.
 * m_utvidet picks the field table, text reader, start choices and writer of the variant. FormShow
 * has to run before use, since the constructor sets neither texts nor field table.
 */
#include "exchange/FRMImport.h"

#include "exchange/Oppdateringsimport.h"
#include "exchange/Veiviser.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/TextTableModel.h"
#include "platform/sheet/XlsReader.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Elevimport;

namespace {

// The page after the wizard's own two.
constexpr int kVisFil = 2;

// The hint of the preview grid (a row of table Tips).
constexpr int kTipsGrid = 46;
// Width of the columns of a text file, and of a column that is switched on while it has no width.
constexpr int kKolonneBredde = 64;

// lblSideStartTittel has two rows; the one marked "Utvidet" is for the variant name that SettSprak
// passes for the extended import.
const CaptionTable& tekster() {
    static const CaptionTable t{
        {"FRM_Import", "Importere elevdata", "Importere elevdata"},
        {"FRM_ImportUtvidet", "Importere elevdata", "Importere elevdata"},
        {"lblSideStartTittel", "Hente inn elevdata fra fil", "Hente inn elevdata frå diskett"},
        {"lblSideStartTittel", "Hente inn elevdata fra diskett", "Hente inn elevdata frå diskett",
         "Utvidet"},
        {"btnOpprettTabell", "Opprett tabell", "Opprett tabell"},
        {"lblElevInfo", "Elev informasjon:", "Elev informasjon:"},
        {"lblF1Info", "Foresatt 1:", "Føresett 1:"},
        {"lblF2Info", "Foresatt 2:", "Føresett 2:"},
    };
    return t;
}

QString memoStart(Malform m) {
    return iMalform(m,
                    "Denne veiviseren vil importere elevdata fra fil og inn i systemet.\n\n"
                    "Dette forutsetter at du har en fil som er satt opp på en bestemt måte.\n"
                    "Vanligvis vil denne filen være laget av andre programmer.\n"
                    "Du trenger bare å vite hvor denne filen ligger.\n\n"
                    "Velg knappene for Fortsett eller Avbryt nedenfor.",
                    "Denne vegvisaren vil importere elevdata frå fil og inn i systemet.\n\n"
                    "Dette krev at du har ei fil som er sett opp på ein bestemt måte.\n"
                    "Vanlegvis vil denne fila vere laga av andre program.\n"
                    "Du treng berre å vite kvar denne fila ligg.\n\n"
                    "Vel knappane for Fortsett eller Avbryt nedanfor.");
}

// The boxes under each heading, in the order shown.
constexpr int kElevBokser[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                               51, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 39};
// The numbers are entry numbers, which are also the preview's column numbers and the indexes of
// CB. Together the three lists hold 1 to 43 and 51, once each; an entry outside them gets no box,
// and its CB pointer stays null.
constexpr int kForesatt1Bokser[] = {13, 14, 15, 16, 17, 23, 25, 37, 40, 41};
constexpr int kForesatt2Bokser[] = {18, 19, 20, 21, 22, 24, 26, 38, 42, 43};

} // namespace

TFRM_Import::TFRM_Import(QWidget* parent, bool utvidet) : TVeiviser(parent), m_utvidet(utvidet) {
    setObjectName(utvidet ? QStringLiteral("FRM_ImportUtvidet") : QStringLiteral("FRM_Import"));
    byggSkjema();
}

void TFRM_Import::byggSkjema() {
    resize(745, 509);
    auto* bilde = new QLabel;
    bilde->setObjectName(QStringLiteral("Bilde"));
    bilde->setFrameShape(QFrame::Panel);
    bilde->setFixedWidth(120);

    // Made before byggRamme, which takes the button as an argument; in the plain import the
    // pointer passed is null.
    if (m_utvidet) {
        btnOpprettTabell = lagKnapp(this, "btnOpprettTabell");
        // Qt lets push buttons in a dialog answer Enter by default; without this the key could
        // create the table by accident.
        btnOpprettTabell->setAutoDefault(false);
        connect(btnOpprettTabell, &QPushButton::clicked, this, &TFRM_Import::btnOpprettTabellClick);
    }
    byggRamme({byggSideVisFil()}, bilde, btnOpprettTabell);
}

QWidget* TFRM_Import::byggSideVisFil() {
    auto* side = new QWidget;
    side->setObjectName(QStringLiteral("VisFil"));
    memSideVisFil = Veiviserdel::Memo("memSideVisFil");
    memSideVisFil->setMaximumHeight(60);
    // The rows read are shown where they are held, through a model: no item per cell.
    ImportGrid = new QTableView;
    m_forhandsvisning = new TextTableModel(ImportGrid);
    // One title more than there are entries: column 0 stands in front, so entry n is column n
    // without any shift.
    m_forhandsvisning->setCells(0, {}, QStringList(antallFelt() + 1, QString()), 1);
    ImportGrid->setModel(m_forhandsvisning);
    ImportGrid->setObjectName(QStringLiteral("ImportGrid"));
    ImportGrid->setProperty(kTipsEgenskap, kTipsGrid);
    ImportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ImportGrid->verticalHeader()->hide();
    ImportGrid->verticalHeader()->setDefaultSectionSize(17);
    ImportGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* l = new QVBoxLayout(side);
    l->addWidget(Veiviserdel::Tittel("lblSideVisFilTittel"));
    l->addWidget(memSideVisFil);
    l->addWidget(ImportGrid, 1);
    l->addWidget(byggBokser());
    return side;
}

QWidget* TFRM_Import::byggBokser() {
    auto* panel = new QWidget;
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(0);
    // Next free grid row, shared by the three calls below. 24 pupil boxes fill (24 + 7) / 8 = 3
    // rows and 10 guardian boxes 2, so the headings land in rows 0, 4 and 7.
    int rad = 0;
    const auto gruppe = [&](const char* overskrift, const int* bokser, int antall) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromUtf8(overskrift));
        g->addWidget(l, rad++, 0, 1, 8);
        for (int i = 0; i < antall; ++i) {
            // A skipped entry still uses up its position i. In the update variant entry 51, at i =
            // 12, leaves an empty cell in the second box row, fifth column, and the boxes after it
            // keep their places.
            const int n = bokser[i];
            if (n > antallFelt())
                continue; // the update variant has no mobile box
            auto* b = new QCheckBox;
            b->setObjectName(QString::fromUtf8(Boks(n).navn));
            // Starts checked because the grid starts with its columns shown; settBokser relies on
            // box and column agreeing when it looks for changes.
            b->setChecked(true);
            // Entry 51's box has no click of its own: its column is shown as the source gave it.
            if (n != 51)
                connect(b, &QCheckBox::clicked, this, [this, n](bool vis) { VisKolonne(n, vis); });
            CB[n] = b;
            g->addWidget(b, rad + i / 8, i % 8);
        }
        rad += (antall + 7) / 8;
    };
    gruppe("lblElevInfo", kElevBokser, int(std::size(kElevBokser)));
    gruppe("lblF1Info", kForesatt1Bokser, int(std::size(kForesatt1Bokser)));
    gruppe("lblF2Info", kForesatt2Bokser, int(std::size(kForesatt2Bokser)));
    return panel;
}

void TFRM_Import::FormShow() {
    m_kilde = {};
    // The model's cell function indexes m_kilde.rader, which was just emptied, so the row count
    // has to go to 0 as well.
    m_forhandsvisning->setCells(0, {}, QStringList(antallFelt() + 1, QString()), 1);
    // Must come before felttabell(), which builds the field table in this written form.
    m_malform = malformFraKode(AktivMalform);
    m_kilde.felt = felttabell();
    SettSprak(malformFraKode(AktivMalform));
    settSide(kStart);
}

void TFRM_Import::SettSprak(Malform malform) {
    m_malform = malform;
    settFellesSprak(malform);
    // The extended import has a button of its own; the plain one leaves its row unused.
    tekster().apply(this, malform, m_utvidet ? QStringView(u"Utvidet") : QStringView());
    memSideStart->setPlainText(memoStart(malform));
    memSideVisFil->setPlainText(Veiviserdel::VisFilTekst(malform));
    // Runs over the plain import's full range in both variants; entries without a box are null and
    // skipped.
    for (int n = 1; n <= kAntallFelt; ++n)
        if (CB[n])
            CB[n]->setText(iMalform(malform, Boks(n).bokmal, Boks(n).nynorsk));
}

// Sets the buttons for the page now shown: no way back from the start page, and the finish button
// on the preview. On the file page the old name is selected, so typing replaces it.
void TFRM_Import::StegVist() {
    const int side = tnSteg->currentIndex();
    B_Forrige->setEnabled(side != kStart);
    settNeste(side == kVisFil ? Neste::Fullfor : Neste::Neste);
    if (side == kFinnFil) {
        F_ImportFil->selectAll();
        F_ImportFil->setFocus();
    }
}

// The file page is left only if lesKilde accepts the file, and the preview only through
// OverforData, which closes the dialog on success. Other pages simply step on by one.
void TFRM_Import::B_NesteClick() {
    switch (tnSteg->currentIndex()) {
    case kVisFil:
        OverforData();
        return;
    case kFinnFil:
        if (lesKilde())
            settSide(kVisFil);
        return;
    default:
        settSide(tnSteg->currentIndex() + 1);
    }
}

bool TFRM_Import::lesKilde() {
    const QString fil = F_ImportFil->text().trimmed();
    if (fil.isEmpty()) {
        VisMeldingBoks(Veiviserdel::TomtFilnavnTekst(m_malform), ProgNavn, mbAdvarsel);
        return false;
    }
    // Each read starts from a fresh field table, so columns of an earlier file don't linger.
    const Felttabell felt = felttabell();
    // Only the exact extension ".xls" is a spreadsheet class list; the update variant reads
    // every file as text.
    if (!m_utvidet &&
        QFileInfo(fil).fileName().endsWith(QStringLiteral(".xls"), Qt::CaseSensitive)) {
        // "klasse.xls" is read here, while "klasse.XLS" and "klasse.xlsx" go on to the text
        // reader.
        QVector<QStringList> celler;
        bool lest = false;
        {
            // The inner block ends the busy cursor before a message box can open; the text branch
            // below does the same.
            BusyCursor opptatt;
            lest = readXlsFirstSheet(fil, celler, nullptr);
        }
        // An unreadable list still leads on to the preview, which then has no pupils.
        if (lest) {
            m_kilde = LesKlasseliste(celler, felt, AktivtSkoleAr);
            visHoppetOver();
        } else {
            // The field table is kept though there are no rows, because visKilde takes its column
            // titles from it.
            m_kilde = Forhandsvisning{felt, {}, {}};
            VisMeldingBoks(QStringLiteral("Kunne ikke lese excel-fil."), ProgNavn, mbStopp);
        }
        visKilde(true);
        return true;
    }
    QString tekst;
    QString feil;
    {
        BusyCursor opptatt;
        if (LesTekstfil(fil, tekst, &feil))
            m_kilde = m_utvidet ? Oppdateringsimport::LesTekst(tekst, AktivtSkoleAr, m_malform)
                                : LesTekst(tekst, felt, AktivtSkoleAr, m_malform);
    }
    // Two things can fail: reading the file, which sets feil, or interpreting its text, which sets
    // m_kilde.feil. The first takes precedence, and either one keeps the user on the file page.
    if (feil.isEmpty())
        feil = m_kilde.feil;
    if (!feil.isEmpty()) {
        VisMeldingBoks(feil, ProgNavn, mbStopp);
        return false;
    }
    visHoppetOver();
    visKilde(false);
    return true;
}

void TFRM_Import::visHoppetOver() {
    // An empty text means there is nothing to report, and then no box is shown.
    const QString tekst = HoppetOverTekst(m_kilde.hoppetOver, m_malform);
    if (!tekst.isEmpty())
        VisMeldingBoks(tekst, ProgNavn, 48);
}

void TFRM_Import::visKilde(bool klasseliste) {
    // The blank first title is for column 0, so that titles[n] belongs to entry n.
    QStringList titler{QString()};
    for (int n = 1; n <= antallFelt(); ++n)
        titler << m_kilde.felt[n].SkjermTittel;
    // The grid keeps one row below its header when the source has none.
    m_forhandsvisning->setCells(
        int(m_kilde.rader.size()),
        [this](int rad, int kolonne) { return m_kilde.rader[rad][kolonne]; }, titler, 1);
    ImportGrid->setColumnWidth(0, 25);
    for (int n = 1; n <= antallFelt(); ++n) {
        const TData& d = m_kilde.felt[n];
        // A class list shows the columns KlasselisteBredde gives a width. A text file shows those
        // whose entry has a nonzero Nr or is marked Kreves, so a required column is visible even
        // with Nr 0.
        const int bredde = klasseliste ? KlasselisteBredde(n) : kKolonneBredde;
        const bool vis = klasseliste ? bredde > 0 : (d.Nr != 0 || d.Kreves);
        ImportGrid->setColumnHidden(n, !vis);
        if (vis)
            ImportGrid->setColumnWidth(n, bredde);
    }
    // Comes after the loop, because it may hide or show columns again to match the boxes.
    settBokser();
}

void TFRM_Import::settBokser() {
    const Valg start =
        m_utvidet ? Oppdateringsimport::StartValg(m_kilde.felt) : StartValg(m_kilde.felt);
    for (int n = 1; n <= kAntallFelt; ++n) {
        if (!CB[n])
            continue;
        // The state before the change decides whether the column is touched. If box 5 was checked
        // and start[5] is false, column 5 is hidden; if both are equal, the column keeps what
        // visKilde gave it. setChecked doesn't emit clicked, so VisKolonne has to be called here.
        const bool var = CB[n]->isChecked();
        CB[n]->setChecked(start[n]);
        // An entry that isn't chosen at the start is also locked, so the user can drop entries but
        // not add them.
        CB[n]->setEnabled(start[n]);
        if (var != start[n])
            VisKolonne(n, start[n]);
    }
}

void TFRM_Import::VisKolonne(int n, bool vis) {
    ImportGrid->setColumnHidden(n, !vis);
    // A column normally returns with its former width; at width 0 it would stay invisible even
    // though it is shown.
    if (vis && ImportGrid->columnWidth(n) == 0)
        ImportGrid->setColumnWidth(n, kKolonneBredde);
}

Valg TFRM_Import::valg() const {
    // Starts all false. An entry without a box stays false even if the preview has a column for
    // it.
    Valg v{};
    for (int n = 1; n <= kAntallFelt; ++n)
        v[n] = CB[n] && CB[n]->isChecked();
    return v;
}

void TFRM_Import::OverforData() {
    const Skolekontekst skole{BrukerTilgang.SkoleId, AktivtSkoleAr, m_malform};
    // The messages come while the busy cursor is up; the user answers them with the arrow.
    const auto melding = [](const QString& tekst) {
        // Qt keeps override cursors on a stack: this lays the arrow over the busy cursor, and the
        // restore brings the busy one back. The two calls must stay paired.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        VisMeldingBoks(tekst, ProgNavn, mbAdvarsel);
        QGuiApplication::restoreOverrideCursor();
    };
    try {
        // Both objects live inside the try block, so they are gone before the catch shows its
        // message. After a DbError the dialog stays open on the preview with m_kilde and the boxes
        // intact.
        InteractiveWait vent(DM_Skjema->dbData);
        BusyCursor opptatt;
        if (m_utvidet)
            Oppdateringsimport::OverforData(DM_Skjema->dbData, m_kilde, valg(), skole, melding);
        else
            Elevimport::OverforData(DM_Skjema->dbData, m_kilde, valg(), skole, melding);
    } catch (const DbError& feil) {
        VisMeldingBoks(QStringLiteral("Importen ble avbrutt, og ingenting er lagt inn:\n") +
                           feil.message(),
                       ProgNavn, mbStopp);
        return;
    }
    VisMeldingBoks(QStringLiteral("Data er importert"), ProgNavn, mbInfo);
    // The grade book and the school base data show the new classes and pupils.
    for (const char* navn : {"FRM_Karakter", "FRM_Grunnlagsdata"})
        if (QWidget* skjema = Skjema(QString::fromUtf8(navn)); skjema && skjema->isVisible())
            KjorFormShow(skjema);
    // Reached only when the import went through; the error path returns earlier.
    accept();
}

// The unqualified kAntallFelt is Elevimport's, which also sizes CB. Loops over grid columns or the
// field table must use this method, while loops over CB can use the constant because they test for
// null.
int TFRM_Import::antallFelt() const {
    return m_utvidet ? Oppdateringsimport::kAntallFelt : kAntallFelt;
}

// Depends on m_malform and the active school year, so it is called anew for each reading instead
// of being kept.
Felttabell TFRM_Import::felttabell() const {
    return m_utvidet ? Oppdateringsimport::InitDataArray(m_malform, AktivtSkoleAr)
                     : InitDataArray(m_malform, AktivtSkoleAr);
}

// Only a failure is reported; when the table is created, nothing is shown.
void TFRM_Import::btnOpprettTabellClick() {
    try {
        Oppdateringsimport::OpprettTabell(DM_Skjema->dbData);
    } catch (const DbError& feil) {
        VisMeldingBoks(feil.message(), ProgNavn, mbStopp);
    }
}

void RegistrerImport() {
    RegistrerDialog(QString::fromUtf8(HovedDialog::Import), [](QWidget* eier) {
        // FormShow runs before the dialog is handed over, as it sets the texts, the field table
        // and the first page.
        auto* dialog = new TFRM_Import(eier);
        dialog->FormShow();
        return dialog;
    });
    RegistrerDialog(QString::fromUtf8(HovedDialog::ImportUtvidet), [](QWidget* eier) {
        auto* dialog = new TFRM_Import(eier, true);
        dialog->FormShow();
        return dialog;
    });
}
