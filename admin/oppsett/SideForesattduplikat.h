#pragma once

// The guardian page of the settings dialog: finds the school's guardians registered more than
// once, lets the user choose per field which row's value to keep, and merges each group into one
// new guardian. The numbers in the captions give the order of work.

#include "admin/oppsett/Side.h"
#include "exchange/Foresattduplikat.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TSideForesattduplikat : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideForesattduplikat(QWidget* eier);

    void Vis() override { OppdaterForesatte(); }
    void SettSprak(Malform malform) override;

    // Finds the groups again, fills the values of the current group and focuses the page.
    void OppdaterForesatte();
    void SettFilterForesatt();
    void FyllMinnetabellForesatt();
    void chkSjekkFodselsdatoClick();
    void DBG_ForesatteViewCellClick(int rad);
    void DBG_ForesattVerdiViewCellClick(int rad, int kolonne);
    void btnFjernDupClick();

    std::array<QCheckBox*, Foresattduplikat::AntallKriterier> kriterier{};
    QTableWidget* DBG_Foresatte = nullptr;
    QLabel* lblAntall = nullptr;
    QTableWidget* DBG_ForesattVerdi = nullptr;
    QPushButton* btnFjernDup = nullptr;

    const QVector<Foresattduplikat::Gruppe>& grupper() const { return m_grupper; }
    const QVector<Foresattduplikat::Medlem>& medlemmer() const { return m_medlemmer; }

private:
    QWidget* lagKriterier();
    Foresattduplikat::Kriterier valgteKriterier() const;
    int gjeldendeGruppe() const;
    void visGrupper();
    void visVerdier();

    QVector<Foresattduplikat::Gruppe> m_grupper;
    QVector<Foresattduplikat::Medlem> m_medlemmer;
    Malform m_malform = Malform::Bokmal;
};
