/*
 * Lays out the registration status as a printable report and shows it in a report window. The
 * constructor does the work: it copies the status rows into an in-memory table with a head count
 * added, connects that table to the report, and then places the title, the headings per test code
 * and group, and the pupil lines. Fields are tied to the table by column name, and the table and
 * its pipeline are members because the report is given a pointer to them. Rows must arrive with
 * each group's pupils next to each other, as LesProveStatus leaves them.
 */
#include "pupils/ProveStatusRapport.h"

#include "core/shared/Rapportvindu.h"
#include "core/shared/UDataDef.h"

namespace {

// The order must match the values given to appendRow in the constructor, with the count last. The
// same names are used by felt and addGroup, so a column renamed here has to be renamed there too.
const QStringList kFelt{QStringLiteral("ElevNavn"),
                        QStringLiteral("ElevFodselsnr"),
                        QStringLiteral("PameldtStatus"),
                        QStringLiteral("ProveKode"),
                        QStringLiteral("Gruppenavn"),
                        QStringLiteral("GruppeAnsvarlige"),
                        QStringLiteral("PameldtStatusMessage"),
                        QStringLiteral("AntallIGruppen")};

// In millimetres: 210 less the side margins of 15 and 10 set in the constructor. Change the
// margins and this must follow.
constexpr double kBredde = 185; // A4 less the margins

ReportItem* ledetekst(ReportBand* band, const char* navn, const QRectF& mm, const char* tekst) {
    ReportItem* i = band->addText(QString::fromUtf8(navn), mm, QString::fromUtf8(tekst));
    i->setBold(true);
    return i;
}

// One name serves as both the item's name and the column it prints, so it must be one of kFelt.
ReportItem* felt(ReportBand* band, const char* navn, const QRectF& mm) {
    return band->addDataText(QString::fromUtf8(navn), mm, QString::fromUtf8(navn));
}

} // namespace

TProveStatusRapport::TProveStatusRapport(const ProveStatusRapport& data)
    : m_tabell(kFelt), m_rader(&m_tabell), m_rapport(QStringLiteral("Påmeldingsstatus")) {
    // A group's count stands on each of its rows, so that the group's footer can print it.
    for (qsizetype i = 0; i < data.rader.size();) {
        // Finds the end of the run of rows with the same group name and test code. For rows A, A,
        // B the first round stops at 2 and the next at 3. Row i always matches itself, so the
        // outer loop moves on each time.
        qsizetype slutt = i;
        // Rows without an identity number are not counted: a run of three with one number missing
        // gives 2, and all three rows carry that 2.
        int antall = 0;
        for (; slutt < data.rader.size() &&
               data.rader[slutt].gruppenavn == data.rader[i].gruppenavn &&
               data.rader[slutt].proveKode == data.rader[i].proveKode;
             ++slutt)
            antall += data.rader[slutt].elevFodselsnr.isEmpty() ? 0 : 1;
        for (; i < slutt; ++i) {
            const ProveStatusRad& r = data.rader[i];
            m_tabell.appendRow({r.elevNavn, r.elevFodselsnr, r.pameldtStatus, r.proveKode,
                                r.gruppenavn, r.gruppeAnsvarlige, r.pameldtStatusMessage, antall});
        }
    }
    m_rapport.setMargins({15, 15, 10, 6.35});
    m_rapport.setDocumentTitle(QStringLiteral("Feil ved eksport til PAS"));
    m_rapport.setAuthor(ProgNavn);
    m_rapport.setPipeline(&m_rader);
    lagTittel(data);
    lagGrupper();
    lagDetalj();
}

void TProveStatusRapport::lagTittel(const ProveStatusRapport& data) {
    ReportBand* tittel = m_rapport.band(BandKind::Title, 22);
    ReportItem* overskrift = tittel->addText(QStringLiteral("lblTittel"), {0, 0, kBredde, 9},
                                             QStringLiteral("Påmeldingsstatus"));
    overskrift->setFontSize(18);
    overskrift->setBold(true);
    overskrift->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    tittel->addSystemValue(QStringLiteral("Dato"), {kBredde - 40, 0, 40, 5}, SystemValue::Date)
        ->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The status ends at 68 mm and the message starts at 70, leaving it 115 mm; it wraps and
    // stretches because the service's text has no fixed length.
    ledetekst(tittel, "lblStatus", {0, 12, 18, 5}, "Status:");
    tittel->addText(QStringLiteral("Status"), {18, 12, 50, 5}, data.status);
    ReportItem* melding = tittel->addText(QStringLiteral("StatusMessage"),
                                          {70, 12, kBredde - 70, 5}, data.statusMessage);
    melding->setWordWrap(true);
    melding->setStretch(true);
}

void TProveStatusRapport::lagGrupper() {
    ReportGroup& kode =
        m_rapport.addGroup(QStringLiteral("Prøvekode"), QStringLiteral("ProveKode"), 8);
    ledetekst(kode.header, "lblProvekode", {0, 2, 25, 5}, "Prøvekode:");
    felt(kode.header, "ProveKode", {25, 2, 120, 5})->setBold(true);

    // The header's lowest item, the line at 18.5, lies within the 20 mm asked for. This group also
    // fills a footer, where the count ends at 6.5 mm.
    ReportGroup& gruppe =
        m_rapport.addGroup(QStringLiteral("Gruppe"), QStringLiteral("Gruppenavn"), 20, 8);
    ledetekst(gruppe.header, "lblGruppe", {0, 1, 25, 5}, "Gruppe:");
    felt(gruppe.header, "Gruppenavn", {25, 1, 120, 5});
    ledetekst(gruppe.header, "lblAnsvarlige", {0, 6, 25, 5}, "Ansvarlige:");
    felt(gruppe.header, "GruppeAnsvarlige", {25, 6, kBredde - 25, 5});
    ledetekst(gruppe.header, "lblElev", {0, 13, 40, 5}, "Elev");
    // Starts at 110 mm to stand over the PameldtStatus column in lagDetalj; move both together.
    ledetekst(gruppe.header, "lblPameldtStatus", {110, 13, 40, 5}, "Status");
    gruppe.header->addLine(QStringLiteral("Strek"), {0, 18.5, kBredde, 0});
    gruppe.footer->addText(QStringLiteral("lblAntall"), {0, 1.5, 45, 5},
                           QStringLiteral("Antall elever i gruppen: "));
    felt(gruppe.footer, "AntallIGruppen", {45, 1.5, 20, 5});
}

void TProveStatusRapport::lagDetalj() {
    // The columns span 0 to 70, 72 to 107, 110 to 140 and 142 to 185 mm, so widening one means
    // moving those after it. The last one wraps and stretches for messages too long for its 43 mm.
    ReportBand* detalj = m_rapport.band(BandKind::Detail, 5.5);
    felt(detalj, "ElevNavn", {0, 0.5, 70, 4.5});
    felt(detalj, "ElevFodselsnr", {72, 0.5, 35, 4.5});
    felt(detalj, "PameldtStatus", {110, 0.5, 30, 4.5});
    ReportItem* melding = felt(detalj, "PameldtStatusMessage", {142, 0.5, kBredde - 142, 4.5});
    melding->setWordWrap(true);
    melding->setStretch(true);
}

void TProveStatusRapport::Vis(QWidget* eier) {
    VisRapportvindu(m_rapport, eier, "dlgPameldingsstatus", QStringLiteral("Påmeldingsstatus"));
}
