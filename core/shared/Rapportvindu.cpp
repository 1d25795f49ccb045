#include "core/shared/Rapportvindu.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The window is shown in Bokmål; its title is the printout's.
const CaptionTable kTekster{
    {"btnSkrivUt", "Skriv ut", "Skriv ut"},
    {"btnLukk", "Lukk", "Lukk"},
};

} // namespace

void VisRapportvindu(Report& rapport, QWidget* eier, const char* navn, const QString& tittel) {
    QDialog vindu(eier);
    vindu.setObjectName(QString::fromUtf8(navn));
    vindu.setWindowTitle(tittel);
    vindu.resize(900, 1000);
    auto* lay = new QVBoxLayout(&vindu);
    auto* forhandsvisning = navngi(new ReportPreview(&vindu), "Forhandsvisning");
    forhandsvisning->viewer()->setReport(&rapport);
    QPushButton* skrivUt = lagKnapp(&vindu, "btnSkrivUt");
    QPushButton* lukk = lagKnapp(&vindu, "btnLukk");
    brukTekster(&vindu, kTekster, Malform::Bokmal);
    lay->addWidget(forhandsvisning, 1);
    lay->addLayout(knapperTilHoyre({skrivUt, lukk}));
    QObject::connect(lukk, &QPushButton::clicked, &vindu, &QDialog::accept);
    QObject::connect(skrivUt, &QPushButton::clicked, &vindu, [&] {
        QPrinter skriver;
        skriver.setDocName(rapport.documentTitle());
        QString feil;
        if (!ReportOutput::printWithDialog(ReportEngine::generate(rapport), skriver, &vindu,
                                           &feil) &&
            !feil.isEmpty())
            VisMeldingBoks(feil, ProgNavn, mbStopp);
    });
    Dialogs::execModal(vindu);
}
