/*
 * Declares a Qt Test class whose private slots are the test cases. Qt Test runs them in the order
 * declared, and a slot with a `_data` partner runs once for each row that partner adds. Slots with
 * no partner, such as `overskrift` and `nynorsk`, run once, so the two names must stay matched.
 */
#pragma once
#include <QObject>

class TestElevimport : public QObject {
    Q_OBJECT
private slots:
    void hjelpere_data();
    void hjelpere();
    void overskrift();
    void forhandsvisning();
    void tegnsett_data();
    void tegnsett();
    void klasseliste();
    void regneark();
    void hoppetOver();
    void fiendtligeFiler_data();
    void fiendtligeFiler();
    void fiendtligeRegneark();
    void overforing_data();
    void overforing();
    void meldinger_data();
    void meldinger();
    void feilRullerTilbake_data();
    void feilRullerTilbake();
    void foresattLaererAvFilen_data();
    void foresattLaererAvFilen();
    void forsteFeilteRad_data();
    void forsteFeilteRad();
    void databasefeilUnderSkriving_data();
    void databasefeilUnderSkriving();
    void klasserMedSammeNavn_data();
    void klasserMedSammeNavn();
    void klasselisteOverfores_data();
    void klasselisteOverfores();
    void veiviser_data();
    void veiviser();
    void veiviserUtenNavn_data();
    void veiviserUtenNavn();
    void veiviserFeil_data();
    void veiviserFeil();
    void nynorsk();
    void meny();
};
