#pragma once

// The guardian pick list: a search over the guardians of the current school by part of a
// name, from which the user picks a guardian or asks for a new one (the line " <- Ny -> ").
// Opened through VisOppslagForesatt; created on first use and kept until the program ends.
// Its modal result is the chosen guardian's id, or -1 when it closes any other way.

#include "platform/data/Dataset.h"

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>
#include <QVariantList>
#include <optional>

class GridView;
class QLabel;
class QLineEdit;
class QPushButton;

class TFRM_OppslagForesatt : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagForesatt(QWidget* parent = nullptr);

    // Bokmål only.
    void SettSprak(Malform malform);

    // Creates the list on first use, searches for `sokeNavn` and shows the list modally;
    // returns its modal result.
    static int Vis(const QString& sokeNavn);
    // The same, returning the chosen guardian's id, or nothing.
    static std::optional<int> Velg(const QString& sokeNavn);

    // The search: the statement and values of the list for the text of txtSokeNavn.
    struct Sok {
        QString sql;
        QVariantList verdier;
    };
    static Sok LagSok(const QString& sokeNavn, int skoleId);

    Dataset sql{QStringLiteral("sql")};
    Dataset sqlNyKontakt{QStringLiteral("sqlNyKontakt")};
    QLabel* lblSokeNavn = nullptr;
    QLineEdit* txtSokeNavn = nullptr;
    QPushButton* btnSok = nullptr;
    GridView* dbgListe = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnAvbryt = nullptr;

public slots:
    // Lists the new-guardian line and the guardians matching the search text; a search that
    // would give the same statement and values leaves the list (and its current row) as is.
    void btnSokClick();
    // Focus on the list when there is search text, else on the search edit; a decision is
    // pending from here on.
    void FormShow();
    // Chooses the current row; the new-guardian line stores a guardian named by the search
    // text first.
    void btnOKClick();

protected:
    void done(int resultat) override;

private:
    void byggSkjema();
    void byggListe();
    void fokusEndret(QWidget* ny);
    int nyForesatt();

    bool m_venter = false; // a decision is pending: closing now answers -1
    Sok m_vist;
};

extern QPointer<TFRM_OppslagForesatt> FRM_OppslagForesatt;
