#include "pupils/Oppslagsliste.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"

void SettOppslagsliste(GridView* liste) {
    liste->setEditable(false);
    liste->setSortingAllowed(false);
    liste->setFilteringAllowed(false);
    liste->setGroupingAllowed(false);
    liste->setColumnsMovable(false);
    liste->setRowSelect(true);
    liste->table()->setShowGrid(false);
}

void SettTips(QWidget* skjema, int tips) {
    skjema->setProperty(kTipsEgenskap, tips);
    for (QWidget* kontroll : skjema->findChildren<QWidget*>())
        kontroll->setProperty(kTipsEgenskap, tips);
}

QWidget* OppslagEier() {
    return Skjema(QStringLiteral("FRM_Hoved"));
}
