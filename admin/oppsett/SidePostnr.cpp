/*
 * Lets the user correct post numbers: in a list of people picked by VelgFeilPostNr, by changing
 * one number to another for the whole school, and by adding a number to the register or renaming
 * its place. The grid and the address memo share the dataset sqlFeilPostNr, and SjekkLagring posts
 * an edit in progress before the list is re-read or a change of all numbers starts. Both kinds of
 * register and number change end by reading the list again. The search stands apart and leaves its
 * result in ValgtPostNr.
 */
#include "admin/oppsett/SidePostnr.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Postnrdata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// Longest name shown in the list, counted in characters after the two name parts are joined.
constexpr int kNavnLengde = 60;
// Shared by the input fields and GyldigPostNr, so the two agree on the length.
constexpr int kPostNrLengde = 4;
// A Yes/No question with its icon, and the answer that goes on.

QString tekst(const char* bokmal, const char* nynorsk) {
    // The language is asked for at each call, so messages follow a change of language without
    // being in kTekster.
    return iMalform(GjeldendeMalform(), bokmal, nynorsk);
}

bool sporJa(const QString& sporsmal, const QString& tittel) {
    // Only a clear yes goes on; any other answer counts as no.
    return VisMeldingBoks(sporsmal, tittel, mbJaNei + mbSporsmal) == mrYes;
}

QLineEdit* felt(QWidget* eier, const char* navn, int lengde) {
    auto* f = lag<QLineEdit>(eier, navn);
    // A length of 0 sets no limit here and leaves the field with Qt's own default.
    if (lengde > 0)
        f->setMaxLength(lengde);
    return f;
}

// Enter in `fra` moves on to `til` with its text selected.
void videreMedEnter(QLineEdit* fra, QLineEdit* til) {
    // The receiving field is the context of the connection, so Qt drops the connection when that
    // field is destroyed and the function never runs on a dead pointer.
    QObject::connect(fra, &QLineEdit::returnPressed, til, [til] {
        til->setFocus();
        til->selectAll();
    });
}

// Enter in `felt` presses `knapp` and leaves the focus on it.
void trykkMedEnter(QLineEdit* felt, QPushButton* knapp) {
    QObject::connect(felt, &QLineEdit::returnPressed, knapp, [knapp] {
        knapp->setFocus();
        // click does nothing on a disabled button, so Enter can't start what the button itself
        // wouldn't.
        knapp->click();
    });
}

// Holds the fixed texts, looked up by object name. The footer of the name column is missing here
// because SettSprak sets it separately.
const CaptionTable kTekster{
    {"DBG_FeilPostNrView.Navn", "Navn", "Namn"},
    {"DBG_FeilPostNrView.Adresse", "Adresse", "Adresse"},
    {"DBG_FeilPostNrView.PostNr", "PostNr", "PostNr"},
    {"lblAdresse", "Adresse:", "Adresse:"},
    {"lblOppdater1", "Klikk på knappen under for", "Klikk på knappen under for"},
    {"lblOppdater2", "å oppdatere listen ovenfor.", "å oppdatere lista ovanfor."},
    {"btnOppdater", "Oppdater", "Oppdater"},
    {"gbEndreAlle", " Endre alle postnr", " Endre alle postnr"},
    {"lblFraPostnr", "Fra:", "Frå:"},
    {"lblTilPostnr", "Til:", "Til:"},
    {"btnByttPostnr", "Utfør", "Utfør"},
    {"gbSokPost", " Søk i postregister (nr/sted)", " Søk i postregister (nr/stad)"},
    {"btnSokPostNrSted", "Søk", "Søk"},
    {"gbNyttPostnr", " Registrere nytt postnr og poststed", " Registrere nytt postnr og poststad"},
    {"lblNyttPostnr", "Postnr:", "Postnr:"},
    {"lblNyttPoststed", "Poststed:", "Poststad:"},
    {"btnNyttPostNrSted", "Legg inn", "Legg inn"},
};

} // namespace

bool GyldigPostNr(const QString& tekst) {
    // The length is tested first, so 150 fails although it is a number, while 0150 goes on.
    if (tekst.size() != kPostNrLengde)
        return false;
    // Compared with 0 to 9 directly, because QChar::isDigit also takes digits of other scripts.
    for (const QChar c : tekst)
        if (c < u'0' || c > u'9')
            return false;
    // Leading zeros are fine, as 0150 gives 150, but 0000 gives 0 and is refused.
    return tekst.toInt() > 0;
}

TSidePostnr::TSidePostnr(QWidget* eier) : TOppsettSide(eier, "SidePostnr", "pnlTittelPostnr") {
    // Without a data module the dataset has no database, and OppdaterFeilPostnrGrid then does
    // nothing.
    sqlFeilPostNr.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    // The values are taken by row number, not from the current row, since the field is worked out
    // for whichever row is asked for. The cut comes after the joining: a surname of 40 characters
    // and a first name of 30 make 72 with the comma and space, and 18 of the first name remain.
    sqlFeilPostNr.addCalculatedField(QStringLiteral("Navn"), [](const Dataset& ds, int rad) {
        return QVariant((ds.rawRowValue(rad, QStringLiteral("Etternavn")).toString() +
                         QStringLiteral(", ") +
                         ds.rawRowValue(rad, QStringLiteral("Fornavn")).toString())
                            .left(kNavnLengde));
    });
    auto* hoyre = new QVBoxLayout;
    hoyre->addWidget(lagEndreAlle());
    hoyre->addWidget(lagSok());
    hoyre->addWidget(lagNytt());
    hoyre->addStretch(1);
    auto* rad = new QHBoxLayout;
    rad->addWidget(lagListe(), 1);
    rad->addLayout(hoyre);
    innhold()->addLayout(rad, 1);
    // Comes last because it connects fields and buttons that the lag methods above create.
    kobleTaster();
}

QWidget* TSidePostnr::lagListe() {
    auto* panel = lag<QWidget>(this, "pnlFeilPostNr");
    // Read-only because the name is put together from two fields and has no column of its own to
    // be written to.
    GridColumn navn = lesbarKolonne("Navn");
    navn.footer = QStringLiteral("I listen: #");
    DBG_FeilPostNrView =
        lagTabell(panel, "DBG_FeilPostNrView", &sqlFeilPostNr,
                  {skjultKolonne("Id"), navn, kolonne("Adresse"), kolonne("PostNr")}, 0);
    dmemAdresse = lag<DbMemo>(panel, "dmemAdresse");
    // Bound to the same dataset and field as the grid's address column, so both show the current
    // row, and the memo gives room for an address of several lines.
    dmemAdresse->bind(&sqlFeilPostNr, QStringLiteral("Adresse"));
    btnOppdater = lagKnapp(panel, "btnOppdater", true);
    connect(btnOppdater, &QPushButton::clicked, this,
            [this] { trygt([this] { OppdaterFeilPostnrGrid(); }); });
    auto* side = new QVBoxLayout;
    side->addWidget(lagEtikett(panel, "lblAdresse"));
    side->addWidget(dmemAdresse);
    side->addWidget(lagEtikett(panel, "lblOppdater1"));
    side->addWidget(lagEtikett(panel, "lblOppdater2"));
    side->addWidget(btnOppdater);
    side->addStretch(1);
    QHBoxLayout* l = vannrett(panel);
    l->addWidget(DBG_FeilPostNrView, 1);
    l->addLayout(side);
    return panel;
}

QWidget* TSidePostnr::lagEndreAlle() {
    QGroupBox* g = lag<QGroupBox>(this, "gbEndreAlle");
    // The limit stops longer input only; shorter text and letters still get through, so the click
    // checks both numbers.
    txtFraPostnr = felt(g, "txtFraPostnr", kPostNrLengde);
    txtTilPostnr = felt(g, "txtTilPostnr", kPostNrLengde);
    btnByttPostnr = lagKnapp(g, "btnByttPostnr", true);
    connect(btnByttPostnr, &QPushButton::clicked, this,
            [this] { trygt([this] { btnByttPostnrClick(); }); });
    auto* l = new QGridLayout(g);
    l->addWidget(lagEtikett(g, "lblFraPostnr"), 0, 0);
    l->addWidget(txtFraPostnr, 0, 1);
    l->addWidget(lagEtikett(g, "lblTilPostnr"), 1, 0);
    l->addWidget(txtTilPostnr, 1, 1);
    l->addWidget(btnByttPostnr, 1, 2);
    return g;
}

QWidget* TSidePostnr::lagSok() {
    QGroupBox* g = lag<QGroupBox>(this, "gbSokPost");
    // No limit, since the search takes a place name as well as a number.
    txtPostSok = felt(g, "txtPostSok", 0);
    btnSokPostNrSted = lagKnapp(g, "btnSokPostNrSted", true);
    connect(btnSokPostNrSted, &QPushButton::clicked, this,
            [this] { trygt([this] { btnSokPostNrStedClick(); }); });
    QHBoxLayout* l = vannrett(g);
    l->addWidget(txtPostSok, 1);
    l->addWidget(btnSokPostNrSted);
    return g;
}

QWidget* TSidePostnr::lagNytt() {
    auto* g = lag<QGroupBox>(this, "gbNyttPostnr");
    // No limit on the number here; GyldigPostNr turns down a text that is too long when the button
    // is clicked.
    txtNyttPostnr = felt(g, "txtNyttPostnr", 0);
    txtNyttPoststed = felt(g, "txtNyttPoststed", 0);
    btnNyttPostNrSted = lagKnapp(g, "btnNyttPostNrSted", true);
    connect(btnNyttPostNrSted, &QPushButton::clicked, this,
            [this] { trygt([this] { btnNyttPostNrStedClick(); }); });
    auto* l = new QGridLayout(g);
    l->addWidget(lagEtikett(g, "lblNyttPostnr"), 0, 0);
    l->addWidget(txtNyttPostnr, 0, 1);
    l->addWidget(lagEtikett(g, "lblNyttPoststed"), 1, 0);
    l->addWidget(txtNyttPoststed, 1, 1);
    l->addWidget(btnNyttPostNrSted, 1, 2);
    return g;
}

void TSidePostnr::kobleTaster() {
    videreMedEnter(txtFraPostnr, txtTilPostnr);
    // Enter in the last field of a group presses the button, so each group can be filled in and
    // carried out from the keyboard.
    trykkMedEnter(txtTilPostnr, btnByttPostnr);
    videreMedEnter(txtNyttPostnr, txtNyttPoststed);
    trykkMedEnter(txtNyttPoststed, btnNyttPostNrSted);
    // Here the focus stays in the field. click returns after the search is done, so the text
    // selected is the result, and typing the next search replaces it.
    connect(txtPostSok, &QLineEdit::returnPressed, this, [this] {
        btnSokPostNrSted->click();
        txtPostSok->selectAll();
    });
}

void TSidePostnr::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    // The footer isn't a caption in kTekster, so it has to follow the language by a call of its
    // own.
    DBG_FeilPostNrView->setColumnFooter(QStringLiteral("Navn"),
                                        iMalform(malform, "I listen: #", "I lista: #"));
}

void TSidePostnr::SjekkLagring() {
    // Posting is only meaningful for a row being edited; otherwise nothing happens. When the post
    // fails, the exception stops the caller before it goes on to re-read or change anything.
    if (sqlFeilPostNr.isEditing())
        sqlFeilPostNr.post();
}

void TSidePostnr::OppdaterFeilPostnrGrid() {
    if (!sqlFeilPostNr.database())
        return;
    // Must come before the close, or an edit not yet posted would be lost.
    SjekkLagring();
    // Taken while the dataset is still open, so that gjenapne can be told which person was
    // focused; empty the first time.
    const QVariant id = sqlFeilPostNr.isOpen() ? gjeldendeId(sqlFeilPostNr) : QVariant();
    sqlFeilPostNr.close();
    VelgFeilPostNr(sqlFeilPostNr, BrukerTilgang.SkoleId);
    gjenapne(sqlFeilPostNr, id);
}

// ---- Change all --------------------------------------------------------------------------------

void TSidePostnr::btnByttPostnrClick() {
    const QString fra = txtFraPostnr->text().trimmed();
    const QString til = txtTilPostnr->text().trimmed();
    // Both numbers are checked before the question is put, so the user never confirms a change
    // that can't be carried out.
    if (!GyldigPostNr(fra) || !GyldigPostNr(til)) {
        VisMeldingBoks(QStringLiteral("Du må gi inn 2 gyldige postnummer (4 siffer)!"),
                       QStringLiteral("Endre postnr"), mbAdvarsel);
        return;
    }
    const QString sporsmal = QStringLiteral("Alle postnr lik ") + fra +
                             tekst(" blir endret til ", " blir endra til ") + til +
                             QStringLiteral(".\nVil du fortsette?");
    if (!sporJa(sporsmal, QStringLiteral("Endre postnr")))
        return;
    const QList<int> antall = byttPostnr(fra, til);
    // An empty list means that nothing was changed, either without a data module or after an error
    // that byttPostnr has already shown. It must be caught here, because the message below reads
    // three counts.
    if (antall.isEmpty())
        return;
    // The counts come in a fixed order: pupils, guardians, staff. The list 12, 20, 1 is shown as
    // 12 elever, 20 foresatte and 1 personale.
    VisMeldingBoks(tekst("Postnummer endret på:", "Postnummer endra på:") + QStringLiteral("\n- ") +
                       QString::number(antall[0]) + tekst(" elever", " elevar") +
                       QStringLiteral("\n- ") + QString::number(antall[1]) +
                       tekst(" foresatte", " føresette") + QStringLiteral("\n- ") +
                       QString::number(antall[2]) + QStringLiteral(" personale"),
                   QStringLiteral("Endre postnr"), mbInfo);
    // The change may have altered numbers of people in the list, so it is read again.
    OppdaterFeilPostnrGrid();
}

// All three tables or none: a half-done change would leave the school's addresses split
// between the two numbers with no count telling where.
QList<int> TSidePostnr::byttPostnr(const QString& fra, const QString& til) {
    if (!DM_Skjema)
        return {};
    const BusyCursor venter;
    // An edit in progress is posted first so that the change also covers it. It stands outside the
    // try, so an error in this post goes on to the caller instead of being shown as an error of
    // the change.
    SjekkLagring();
    // Declared outside the try so that the handler can show the statement that ByttPostnr was at
    // when it failed.
    QString sql;
    try {
        return ByttPostnr(DM_Skjema->dbData, BrukerTilgang.SkoleId, fra, til, sql);
    } catch (const DbError& e) {
        VisSqlFeil(sql, e);
        return {};
    }
}

// ---- Search
// --------------------------------------------------------------------------------------

void TSidePostnr::btnSokPostNrStedClick() {
    ValgtPostNr = FinnPoststed(txtPostSok->text().trimmed());
    // The field shows number and place with a space between, such as 0150 Oslo. When both are
    // empty, only the space is left, and trimming it empties the field.
    txtPostSok->setText((ValgtPostNr.PostNr + u' ' + ValgtPostNr.PostSted).trimmed());
}

// ---- New post number or place --------------------------------------------------------------

void TSidePostnr::btnNyttPostNrStedClick() {
    const QString nr = txtNyttPostnr->text().trimmed();
    const QString sted = txtNyttPoststed->text().trimmed();
    // The number is checked before the place, so with both wrong the user is told about the number
    // first.
    if (!GyldigPostNr(nr)) {
        VisMeldingBoks(QStringLiteral("Du må gi inn gyldig postnummer (4 siffer)!"),
                       QStringLiteral("Legg inn"), mbAdvarsel);
        return;
    }
    if (sted.isEmpty()) {
        VisMeldingBoks(tekst("Du må gi inn navn på poststed!", "Du må gi inn namn på poststad!"),
                       QStringLiteral("Legg inn"), mbAdvarsel);
        return;
    }
    lagrePoststed(nr, sted);
    // The lookups of the data module show the new or renamed place at once.
    if (DM_Skjema && DM_Skjema->sqlPoststed.isOpen())
        DM_Skjema->sqlPoststed.refresh();
    // Runs after a no as well, and like every re-read it posts an edit in progress in the list
    // first.
    OppdaterFeilPostnrGrid();
}

void TSidePostnr::lagrePoststed(const QString& nr, const QString& sted) {
    if (!DM_Skjema)
        return;
    Database& db = DM_Skjema->dbData;
    // The count decides what happens: none offers to add the number, one offers to rename its
    // place, and more than one is refused. EndrePoststed is given only the number to find the
    // place by, which can't tell several apart.
    const int antall = AntallPoststeder(db, nr);
    if (antall == 0) {
        const QString sporsmal = QStringLiteral("Postnr ") + nr +
                                 tekst(" fins ikke fra før. Vil du legge inn det nå?",
                                       " finst ikkje frå før. Vil du leggje det inn no?");
        // Nothing is written without a yes, here or in the renaming below.
        if (sporJa(sporsmal, tekst("Legge til postnr", "Leggje til postnr")))
            LeggTilPoststed(db, nr, sted);
    } else if (antall == 1) {
        const QString sporsmal = QStringLiteral("Postnr ") + nr +
                                 tekst(" fins fra før. Vil du endre poststed på det nå?",
                                       " finst frå før. Vil du endre poststad på det no?");
        if (sporJa(sporsmal, tekst("Endre poststed", "Endre poststad")))
            EndrePoststed(db, nr, sted);
    } else {
        VisMeldingBoks(tekst("Det fins mer enn ett poststed med postnr ",
                             "Det finst meir enn ein poststad med postnr ") +
                           nr + QStringLiteral("!\nTa kontakt med ORV!"),
                       QStringLiteral("Legg inn"), mbAdvarsel);
    }
}
