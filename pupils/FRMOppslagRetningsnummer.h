#pragma once

// The dialling-code pick list: the countries of table Retningsnummer, searched by the start
// of the country's name, from which the user takes a dialling code into ValgtRetningsnummer.
// Created for one use by VisOppslagRetningsnummer.

#include "platform/data/Dataset.h"

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class GridView;
class QLabel;
class QLineEdit;
class QPushButton;

class TFRM_OppslagRetningsnummer : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagRetningsnummer(QWidget* parent = nullptr);

    // Bokmål only.
    void SettSprak(Malform malform);

    // Creates the list, shows it modally and frees it; the choice is in ValgtRetningsnummer
    // (empty when there is none).
    static void Vis();
    // The same, returning the chosen dialling code, or nothing.
    static std::optional<QString> Velg();

    Dataset sql{QStringLiteral("sql")};
    QLabel* lblSok = nullptr;
    QLineEdit* txtSok = nullptr;
    QPushButton* btnSok = nullptr;
    GridView* dbgListe = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;

public slots:
    // The list opened (all countries in table order at first); the search edit focused.
    void FormShow();
    // The countries whose name begins with the search text, ordered by name.
    void btnSokClick();
    void btnOKClick();
    void btnAvbrytClick();

protected:
    void reject() override;

private:
    void byggSkjema();
    void byggListe();
    void lukk(const QString& kode, int resultat);
};

// The list while it is shown, else null.
extern QPointer<TFRM_OppslagRetningsnummer> FRM_OppslagRetningsnummer;
