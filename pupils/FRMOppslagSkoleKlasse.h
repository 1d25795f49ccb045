#pragma once

// Copies the pupils the base data chose (KopierElevIder), with their guardians, to another
// school of the database, into a school year and class there; the first class item makes a
// new class. Bokmål only; created for one use.

#include "pupils/KopierSkoleDialog.h"

#include "platform/ui/Malform.h"

class TFRM_OppslagSkoleKlasse : public TKopierSkoleDialog {
    Q_OBJECT
public:
    explicit TFRM_OppslagSkoleKlasse(QWidget* parent = nullptr);

    // Bokmål only: changes nothing.
    void SettSprak(Malform) {}

    QLabel* lblSkolear = nullptr;
    QComboBox* cbSkolear = nullptr;
    QLabel* lblKlasse = nullptr;
    QComboBox* cbKlasse = nullptr;

    void FormShow() override;
    // The school's years, newest first, the current school year chosen when it has it.
    void cbSkoleClick() override;
    void cbSkolearClick();
    void cbKlasseClick();
    void btnOkClick() override;

private:
    // The new-class item, then the school's classes of the year by level and name; none chosen.
    void FyllCBKlasse(const QString& skoleAr, int skoleId);
    void tomListe(QComboBox* liste);
};
