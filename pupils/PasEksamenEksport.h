#pragma once

// The exams form's export page: registers the spring period's written exam groups with the
// exam service and writes the registration status it reports back into the candidate rows.

#include "pupils/PasSide.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPasDiagnostikk;
struct PasKontekst;

class TPasEksamenEksport : public QObject, public TPasSide {
    Q_OBJECT
public:
    TPasEksamenEksport(QWidget* side, TPasSidevert& vert);

    // The page lists nothing of its own.
    void Forbered() override {}

    QLabel* lblGruppeTypeEksport = nullptr;
    QComboBox* cboGruppeTypeEksport = nullptr;
    QPushButton* btnEksportStart = nullptr;
    QPushButton* btnPAS_OppdaterStatus = nullptr;
    QPlainTextEdit* memEksportStatus = nullptr;
    TPasDiagnostikk* diagnostikk = nullptr;
    QPushButton* btnFullRapport = nullptr; // "full rapport"
    QPushButton* btnResultat = nullptr;    // "Resultat"
    QLineEdit* txtURL = nullptr;

private:
    void btnEksportStartClick();
    void btnPAS_OppdaterStatusClick();
    void btnLogonPAS2Click();
    void btnSendDataClick();
    void btnLagXmlTestClick();
    void koblePanel();
    PasKontekst kontekst();

    TPasSidevert& m_vert;
};
