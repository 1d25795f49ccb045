#include "admin/oppsett/SidePostnr.h"

#include "admin/grunnlagsdata/Felles.h"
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

#include <optional>

using namespace Grunnlagsdata;

namespace {

constexpr int kNavnLengde = 60;
constexpr int kPostNrLengde = 4;
// A Yes/No question with its icon, and the answer that goes on.

const char* const kFeilPostNrSql =
    "SELECT Id, Etternavn, Fornavn, Elev.Adresse, PostNr FROM Elev WHERE PostNr IS NOT NULL "
    "AND SkoleId = ? AND Id IN (SELECT Id FROM Elev LEFT JOIN Poststed ON Elev.PostNr = "
    "Poststed.Postnr WHERE Poststed.Postnr IS NULL AND SkoleId = ?) ORDER BY Etternavn, Fornavn";

// The tables whose post numbers "Utfør" changes, in the order the counts are told.
const char* const kPersontabeller[] = {"Elev", "Foresatt", "Lerer"};

QString tekst(const char* bokmal, const char* nynorsk) {
    return iMalform(GjeldendeMalform(), bokmal, nynorsk);
}

bool sporJa(const QString& sporsmal, const QString& tittel) {
    return VisMeldingBoks(sporsmal, tittel, mbJaNei + mbSporsmal) == mrYes;
}

QGroupBox* gruppe(QWidget* eier, const char* navn, const QString& tittel) {
    auto* g = lag<QGroupBox>(eier, navn);
    g->setTitle(tittel);
    return g;
}

QLineEdit* felt(QWidget* eier, const char* navn, int lengde) {
    auto* f = lag<QLineEdit>(eier, navn);
    if (lengde > 0)
        f->setMaxLength(lengde);
    return f;
}

// Enter in `fra` moves on to `til` with its text selected.
void videreMedEnter(QLineEdit* fra, QLineEdit* til) {
    QObject::connect(fra, &QLineEdit::returnPressed, til, [til] {
        til->setFocus();
        til->selectAll();
    });
}

// Enter in `felt` presses `knapp` and leaves the focus on it.
void trykkMedEnter(QLineEdit* felt, QPushButton* knapp) {
    QObject::connect(felt, &QLineEdit::returnPressed, knapp, [knapp] {
        knapp->setFocus();
        knapp->click();
    });
}

const CaptionTable kTekster{
    {"DBG_FeilPostNrView.Navn", "Navn", "Namn"},
    {"gbSokPost", " Søk i postregister (nr/sted)", " Søk i postregister (nr/stad)"},
    {"lblFraPostnr", "Fra:", "Frå:"},
    {"gbNyttPostnr", " Registrere nytt postnr og poststed", " Registrere nytt postnr og poststad"},
    {"lblNyttPoststed", "Poststed:", "Poststad:"},
    {"lblOppdater2", "å oppdatere listen ovenfor.", "å oppdatere lista ovanfor."},
};

} // namespace

bool GyldigPostNr(const QString& tekst) {
    if (tekst.size() != kPostNrLengde)
        return false;
    for (const QChar c : tekst)
        if (c < u'0' || c > u'9')
            return false;
    return tekst.toInt() > 0;
}

TSidePostnr::TSidePostnr(QWidget* eier)
    : TOppsettSide(eier, "SidePostnr", "pnlTittelPostnr",
                   QStringLiteral(" Korrigere feil i postnummer på elevene")) {
    sqlFeilPostNr.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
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
    kobleTaster();
}

QWidget* TSidePostnr::lagListe() {
    auto* panel = lag<QWidget>(this, "pnlFeilPostNr");
    GridColumn navn = kolonne("Navn", QStringLiteral("Navn"));
    navn.readOnly = true;
    navn.footer = QStringLiteral("I listen: #");
    DBG_FeilPostNrView = lagTabell(panel, "DBG_FeilPostNrView", &sqlFeilPostNr,
                                {skjultKolonne("Id"), navn, kolonne("Adresse", QStringLiteral("Adresse")),
                                 kolonne("PostNr", QStringLiteral("PostNr"))},
                                0);
    dmemAdresse = lag<DbMemo>(panel, "dmemAdresse");
    dmemAdresse->bind(&sqlFeilPostNr, QStringLiteral("Adresse"));
    btnOppdater = knapp(panel, "btnOppdater", QStringLiteral("Oppdater"));
    connect(btnOppdater, &QPushButton::clicked, this,
            [this] { trygt([this] { OppdaterFeilPostnrGrid(); }); });
    auto* side = new QVBoxLayout;
    side->addWidget(etikett(panel, "lblAdresse", QStringLiteral("Adresse:")));
    side->addWidget(dmemAdresse);
    side->addWidget(etikett(panel, "lblOppdater1", QStringLiteral("Klikk på knappen under for")));
    side->addWidget(etikett(panel, "lblOppdater2", QStringLiteral("å oppdatere listen ovenfor.")));
    side->addWidget(btnOppdater);
    side->addStretch(1);
    QHBoxLayout* l = vannrett(panel);
    l->addWidget(DBG_FeilPostNrView, 1);
    l->addLayout(side);
    return panel;
}

QWidget* TSidePostnr::lagEndreAlle() {
    QGroupBox* g = gruppe(this, "gbEndreAlle", QStringLiteral(" Endre alle postnr"));
    txtFraPostnr = felt(g, "txtFraPostnr", kPostNrLengde);
    txtTilPostnr = felt(g, "txtTilPostnr", kPostNrLengde);
    btnByttPostnr = knapp(g, "btnByttPostnr", QStringLiteral("Utfør"));
    connect(btnByttPostnr, &QPushButton::clicked, this,
            [this] { trygt([this] { btnByttPostnrClick(); }); });
    auto* l = new QGridLayout(g);
    l->addWidget(etikett(g, "lblFraPostnr", QStringLiteral("Fra:")), 0, 0);
    l->addWidget(txtFraPostnr, 0, 1);
    l->addWidget(etikett(g, "lblTilPostnr", QStringLiteral("Til:")), 1, 0);
    l->addWidget(txtTilPostnr, 1, 1);
    l->addWidget(btnByttPostnr, 1, 2);
    return g;
}

QWidget* TSidePostnr::lagSok() {
    QGroupBox* g = gruppe(this, "gbSokPost", QStringLiteral(" Søk i postregister (nr/sted)"));
    txtPostSok = felt(g, "txtPostSok", 0);
    btnSokPostNrSted = knapp(g, "btnSokPostNrSted", QStringLiteral("Søk"));
    connect(btnSokPostNrSted, &QPushButton::clicked, this,
            [this] { trygt([this] { btnSokPostNrStedClick(); }); });
    QHBoxLayout* l = vannrett(g);
    l->addWidget(txtPostSok, 1);
    l->addWidget(btnSokPostNrSted);
    return g;
}

QWidget* TSidePostnr::lagNytt() {
    QGroupBox* g =
        gruppe(this, "gbNyttPostnr", QStringLiteral(" Registrere nytt postnr og poststed"));
    txtNyttPostnr = felt(g, "txtNyttPostnr", 0);
    txtNyttPoststed = felt(g, "txtNyttPoststed", 0);
    btnNyttPostNrSted = knapp(g, "btnNyttPostNrSted", QStringLiteral("Legg inn"));
    connect(btnNyttPostNrSted, &QPushButton::clicked, this,
            [this] { trygt([this] { btnNyttPostNrStedClick(); }); });
    auto* l = new QGridLayout(g);
    l->addWidget(etikett(g, "lblNyttPostnr", QStringLiteral("Postnr:")), 0, 0);
    l->addWidget(txtNyttPostnr, 0, 1);
    l->addWidget(etikett(g, "lblNyttPoststed", QStringLiteral("Poststed:")), 1, 0);
    l->addWidget(txtNyttPoststed, 1, 1);
    l->addWidget(btnNyttPostNrSted, 1, 2);
    return g;
}

void TSidePostnr::kobleTaster() {
    videreMedEnter(txtFraPostnr, txtTilPostnr);
    trykkMedEnter(txtTilPostnr, btnByttPostnr);
    videreMedEnter(txtNyttPostnr, txtNyttPoststed);
    trykkMedEnter(txtNyttPoststed, btnNyttPostNrSted);
    connect(txtPostSok, &QLineEdit::returnPressed, this, [this] {
        btnSokPostNrSted->click();
        txtPostSok->selectAll();
    });
}

void TSidePostnr::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    DBG_FeilPostNrView->setColumnFooter(QStringLiteral("Navn"),
                                        iMalform(malform, "I listen: #", "I lista: #"));
}

void TSidePostnr::SjekkLagring() {
    if (sqlFeilPostNr.isEditing())
        sqlFeilPostNr.post();
}

void TSidePostnr::OppdaterFeilPostnrGrid() {
    if (!sqlFeilPostNr.database())
        return;
    SjekkLagring();
    const QVariant id = sqlFeilPostNr.isOpen() ? gjeldendeId(sqlFeilPostNr) : QVariant();
    sqlFeilPostNr.close();
    sqlFeilPostNr.setSql(QString::fromUtf8(kFeilPostNrSql),
                         {BrukerTilgang.SkoleId, BrukerTilgang.SkoleId});
    sqlFeilPostNr.setBaseTable(QStringLiteral("Elev"));
    gjenapne(sqlFeilPostNr, id);
}

// ---- Change all --------------------------------------------------------------------------------

void TSidePostnr::btnByttPostnrClick() {
    const QString fra = txtFraPostnr->text().trimmed();
    const QString til = txtTilPostnr->text().trimmed();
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
    if (antall.isEmpty())
        return;
    VisMeldingBoks(tekst("Postnummer endret på:", "Postnummer endra på:") + QStringLiteral("\n- ") +
                       QString::number(antall[0]) + tekst(" elever", " elevar") +
                       QStringLiteral("\n- ") + QString::number(antall[1]) +
                       tekst(" foresatte", " føresette") + QStringLiteral("\n- ") +
                       QString::number(antall[2]) + QStringLiteral(" personale"),
                   QStringLiteral("Endre postnr"), mbInfo);
    OppdaterFeilPostnrGrid();
}

// All three tables or none: a half-done change would leave the school's addresses split
// between the two numbers with no count telling where.
QList<int> TSidePostnr::byttPostnr(const QString& fra, const QString& til) {
    if (!DM_Skjema)
        return {};
    const BusyCursor venter;
    SjekkLagring();
    Database& db = DM_Skjema->dbData;
    QList<int> antall;
    QString sql;
    std::optional<DbError> feil;
    {
        Transaction t(db);
        try {
            for (const char* tabell : kPersontabeller) {
                // unchecked: replaces a post number only where it still holds the old one
                sql = QStringLiteral("UPDATE ") + QString::fromUtf8(tabell) +
                      QStringLiteral(" SET PostNr = ? WHERE SkoleId = ? AND PostNr = ?");
                antall << std::max(
                    0, db.exec(sql, {til, BrukerTilgang.SkoleId, fra}).numRowsAffected());
            }
            t.commit();
        } catch (const DbError& e) {
            feil = e;
        }
    }
    if (feil) {
        VisSqlFeil(sql, *feil);
        return {};
    }
    return antall;
}

// ---- Search
// --------------------------------------------------------------------------------------

void TSidePostnr::btnSokPostNrStedClick() {
    ValgtPostNr = FinnPoststed(txtPostSok->text().trimmed());
    txtPostSok->setText((ValgtPostNr.PostNr + u' ' + ValgtPostNr.PostSted).trimmed());
}

// ---- New post number or place --------------------------------------------------------------

void TSidePostnr::btnNyttPostNrStedClick() {
    const QString nr = txtNyttPostnr->text().trimmed();
    const QString sted = txtNyttPoststed->text().trimmed();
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
    OppdaterFeilPostnrGrid();
}

void TSidePostnr::lagrePoststed(const QString& nr, const QString& sted) {
    if (!DM_Skjema)
        return;
    Database& db = DM_Skjema->dbData;
    const int antall =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Poststed WHERE Postnr = ?"), {nr}).toInt();
    if (antall == 0) {
        const QString sporsmal = QStringLiteral("Postnr ") + nr +
                                 tekst(" fins ikke fra før. Vil du legge inn det nå?",
                                       " finst ikkje frå før. Vil du leggje det inn no?");
        if (sporJa(sporsmal, tekst("Legge til postnr", "Leggje til postnr")))
            db.exec(QStringLiteral("INSERT INTO Poststed (Postnr, Poststed) VALUES (?, ?)"),
                    {nr, sted});
    } else if (antall == 1) {
        const QString sporsmal = QStringLiteral("Postnr ") + nr +
                                 tekst(" fins fra før. Vil du endre poststed på det nå?",
                                       " finst frå før. Vil du endre poststad på det no?");
        if (sporJa(sporsmal, tekst("Endre poststed", "Endre poststad")))
            db.exec(QStringLiteral("UPDATE Poststed SET Poststed = ? WHERE Postnr = ?"),
                    {sted, nr});
    } else {
        VisMeldingBoks(tekst("Det fins mer enn ett poststed med postnr ",
                             "Det finst meir enn ein poststad med postnr ") +
                           nr + QStringLiteral("!\nTa kontakt med ORV!"),
                       QStringLiteral("Legg inn"), mbAdvarsel);
    }
}
