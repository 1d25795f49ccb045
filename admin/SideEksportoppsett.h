#pragma once

// The page "Eksportoppsett" of the system dialog: the settings of the separate export program
// (Feide, Fronter and itslearning), read from and written to OVEksport.ini in a chosen folder.
// The page is filled once, when the system dialog is made.

#include "exchange/Eksportprogram.h"
#include "platform/ui/Malform.h"

#include <QWidget>

class IniFile;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TSideEksportoppsett : public QWidget {
    Q_OBJECT
public:
    explicit TSideEksportoppsett(QWidget* parent = nullptr);

    void InitEksportoppsett();
    void HentEksportoppsettFraInifil(const QString& strFil);
    void btnEksportHentClick();
    void btnEksportLagreClick();
    // The comma list of the organisation numbers of the ticked schools (empty numbers left out).
    QString FinnSkoleOrgnrListe(const QListWidget* liste) const;
    // Ticks exactly the schools whose organisation number is in the comma list.
    void HentAktiveSkoler(const QString& strOrgnrString, QListWidget* liste);
    void cbItsLearningVersjonChange();
    // The settings as the page shows them (the user's name and hash are filled by the save).
    TEksportoppsett Oppsett() const;

    QComboBox* cbEksportBruker = nullptr;
    QLineEdit* txtEksportmappe = nullptr;
    QToolButton* sbtnEksportMappe = nullptr;
    QComboBox* cbEksportSkolear = nullptr;
    QTabWidget* pcEksport = nullptr;

    QCheckBox* chkFeideAktiv = nullptr;
    QLineEdit* txtFeideMappe = nullptr;
    QToolButton* sbtnFeideMappe = nullptr;
    QComboBox* cbFeideEncoding = nullptr;
    QComboBox* cbFeideFormat = nullptr;
    QListWidget* chklFeideSkoler = nullptr;
    QComboBox* cbFeideBrukId = nullptr;
    QLineEdit* txtFeideFilnavn = nullptr;
    QPlainTextEdit* memFeideTid = nullptr;
    QToolButton* sbtnFeideTid = nullptr;
    QCheckBox* chkFeideKommToppniva = nullptr;
    QCheckBox* chkFeidePersonalgruppe = nullptr;

    QCheckBox* chkItslearningAktiv = nullptr;
    QComboBox* cbItsLearningVersjon = nullptr;
    QLineEdit* txtItslearningMappe = nullptr;
    QToolButton* sbtnItslearningMappe = nullptr;
    QComboBox* cbItsLearningBrukId = nullptr;
    QLabel* lblItslearningFilnavn = nullptr;
    QLineEdit* txtItslearningFilnavn = nullptr;
    QPlainTextEdit* memItsLearningTid = nullptr;
    QToolButton* sbtnItslearningTid = nullptr;
    QListWidget* chklItsLearningSkoler = nullptr;
    QCheckBox* chkItsLearningPersonalgruppe = nullptr;
    QCheckBox* chkItsLearningForesatte = nullptr;
    QCheckBox* chkItsLearningFaggruppe = nullptr;

    QCheckBox* chkFronterAktiv = nullptr;
    QLineEdit* txtFronterMappe = nullptr;
    QToolButton* sbtnFronterMappe = nullptr;
    QComboBox* cbFronterBrukId = nullptr;
    QLabel* lblFronterFilnavn = nullptr;
    QLineEdit* txtFronterFilnavn = nullptr;
    QPlainTextEdit* memFronterTid = nullptr;
    QToolButton* sbtnFronterTid = nullptr;
    QListWidget* chklFronterSkoler = nullptr;
    QCheckBox* chkFronterForesatte = nullptr;
    QCheckBox* chkFronterFaggruppe = nullptr;
    QCheckBox* chkFronterIdPrefiks = nullptr;

    QPushButton* btnEksportHent = nullptr;
    QPushButton* btnEksportLagre = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* byggGenerelt();
    QWidget* byggFeide();
    QWidget* byggItslearning();
    QWidget* byggFronter();
    QWidget* byggKnapper();
    // A folder field with its "..." picker, and a schedule memo with its "..." button.
    QWidget* mappefelt(QWidget* eier, const char* felt, const char* knapp, QLineEdit*& sti,
                       QToolButton*& velg);
    QWidget* tidsfelt(QWidget* eier, const char* memo, const char* knapp, QPlainTextEdit*& tid,
                      QToolButton*& endre);
    QListWidget* skoleliste(QWidget* eier, const char* navn);
    void velgMappe(QLineEdit* sti);
    void endrePlan(QPlainTextEdit* memo);
    void fyllSkoler();
    void fyllBrukere();
    void fyllSkolear();
    void lesFeide(const IniFile& ini);
    void lesFronter(const IniFile& ini);
    void lesItslearning(const IniFile& ini);
    void lesSkolear(const IniFile& ini);
    TEksportMal mal(QCheckBox* aktiv, QListWidget* skoler, QComboBox* brukId, QPlainTextEdit* tid,
                    QLineEdit* filnavn, QLineEdit* mappe) const;
    Malform malform() const;

    QVector<TEksportSkole> m_skoler;
};
