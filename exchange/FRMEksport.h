#pragma once

// The export dialog "Eksport av data": the current school's pupils, staff, photo-company names
// and correction-scheme rows of the current year in four pages, narrowed by the pickers, copied
// or written as files by the toolbar; the pupil page also as the exchange file that the
// pupil-file import reads at another school. Created for one use by the main window's menu,
// shown modally and freed. It only reads the database. The pupil page is built with the dialog,
// each other page (its grid, pickers and rows) when it is first shown; until then its widgets
// are null.

#include "exchange/Eksportdata.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Malform.h"

#include <QDialog>
#include <QPointer>

class Eksportverktoy;
class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolBar;

class TFRM_Eksport : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_Eksport(QWidget* parent = nullptr);

    void FormShow();
    void SettSprak(Malform malform);
    void SettTittelFrifelt();
    void SiderChange();

    void SettFilterElevData();
    void FyllKlasseVelger();
    void FyllGruppeVelger();
    void cboTrinnClick();
    void cboKlasseClick();
    void chkNavnClick();
    void chkFodselsnrClick();

    void SettFilterPersonalData();
    void SettFilterFotoFirmaData();
    void FyllKlasseVelger2();
    void FyllGridKorreksjonsordninga();
    void btnKopierUtklippClick();
    void btnGaTilSideClick();

    void tbtnKopiTilOrvSkoleClick();
    // Writes the exchange file of the current grid under `fil`; false with the reason.
    bool LagOrvSkoleFil(const QString& fil, QString* feil, QStringList* endret = nullptr);

    Eksportverktoy* verktoy() const { return m_verktoy; }
    GridView* AktivtGrid() const;

    QTabWidget* Sider = nullptr;
    QToolBar* verktoylinje = nullptr;
    // Pupil page
    QComboBox* cboTrinn = nullptr;
    QComboBox* cboKlasse = nullptr;
    QComboBox* cboStatus = nullptr;
    QComboBox* cboGruppe = nullptr;
    QCheckBox* chkNavn = nullptr;
    QCheckBox* chkFodselsnr = nullptr;
    QCheckBox* chkPassivForesatt = nullptr;
    GridView* DBGEksportElevDataView = nullptr;
    Dataset sqlEksportElevData{QStringLiteral("sqlEksportElevData")};
    // Staff page
    QCheckBox* chkVisPersonaleSluttet = nullptr;
    GridView* DBGEksportPersonalDataView = nullptr;
    Dataset dxMemGrid{QStringLiteral("dxMemGrid")};
    // Photo page
    QComboBox* cboFotoTrinn = nullptr;
    QComboBox* cboFotoKlasse = nullptr;
    QComboBox* cboBildenavn = nullptr;
    QComboBox* cboBildeType = nullptr;
    GridView* DBGEksportFotofirmaDataView = nullptr;
    Dataset sqlEksportFotofirmaData{QStringLiteral("sqlEksportFotofirmaData")};
    // Correction page
    QComboBox* cbVelgKlasse = nullptr;
    QPushButton* btnKopierUtklipp = nullptr;
    QPushButton* btnGaTilSide = nullptr;
    QPlainTextEdit* memoKorreksjon = nullptr;
    QTableWidget* gridKorreksjon = nullptr;

protected:
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    QWidget* byggElevside();
    void byggSide(int side);
    void byggPersonalside(QWidget* side);
    void byggFotoside(QWidget* side);
    void byggKorreksjonsside(QWidget* side);
    GridView* lagGrid(QWidget* eier, const char* navn, Dataset& ds,
                      const QVector<Eksport::Kolonne>& kolonner);
    void fyllTrinn(QComboBox* cbo);
    void fyllKlasser(QComboBox* cbo, int trinn);
    void settKolonnetekster(GridView* grid, const QVector<Eksport::Kolonne>& kolonner);
    void fokus(GridView* grid, int side);

    Malform m_malform = Malform::Bokmal;
    Eksportverktoy* m_verktoy = nullptr;
    QHash<qint64, QString> m_grupper;
    Eksport::Elevutvalg m_elevutvalg;
    bool m_elevdataLest = false;
    bool m_laster = false;
    bool m_bygget[4] = {true, false, false, false}; // the pages filled; the pupil page at once
};

// Registers the export dialog and the municipal statistics with the main window's menu.
void RegistrerEksport();
