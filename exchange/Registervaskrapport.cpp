/*
 * Lays out the list of pupils without a register match as a report. The constructor copies the
 * pupils into a table and builds the title and detail bands; the report reads the table through
 * the pipeline, one detail line per row. Vis then only opens the finished report, so the pupils
 * are those given at construction.
 */
#include "exchange/Registervaskrapport.h"

#include "core/shared/Rapportvindu.h"
#include "core/shared/UDataDef.h"

namespace {

constexpr double kBredde = 185; // A4 less the margins

// Column headings and the detail line's fields: name, left edge, width (mm).
struct Kolonne {
    // Must equal a column name of m_tabell, as the detail line fetches its value by it.
    const char* felt;
    const char* tittel;
    double venstre;
    double bredde;
};
// Gaps of 2 mm separate the columns, and the last ends at 154 + 31 = 185, the full kBredde.
constexpr Kolonne kKolonner[] = {{"eEtternavn", "Etternavn", 0, 60},
                                 {"eFornavn", "Fornavn", 62, 60},
                                 {"Født", "Født", 124, 28},
                                 {"Personnr", "Personnr", 154, 31}};

} // namespace

TRegistervaskRapport::TRegistervaskRapport(const QVector<Registervask::ElevFeil>& elever)
    : m_tabell({QStringLiteral("eEtternavn"), QStringLiteral("eFornavn"), QStringLiteral("Født"),
                QStringLiteral("Personnr")}),
      m_rader(&m_tabell, QStringLiteral("pipeFeil")),
      m_rapport(QStringLiteral("Datavask - folkeregisteret")) {
    // An invalid date goes in as a null value, not as a date.
    for (const Registervask::ElevFeil& e : elever)
        m_tabell.appendRow({e.eEtternavn, e.eFornavn,
                            e.Fodt.isValid() ? QVariant(e.Fodt) : QVariant(), e.Personnr});
    m_rapport.setMargins({15, 15, 10, 6.35});
    m_rapport.setDocumentTitle(QStringLiteral("Datavask - folkeregisteret"));
    m_rapport.setAuthor(ProgNavn);
    m_rapport.setPipeline(&m_rader);

    ReportBand* tittel = m_rapport.band(BandKind::Title, 30);
    // The width ends at 143 mm, clear of the date that starts at 145.
    ReportItem* overskrift = tittel->addText(QStringLiteral("lblTittel"), {0, 0, kBredde - 42, 9},
                                             QStringLiteral("Datavask - folkeregisteret"));
    overskrift->setFontSize(16);
    overskrift->setBold(true);
    tittel->addText(QStringLiteral("lblUndertittel"), {0, 11, kBredde, 6},
                    QStringLiteral("Feil i fødselsnummer, elever"));
    tittel->addSystemValue(QStringLiteral("Dato"), {kBredde - 40, 0, 40, 5}, SystemValue::Date)
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ReportBand* detalj = m_rapport.band(BandKind::Detail, 5.5);
    // One pass places heading and value at the same left edge and width, so the two cannot drift
    // apart.
    for (const Kolonne& k : kKolonner) {
        const QString felt = QString::fromUtf8(k.felt);
        tittel
            ->addText(QStringLiteral("lbl") + felt, {k.venstre, 22, k.bredde, 5},
                      QString::fromUtf8(k.tittel))
            ->setBold(true);
        ReportItem* verdi = detalj->addDataText(felt, {k.venstre, 0.5, k.bredde, 4.5}, felt);
        if (felt == QStringLiteral("Født"))
            verdi->setFormatPattern(QStringLiteral("dd.MM.yyyy"));
    }
    // Lies between the headings, which end at 22 + 5 = 27 mm, and the band's end at 30.
    tittel->addLine(QStringLiteral("Strek"), {0, 28, kBredde, 0});
}

void TRegistervaskRapport::Vis(QWidget* eier) {
    VisRapportvindu(m_rapport, eier, "dlgDatavask", QStringLiteral("Datavask - folkeregisteret"));
}
