#pragma once

// The municipal statistics dialog "Statistikk": the pupils of every unit in the database for
// the current school year in one grid, narrowed by unit type, unit, level and status, copied or
// saved through the export toolbar. For super users; created for one use by the main window's
// menu, shown modally and freed. It only reads the database.

#include "exchange/Kommunestatistikk.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>

class Eksportverktoy;
class GridView;
class QComboBox;
class QTabWidget;
class QToolBar;

class TFRM_EksportNy : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_EksportNy(QWidget* parent = nullptr);

    void FormShow();
    void SettSprak(Malform malform);
    void FyllCboEnhetstyper();
    void FyllCboEnheter();
    void SettFilterElevData();
    void cboEnhetstypeClick();

    Eksportverktoy* verktoy() const { return m_verktoy; }

    QToolBar* verktoylinje = nullptr;
    QTabWidget* Sider = nullptr;
    QComboBox* cboEnhetstype = nullptr;
    QComboBox* cboEnhet = nullptr;
    QComboBox* cboTrinn = nullptr;
    QComboBox* cboStatus = nullptr;
    GridView* DBGStatistikkEleverView = nullptr;
    Dataset sqlEksportElevData{QStringLiteral("sqlEksportElevData")};

protected:
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    Malform m_malform = Malform::Bokmal;
    Eksportverktoy* m_verktoy = nullptr;
    QString m_sql;
    QVariantList m_verdier;
    bool m_lest = false;
};
