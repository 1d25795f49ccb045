#pragma once

// The printed registration status of the national tests: grouped by test code and group, one
// line per pupil with the status the service gave, and the number of pupils per group.

#include "platform/report/DataPipeline.h"
#include "platform/report/Report.h"
#include "pupils/ProveEksport.h"

#include <memory>

class QWidget;

class TProveStatusRapport {
public:
    explicit TProveStatusRapport(const ProveStatusRapport& data);
    TProveStatusRapport(const TProveStatusRapport&) = delete;
    TProveStatusRapport& operator=(const TProveStatusRapport&) = delete;

    Report& rapport() { return m_rapport; }

    // Shows the report in a print preview from which it can be printed.
    void Vis(QWidget* eier);

private:
    void lagTittel(const ProveStatusRapport& data);
    void lagGrupper();
    void lagDetalj();

    ReportTable m_tabell;
    TablePipeline m_rader;
    Report m_rapport;
};
