#pragma once
#include <QObject>

class TestKarakterKopiering : public QObject {
    Q_OBJECT
private slots:
    void skoleArTekst_data();
    void skoleArTekst();
    void mellomTerminer_data();
    void mellomTerminer();
    void valgfagFraTidligereAr_data();
    void valgfagFraTidligereAr();
    void naturOgValgfag_data();
    void naturOgValgfag();
    void feilSkriverIngenting_data();
    void feilSkriverIngenting();
    void tekster_data();
    void tekster();
    void fraMenyen();
    void valgfagFraMenyen();
    void fritak();
};
