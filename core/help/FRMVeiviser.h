#pragma once

// The remote-help window: tells what remote help is and opens the product's remote-help page in
// the user's browser, where the support staff take over.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QUrl>

class QLabel;
class QPushButton;

class TFRM_Veiviser : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Veiviser(QWidget* parent = nullptr);

    // The address to open, set by the main window each time it shows the window.
    void SettAdresse(const QUrl& adresse);
    const QUrl& Adresse() const { return m_adresse; }
    // Bokmål only.
    void SettSprak(Malform malform);

private:
    void aapne();

    QLabel* lblAdresse = nullptr;
    QPushButton* btnAapne = nullptr;
    QPushButton* btnLukk = nullptr;
    QUrl m_adresse;
};

namespace Hjelp {

// [Hjelp] Fjernhjelp in the settings file, else the product's remote-help page.
QUrl FjernhjelpAdresse();
// Shows the remote-help window modally at that address; the window is made on first use and
// kept (owned by `eier`).
void VisFjernhjelpVeiviser(QWidget* eier);

} // namespace Hjelp
