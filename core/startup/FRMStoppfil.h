#pragma once

// The countdown window that tells the user that another client has taken the database out of
// use, and the reading of the stop file it shows.

#include "platform/ui/Malform.h"

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

// The text the window shows for the stop file's contents: the date, time, user and message
// when the file has its "[Melding]" line, else the whole text unchanged.
QString StoppfilVisning(const QString& innhold);

// Reads the stop file of the data folder (UTF-8, else Windows-1252); empty when it can't.
QString LesStoppfil();

class TFRM_Stoppfil : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTikk = 1000;       // ticks until the program ends
    static constexpr int kTikkLengdeMs = 10; // length of one tick
    static constexpr int kMerTidGanger = 3;  // "more time" presses allowed

    explicit TFRM_Stoppfil(QWidget* parent = nullptr);
    // Bokmål only.
    void SettSprak(Malform malform);

    void VisTekst(const QString& tekst);
    // Starts the countdown when it has stopped (it runs from creation).
    void StartNedtelling();
    // One tick: advances the bar and, when it is full, stops and says so through Utlopt.
    void Tikk();

protected:
    // Escape would hide the window while the countdown goes on: the window stays.
    void reject() override {}

signals:
    // The countdown has ended: the program must end now.
    void Utlopt();

private:
    void byggSkjema();
    void merTid();

    QPlainTextEdit* memoStoppfil = nullptr;
    QPushButton* btnMerTid = nullptr;
    QProgressBar* pb = nullptr;
    QTimer* timNedtelling = nullptr;
    int m_merTid = 0;
};
