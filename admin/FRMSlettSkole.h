#pragma once

// The wizard that deletes a school with all its data ("FRM_SlettSkole"): a start page with the
// warning, a page where the school is chosen and its pupils, classes and staff are previewed,
// and a status page that deletes and tells how it went. Lives for one use, modal over the
// system dialog, whose school list it reads (its focused school is proposed, its row count
// guards the last school) and reopens around the deletion.

#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>

class GridView;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

class TFRM_SlettSkole : public QDialog {
    Q_OBJECT
public:
    enum Side { kSideStart = 0, kSideVisSkole, kSideStatus };

    TFRM_SlettSkole(Dataset& sqlSkoler, QWidget* parent = nullptr);

    // To the start page.
    void FormShow();
    void B_NesteClick();
    void B_ForrigeClick();
    void B_AvbrytClick();
    // The page-entry step of the page now showing; the status page deletes.
    void SiderPageChanged();
    // Previews the pupils, classes and staff of the school chosen in cbSkole.
    void VisSkoleData();
    // Deletes the chosen school unless it is the logged-on user's school or the last one.
    void SlettSkole();
    void pgDataSiderChange(int fane);
    void cbSkoleClick();
    void SettSprak(Malform malform);

    Dataset sqlElever{QStringLiteral("sqlElever")};
    Dataset sqlKlasser{QStringLiteral("sqlKlasser")};
    Dataset sqlPersonale{QStringLiteral("sqlPersonale")};

protected:
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    void byggSkjema();
    QWidget* byggStart();
    QWidget* byggVisSkole();
    QWidget* byggStatus();
    void visForhandsvisning();
    Dataset& valgtForhandsvisning();
    int valgtSkoleId() const;

    Dataset& m_skoler;
    QStackedWidget* Sider = nullptr;
    QPushButton* B_Forrige = nullptr;
    QPushButton* B_Neste = nullptr;
    QPushButton* B_Avbryt = nullptr;
    QPlainTextEdit* memSideStart = nullptr;
    QPlainTextEdit* memSideVisFil = nullptr;
    QComboBox* cbSkole = nullptr;
    QTabWidget* pgDataSider = nullptr;
    GridView* DBG_Import = nullptr;
    QLabel* pAntall = nullptr;
    QLabel* lblStatus = nullptr;
};
