#pragma once
#include <QObject>

class TestOppstart : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void senereInnloggingSjekkerIkke_data();
    void senereInnloggingSjekkerIkke();
    void skolearFraDato_data();
    void skolearFraDato();
    void databaseUtenStempel_data();
    void databaseUtenStempel();
    void skoleMedKlasserBeholderAret();
    void statistikkEtterKontroll_data();
    void statistikkEtterKontroll();
};
