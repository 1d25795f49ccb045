#pragma once

// The about window: product name, version, date, program file, data folder and database
// server type.

#include "platform/db/ServerKind.h"
#include "platform/ui/Malform.h"

#include <QDialog>

class QLabel;
class QLineEdit;

// The server type as the about window names it.
QString ServerTypeTekst(ServerKind type);

class TFRM_Om : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Om(QWidget* parent = nullptr);

public slots:
    // Fills the window from the user context; runs whenever the window is shown.
    void FormShow();

protected:
    void showEvent(QShowEvent* hendelse) override;

    // Bokmål only.
    void SettSprak(Malform malform);

private:
    QLabel* lblProgNavn = nullptr;
    QLabel* lblVersjon = nullptr;
    QLabel* lblDatert = nullptr;
    QLineEdit* txtProgram = nullptr;
    QLineEdit* txtDatabase = nullptr;
    QLineEdit* txtServerType = nullptr;
};

namespace Hjelp {

// Shows the about window modally and frees it.
void VisOmOrvSkole(QWidget* eier);

} // namespace Hjelp
