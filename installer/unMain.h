#pragma once

// The installer's wizard: install folder, progress, finish.

#include "platform/ui/BusyCursor.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <optional>

class QCheckBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class TInstallation;

// Set on the user-interface thread before the worker starts, read by the worker. Folders end
// with '/'.
extern QString InstallasjonsMappe;
extern QString InstDataMappe;
extern bool LagSnarveier;
extern int Fremdrift;
// Where the files to install are: the folder "Installasjonsfiler" next to the installer, with
// the program, its start page and the template database "Tabellmal/Skole.db".
extern QString KildeMappe;
// Where the desktop shortcut goes: the user's desktop folder.
extern QString SnarveiMappe;

// The start button: it keeps the worker it started and the controls the worker reports to.
class TTradKnapp : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QPointer<TInstallation> OwnedThread;
    QPointer<QProgressBar> ProgressBar;
    QPointer<QListWidget> LoggList;
    QPointer<QLabel> LoggText;
};

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The data-folder backup: every file directly in `sti` into `sti` + "OVInstBackup.zip".
    bool LagBackup(const QString& sti);

    QStackedWidget* tbpMain = nullptr;
    QPushButton* btnLogo = nullptr;
    QWidget* tabPath = nullptr;
    QPlainTextEdit* memPathInfo = nullptr;
    QLabel* lblPath = nullptr;
    QLineEdit* edPath = nullptr;
    QPushButton* btnPath = nullptr;
    QCheckBox* chkShortcut = nullptr;
    QPushButton* btnPathAbort = nullptr;
    TTradKnapp* btnPathStart = nullptr;
    QWidget* tabProgression = nullptr;
    QProgressBar* prgStatus = nullptr;
    QPushButton* btnShowLogg = nullptr;
    QLabel* lblLogg = nullptr;
    QListWidget* lstLogg = nullptr;
    QWidget* tabFinish = nullptr;
    QPlainTextEdit* memoFerdig = nullptr;
    QCheckBox* chkKjorProgram = nullptr;
    QPushButton* btnFinish = nullptr;

public slots:
    void btnPathClick();
    void btnPathAbortClick();
    void btnPathStartClick();
    void btnShowLoggClick();
    void prgStatusPositionChanged(int posisjon);
    void btnFinishClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The borderless window is moved by dragging its caption.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    QWidget* byggTittellinje();
    void byggSti();
    void byggProgresjon();
    void byggFerdig();
    void zipBackupTotalPercentDone(double andel);
    void settFerdigTekst();
    void avsluttUtenSporsmal();

    QPointer<QWidget> m_tittellinje;
    QPoint m_dragFra;
    bool m_lukkUtenSporsmal = false;
    // The busy cursor from the start button until the installation ends or is given up.
    std::optional<BusyCursor> m_opptatt;
};
