// The photo list: the pupils are read in order, each photo is found the way the pupil card finds
// it (the pupil's own file, else the class's naming scheme), and the pupils with a photo go into
// an in-memory table that feeds the report's cells.

#include "reports/Bildeliste.h"

#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "pupils/Elevbilde.h"

#include <QImage>
#include <QImageReader>

namespace {

const QSizeF kBildeboks{47.9, 31.5}; // millimetres

// A photo read at no more than print resolution (300 dpi) for the cell's box: a class of camera
// photos would otherwise hold every full-size picture in memory until the preview closes.
QImage lesBilde(const QString& sti) {
    QImageReader leser(sti);
    const QSize full = leser.size();
    const QSize maks(qRound(kBildeboks.width() / 25.4 * 300),
                     qRound(kBildeboks.height() / 25.4 * 300));
    if (full.isValid() && (full.width() > maks.width() || full.height() > maks.height()))
        leser.setScaledSize(full.scaled(maks, Qt::KeepAspectRatio));
    return leser.read();
}

class TRapp_078 : public TRappSkjema {
public:
    TRapp_078(QWidget* eier, const Utvalg& u) : TRappSkjema(eier, u) {
        lesElever();
        FyllBildetabell();
        Rapport.setPipeline(lagPipeline(&m_bilder, QStringLiteral("pipeBilder")));
        lagSider();
        SettTittelblokk(Rapport,
                        Barnehage() ? QStringLiteral("Barneliste") : QStringLiteral("Elevliste"));
        if (Barnehage())
            OversettTekster(Rapport, skoletypeOrd(), true);
    }

private:
    void lesElever();
    void FyllBildetabell();
    QString HentBildefil() const;
    void lagSider();

    Dataset* m_elever = nullptr;
    ReportTable m_bilder{QStringList{QStringLiteral("Navn"), QStringLiteral("Bildefil")}};
};

void TRapp_078::lesElever() {
    Elevfilter filter;
    filter.klasseId = utvalg().id(QStringLiteral("cbVelgKlasse6"));
    if (filter.klasseId <= 0)
        filter.trinn = utvalg().trinn(QStringLiteral("cbVelgKlasseTrinn7"));
    SqlUtvalg s = StandardElevutvalg(filter);
    // The pupils of the current school (the class's school is the same for consistent rows).
    s.hvor += QStringLiteral(" AND Elev.SkoleId = ?");
    s.parametre << BrukerTilgang.SkoleId;
    const QString orden =
        SorterNorsk ? Navnenokkel() + QStringLiteral(", Klasse.KlasseTrinn, Klasse.KlasseNavn")
                    : QStringLiteral("Elev.Etternavn, Elev.Fornavn");
    m_elever = lagSporring(QStringLiteral("sql"));
    m_elever->setSql(
        QStringLiteral("SELECT Klasse.Id AS KlasseId, Klasse.KlasseNavn, Klasse.BildeMappe, "
                       "Klasse.BildeNavnKode, Klasse.BildeType, Klasse.KlasseTrinn, "
                       "Elev.BildeFil, Elev.Fornavn, Elev.Etternavn, Elev.PersonNr, "
                       "Elev.Født AS Fodt, Elev.Id AS ElevId FROM %1 WHERE %2 "
                       "ORDER BY %3, ElevAr.Id")
            .arg(s.fra, s.hvor, orden),
        s.parametre);
    m_elever->open();
}

// The photo of the current pupil row: the full path, or empty when no such file is found.
QString TRapp_078::HentBildefil() const {
    auto tekst = [this](const char* felt) {
        return m_elever->value(QString::fromUtf8(felt)).toString().trimmed();
    };
    const QString mappe = tekst("BildeMappe");
    QString navn = tekst("BildeFil");
    if (navn.isEmpty())
        navn = FinnStandardBilde(
            m_elever->value(QStringLiteral("BildeNavnKode")).toInt(), tekst("BildeType"), mappe,
            {tekst("Fornavn"), tekst("Etternavn"),
             m_elever->value(QStringLiteral("ElevId")).toLongLong(),
             Datoverdi(m_elever->value(QStringLiteral("Fodt"))), tekst("PersonNr")});
    // Only a file inside the class's folder counts, with or without a closing separator.
    return navn.isEmpty() ? QString() : BildeSti(mappe, navn);
}

void TRapp_078::FyllBildetabell() {
    m_bilder.clear();
    for (bool finnes = m_elever->first(); finnes; finnes = m_elever->next()) {
        const QString sti = HentBildefil();
        if (sti.isEmpty())
            continue;
        const QString navn = Personnavn(m_elever->value(QStringLiteral("Etternavn")),
                                        m_elever->value(QStringLiteral("Fornavn"))) +
                             QStringLiteral(", ") +
                             m_elever->value(QStringLiteral("KlasseNavn")).toString().trimmed();
        m_bilder.appendRow({navn, sti});
    }
}

void TRapp_078::lagSider() {
    Rapport.setPaperSize({210, 297});
    Rapport.setLandscape(true);
    Rapport.setMargins(QMarginsF(20, 20, 20, 20));
    ReportColumns kolonner;
    kolonner.count = 5;
    kolonner.widthMm = 51.5;
    kolonner.order = ColumnOrder::AcrossThenDown;
    Rapport.setColumns(kolonner);
    ReportBand* topp = LagTittelhode(Rapport, 16);
    Ledetekst(topp, QStringLiteral("lblKlasse"), {0, 9, 20, 5}, QStringLiteral("Klasse:"), true);
    Ledetekst(topp, QStringLiteral("txtKlasse"), {20, 9, 80, 5},
              utvalg().tekst(QStringLiteral("cbVelgKlasse6")), true);

    ReportBand* celle = Rapport.band(BandKind::Detail, 41.3);
    ReportItem* bilde = celle->addImage(QStringLiteral("imgBilde"), {{0, 0}, kBildeboks});
    bilde->setScaling(ImageScaling::KeepAspect);
    bilde->setBeforePrint([this](ReportItem& item) {
        item.setImage(lesBilde(Rapport.pipeline()->value(QStringLiteral("Bildefil")).toString()));
    });
    ReportItem* navn = celle->addDataText(QStringLiteral("txtNavn"),
                                          {0, kBildeboks.height(), kBildeboks.width(), 9.3},
                                          QStringLiteral("Navn"));
    navn->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    navn->setWordWrap(true);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9);
    navn->setFont(f);
}

} // namespace

void RegistrerBildeliste() {
    RegistrerRapportskjema(QStringLiteral("TRapp_078"),
                           [](QWidget* eier, const Utvalg& u) { return new TRapp_078(eier, u); });
}
