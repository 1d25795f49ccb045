#pragma once
#include <QObject>

// The real program, started as a process of its own and logged on through its own logon, ends
// when it must: whatever forms are open, the process is gone with exit code 0, the database is
// free and its heartbeat removed.
class TestProgramslutt : public QObject {
    Q_OBJECT
private slots:
    void programmetEnder_data();
    void programmetEnder();
    void overApneVinduer_data();
    void overApneVinduer();
    void detSomSkrivesLagres_data();
    void detSomSkrivesLagres();
    void programmetEnderSelv_data();
    void programmetEnderSelv();
    // Ended at every wait of a run (each box, question, dialog and progress window), in each way
    // an end comes: one function for each run.
    void vedHverVentISkjemaene_data();
    void vedHverVentISkjemaene();
    void vedHverVentIPaloggingen_data();
    void vedHverVentIPaloggingen();
    void vedHverVentIOppgraderingSomFeiler_data();
    void vedHverVentIOppgraderingSomFeiler();
    void vedHverVentIImportOgEksport_data();
    void vedHverVentIImportOgEksport();
    void vedHverVentIArsskiftet_data();
    void vedHverVentIArsskiftet();
    void vedHverVentISystemskjemaet_data();
    void vedHverVentISystemskjemaet();
    void vedHverVentIUtskriftTilPdf_data();
    void vedHverVentIUtskriftTilPdf();
};
