#pragma once

// Page 4 of the settings dialog: the geometry of the current school's address-label sheet (one
// OppsettEtikett row per school, read by the label printouts). A drawing of a sheet beside the
// fields marks the dimension that the focused field sets.

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

#include <QList>
#include <QPointer>

class DbCheckBox;
class DbEdit;
class QPushButton;

class TSideEtikett : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideEtikett(QWidget* eier);

    void Last() override { SettEtikett(); }
    void SjekkLagring() override;
    void SettSprak(Malform malform) override;

    // Reads the school's label settings again.
    void SettEtikett();
    // Shows the marker of the entered field (named "sh" and the field's name without its first
    // four characters) and hides the one shown before.
    void FeltEnter(QWidget* felt);

    DbEdit* dtxtSkoleNavn = nullptr; // the number of columns
    DbEdit* dtxtToppmarg = nullptr;
    DbEdit* dtxtVenstremarg = nullptr;
    DbEdit* dtxtAvstandHor = nullptr;
    DbEdit* dtxtAvstandVert = nullptr;
    DbEdit* dtxtLappBredde = nullptr;
    DbEdit* dtxtLappHoyde = nullptr;
    DbEdit* dtxtIndreVenstremarg = nullptr;
    DbEdit* dtxtIndreToppmarg = nullptr;
    DbEdit* dtxtIndreBunnmarg = nullptr;
    DbEdit* dtxtIndreHoyremarg = nullptr;
    DbEdit* dtxtSkriftStorrelse = nullptr;
    DbCheckBox* dchkVisRamme = nullptr;
    DbCheckBox* dchkFetSkrift = nullptr;
    QPushButton* btnTestUtskrift = nullptr;
    Dataset sqlOppsettEtikett{QStringLiteral("sqlOppsettEtikett")};

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QWidget* lagFelt();
    QWidget* lagTegning();

    QList<QWidget*> m_felt; // in tab order
    QPointer<QWidget> m_vistMarkor;
};
