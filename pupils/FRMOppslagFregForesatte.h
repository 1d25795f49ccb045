#pragma once

// The register-guardian pick list: which of a pupil's two guardians in the population
// register a guardian row belongs to. Its caller creates it, adds the two entries, shows it
// modally, reads the answer and frees it. The answer is the chosen entry's number (1 or 2) or
// -1, as the modal result and as the list's selection (none when there is no choice).

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>
#include <optional>

class QListWidget;
class QPushButton;

class TFRM_OppslagFregForesatte : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagFregForesatte(QWidget* parent = nullptr);

    // Bokmål only.
    void SettSprak(Malform malform);

    // Adds an entry with its number.
    void LeggTil(const QString& tekst, int nummer);
    // The number of the selected entry, or -1.
    int ValgtNummer() const;
    // The same, or nothing when no entry is chosen.
    std::optional<int> Valgt() const;

    QListWidget* lFregForesatte = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btmAvbryt = nullptr;

public slots:
    void btnOkClick();
    void btmAvbrytClick();

protected:
    void reject() override;

private:
    void byggSkjema();
};
