#pragma once

// The wizard "Importere data fra skole": start page, file page, preview of the schools in another
// installation's backup archive, and the merge of the chosen school into this database. The
// system dialog makes the work folder (the merge's lock) before it creates the wizard; the
// wizard unpacks the archive there and removes the folder, with everything in it, when it
// closes, whichever way that happens.

#include "exchange/Veiviser.h"
#include "platform/db/Database.h"
#include "platform/ui/Malform.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableWidget;

class TFRM_ImportSkole : public TVeiviser {
    Q_OBJECT
public:
    // Unpacks the archive `fil` into the folder `mappe`; false when it could not, with the
    // reason for the user in `hvorfor` unless the file is simply no backup.
    using Utpakking =
        std::function<bool(const QString& mappe, const QString& fil, QString* hvorfor)>;

    // `maal` is this database, `dataMappe` the data folder that holds the work folder.
    TFRM_ImportSkole(Database& maal, const QString& dataMappe, Utpakking pakkUt,
                     QWidget* parent = nullptr);
    ~TFRM_ImportSkole() override;

    void FormShow();
    void SettSprak(Malform malform);

    void B_NesteClick() override;
    void StegVist() override;
    void VisImportData();
    void ImporterSkole();

    // The new school's id after a merge that ran to its end, else 0.
    int NySkoleId() const { return m_nySkole; }

    QPlainTextEdit* memSideVisFil = nullptr;
    QComboBox* cbSkole = nullptr;
    QTabBar* pgDataSide = nullptr;
    QTableWidget* DBG_Import = nullptr;
    QLabel* pAntall = nullptr;
    QProgressBar* pbFramdrift = nullptr;
    QPlainTextEdit* memoLogg = nullptr;

public slots:
    void done(int resultat) override;

private:
    void byggSkjema();
    QWidget* byggSideVisFil();
    QWidget* byggSideImportFil();
    void lesArkiv();
    void ryddOpp();

    Database& m_maal;
    QString m_mappe;
    Utpakking m_pakkUt;
    Database dbDataImport;
    Malform m_malform = Malform::Bokmal;
    int m_nySkole = 0;
};
