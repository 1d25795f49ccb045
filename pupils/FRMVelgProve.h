#pragma once

// The test-catalogue dialog of the tests form ("Fagnavn/lærer"): downloads the directorate's
// catalogue once, when it is made, lets the user choose a test by kind and level, and makes
// the test groups of the chosen test. Its texts are Bokmål only.

#include "platform/data/Dataset.h"
#include "pupils/Provekatalog.h"

#include <QDialog>
#include <QVector>

class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
struct PasProfil;

class TFRM_VelgProve : public QDialog {
    Q_OBJECT
public:
    // Downloads the catalogue from the API of `profil` (the tests form's set in force); the
    // request carries no token.
    explicit TFRM_VelgProve(const PasProfil& profil, QWidget* parent = nullptr);

    // The download succeeded.
    bool blnNedlastingOk = false;
    // The group made last; -1 after "Avbryt" or when no group was made.
    int intProveId = -1;

    const QVector<Katalogprove>& katalog() const { return m_katalog; }

    // Fills the level list for the chosen kind; "<Alle>" is chosen.
    void FyllCBTrinn();
    void cbProveTypeClick();
    void cbTrinnClick();
    // Makes the groups of the focused test and closes.
    void btnOKClick();
    // "Avbryt".
    void btnAvbrytClick();

    QComboBox* cbProveType = nullptr;
    QComboBox* cbTrinn = nullptr;
    GridView* DBG_ProverView = nullptr;
    QCheckBox* chkGruppePerKlasse = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;
    Dataset memProve{QStringLiteral("memProve")};

private:
    void HentProver(const PasProfil& profil);
    void fyllKatalog();
    void settFilter();
    void visDetaljer();
    QString valgtType() const;

    QVector<Katalogprove> m_katalog;
    QLabel* m_detaljer[7] = {};
    QCheckBox* chkUtproving = nullptr;
};
