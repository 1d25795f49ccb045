#pragma once

// The diagnostics panel of the tests and exams export pages, for the maker's support staff:
// a check box that opens it behind an access code, the service client's log, the reference
// field and the buttons both forms share. Each page adds its own buttons to `knapper`.

#include <QObject>

class PasKlient;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;
class TPasSidevert;

class TPasDiagnostikk : public QObject {
    Q_OBJECT
public:
    // Builds the check box and the (hidden) panel into `side`, at the end of `lay`.
    TPasDiagnostikk(QWidget* side, QVBoxLayout* lay, TPasSidevert& vert);

    QCheckBox* chkStatusORV = nullptr;
    QWidget* pnlStatusORV = nullptr;
    QPushButton* btnLogonPAS2 = nullptr;
    QPushButton* btnLagXmlTest = nullptr; // "LagXMLtest"
    QPushButton* btnSendData = nullptr;
    QLineEdit* txtGuid = nullptr;
    QPushButton* btnHentPamelding = nullptr;
    QHBoxLayout* knapper = nullptr;
    QPlainTextEdit* memoKlientlogg = nullptr;

    // Shows the client's log as it is now.
    void VisLogg();

private:
    void chkStatusORVClick(bool avkrysset);

    QWidget* m_side;
    TPasSidevert& m_vert;
};
