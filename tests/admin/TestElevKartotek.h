/*
 * Declares test slots that Qt Test finds through the meta-object and runs in order of declaration,
 * with initTestCase once before the rest. A slot ending in _data fills the table its namesake runs
 * through, once for each row. A new test must stand under private slots, or it is not run.
 */
#pragma once
#include <QObject>

class TestElevKartotek : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void vindu_data();
    void vindu();
    void tomListe();
    void fornavn_data();
    void fornavn();
    void kjonnRegel_data();
    void kjonnRegel();
    void kjonn_data();
    void kjonn();
    void postnr_data();
    void postnr();
    void kommunenavn_data();
    void kommunenavn();
    void sprak();
    void sluttet_data();
    void sluttet();
    void selvkonflikt_data();
    void selvkonflikt();
    void kombobokser_data();
    void kombobokser();
    void friTekstVedLukking();
    void lesemodus();
    void lesemodusMensKortetErApent();
    void feilEnderIkkeKortet_data();
    void feilEnderIkkeKortet();
    void lukkEtterAvvistLagring();
    void epost();
    void ugyldigDato();
    void bilde_data();
    void bilde();
    void velgBilde_data();
    void velgBilde();
    void bildeTips();
    void lukkPosterListe();
    void grupper_data();
    void grupper();
    void frifelt_data();
    void frifelt();
    void tastatur();
};
