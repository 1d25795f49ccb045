#pragma once

// The pupil search of the school base data (page 6): pupils of every school year of the current
// school (or of every school, for a user of several schools) by name, address, post number,
// place, guardians or identity number, filtered by school year, year level and whether they
// left. The pupil card shows the chosen row, and one pupil can be copied to another school
// year from here.

#include "admin/grunnlagsdata/Elevsok.h"
#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

#include <functional>

class GridView;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TSideSok : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideSok(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    void SettSkoletype(bool barn, bool barnehage) override;

    // Searches by the text and the filters; the database is asked again only when the
    // statement or its values differ from those of the shown result.
    void FinnElev();
    // Once per form: "<Alle>" and the main window's school years.
    void FyllCB_SokSkolear();
    void FyllCB_SokKlasseTrinn();
    // Shows the pupil card, or closes it when it is shown.
    void K_Vis_ElevClick();
    // Opens the copy between school years for the pupil of the current row.
    void mnuKopierTilSkolearClick();
    // The enrolment (ElevAr.Id) of the current result row, 0 when none.
    int ValgtElevAr() const;

    Dataset sqlFinnElev{QStringLiteral("sqlFinnElev")};

    QLabel* pnlSideSok = nullptr;
    QLineEdit* txtFinnElev = nullptr;
    QComboBox* CB_SokType = nullptr;
    QComboBox* CB_SokSkolear = nullptr;
    QComboBox* CB_SokKlasseTrinn = nullptr;
    QComboBox* CB_SokStatus = nullptr;
    QComboBox* CB_SokSkole = nullptr;
    QPushButton* btnSok = nullptr;
    QToolButton* btnApneElevskjema = nullptr;
    QAction* mnuKopierTilSkolear = nullptr;
    GridView* DBG_SokElevView = nullptr;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QWidget* byggFelt();
    void koble();
    // The search the text and the filters ask for.
    Elevsok::Sok sok() const;
    void settTips();

    QString m_sql;          // the statement of the shown result
    QVariantList m_verdier; // and its values
    Malform m_malform = Malform::Bokmal;
};
