// The help texts printed as a manual: one detail band per help text that belongs in the
// documentation, its title indented and sized by the outline level of its number.

#include "reports/Flyttemeldingsbrev.h"

#include "reports/FRMPreview.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/BusyCursor.h"

#include <QFont>
#include <QPrinter>

#include <memory>

void RegistrerDokumentasjon();

namespace {

QFont skrift(const QString& familie, double punkt, bool fet = false) {
    QFont f(familie);
    f.setPointSizeF(punkt);
    f.setBold(fet);
    return f;
}

// The query is opened and wrapped in a pipeline before the bands are laid out. The bands'
// callbacks then read the current row through Rapport.pipeline(), so the field names there must
// match the SELECT.
class TRapp_053 : public TRappSkjema {
public:
    TRapp_053(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        Dataset* hjelp = lagSporring(QStringLiteral("sqlHjelp"));
        // A help text whose Skjule is NULL counts as visible. Id settles the order of texts that
        // share a number.
        hjelp->setSql(QStringLiteral("SELECT Nr, Tittel, Tekst FROM Hjelp WHERE Innhold = ? AND "
                                     "(Skjule IS NULL OR Skjule = ?) ORDER BY Nr, Id"),
                      {true, false});
        hjelp->open();
        Rapport.setPipeline(lagPipeline(hjelp, QStringLiteral("pipeHjelp")));
        lagSider();
    }

private:
    void lagSider();
};

void TRapp_053::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setLandscape(false);
    Rapport.setMargins(QMarginsF(25, 10, 10, 10));
    // Paper width less the side margins is 210 - 25 - 10 = 175 mm; the lines stay just inside it.
    const double bredde = 174.9;
    ReportBand* topp = Rapport.band(BandKind::PageHeader, 7);
    topp->addText(QStringLiteral("lblTittel"), {0, 0, 100, 5},
                  QStringLiteral("Orv Skole Dokumentasjon"))
        ->setFont(skrift(QStringLiteral("Arial"), 10));
    topp->addLine(QStringLiteral("StrekTopp"), {0, 5.5, bredde, 0});

    // The band's room under the text is the 3 mm of space after each help text.
    ReportBand* detalj = Rapport.band(BandKind::Detail, 14.5);
    ReportItem* tittel =
        detalj->addDataText(QStringLiteral("txtTittel"), {0, 1, 132, 6}, QStringLiteral("Tittel"));
    tittel->setFont(skrift(QStringLiteral("Arial Black"), 14, true));
    tittel->setWordWrap(true);
    tittel->setStretch(true);
    tittel->setFormat([](const QVariant& v) { return v.toString().trimmed(); });
    // Starts at 7 mm, where the title's box (1 + 6) ends, and is 4.5 mm high, so it ends at 11.5
    // of the band's 14.5 mm.
    ReportItem* tekst = detalj->addRichText(QStringLiteral("rtTekst"), {28.6, 7, 145.8, 4.5}, {});
    tekst->setStretch(true);
    // The item is bound to no field and starts empty, so its text has to be fetched from the
    // current row each time.
    tekst->setBeforePrint([this](ReportItem& item) {
        item.setText(Rapport.pipeline()->value(QStringLiteral("Tekst")).toString());
    });
    // Font and indent stay on the title item from row to row, so each of the three levels sets
    // both. "3" is level 0 at the left edge, "3.1" is level 1 at 13 mm and "3.1.2" is level 2 at
    // 25 mm in a smaller font. Set here, they are in place before the title stretches to its text.
    detalj->setBeforeGenerate([this, tittel, tekst](ReportBand&) {
        const QString nr = Rapport.pipeline()->value(QStringLiteral("Nr")).toString();
        const int niva = Disposisjonsniva(nr);
        // Three levels or more keep what the row before had.
        if (niva == 0) {
            tittel->setFont(skrift(QStringLiteral("Arial Black"), 14, true));
            tittel->setLeft(0);
        } else if (niva == 1) {
            tittel->setFont(skrift(QStringLiteral("Arial Black"), 12, true));
            tittel->setLeft(13);
        } else if (niva == 2) {
            tittel->setFont(skrift(QStringLiteral("Arial"), 10, true));
            tittel->setLeft(25);
        }
        // The body text keeps one left edge whatever the title's indent.
        tekst->setLeft(28.6);
    });

    ReportBand* bunn = Rapport.band(BandKind::PageFooter, 6);
    bunn->addLine(QStringLiteral("StrekBunn"), {0, 0, bredde, 0});
    bunn->addText(QStringLiteral("txtProgram"), {0, 1, 60, 4.5},
                  ProgNavn + u' ' + ProgVersjon + QStringLiteral(", ") + ProgDato)
        ->setFont(skrift(QStringLiteral("Arial"), 9));
    ReportItem* firma = bunn->addText(QStringLiteral("lblFirma"), {60, 1, 55, 4.5},
                                      QStringLiteral("Orv Skole-utvikling"));
    firma->setFont(skrift(QStringLiteral("Arial"), 9));
    firma->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Starts 30 mm before the right end and is 30 mm wide, so the right-aligned number ends flush
    // with the line above.
    ReportItem* side = bunn->addSystemValue(QStringLiteral("txtSider"), {bredde - 30, 1, 30, 4.5},
                                            SystemValue::PageNumber, QStringLiteral("Side %1"));
    side->setFont(skrift(QStringLiteral("Arial"), 9));
    side->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

// The print dialog first; then the manual goes to the chosen printer.
void SkrivUtDokumentasjonen() {
    // Declared outside the block so that the form outlives it, while the busy cursor is gone
    // before the print dialog opens.
    std::unique_ptr<QObject> skjema;
    {
        BusyCursor vent;
        skjema.reset(OpprettRapportskjema(QStringLiteral("TRapp_053"), nullptr, Utvalg()));
    }
    // `rapport` belongs to the form, so `skjema` must live until the printing is done.
    Report* rapport = RapportAv(skjema.get());
    if (!rapport)
        return;
    QPrinter skriver(QPrinter::HighResolution);
    QString feil;
    // The pages are generated before the dialog opens, being an argument of the call. A false
    // result with an empty `feil` passes in silence; a message is shown when there is a reason to
    // give.
    if (!ReportOutput::printWithDialog(ReportEngine::generate(*rapport), skriver, nullptr, &feil) &&
        !feil.isEmpty())
        VisMeldingBoks(feil, ProgNavn, mbStopp);
}

} // namespace

// The level is the number of dots: "4" gives 0, "4.2" gives 1, and an empty number gives 0. A
// closing dot counts too, so "4." gives 1.
int Disposisjonsniva(const QString& nr) {
    return int(nr.count(u'.'));
}

void RegistrerDokumentasjon() {
    // The name must be the one SkrivUtDokumentasjonen asks for, or the form isn't found.
    RegistrerRapportskjema(QStringLiteral("TRapp_053"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_053(eier, u); });
    Oppslag().SkrivUtDokumentasjon = SkrivUtDokumentasjonen;
}
