#include "core/help/FRMLagPassord.h"

#include "core/help/FRMPassord.h"
#include "core/shared/Brukervern.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <optional>

const char* const TFRM_LagPassord::kAlleTegn =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZÆØÅabcdefghijklmnopqrstuvwxyzæøå";
const char* const TFRM_LagPassord::kVanligeTegn =
    "23456789ABDEFGHIJKLMNOPRSTUVabdefghijklmnoprstuv";

namespace {

const QString kHash = QStringLiteral("PassordHash");
const QString kKlartekst = QStringLiteral("Passord");

QString tekstFelt(const Dataset& ds, const char* felt) {
    const QString navn = QString::fromUtf8(felt);
    return ds.hasField(navn) ? ds.text(navn).trimmed() : QString();
}

// Neither a hash nor a password from before hashing, which the logon hashes at its first use.
bool utenPassord(const Dataset& ds) {
    return tekstFelt(ds, "PassordHash").isEmpty() && tekstFelt(ds, "Passord").isEmpty();
}

QString navn(const Dataset& ds) {
    const QString fornavn = tekstFelt(ds, "Fornavn");
    const QString etternavn = tekstFelt(ds, "Etternavn");
    return fornavn.isEmpty() ? etternavn : etternavn + QStringLiteral(", ") + fornavn;
}

// Goes back to the remembered row and lets the bound controls follow again, also when a post
// fails half-way.
class TilbakeTilRad {
public:
    explicit TilbakeTilRad(Dataset& ds) : m_ds(ds), m_rad(ds.currentRow()) {
        m_ds.disableControls();
    }
    ~TilbakeTilRad() {
        if (m_ds.isEditing())
            m_ds.cancel();
        m_ds.setCurrentRow(m_rad);
        m_ds.enableControls();
    }
    TilbakeTilRad(const TilbakeTilRad&) = delete;
    TilbakeTilRad& operator=(const TilbakeTilRad&) = delete;

private:
    Dataset& m_ds;
    int m_rad;
};

const CaptionTable kTekster{
    {"FRM_LagPassord", "Legge inn passord", "Leggje inn passord"},
    {"lblInfo",
     "Her kan du generere passord for alle i\npersonalet som ennå ikke har fått\ntildelt passord "
     "(blankt i passord feltet).\nProgrammet vil lage tilfeldige passord\nbasert på de tegnene "
     "som er angitt i\nlisten nedenfor.",
     "Her kan du generere passord for alle i\npersonalet som enno ikkje har fått\ntildelt passord "
     "(blankt i passord feltet).\nProgrammet vil lage tilfeldige passord\nbasert på dei teikna "
     "som er oppgjeve i\nlista nedanfor."},
    {"VelgType", " Grunnlag ", " Grunnlag "},
    {"VelgTypeAlle", "Alle tegn", "Alle teikn"},
    {"VelgTypeVanlige", "Vanlige", "Vanlege"},
    {"VelgTypeTilpasse", "Tilpasse", "Tilpasse"},
    {"lblAntallTegn", "Antall tegn:", "Talet på teikn:"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

const CaptionTable kVisTekster{
    {"FRM_VisPassord", "Nye passord", "Nye passord"},
    {"lblInfo",
     "Passordene vises bare denne ene gangen. Skriv ut eller kopier listen før du lukker "
     "vinduet, og gi hver enkelt sitt passord.",
     "Passorda blir berre viste denne eine gongen. Skriv ut eller kopier lista før du lukkar "
     "vindauget, og gi kvar enkelt sitt passord."},
    {"btnKopier", "Kopier", "Kopier"},
    {"btnSkrivUt", "Skriv ut", "Skriv ut"},
    {"btnLukk", "Lukk", "Lukk"},
};

} // namespace

QString TilfeldigPassord(const QString& tegn, int antall) {
    // Code points, so that a character outside the basic plane is never split in two.
    const QList<uint> utvalg = tegn.toUcs4();
    if (utvalg.isEmpty() || antall <= 0)
        return {};
    QList<uint> ut;
    for (int i = 0; i < antall; ++i)
        ut << utvalg[QRandomGenerator::system()->bounded(int(utvalg.size()))];
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(ut.constData()), ut.size());
}

namespace {

QVector<GenerertPassord> lagreNyePassord(Dataset& personale, const QString& tegn, int antall,
                                         int& hoppetOver) {
    QVector<GenerertPassord> nye;
    const TilbakeTilRad tilbake(personale);
    for (int rad = 0; rad < personale.rowCount(); ++rad) {
        personale.setCurrentRow(rad);
        if (!utenPassord(personale))
            continue;
        if (!Brukervern::kanEndrePalogging(personale)) {
            ++hoppetOver;
            continue;
        }
        const QString passord = TilfeldigPassord(tegn, antall);
        personale.setValue(kHash, PasswordHash::hash(passord));
        if (personale.hasField(kKlartekst))
            personale.setValue(kKlartekst, QVariant());
        personale.post();
        nye << GenerertPassord{navn(personale), tekstFelt(personale, "Brukernavn"), passord};
    }
    return nye;
}

} // namespace

QVector<GenerertPassord> LagPassordForAlle(Dataset& personale, const QString& tegn, int antall,
                                           int* hoppetOver) {
    int hoppet = 0;
    if (hoppetOver)
        *hoppetOver = 0;
    if (antall <= 0 || tegn.isEmpty())
        return {};
    if (!personale.hasField(kHash))
        throw DbError(QStringLiteral("Personallisten mangler feltet PassordHash."));
    personale.post();
    // All or nothing: a hash stored for a password nobody was shown would lock that person out.
    std::optional<Transaction> transaksjon;
    if (personale.database())
        transaksjon.emplace(*personale.database());
    try {
        QVector<GenerertPassord> nye = lagreNyePassord(personale, tegn, antall, hoppet);
        if (transaksjon)
            transaksjon->commit();
        if (hoppetOver)
            *hoppetOver = hoppet;
        return nye;
    } catch (const DbError&) {
        transaksjon.reset(); // rolls back
        // The rows already posted still hold the new hashes in memory: read them back.
        if (personale.database())
            personale.refresh();
        throw;
    }
}

// ---- Generator ----------------------------------------------------------------------------

TFRM_LagPassord::TFRM_LagPassord(Dataset& personale, QWidget* parent)
    : QDialog(parent), m_personale(personale) {
    setObjectName(QStringLiteral("FRM_LagPassord"));
    byggSkjema();
    SettSprak(Malform::Bokmal);
}

void TFRM_LagPassord::byggSkjema() {
    lblInfo = lagEtikett(this, "lblInfo");
    VelgType = new QGroupBox(this);
    VelgType->setObjectName(QStringLiteral("VelgType"));
    m_typer = new QButtonGroup(this);
    auto* typeLay = new QVBoxLayout(VelgType);
    // The button's id is the kind of characters it picks (1 all, 2 ordinary, 3 chosen).
    const char* const navn[] = {"VelgTypeAlle", "VelgTypeVanlige", "VelgTypeTilpasse"};
    for (int type = 1; type <= 3; ++type) {
        auto* valg = new QRadioButton(VelgType);
        valg->setObjectName(QString::fromUtf8(navn[type - 1]));
        m_typer->addButton(valg, type);
        typeLay->addWidget(valg);
    }
    lblAntallTegn = lagEtikett(this, "lblAntallTegn");
    txtAntallTegn = new QLineEdit(this);
    txtAntallTegn->setObjectName(QStringLiteral("txtAntallTegn"));
    txtTegn = new QLineEdit(this);
    txtTegn->setObjectName(QStringLiteral("txtTegn"));
    btnOK = lagKnapp(this, "btnOK");
    btnOK->setDefault(true);
    btnAvbryt = lagKnapp(this, "btnAvbryt");

    auto* antall = new QHBoxLayout;
    antall->addWidget(lblAntallTegn);
    antall->addWidget(txtAntallTegn);
    antall->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblInfo);
    lay->addWidget(VelgType);
    lay->addLayout(antall);
    lay->addWidget(txtTegn);
    lay->addLayout(knapperTilHoyre({btnOK, btnAvbryt}));

    connect(m_typer, &QButtonGroup::idClicked, this, &TFRM_LagPassord::velgType);
    connect(btnOK, &QPushButton::clicked, this, &TFRM_LagPassord::ok);
    connect(btnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
}

void TFRM_LagPassord::SettSprak(Malform malform) {
    m_malform = malform;
    kTekster.apply(this, malform);
}

void TFRM_LagPassord::showEvent(QShowEvent* hendelse) {
    SettSprak(GjeldendeMalform());
    m_typer->button(1)->setChecked(true);
    velgType(1);
    txtAntallTegn->setText(QStringLiteral("6"));
    QDialog::showEvent(hendelse);
}

void TFRM_LagPassord::velgType(int type) {
    // "Tilpasse" keeps the set that stands in the field and lets the user change it.
    txtTegn->setReadOnly(type != 3);
    if (type == 1)
        txtTegn->setText(QString::fromUtf8(kAlleTegn));
    else if (type == 2)
        txtTegn->setText(QString::fromUtf8(kVanligeTegn));
}

void TFRM_LagPassord::ok() {
    bool heltall = false;
    const int antall = txtAntallTegn->text().trimmed().toInt(&heltall);
    if (!heltall) {
        VisMeldingBoks(iMalform(m_malform, "«%1» er ikke et gyldig heltall.",
                                "«%1» er ikkje eit gyldig heiltal.")
                           .arg(txtAntallTegn->text()),
                       windowTitle(), mbAdvarsel);
        return;
    }
    // Longer passwords could not be typed into the password fields.
    if (antall > PassordBredde()) {
        VisMeldingBoks(iMalform(m_malform, "Et passord kan ha høyst %1 tegn.",
                                "Eit passord kan ha høgst %1 teikn.")
                           .arg(PassordBredde()),
                       windowTitle(), mbAdvarsel);
        return;
    }
    // Nothing can be made of no characters: say so, and let the user put it right.
    if (antall <= 0 || txtTegn->text().isEmpty()) {
        VisMeldingBoks(antall <= 0
                           ? iMalform(m_malform, "Et passord må ha minst ett tegn.",
                                      "Eit passord må ha minst eitt teikn.")
                           : iMalform(m_malform, "Skriv inn tegnene passordene skal lages av.",
                                      "Skriv inn teikna passorda skal lagast av."),
                       windowTitle(), mbAdvarsel);
        return;
    }
    QVector<GenerertPassord> nye;
    int hoppetOver = 0;
    try {
        const BusyCursor opptatt;
        nye = LagPassordForAlle(m_personale, txtTegn->text(), antall, &hoppetOver);
    } catch (const DbError& e) {
        VisMeldingBoks(
            e.message() + QStringLiteral("\n\n") +
                iMalform(m_malform, "Ingen passord er endret.", "Ingen passord er endra."),
            windowTitle(), mbStopp);
        accept();
        return;
    }
    if (hoppetOver > 0)
        VisMeldingBoks(iMalform(m_malform,
                                "Brukere med System-tilgang som ikke fikk nytt passord: %1. "
                                "Bare brukere med System-tilgang kan gi dem passord.",
                                "Brukarar med System-tilgang som ikkje fekk nytt passord: %1. "
                                "Berre brukarar med System-tilgang kan gi dei passord.")
                           .arg(hoppetOver),
                       windowTitle(), mbInfo);
    if (!nye.isEmpty()) {
        TFRM_VisPassord liste(nye, m_malform, this);
        Dialogs::execModal(liste);
    } else if (hoppetOver == 0) {
        VisMeldingBoks(
            iMalform(m_malform,
                     "Ingen fikk nytt passord, for alle brukerne har et passord fra før.",
                     "Ingen fekk nytt passord, for alle brukarane har eit passord frå "
                     "før."),
            windowTitle(), mbInfo);
    }
    accept();
}

// ---- The list of new passwords ------------------------------------------------------------

TFRM_VisPassord::TFRM_VisPassord(const QVector<GenerertPassord>& passord, Malform malform,
                                 QWidget* parent)
    : QDialog(parent), m_passord(passord) {
    setObjectName(QStringLiteral("FRM_VisPassord"));
    resize(520, 400);
    auto* info = lagEtikett(this, "lblInfo");
    info->setWordWrap(true);
    tblPassord = new QTableWidget(int(passord.size()), 3, this);
    tblPassord->setObjectName(QStringLiteral("tblPassord"));
    tblPassord->setHorizontalHeaderLabels({iMalform(malform, "Navn", "Namn"),
                                           iMalform(malform, "Brukernavn", "Brukarnamn"),
                                           QStringLiteral("Passord")});
    tblPassord->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblPassord->verticalHeader()->hide();
    tblPassord->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < passord.size(); ++r) {
        const QStringList celler{passord[r].navn, passord[r].brukernavn, passord[r].passord};
        for (int k = 0; k < celler.size(); ++k)
            tblPassord->setItem(r, k, new QTableWidgetItem(celler[k]));
    }
    auto* kopier = lagKnapp(this, "btnKopier");
    auto* skrivUt = lagKnapp(this, "btnSkrivUt");
    auto* lukk = lagKnapp(this, "btnLukk");
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(kopier);
    knapper->addWidget(skrivUt);
    knapper->addStretch(1);
    knapper->addWidget(lukk);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(info);
    lay->addWidget(tblPassord, 1);
    lay->addLayout(knapper);
    connect(kopier, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(somTekst()); });
    connect(skrivUt, &QPushButton::clicked, this, &TFRM_VisPassord::skrivUt);
    connect(lukk, &QPushButton::clicked, this, &QDialog::accept);
    kVisTekster.apply(this, malform);
}

QString TFRM_VisPassord::somTekst() const {
    QStringList linjer;
    for (const GenerertPassord& p : m_passord)
        linjer << QStringList{p.navn, p.brukernavn, p.passord}.join(u'\t');
    return linjer.join(u'\n') + u'\n';
}

QString TFRM_VisPassord::somHtml() const {
    QString rader;
    for (const GenerertPassord& p : m_passord)
        rader += QStringLiteral("<tr><td>%1</td><td>%2</td><td><tt>%3</tt></td></tr>")
                     .arg(p.navn.toHtmlEscaped(), p.brukernavn.toHtmlEscaped(),
                          p.passord.toHtmlEscaped());
    return QStringLiteral("<h3>%1</h3><table cellpadding=\"4\">%2</table>")
        .arg(windowTitle().toHtmlEscaped(), rader);
}

void TFRM_VisPassord::skrivUt() {
    QPrinter skriver;
    QPrintDialog valg(&skriver, this);
    if (Dialogs::execModal(valg) != QDialog::Accepted)
        return;
    QTextDocument dokument;
    dokument.setHtml(somHtml());
    dokument.print(&skriver);
}
