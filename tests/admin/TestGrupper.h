#pragma once
#include <QObject>

class TestGrupper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void filtre_data();
    void filtre();
    void nyGruppe_data();
    void nyGruppe();
    void slettGruppe_data();
    void slettGruppe();
    void gruppefelt();
    void lesemodus();
    void medlemslister_data();
    void medlemslister();
    void elevvalg_data();
    void elevvalg();
    void flyttOgKopier_data();
    void flyttOgKopier();
    void slettMedlemmer();
    void leggIGruppe();
    void elevkortFraGruppe();
    void foresattGruppefilter();
};
