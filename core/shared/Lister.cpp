#include "core/shared/Lister.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/Navn.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridView.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>

QString HentFeltNr(const QString& linje, int nr, const QString& skille) {
    if (nr < 1)
        return {};
    if (skille.isEmpty())
        return nr == 1 ? linje.trimmed() : QString();
    const QStringList felt = linje.split(skille);
    return nr <= felt.size() ? felt[nr - 1].trimmed() : QString();
}

namespace {

// Adds the rows of the query to the combo; the query is closed afterwards.
void leggTilRader(Dataset& sporring, QComboBox* kombo, const QString& idFelt,
                  const QString& tekstFelt) {
    if (!sporring.isOpen())
        sporring.open();
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        kombo->addItem(sporring.valueAt(rad, tekstFelt).toString(),
                       sporring.valueAt(rad, idFelt).toInt());
    sporring.close();
}

} // namespace

void FyllKombo(Dataset& sporring, QComboBox* kombo, bool medAlle, const QString& idFelt,
               const QString& tekstFelt) {
    const QVariant valgt = kombo->currentIndex() >= 0 ? kombo->currentData() : QVariant();
    int indeks = -1;
    {
        // Quiet while refilling: listeners hear of the result only, and only when it differs.
        const QSignalBlocker stille(kombo);
        kombo->clear();
        if (medAlle)
            kombo->addItem(QStringLiteral("<Alle>"), 0);
        leggTilRader(sporring, kombo, idFelt, tekstFelt);
        const int funnet = valgt.isValid() ? kombo->findData(valgt.toInt()) : -1;
        indeks = funnet >= 0 ? funnet : (kombo->count() > 0 ? 0 : -1);
        kombo->setCurrentIndex(funnet >= 0 ? funnet : -1);
    }
    kombo->setCurrentIndex(indeks);
}

QString FeltListe(Dataset& sporring, const QString& felt, const QString& skille) {
    if (!sporring.isOpen())
        sporring.open();
    QStringList verdier;
    for (int rad = 0; rad < sporring.rowCount(); ++rad)
        verdier << sporring.valueAt(rad, felt).toString();
    return verdier.isEmpty() ? QStringLiteral("0") : verdier.join(skille);
}

namespace {

void leggTilSeksjonsrad(Dataset& tabell, const QString& hode, int antallFelt,
                        const QString& linje) {
    const QString skille = QStringLiteral(";");
    tabell.insert();
    for (int nr = 1; nr <= antallFelt; ++nr) {
        const QString navn = HentFeltNr(hode, nr, skille);
        if (tabell.hasField(navn))
            tabell.setText(navn, HentFeltNr(linje, nr, skille));
    }
    tabell.post();
}

void lesSeksjon(const QStringList& liste, const QString& seksjon, Dataset& tabell) {
    const qsizetype start = liste.indexOf(seksjon);
    if (start < 0 || start + 1 >= liste.size())
        return;
    const QString& hode = liste[start + 1];
    const int antallFelt = AntallFelt(hode, QStringLiteral(";"));
    for (qsizetype i = start + 2; i < liste.size() && !liste[i].trimmed().isEmpty(); ++i)
        leggTilSeksjonsrad(tabell, hode, antallFelt, liste[i]);
}

} // namespace

void SeksjonTilMemTabell(const QStringList& liste, const QString& seksjon, Dataset& tabell) {
    tabell.disableControls();
    try {
        tabell.close();
        tabell.open();
        lesSeksjon(liste, seksjon, tabell);
    } catch (...) {
        tabell.cancel();
        tabell.enableControls();
        throw;
    }
    tabell.first();
    tabell.enableControls();
}

double MaksVerdi(const Dataset& tabell, const QString& felt) {
    double maks = 0;
    for (int rad = 0; rad < tabell.rowCount(); ++rad)
        maks = std::max(maks, tabell.valueAt(rad, felt).toDouble());
    return maks;
}

void HentTerminGodkjent() {
    if (!DM_Skjema)
        return;
    Dataset& skoleAr = DM_Skjema->sqlSkoleAr;
    skoleAr.disableControls();
    try {
        if (skoleAr.isOpen())
            skoleAr.refresh();
        else
            skoleAr.open();
        // A year without its row is not approved: another year's approval must not lock it.
        TerminGodkjent =
            skoleAr.locate(QStringLiteral("SkoleAr"), AktivtSkoleAr) &&
            skoleAr.asBool(AktivTermin == QString::fromUtf8("H") ? QStringLiteral("GodkjentTerm1")
                                                                 : QStringLiteral("GodkjentTerm2"));
    } catch (...) {
        skoleAr.enableControls();
        throw;
    }
    skoleAr.enableControls();
}

void SettNorskSortering(GridView* view) {
    if (view)
        view->setAaAsAa(SorterNorsk);
}

void SettNorskSorteringBand(GridView* view) {
    // Banded views are GridViews too.
    SettNorskSortering(view);
}
