#pragma once

// Page 3 of the settings dialog: keeps the current school's addresses in step with the
// post-number register (Poststed). Lists the pupils whose post number is not registered, changes
// one post number to another for all the school's pupils, guardians and staff at once, looks up
// a number or place, and adds or renames a register entry.

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

class DbMemo;
class GridView;
class QLineEdit;
class QPushButton;

// Exactly four digits that read as a number above 0 ("0001" is a post number, "0000" is not).
bool GyldigPostNr(const QString& tekst);

class TSidePostnr : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSidePostnr(QWidget* eier);

    void Last() override { OppdaterFeilPostnrGrid(); }
    void Vis() override {}
    void SjekkLagring() override;
    void SettSprak(Malform malform) override;

    // The school's pupils whose post number is set and not in the register; keeps the focused
    // pupil.
    void OppdaterFeilPostnrGrid();
    void btnByttPostnrClick();
    void btnSokPostNrStedClick();
    void btnNyttPostNrStedClick();

    GridView* DBG_FeilPostNrView = nullptr;
    DbMemo* dmemAdresse = nullptr;
    QPushButton* btnOppdater = nullptr;
    QLineEdit* txtFraPostnr = nullptr;
    QLineEdit* txtTilPostnr = nullptr;
    QPushButton* btnByttPostnr = nullptr;
    QLineEdit* txtPostSok = nullptr;
    QPushButton* btnSokPostNrSted = nullptr;
    QLineEdit* txtNyttPostnr = nullptr;
    QLineEdit* txtNyttPoststed = nullptr;
    QPushButton* btnNyttPostNrSted = nullptr;
    Dataset sqlFeilPostNr{QStringLiteral("sqlFeilPostNr")};

private:
    QWidget* lagListe();
    QWidget* lagEndreAlle();
    QWidget* lagSok();
    QWidget* lagNytt();
    void kobleTaster();
    // The rows changed in each of Elev, Foresatt and Lerer; empty when a statement failed (all
    // three are then rolled back).
    QList<int> byttPostnr(const QString& fra, const QString& til);
    // Adds or renames the register entry `nr`, as the user answers.
    void lagrePoststed(const QString& nr, const QString& sted);
};
