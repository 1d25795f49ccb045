#include "core/help/FRMPassord.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/Database.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "schema/Catalogue.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

bool PassordBekreftet = false;

namespace {

const char* const kSkjemanavn = "FRM_Passord";

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_Passord", "Skriv inn passord", "Skriv inn passord"},
    {"lblTekst", "Gi inn passordet ditt og klikk OK!", "Gi inn passordet ditt og klikk OK!"},
    {"lblPassord", "Passord", "Passord"},
    {"BtnOK", "OK", "OK"},
    {"BtnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

int PassordBredde() {
    return PasswordHash::kMaxLength;
}

TFRM_Passord::TFRM_Passord(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::fromUtf8(kSkjemanavn));
    setProperty(Hjelp::kHjelpEmne, 14); // "Bekrefte passordet"
    auto* tekst = lagEtikett(this, "lblTekst");
    auto* lblPassord = lagEtikett(this, "lblPassord");
    F_Passord = new QLineEdit(this);
    F_Passord->setObjectName(QStringLiteral("F_Passord"));
    F_Passord->setEchoMode(QLineEdit::Password);
    BtnOK = lagKnapp(this, "BtnOK");
    BtnOK->setDefault(true);
    BtnAvbryt = lagKnapp(this, "BtnAvbryt");

    auto* lay = new QGridLayout(this);
    lay->addWidget(tekst, 0, 0, 1, 2);
    lay->addWidget(lblPassord, 1, 0);
    lay->addWidget(F_Passord, 1, 1);
    lay->addLayout(knapperTilHoyre({BtnOK, BtnAvbryt}), 2, 0, 1, 2);

    connect(BtnOK, &QPushButton::clicked, this, vakt(this, &TFRM_Passord::ok));
    connect(BtnAvbryt, &QPushButton::clicked, this, &TFRM_Passord::reject);
    SettSprak(Malform::Bokmal);
}

void TFRM_Passord::showEvent(QShowEvent* hendelse) {
    // Each prompt starts unconfirmed; only the right password confirms it.
    PassordBekreftet = false;
    F_Passord->clear();
    F_Passord->setFocus();
    QDialog::showEvent(hendelse);
}

void TFRM_Passord::keyPressEvent(QKeyEvent* hendelse) {
    if (!Hjelp::HjelpTast(this, hendelse))
        QDialog::keyPressEvent(hendelse);
}

bool PassordStemmer(Database& db, int brukerId, const QString& passord) {
    const QString hash =
        db.scalar(QStringLiteral("SELECT PassordHash FROM Lerer WHERE Id = ?"), {brukerId})
            .toString();
    return PasswordHash::verify(passord, hash);
}

void TFRM_Passord::ok() {
    if (PassordStemmer(DM_Skjema->dbData, BrukerTilgang.BrukerId, F_Passord->text())) {
        PassordBekreftet = true;
        F_Passord->clear();
        accept();
        return;
    }
    VisMeldingBoks(QStringLiteral("Feil passord"), windowTitle(), mbAdvarsel);
    F_Passord->setFocus();
    F_Passord->selectAll();
}

void TFRM_Passord::reject() {
    PassordBekreftet = false;
    F_Passord->clear();
    QDialog::reject();
}

void RegistrerPassordSkjema() {
    RegistrerSkjema(QString::fromUtf8(kSkjemanavn), [] { return new TFRM_Passord; });
}

bool BekreftPassord() {
    if (!HarFabrikk(QString::fromUtf8(kSkjemanavn)))
        RegistrerPassordSkjema();
    auto* prompt = qobject_cast<TFRM_Passord*>(OpprettSkjema(QString::fromUtf8(kSkjemanavn)));
    // Registered after a stand-in took the name: a prompt for this one use.
    std::unique_ptr<TFRM_Passord> engang;
    if (!prompt) {
        engang = std::make_unique<TFRM_Passord>();
        prompt = engang.get();
    }
    // A scripted answer in tests does not run the buttons: the result decides.
    PassordBekreftet = Dialogs::execModal(*prompt) == QDialog::Accepted;
    return PassordBekreftet;
}

void TFRM_Passord::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}
