#include "core/help/FRMEndrePassord.h"

#include "core/help/FRMPassord.h"
#include "core/help/Hjelp.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

const char* const kLesSql = "SELECT PassordHash, Passord FROM Lerer WHERE Id = ?";

const CaptionTable kTekster{
    {"FRM_EndrePassord", "Endre passord", "Endre passord"},
    {"lblPassordMelding",
     "Du skal endre passord. Dette krever at du taster inn det gamle passordet. Skriv inn det "
     "nye passordet 2 ganger.",
     "Du skal endre passord. Dette krev at du tastar inn det gamle passordet. Skriv inn det "
     "nye passordet 2 gonger."},
    {"lblPassordGml", "Passord (gammelt):", "Passord (gammalt):"},
    {"lblNyttPassord1", "Nytt passord:", "Nytt passord:"},
    {"lblNyttPassord2", "Gjenta nytt passord:", "Gjenta nytt passord:"},
    {"BtnOK", "OK", "OK"},
    {"BtnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

TFRM_EndrePassord::TFRM_EndrePassord(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_EndrePassord"));
    setProperty(Hjelp::kHjelpEmne, 28); // "Endre passord"
    lblPassordMelding = lagEtikett(this, "lblPassordMelding");
    lblPassordMelding->setWordWrap(true);
    lblPassordGml = lagEtikett(this, "lblPassordGml");
    txtPassord = passordFelt("txtPassord");
    txtNyttPassord1 = passordFelt("txtNyttPassord1");
    txtNyttPassord2 = passordFelt("txtNyttPassord2");
    BtnOK = lagKnapp(this, "BtnOK");
    BtnOK->setDefault(true);
    BtnAvbryt = lagKnapp(this, "BtnAvbryt");

    auto* lay = new QGridLayout(this);
    lay->addWidget(lblPassordMelding, 0, 0, 1, 2);
    lay->addWidget(lblPassordGml, 1, 0);
    lay->addWidget(txtPassord, 1, 1);
    lay->addWidget(lagEtikett(this, "lblNyttPassord1"), 2, 0);
    lay->addWidget(txtNyttPassord1, 2, 1);
    lay->addWidget(lagEtikett(this, "lblNyttPassord2"), 3, 0);
    lay->addWidget(txtNyttPassord2, 3, 1);
    lay->addLayout(knapperTilHoyre({BtnOK, BtnAvbryt}), 4, 0, 1, 2);

    connect(BtnOK, &QPushButton::clicked, this, vakt(this, &TFRM_EndrePassord::ok));
    connect(BtnAvbryt, &QPushButton::clicked, this, &QDialog::reject);
    SettSprak(Malform::Bokmal);
}

QLineEdit* TFRM_EndrePassord::passordFelt(const char* navn) {
    auto* felt = new QLineEdit(this);
    felt->setObjectName(QString::fromUtf8(navn));
    felt->setEchoMode(QLineEdit::Password);
    return felt;
}

void TFRM_EndrePassord::SettSprak(Malform malform) {
    m_malform = malform;
    kTekster.apply(this, malform);
}

void TFRM_EndrePassord::showEvent(QShowEvent* hendelse) {
    SettSprak(GjeldendeMalform());
    for (QLineEdit* felt : {txtPassord, txtNyttPassord1, txtNyttPassord2})
        felt->clear();
    txtPassord->setFocus();
    QDialog::showEvent(hendelse);
}

void TFRM_EndrePassord::keyPressEvent(QKeyEvent* hendelse) {
    if (!Hjelp::HjelpTast(this, hendelse))
        QDialog::keyPressEvent(hendelse);
}

void TFRM_EndrePassord::avvis(QLineEdit* felt, const QString& melding) {
    VisMeldingBoks(melding, windowTitle(), mbAdvarsel);
    felt->setFocus();
    felt->selectAll();
}

// The stored hash decides, not what was typed at logon: another administrator may have set a
// new password since. The new hash is written only while the row still holds what was read, so
// a reset made meanwhile, or the row deleted, is told and not overwritten.
void TFRM_EndrePassord::ok() {
    Database& db = DM_Skjema->dbData;
    const int id = BrukerTilgang.BrukerId;
    QSqlQuery q = db.exec(QString::fromUtf8(kLesSql), {id});
    if (!q.next()) {
        VisMeldingBoks(iMalform(m_malform,
                                "Brukeren din finnes ikke lenger i personallisten. Passordet "
                                "er ikke endret.",
                                "Brukaren din finst ikkje lenger i personallista. Passordet er "
                                "ikkje endra."),
                       windowTitle(), mbStopp);
        return;
    }
    const QVariant lagret = q.value(0);
    const QVariant klar = q.value(1);
    q.finish(); // the read ends before the write begins
    const QString nytt = txtNyttPassord1->text();
    if (!PasswordHash::verify(txtPassord->text(), lagret.toString())) {
        avvis(txtPassord, QStringLiteral("Feil passord"));
    } else if (nytt != txtNyttPassord2->text()) {
        avvis(txtNyttPassord1,
              iMalform(m_malform, "Det nye passordet er ikke skrevet likt 2 ganger!",
                       "Det nye passordet er ikkje skreve likt 2 gonger!"));
    } else if (const QString feil = NyttPassordFeil(nytt, m_malform); !feil.isEmpty()) {
        avvis(txtNyttPassord1, feil);
    } else if (!updateIfUnchanged(
                   db, QStringLiteral("Lerer"), QStringLiteral("Id"), id,
                   {{QStringLiteral("PassordHash"), lagret, PasswordHash::hash(nytt)},
                    {QStringLiteral("Passord"), klar, QVariant()}})) {
        VisMeldingBoks(iMalform(m_malform,
                                "Passordet ditt ble endret, eller brukeren slettet, av en annen "
                                "i mellomtiden. Passordet er ikke endret.",
                                "Passordet ditt vart endra, eller brukaren sletta, av ein annan "
                                "i mellomtida. Passordet er ikkje endra."),
                       windowTitle(), mbStopp);
    } else {
        VisMeldingBoks(iMalform(m_malform, "Passordet er endret!", "Passordet er endra!"),
                       windowTitle(), mbInfo);
        accept();
    }
}

QString NyttPassordFeil(const QString& passord, Malform malform) {
    if (PasswordHash::isTooLong(passord))
        return iMalform(malform, "Passordet kan ha høyst %1 tegn.",
                        "Passordet kan ha høgst %1 teikn.")
            .arg(PassordBredde());
    if (passord.trimmed().isEmpty())
        return iMalform(malform, "Det nye passordet kan ikke være blankt!",
                        "Det nye passordet kan ikkje vere blankt!");
    return {};
}

int EndrePassord(QWidget* eier) {
    TFRM_EndrePassord dialog(eier);
    return Dialogs::execModal(dialog);
}
