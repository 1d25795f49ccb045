#pragma once

// The logon form: the first window of every run. It runs the one-shot start step (start-up
// settings, stop file, database check) and ends the program when the database can't be used.

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QStackedWidget;
class QTimer;

class TskjLogon : public QDialog {
    Q_OBJECT
public:
    // `programFil` is the running program's file; `brukerNokkel` the per-user key. Both are
    // parameters so that tests can run the start step against a folder of their own.
    TskjLogon(const QString& programFil, QSettings* brukerNokkel, QWidget* parent = nullptr);
    ~TskjLogon() override;

    // The start step; runs once, from the start timer.
    void StartSteg();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void byggSkjema();
    void visDatabaseProblem(const QString& problem);
    bool sjekkDatabase();
    void sjekkStoppfil();

    QString m_programFil;
    QSettings* m_brukerNokkel;
    bool m_startKjort = false;

    QStackedWidget* tab = nullptr;
    QWidget* tabsFramdrift = nullptr;
    QWidget* tabsDatabase = nullptr;
    QLabel* lblStartTittel = nullptr;
    QProgressBar* pbFramdrift = nullptr;
    QLabel* lblOppstartInfo = nullptr;
    QLabel* lblProgVersjon = nullptr;
    QLabel* lblProgDatert = nullptr;
    QPushButton* btnDataBaseOk = nullptr;
    QLineEdit* txtDataBaseFil = nullptr;
    QLabel* lblDataBaseProblem = nullptr;
    QTimer* Timer = nullptr;
    QTimer* TimerStoppfil = nullptr;
};
