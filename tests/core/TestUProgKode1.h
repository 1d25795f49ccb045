#pragma once
#include <QObject>

class TestUProgKode1 : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void names_data();
    void names();
    void shortTexts();
    void normaliserNavn_data();
    void normaliserNavn();
    void tilfeldigeBokstaver();
    void md5Hex();
    void tolkDato_data();
    void tolkDato();
    void formaterDato_data();
    void formaterDato();
    void unreadableDateThrows();
    void fylkeTekst_data();
    void fylkeTekst();
    void sjekkFodselsnummer_data();
    void sjekkFodselsnummer();
    void kjonnFraPersonnr_data();
    void kjonnFraPersonnr();
    void lagFodselsnummer_data();
    void lagFodselsnummer();
    void lagPersonId_data();
    void lagPersonId();
    void sjekkEpost_data();
    void sjekkEpost();
    void gyldigEpost_data();
    void gyldigEpost();
    void logLevels_data();
    void logLevels();
    void logLineFormat();
    void logFallsBackToUserFolder();
};
