#pragma once

// The year-rollover dialog. In mode 0 (the main window's "Kopiere elever ..") it copies classes
// with their pupils and teachers from one school year into another (page "Klasser"; page
// "Grupper" copies groups); in mode 1 (the pupil search's "Kopier elev til annet skoleår") it
// copies the one pupil the caller handed over (pupils/OverforVerdier.h) into another school year
// (page "Elev", Bokmål only). Created for one use, shown modally and freed; closing it refreshes
// the main window's school year, so that the forms show the new classes.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QList>

class DbError;
struct TLererfeil;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TFRM_OverforElever : public QDialog {
    Q_OBJECT
public:
    explicit TFRM_OverforElever(QWidget* parent = nullptr);

    // Sets the pages, captions and lists of the mode in OverforModus.
    void FormShow();
    void SettSprak(Malform malform);

    void btnOverforClick();
    void btnKopierElevClick();
    void btnLukkClick();
    // Choosing a from-year or a level.
    void cboFraSkolearClick();
    void cboKlasseTrinnClick();
    void cmbElevSkoleArChange();
    // Page "Grupper".
    void cboFraSkolearGrupperChange();
    void cboTilSkolearGrupperChange();
    void cboFraGruppeChange();
    void cboTilGruppeChange();
    void btnKopierGrupperClick();

    QTabWidget* Sider = nullptr;
    QWidget* SideKlasser = nullptr;
    QWidget* SideGrupper = nullptr;
    QWidget* SideElev = nullptr;

    QComboBox* cboFraSkolear = nullptr;
    QComboBox* cboTilSkolear = nullptr;
    QComboBox* cboKlasseTrinn = nullptr; // item data: the level, -1 for "<Alle>"
    QComboBox* cboKlasse = nullptr;      // item data: the class id, 0 for "<Alle>"
    QComboBox* cboKlasseTrinnGrense = nullptr;
    QLabel* lblFagLerer = nullptr;
    QCheckBox* chkFagLerer = nullptr;
    QCheckBox* chkLukk = nullptr;
    QPushButton* btnOverfor = nullptr;
    QPushButton* btnLukk = nullptr;
    QLabel* memSideKlasser = nullptr;

    QComboBox* cboFraSkolearGrupper = nullptr;
    QComboBox* cboTilSkolearGrupper = nullptr;
    QComboBox* cboFraGruppe = nullptr; // item data: the group id, none for "<Alle>"
    QComboBox* cboTilGruppe = nullptr; // item data: the group id, none for "<Ny>"
    QLabel* lblNyGruppeNavn = nullptr;
    QLineEdit* txtNyGruppeNavn = nullptr;
    QCheckBox* chkGruppe10trinn = nullptr;
    QPushButton* btnKopierGrupper = nullptr;
    QLabel* memSideGrupper = nullptr;
    QPushButton* btnLukkGrupper = nullptr;

    QComboBox* cmbElevSkoleAr = nullptr;
    QComboBox* cmbElevKlasse = nullptr; // item data: the class id
    QPushButton* btnKopierElev = nullptr;
    QPushButton* btnLukkElev = nullptr;

public slots:
    void done(int resultat) override;

protected:
    void keyPressEvent(QKeyEvent* hendelse) override;

private:
    void byggSkjema();
    QWidget* byggSideKlasser();
    QWidget* byggSideGrupper();
    QWidget* byggSideElev();
    // Mode 1 shows only the page of one pupil, mode 0 the others.
    void visSider(bool enElev);
    void visKlasser();
    void visElev();
    void fyllSkoleAr(const QList<QComboBox*>& lister);
    void FinnHoyesteTrinn();
    void FyllKlasseVelger();
    void FyllElevKlasse();
    QString sporsmal() const;
    static QString valgtAr(const QComboBox* liste);
    // False, after saying so, unless both years are chosen.
    bool harBeggeAr(const QString& fra, const QString& til) const;
    // Fills a group list with the school's groups of `skoleAr` ("<Alle>" first for the source
    // list, "<Ny>" for the target list); groups of level 10 only with "Ta med 10.trinn".
    void FyllCboGruppe(QComboBox* liste, const QString& skoleAr, bool medAlle, bool medNy);
    void visNyttNavn(bool vis);
    // The group copy with the dialog's choices; false when it was stopped.
    void visStopp(const QString& logg, const DbError& feil);
    void visLererFeil(const QList<TLererfeil>& feil) const;
    bool kopierGrupper(const QString& fra, const QString& til, int kilde, int mal);

    Malform m_malform = Malform::Bokmal;
};

// Registers the dialog with the main window's menu and the pupil search (VisDialog). Called once
// at program start.
void RegistrerOverforElever();
