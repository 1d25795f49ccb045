#pragma once
#include <QObject>

// The guard around handlers and the application object's last net.
class TestVakt : public QObject {
    Q_OBJECT
private slots:
    void feiltekst_data();
    void feiltekst();
    void knappenVirkerEtterFeil();
    void tidtakerGarVidere();
    void sisteNettIProgrammet();
};
