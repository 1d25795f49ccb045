#pragma once

// The tests form's export page: registers the school year's test groups of one test type
// with the test-administration service and fetches the registration status.

#include "pupils/PasSide.h"
#include "pupils/ProveEksport.h"

#include <QObject>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QCheckBox;
class QPushButton;
class TPasDiagnostikk;

class TPasProveEksport : public QObject, public TPasSide {
    Q_OBJECT
public:
    TPasProveEksport(QWidget* side, TPasSidevert& vert);

    void Forbered() override;

    // Fill the two lists; the form calls them in this order when the page is shown.
    void OppdaterCbGruppetype();
    void OppdaterCbGruppe();

    QLabel* lblEksportGruppeType = nullptr;
    QComboBox* cbEksportGruppeType = nullptr;
    QLabel* lblEksportGruppe = nullptr;
    QComboBox* cbEksportGruppe = nullptr;
    QPushButton* btnEksportStart = nullptr;
    QPushButton* btnPAS_OppdaterStatus = nullptr;
    QPlainTextEdit* memEksportStatus = nullptr;
    TPasDiagnostikk* diagnostikk = nullptr;
    QCheckBox* chkTestmiljo = nullptr;

private:
    void btnEksportStartClick();
    void btnPAS_OppdaterStatusClick();
    void btnLagXmlTestClick();
    void btnHentPamelding();
    PasKontekst kontekst();
    ProveValg valg() const;

    QWidget* m_side;
    TPasSidevert& m_vert;
    ProveStatusRapport m_rapport;
};
