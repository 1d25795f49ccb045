#pragma once

// Page 7 of the settings dialog: the current school's school years, and "Nytt skoleår" that
// makes the next one (asked for as "Fraår-Tilår").

#include "admin/oppsett/Side.h"

class DbEdit;
class GridView;
class QPushButton;

// Whether `tekst` names a school year: the first four characters and the last four are whole
// numbers one apart, and the text fits the school-year column (9 characters).
bool GyldigSkoleAr(const QString& tekst);

class TSideSkoleAr : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideSkoleAr(QWidget* eier);

    void Vis() override {}
    void SjekkLagring() override { SideSkoleArExit(); }
    void SettSprak(Malform malform) override;

    // Asks for the new year until it is valid; adds it to the school unless it exists. The
    // current school year stays.
    void btnNyttSkolearClick();
    // Leaving the page writes a pending edit of the year list.
    void SideSkoleArExit();

    GridView* DBG_SkoleArView = nullptr;
    DbEdit* dtxtSkoleAr = nullptr;
    QPushButton* btnNyttSkolear = nullptr;

private:
    // The year asked for; empty when the question was cancelled on a proposal that is no year.
    QString sporNyttSkoleAr();
    void fyllHovedvinduetsSkoleAr();
};
