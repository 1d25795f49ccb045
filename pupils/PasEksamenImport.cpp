#include "pupils/PasEksamenImport.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/EksamenResultater.h"
#include "pupils/PasEksport.h"
#include "pupils/PasSideFelles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The exams form keeps its captions in Bokmål.
const CaptionTable kTekster{
    {"lblImportTittel", "Import av resultater fra PAS2", "Import av resultater fra PAS2"},
    {"btnStartImport", "Importer resultater fra PAS2", "Importer resultater fra PAS2"},
};

} // namespace

TPasEksamenImport::TPasEksamenImport(QWidget* side, TPasSidevert& vert)
    : QObject(side), m_vert(vert) {
    auto* lay = new QVBoxLayout(side);
    lay->addWidget(lagEtikett(side, "lblImportTittel"));
    btnStartImport = lagKnapp(side, "btnStartImport");
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(btnStartImport);
    knapper->addStretch();
    lay->addLayout(knapper);
    memoStatus = LagPasStatusboks(side, "memoStatus");
    lay->addWidget(memoStatus, 1);
    kTekster.apply(side, Malform::Bokmal);
    connect(btnStartImport, &QPushButton::clicked, this, [this] { btnStartImportClick(); });
}

void TPasEksamenImport::btnStartImportClick() {
    QStringList logg;
    VisPasStatus(memoStatus, logg);
    ImporterResultater(PasKontekstForBruker(m_vert.Klient(), m_vert.OrgNr()), logg);
    VisPasStatus(memoStatus, logg);
}
