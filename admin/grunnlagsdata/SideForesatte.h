#pragma once

// The guardians page of the school base data (page 2): the guardians of the current school,
// filtered by their pupils' school year and year level, by group, by whether their pupils have
// left or whether they have pupils at all, and by name; the chosen guardian's fields beside the
// list and the guardian's pupils with the class of each pupil's latest school year below it.

#include "admin/grunnlagsdata/Side.h"
#include "platform/data/Dataset.h"

#include <optional>

class DbEdit;
class GridView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSideForesatte : public TGrunnlagSide {
    Q_OBJECT
public:
    explicit TSideForesatte(TFRM_Grunnlagsdata& ramme);

    void Vis() override;
    void SettLesemodus(bool skrivebeskyttet) override;
    void SettSprak(Malform malform) override;
    // Stores the guardian row being edited; false while it can't be stored.
    bool KanLukkes();

    // Reloads the choosers and the guardian list by the filters, hour-glass meanwhile.
    void RefreshForesatte();
    // "OK" when birth date and personal number form a valid identity number or the guardian
    // has an internal id; empty otherwise.
    static QString Eksport(const Dataset& ds, int rad);
    // Paints the personal number white when empty or valid together with the birth date.
    void ForesatteFeltExit();
    void btnSlettForesatteClick();
    void mnuKopierEpostadresserClick();
    void mnuSettInternIdMobilClick();
    // The dialling-code pick list for `felt` (DagKode, MobilKode or KveldKode).
    void Landskode(const QString& felt);

    Dataset sqlVelgForesatte{QStringLiteral("sqlVelgForesatte")};
    Dataset sqlForesattElev{QStringLiteral("sqlForesattElev")};

    QLabel* pnlHeaderForesatt = nullptr;
    QPushButton* btnSlettForesatte = nullptr;
    QLineEdit* txtSokForesatt = nullptr;
    QPushButton* btnSokForesatte = nullptr;
    QComboBox* CB_ForesattSkolear = nullptr;
    QComboBox* CB_ForesattArstrinn = nullptr;
    QComboBox* cb_ForesattGruppeValg = nullptr;
    QComboBox* CB_ForesattGruppe = nullptr;
    QCheckBox* chkVisSluttede = nullptr;
    QCheckBox* chkUtenElever = nullptr;
    GridView* DBG_ForesatteView = nullptr;
    GridView* DBG_ForesattElevView = nullptr;
    QAction* mnuForesattMultiselect = nullptr;
    QAction* mnuKopierEpostadresser = nullptr;
    QAction* mnuSettInternIdMobil = nullptr;
    DbEdit* dtxtForesattePersnr = nullptr;
    DbEdit* dtxtForesatteEpost = nullptr;
    QPushButton* btnDagKode = nullptr;   // "Landskode" of the work telephone
    QPushButton* btnMobilKode = nullptr; // of the mobile
    QPushButton* btnKveldKode = nullptr; // of the private telephone

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override;

private:
    QWidget* byggFilter();
    QWidget* byggListe();
    QWidget* byggFelt();
    void byggDatasett();
    void koble();
    void settGruppevalg();
    void fyllCB_ForesattGruppe();
    QString foresattSql(QVariantList& verdier) const;

    Malform m_malform = Malform::Bokmal;
    QWidget* m_felt = nullptr;
};
