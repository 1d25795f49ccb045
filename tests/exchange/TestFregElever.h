/*
 * Declares four Qt Test cases, each run over the rows its `_data` slot adds.
 */
#pragma once
#include <QObject>

class TestFregElever : public QObject {
    Q_OBJECT
private slots:
    void tilbud_data();
    void tilbud();
    void importer_data();
    void importer();
    void feilRorIngenting_data();
    void feilRorIngenting();
    void gamleData_data();
    void gamleData();
};
