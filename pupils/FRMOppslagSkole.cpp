#include "pupils/FRMOppslagSkole.h"

#include "platform/ui/CaptionTable.h"
#include "pupils/OverforVerdier.h"

#include <QLabel>
#include <QPushButton>

namespace {

const CaptionTable kTekster{
    {"FRM_OppslagSkole", "Kopiere personale til ny skole", "Kopiere personale til ny skole"},
};

} // namespace

TFRM_OppslagSkole::TFRM_OppslagSkole(QWidget* parent)
    : TKopierSkoleDialog(parent, "FRM_OppslagSkole") {
    kTekster.apply(this, Malform::Bokmal);
}

void TFRM_OppslagSkole::FormShow() {
    visValg(QString::number(KopiIder(KopierLererIder).size()) +
            QStringLiteral(" personale kan kopieres til ny skole ..."));
}

void TFRM_OppslagSkole::cbSkoleClick() {
    btnOk->setEnabled(valgtSkole() > 0);
}

void TFRM_OppslagSkole::btnOkClick() {
    const QList<qint64> ider = KopiIder(KopierLererIder);
    kjor([&ider](Database& db, int skole, const KopiLogg& logg) {
        KopierPersonale(db, ider, skole, logg);
    });
}
