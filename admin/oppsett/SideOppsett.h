#pragma once

// Page 1 of the settings dialog: how the program starts, locks and sorts for the current school.
// Each setting is a section with the "Endre"/"Lagre" button.

#include "admin/oppsett/Oppsettdata.h"
#include "admin/oppsett/Side.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TSideOppsett : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideOppsett(QWidget* eier);

    void Last() override;
    void Vis() override;
    void SettSprak(Malform malform) override;
    QList<TEndreSeksjon*> seksjoner() const override;

    // "Start program med": the school year and term the main window starts in.
    TEndreSeksjon* pnlOppstart = nullptr;
    QComboBox* cboSkolear = nullptr;
    QComboBox* cboTermin = nullptr;
    // "Låse protokoll": the term locks of the current school year, behind the password prompt.
    TEndreSeksjon* pnlGodkjent = nullptr;
    QLineEdit* txtGodkjennSkolear = nullptr;
    QCheckBox* chkGodkjennTerm1 = nullptr;
    QCheckBox* chkGodkjennTerm2 = nullptr;
    // "Sortering på skjermen": the school's "aa"-as-"å" setting.
    TEndreSeksjon* pnlSortering = nullptr;
    QCheckBox* chkNorskSortering = nullptr;
    QLabel* lblSorteringInfo = nullptr;
    // "Låse enkeltkarakterer": grade locks need the System right; behind the password prompt.
    TEndreSeksjon* pnlLasEnkeltkarakter = nullptr;
    QCheckBox* chkSystemLasKarakter = nullptr;
    // "Automatisk avslutting": closing the program after minutes without use.
    TEndreSeksjon* pnlAvslutting = nullptr;
    QCheckBox* chkAktiver = nullptr;
    QLineEdit* edInaktivMinutt = nullptr;

    // "Standard rapportgruppe": the group of users whose own group is 0.
    TEndreSeksjon* pnlStandardRapportgruppe = nullptr;
    QComboBox* cbStandardRapportgruppe = nullptr;

private:
    void byggSortering();
    void byggLasKarakter();
    void byggAvslutting();
    void byggStandardgruppe();
    void SettSystemLasKarakter();
    void SettStandardRapportgruppe();
    void lagreStandardRapportgruppe();
    void byggOppstart();
    void InitOppstart();
    void lagreOppstart();
    void byggGodkjent();
    void SettGodkjenning();
    void lagreGodkjenning();
    void SettSortering();
    void SettAvslutting();
    void lagreSortering();
    void lagreAvslutting();

    // The current school year's row of the locks as it was read; none without a row.
    std::optional<Protokollas> m_godkjent;
};
