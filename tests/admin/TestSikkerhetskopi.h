/*
 * Declares the slots that Qt Test runs in the order they stand, after initTestCase has run once; a
 * slot whose name ends in _data adds the rows for its namesake, which then runs once for each row.
 */
#pragma once
#include <QObject>

class TestSikkerhetskopi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filnavn_data();
    void filnavn();
    void forslag();
    void backupMensDatabasenErIBruk();
    void eksisterendeFil_data();
    void eksisterendeFil();
    void innhentingGirGamleRader();
    void ugyldigArkivAvvises_data();
    void ugyldigArkivAvvises();
    void fiendtligeFiler();
    void andreKlienterHindrerInnhenting();
    void ledigPlass_data();
    void ledigPlass();
    void nynorsk();
    void extractZipfile();
    void databaseserver();
    void databaseAvvises_data();
    void databaseAvvises();
    void referansetabellerFraMalen();
    void innhentingUtenMal();
    void arbeidsmapperRyddes();
    void eksklusivLasTilErstatt();
    void avbruttBackupEtterlaterIngenting();
};
