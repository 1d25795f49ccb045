#pragma once
#include <QObject>

class TestUProgKode1Data : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void hentFeltNr_data();
    void hentFeltNr();
    void utforSql_data();
    void utforSql();
    void singleValues_data();
    void singleValues();
    void hentKontaktlerere_data();
    void hentKontaktlerere();
    void foresattEposter_data();
    void foresattEposter();
    void fyllKombo();
    void feltListe();
    void seksjonTilMemTabell_data();
    void seksjonTilMemTabell();
    void maksVerdi_data();
    void maksVerdi();
    void slettMappeRefuses_data();
    void slettMappeRefuses();
    void slettMappeLeavesLinkedFolders();
    void finnPoststed_data();
    void finnPoststed();
    void finnPoststedCancelClearsEarlierLookup();
    void visOppslagRetningsnummer_data();
    void visOppslagRetningsnummer();
    void nyFlyttemelding();
    void standins();
    void kommaliste_data();
    void kommaliste();
};
