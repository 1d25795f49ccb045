#pragma once

// The password generator of the settings dialog: gives every member of staff without a password
// a random one. Only the hashes are stored; the new passwords are shown once, to the
// administrator who made them, to print or copy and hand out.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QString>
#include <QVector>

class Dataset;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

struct GenerertPassord {
    QString navn;
    QString brukernavn;
    QString passord;
};

// `antall` characters, each drawn uniformly from `tegn` by the system's secure random source;
// "" for a count of 0 or below or an empty set.
QString TilfeldigPassord(const QString& tegn, int antall);

// For every visible row of `personale` (a live set of Lerer rows with the field PassordHash)
// that has no password, neither a hash nor an old one in Passord, stores the hash of a new
// random password. Returns the new passwords in row order; a count of 0 or an empty set makes
// none. Rows whose password the user may not set (those with the System right, for a user
// without it) are skipped and counted in `hoppetOver`. The set's current row and its controls
// are left as they were.
QVector<GenerertPassord> LagPassordForAlle(Dataset& personale, const QString& tegn, int antall,
                                           int* hoppetOver = nullptr);

class TFRM_LagPassord : public QDialog {
    Q_OBJECT
public:
    // The character sets of the three choices.
    static const char* const kAlleTegn;
    static const char* const kVanligeTegn;

    TFRM_LagPassord(Dataset& personale, QWidget* parent = nullptr);

    // Captions of the written form; the messages follow the last one set.
    void SettSprak(Malform malform);

protected:
    void showEvent(QShowEvent* hendelse) override;

private:
    void byggSkjema();
    void velgType(int type);
    void ok();

    Dataset& m_personale;
    Malform m_malform = Malform::Bokmal;
    QLabel* lblInfo = nullptr;
    QGroupBox* VelgType = nullptr;
    QButtonGroup* m_typer = nullptr;
    QLabel* lblAntallTegn = nullptr;
    QLineEdit* txtAntallTegn = nullptr;
    QLineEdit* txtTegn = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAvbryt = nullptr;
};

// The one showing of new passwords: a list to print or copy. Nothing of it is kept.
class TFRM_VisPassord : public QDialog {
    Q_OBJECT
public:
    TFRM_VisPassord(const QVector<GenerertPassord>& passord, Malform malform,
                    QWidget* parent = nullptr);

private:
    QString somTekst() const;
    QString somHtml() const;
    void skrivUt();

    QVector<GenerertPassord> m_passord;
    QTableWidget* tblPassord = nullptr;
};
