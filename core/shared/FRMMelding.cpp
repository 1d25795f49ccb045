#include "core/shared/FRMMelding.h"

#include "core/shared/Logg.h"
#include "core/shared/UDataDef.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtNorsk.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <memory>

namespace {

// ---- The message dialog's button sets -----------------------------------------------------

struct KnappDef {
    const char* tekst; // nullptr: the button stays hidden
    int resultat;
};

struct StandardValg {
    const char* id;
    int knapp; // 0 btnFirst, 1 btnSecond, 2 btnThird
};

struct Knappesett {
    std::array<KnappDef, 3> knapper;
    std::array<StandardValg, 2> valg; // id → default button; unused entries have id nullptr
    int ellers;                       // the default button for every other id
};

constexpr KnappDef kIngen{nullptr, 0};
constexpr StandardValg kIkkeValg{nullptr, 0};

// Indexed by button set; any other set shows set 0.
constexpr std::array<Knappesett, 6> kKnappesett{{
    {{kIngen, kIngen, {"Ok", mrOk}}, {kIkkeValg, kIkkeValg}, 2},
    {{kIngen, {"Ok", mrOk}, {"Avbryt", mrCancel}}, {{{"IDCancel", 2}, kIkkeValg}}, 1},
    {{{{"Avbryt", mrAbort}, {"Prøv på nytt", mrRetry}, {"Ignorer", mrIgnore}}},
     {{{"IDIgnore", 2}, {"IDRetry", 1}}},
     0},
    {{{{"Ja", mrYes}, {"Nei", mrNo}, {"Avbryt", mrCancel}}}, {{{"IDNo", 1}, {"IDCancel", 2}}}, 0},
    {{kIngen, {"Ja", mrYes}, {"Nei", mrNo}}, {{{"IDNo", 2}, kIkkeValg}}, 1},
    {{kIngen, {"Prøv på nytt", mrRetry}, {"Avbryt", mrCancel}}, {{{"IDCancel", 2}, kIkkeValg}}, 1},
}};

const Knappesett& knappesett(int type) {
    const bool kjent = type >= 0 && type < static_cast<int>(kKnappesett.size());
    return kKnappesett[kjent ? type : 0];
}

int standardIndeks(const Knappesett& sett, const QString& standardKnapp) {
    for (const StandardValg& v : sett.valg) {
        if (v.id && standardKnapp == QString::fromUtf8(v.id))
            return v.knapp;
    }
    return sett.ellers;
}

const char* const kResultat = "resultat";
int gTikkLengde = 1000;

// ---- The standard message box -----------------------------------------------------------

constexpr int kIkonMaske = 0xF0;
constexpr int kKnappMaske = 0x0F;
constexpr int kStandardMaske = 0xF00;
constexpr int kStandardSteg = 0x100;

struct BoksKnapp {
    QMessageBox::StandardButton knapp;
    int resultat;
};

constexpr std::array<BoksKnapp, 7> kBoksKnapper{{
    {QMessageBox::Ok, mrOk},
    {QMessageBox::Cancel, mrCancel},
    {QMessageBox::Abort, mrAbort},
    {QMessageBox::Retry, mrRetry},
    {QMessageBox::Ignore, mrIgnore},
    {QMessageBox::Yes, mrYes},
    {QMessageBox::No, mrNo},
}};

QMessageBox::Icon boksIkon(int stil) {
    switch (stil & kIkonMaske) {
    case 16:
        return QMessageBox::Critical;
    case 32:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The buttons in the order the style's default-button value counts them.
QList<QMessageBox::StandardButton> boksKnapper(int stil) {
    switch (stil & kKnappMaske) {
    case 1:
        return {QMessageBox::Ok, QMessageBox::Cancel};
    case 2:
        return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case 3:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case 4:
        return {QMessageBox::Yes, QMessageBox::No};
    case 5:
        return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
        return {QMessageBox::Ok};
    }
}

int boksResultat(QMessageBox::StandardButton knapp) {
    for (const BoksKnapp& k : kBoksKnapper) {
        if (k.knapp == knapp)
            return k.resultat;
    }
    // Not reachable with the buttons above; a box closed without an answer counts as Cancel.
    return mrCancel;
}

} // namespace

void SettOppMeldingsboks(QMessageBox& boks, int stil) {
    boks.setIcon(boksIkon(stil));
    const QList<QMessageBox::StandardButton> knapper = boksKnapper(stil);
    for (QMessageBox::StandardButton k : knapper)
        boks.addButton(k);
    // A default beyond the last button falls back to the first, as the platform box does.
    const qsizetype indeks = (stil & kStandardMaske) / kStandardSteg;
    boks.setDefaultButton(knapper.value(indeks, knapper.first()));
    NorskeKnapper(boks);
}

// ---- TFRM_Melding ---------------------------------------------------------------------------

TFRM_Melding::TFRM_Melding(QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FRM_Melding"));
    setFixedSize(444, 148);
    byggSkjema();
    timAutoResp = new QTimer(this);
    timAutoResp->setObjectName(QStringLiteral("timAutoResp"));
    timAutoResp->setInterval(gTikkLengde);
    connect(timAutoResp, &QTimer::timeout, this, &TFRM_Melding::Tikk);
}

void TFRM_Melding::byggSkjema() {
    memMelding = new QTextEdit(this);
    memMelding->setObjectName(QStringLiteral("memMelding"));
    memMelding->setReadOnly(true);
    memMelding->setFrameShape(QFrame::NoFrame);
    memMelding->setFocusPolicy(Qt::NoFocus);
    memMelding->viewport()->setAutoFillBackground(false);

    btnFirst = lagKnapp("btnFirst");
    btnSecond = lagKnapp("btnSecond");
    btnThird = lagKnapp("btnThird");
    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(btnFirst);
    knapper->addWidget(btnSecond);
    knapper->addWidget(btnThird);

    auto* rot = new QVBoxLayout(this);
    rot->addWidget(memMelding, 1);
    rot->addLayout(knapper);
}

QPushButton* TFRM_Melding::lagKnapp(const char* navn) {
    auto* knapp = new QPushButton(this);
    knapp->setObjectName(QString::fromUtf8(navn));
    knapp->setFixedWidth(95);
    knapp->hide();
    connect(knapp, &QPushButton::clicked, this,
            [this, knapp] { done(knapp->property(kResultat).toInt()); });
    return knapp;
}

void TFRM_Melding::visKnapp(QPushButton* knapp, const QString& tekst, int resultat) {
    knapp->setText(tekst);
    knapp->setProperty(kResultat, resultat);
    knapp->setVisible(!tekst.isEmpty());
}

QPushButton* TFRM_Melding::visKnappesett(int type, const QString& standardKnapp) {
    const Knappesett& sett = knappesett(type);
    const std::array<QPushButton*, 3> knapper{btnFirst, btnSecond, btnThird};
    for (std::size_t i = 0; i < knapper.size(); ++i) {
        const KnappDef& def = sett.knapper[i];
        visKnapp(knapper[i], def.tekst ? QString::fromUtf8(def.tekst) : QString(), def.resultat);
    }
    return knapper[standardIndeks(sett, standardKnapp)];
}

void TFRM_Melding::Forbered(int timeout, const QString& tittel, const QString& tekst, int type,
                            const QString& standardKnapp) {
    setWindowTitle(tittel);
    memMelding->setPlainText(tekst);
    QTextCursor alt(memMelding->document());
    alt.select(QTextCursor::Document);
    QTextBlockFormat midtstilt;
    midtstilt.setAlignment(Qt::AlignHCenter);
    alt.mergeBlockFormat(midtstilt);

    m_standard = visKnappesett(type, standardKnapp);
    // The default button is the Enter button in every set, and it starts with the focus so
    // that Enter answers with it rather than with whichever button comes first.
    m_standard->setDefault(true);
    m_standard->setFocus();
    m_standardTekst = m_standard->text();
    m_timeout = timeout;
    m_tikk = 0;
}

void TFRM_Melding::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_timeout > 0 && !timAutoResp->isActive())
        timAutoResp->start();
}

void TFRM_Melding::Tikk() {
    if (!m_standard)
        return;
    ++m_tikk;
    m_standard->setText(m_standardTekst + QStringLiteral(" (") +
                        QString::number(m_timeout - m_tikk) + QLatin1Char(')'));
    if (m_tikk >= m_timeout) {
        timAutoResp->stop();
        m_standard->click();
    }
}

void TFRM_Melding::done(int resultat) {
    timAutoResp->stop();
    QDialog::done(resultat);
}

// The window has no close icon: it is answered by its buttons or by the countdown only, so
// Escape and closing the window do nothing.
void TFRM_Melding::reject() {}

void TFRM_Melding::SettTikkLengde(int ms) {
    gTikkLengde = ms;
}

// ---- The two entry points -------------------------------------------------------------------

int VisMelding(int timeout, const QString& tittel, const QString& tekst, int type,
               const QString& standardKnapp) {
    Dialogs::Question sporsmal;
    sporsmal.kind = QStringLiteral("melding");
    sporsmal.caption = tittel;
    sporsmal.text = tekst;
    sporsmal.buttons = type;
    sporsmal.defaultButton = standardKnapp;
    sporsmal.timeout = timeout;
    sporsmal.parent = Dialogs::ownerWindow();
    return Dialogs::ask(sporsmal, [&] {
        std::unique_ptr<TFRM_Melding> dialog;
        {
            const BusyCursor opptatt;
            dialog = std::make_unique<TFRM_Melding>(sporsmal.parent);
        }
        dialog->Forbered(timeout, tittel, tekst, type, standardKnapp);
        Dialogs::showInFront(*dialog, sporsmal.parent);
        return dialog->exec();
    });
}

void VisLagringsfeil(const QString& melding) {
    SkrivLogg(QStringLiteral("Lagring: ") + melding, 1);
    VisMeldingBoks(melding, ProgNavn, mbStopp);
}

int VisMeldingBoks(const QString& tekst, const QString& tittel, int stil1, int stil2, int stil3) {
    const int stil = stil1 + stil2 + stil3;
    Dialogs::Question sporsmal;
    sporsmal.kind = QStringLiteral("meldingsboks");
    sporsmal.caption = tittel;
    sporsmal.text = tekst;
    sporsmal.buttons = stil;
    sporsmal.parent = Dialogs::ownerWindow();
    return Dialogs::ask(sporsmal, [&] {
        QMessageBox boks(sporsmal.parent);
        boks.setWindowTitle(tittel);
        boks.setText(tekst);
        SettOppMeldingsboks(boks, stil);
        Dialogs::showInFront(boks, sporsmal.parent);
        boks.exec();
        QAbstractButton* svar = boks.clickedButton();
        return svar ? boksResultat(boks.standardButton(svar)) : int(mrCancel);
    });
}
