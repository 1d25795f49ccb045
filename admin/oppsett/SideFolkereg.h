#pragma once

// The population-register page of the settings dialog: washes the school's pupils and
// guardians against the staged register rows, one sub-page per step. A sub-page's list is loaded
// when the user switches to it and after each update; choices live only in the lists until a
// button writes them.

#include "admin/oppsett/Side.h"
#include "exchange/Registervask.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TSideFolkereg : public TOppsettSide {
    Q_OBJECT
public:
    enum Underside { Generelt, EleverFeil, Elever, FnrSteg1, FnrSteg2, Foresatte };

    explicit TSideFolkereg(QWidget* eier);

    // Showing the page selects its first sub-page.
    void Vis() override;
    void SettSprak(Malform malform) override;

    void siderFolkeregistervaskChange();
    void OppdaterEleverFeil();
    void OppdaterElever();
    void OppdaterForesatte();
    void OppdaterForesatteFodselsnr1();
    void FyllMinnetabellFolkeregistervaskForesatteKobling();
    void btnVisEleverFeilPersonnrClick();
    void btnVaskEleverClick();
    void btnPaforFodselsnummerClick();
    void btnOppdaterFnrClick();
    void btnVaskForesatteClick();
    void vaskKlikk(bool elever, int rad, int kolonne);
    void dbgFregForesattKoblingViewCellClick(int rad, int kolonne);

    QTabWidget* siderFolkeregistervask = nullptr;
    QLabel* lblAntallEleverFeil = nullptr;
    QPushButton* btnVisEleverFeilPersonnr = nullptr;
    QTableWidget* dbgFregElever = nullptr;
    QPushButton* btnVaskElever = nullptr;
    QLabel* lblForesattKoblePersonnrStatus = nullptr;
    QPushButton* btnPaforFodselsnummer = nullptr;
    QLabel* lblAntForesatte = nullptr;
    QLabel* lblAntForesatteOppdater = nullptr;
    QTableWidget* dbgFregForesattKobling = nullptr;
    QPushButton* btnOppdaterFnr = nullptr;
    QTableWidget* dbgFregForesatte = nullptr;
    QPushButton* btnVaskForesatte = nullptr;

    QVector<Registervask::Vaskrad> memFregElever;
    QVector<Registervask::Vaskrad> memFregForesatte;
    QVector<Registervask::Koblingsrad> memFregForesattKobling;
    QVector<Registervask::Fnrrad> foresatteFnr1;
    int antallMarkert = 0;

private:
    QWidget* underside(const char* navn);
    Registervask::Utvalg utvalg() const;
    void visVask(QTableWidget* grid, const QVector<Registervask::Vaskrad>& rader);
    void visKobling();
    void kjorVask(bool elever);
};
