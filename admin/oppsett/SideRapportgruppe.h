#pragma once

// Page 11 of the settings dialog: the current school's report groups. A group is a named
// selection of the report registry (its member rows RapportGruppeRad); a staff member's printouts
// dialog offers the reports of the group the staff row names, or of the school's standard group.

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

class DbCheckBox;
class GridView;
class QPushButton;

class TSideRapportgruppe : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideRapportgruppe(QWidget* eier);

    // The groups are read when the page is entered, not on every show of the dialog.
    void Vis() override { InitRapportGruppeSide(); }
    void SjekkLagring() override { sideRapportgruppeExit(); }
    void SettSprak(Malform malform) override;

    // Reads the school's groups, focuses the first one and rebuilds the member table.
    void InitRapportGruppeSide();
    // One member-table row per group and report offered at the school in the current year,
    // ticked when the group has the report.
    void OppdaterRapportGruppeRad();
    // "Ny rapportgruppe": a group with every switched-on report of the registry.
    void btnNyRapportgruppeClick();
    // "Lag kopi av valgt gruppe": the focused group with its members under a new name.
    void btnKopierRapportgruppeClick();
    // "Slett gruppe": refused for the school's standard group and for a group staff use.
    void btnSlettRapportgruppeClick();
    // Leaving the page writes a pending edit of the group list.
    void sideRapportgruppeExit();
    void skrivNavnPaa(qint64 id);

    GridView* dbgRapportGruppe = nullptr;
    GridView* dbgRapportGruppeRad = nullptr;
    DbCheckBox* chkTillatEksport = nullptr;
    QPushButton* btnNyRapportgruppe = nullptr;
    QPushButton* btnKopierRapportgruppe = nullptr;
    QPushButton* btnSlettRapportgruppe = nullptr;
    Dataset sqlRapportGruppe{QStringLiteral("sqlRapportGruppe")};
    Dataset sqlRapportGruppeRad{QStringLiteral("sqlRapportGruppeRad")};
    Dataset memRapportGruppeRad{QStringLiteral("memRapportGruppeRad")};

private:
    // Shows the member rows of the focused group.
    void sqlRapportGruppeAfterScroll();
    // Stores the tick of the member row just edited.
    void medlemskapEndret();
    bool m_fyller = false; // the member table is being filled by code
};
