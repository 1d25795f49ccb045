#pragma once

// The printed list of the school's pupils that have no match in the population register
// ("Datavask - folkeregisteret"): one line per pupil with names, birth date and personal number.

#include "exchange/Registervask.h"
#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"

class QWidget;

class TRegistervaskRapport {
public:
    explicit TRegistervaskRapport(const QVector<Registervask::ElevFeil>& elever);
    TRegistervaskRapport(const TRegistervaskRapport&) = delete;
    TRegistervaskRapport& operator=(const TRegistervaskRapport&) = delete;

    Report& rapport() { return m_rapport; }
    // Shows the report in a print preview from which it can be printed.
    void Vis(QWidget* eier);

private:
    ReportTable m_tabell;
    TablePipeline m_rader;
    Report m_rapport;
};
