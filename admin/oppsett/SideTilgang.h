#pragma once

// Page 0 of the settings dialog: the current school's staff with their log-on names and their
// rights, one yes/no column of the staff row each. Edits go straight into the staff rows.

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

class GridView;
class QCheckBox;
class QTabWidget;

class TSideTilgang : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideTilgang(QWidget* eier);

    void Vis() override { SiderTilgangChange(); }
    void SjekkLagring() override;
    void SettSprak(Malform malform) override;

    // Refresh, then focus the grid of the tab showing.
    void SiderTilgangChange();
    // Rebuilds the report-group list and reopens the staff rows on the row that was chosen.
    void SettTilgang();
    void chkVisSluttetClick();
    // "Lag passord ..": the generator gives every member of staff without a password one.
    void popTilgangSkjemaPassordClick();
    // Whether the "System" column is offered (the user's own System right).
    void VisSystemkolonne(bool vis);

    QCheckBox* chkVisSluttet = nullptr;
    QTabWidget* SiderTilgang = nullptr;
    GridView* DBG_TilgangSkjemaView = nullptr;
    GridView* DBG_TilgangDataView = nullptr;

    Dataset sqlTilgang{QStringLiteral("sqlTilgang")};
    Dataset memRapportGruppe{QStringLiteral("memRapportGruppe")};

private:
    void byggSkjemaTabell(QWidget* fane);
    void byggDataTabell(QWidget* fane);
    void lesRapportgrupper();
    void settFilter();
};
