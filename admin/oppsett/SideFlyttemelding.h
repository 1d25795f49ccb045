#pragma once

// Page 5 of the settings dialog: how the current school's transfer-notice letters look. One row
// of shared settings per school (OppsettFlyttemelding) and the school's letter pages
// (OppsettFlyttemeldingSide), kept in order by Sortering numbered 1 to the number of pages.

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

class DbCheckBox;
class DbEdit;
class DbMemo;
class GridView;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TSideFlyttemelding : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideFlyttemelding(QWidget* eier);

    void Last() override { SettFlyttemelding(); }
    void SjekkLagring() override;
    void SettSprak(Malform malform) override;

    // Reads the school's settings and pages; keeps the focused page.
    void SettFlyttemelding();
    // Entering "Felles" shows the stored choice of birth date or national id number.
    void SiderFlyttemeldingChange();
    // The choice is stored at once.
    void rgFlyttemeldingFodselsdatoClick();
    void btnNySideClick();
    void btnSlettSideClick();
    void btnFlyttOppClick();
    void btnFlyttNedClick();

    QTabWidget* SiderFlyttemelding = nullptr;
    DbCheckBox* dchkFlyttemeldingAdressat = nullptr;
    DbCheckBox* dchkFlyttemeldingMerknad = nullptr;
    QGroupBox* rgFlyttemeldingFodselsdato = nullptr;
    QRadioButton* rbFodselsdato = nullptr;
    QRadioButton* rbFodselsnummer = nullptr;
    DbMemo* dmemFlyttemeldingUnderskrift = nullptr;
    GridView* DBG_FlyttemeldingSider = nullptr;
    QPushButton* btnNySide = nullptr;
    QPushButton* btnSlettSide = nullptr;
    QPushButton* btnFlyttOpp = nullptr;
    QPushButton* btnFlyttNed = nullptr;
    DbEdit* dtxtNavn = nullptr;
    DbEdit* dtxtToppVenstre = nullptr;
    DbEdit* dtxtToppHoyre = nullptr;
    DbMemo* dmemInnledning = nullptr;
    DbMemo* dmemBunn = nullptr;
    DbMemo* dmemAdressat = nullptr;
    QPlainTextEdit* memFlettefelt = nullptr;
    Dataset sqlOppsettFlyttemelding{QStringLiteral("sqlOppsettFlyttemelding")};
    Dataset sqlOppsettFlyttemeldingSide{QStringLiteral("sqlOppsettFlyttemeldingSide")};

private:
    QWidget* lagFelles();
    QWidget* lagSider();
    QWidget* lagSidefelt(QWidget* eier);
    // Moves the focused page one place: the neighbour `steg` rows away takes its place.
    void flytt(int steg);
    // Reads the pages again and focuses the page with `id`.
    void lesSider(const QVariant& id);
};
