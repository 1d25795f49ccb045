#include "core/shared/Oppslagslister.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Navn.h"
#include "core/shared/Oppslag.h"
#include "core/shared/ProgKodeFelles.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"

namespace {

// The post places whose number (a number search) or name contains the text, by their place
// among all rows. Read without filtering the shared list, which other forms show and look up.
QVector<int> poststedTreff(Dataset& steder, const QString& tekst, bool tall) {
    const QString felt = tall ? QStringLiteral("Postnr") : QStringLiteral("Poststed");
    QVector<int> treff;
    for (int rad = 0; rad < steder.totalRowCount(); ++rad)
        if (steder.rawRowValue(rad, felt).toString().contains(tekst, Qt::CaseInsensitive))
            treff << rad;
    return treff;
}

TPostNr poststedPaRad(const Dataset& steder, int rad) {
    const auto felt = [&](const char* navn) {
        return steder.rawRowValue(rad, QString::fromUtf8(navn)).toString();
    };
    return TPostNr{felt("Postnr"), felt("Poststed"), felt("KommuneNr"), {}};
}

} // namespace

TPostNr FinnPoststed(const QString& tekst) {
    Dataset& steder = progkode::dataModul().sqlPoststed;
    if (!steder.isOpen())
        steder.open();
    const bool tall = !tekst.isEmpty() && BareSiffer(tekst);
    const QVector<int> treff = poststedTreff(steder, tekst, tall);
    if (treff.isEmpty())
        return TPostNr{tall ? tekst : QString(), QStringLiteral("<Ukjent>"), {}, {}};
    if (treff.size() == 1)
        return poststedPaRad(steder, treff.front());
    // The list answers through ValgtPostNr; nothing of an earlier lookup may survive a cancel.
    ValgtPostNr = TPostNr{{}, {}, {}, tekst};
    Oppslag().PostNrSted();
    return ValgtPostNr;
}

int VisOppslagForesatt(const QString& sokeNavn) {
    return Oppslag().Foresatt(sokeNavn);
}

int VisOppslagMerknad() {
    return Oppslag().Merknad();
}

void VisOppslagRetningsnummer(Dataset& ds, const QString& felt) {
    ValgtRetningsnummer.clear();
    Oppslag().Retningsnummer();
    if (ValgtRetningsnummer.isEmpty())
        return;
    ds.edit();
    ds.setValue(felt, ValgtRetningsnummer);
    ds.post();
}

void NyFlyttemelding() {
    const int elevArId = Oppslag().GrunnlagsdataElevAr();
    // Without a chosen pupil there is nothing to write a notice for.
    if (elevArId <= 0)
        return;
    const TFlyttemeldingSkjema skjema = Oppslag().ElevFlyttemelding();
    if (!skjema.sqlElevFlyttemelding)
        return;
    Dataset& meldinger = *skjema.sqlElevFlyttemelding;
    meldinger.close();
    meldinger.setFilter([elevArId](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("ElevArId")).toInt() == elevArId;
    });
    meldinger.open();
    meldinger.insert();
    meldinger.setValue(QStringLiteral("ElevArId"), elevArId);
    meldinger.setValue(QStringLiteral("FlytteDato"), QDate::currentDate());
    meldinger.setValue(QStringLiteral("NySkole"), QStringLiteral("<Ny skole>"));
    meldinger.setValue(QStringLiteral("NyKommune"), QStringLiteral("<Ny kommune>"));
    meldinger.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    if (skjema.vis)
        skjema.vis();
}

void SkrivFlyttemelding(int flyttemeldingId) {
    FlyttemeldingId = flyttemeldingId;
    Oppslag().SkrivFlyttemelding();
}
