#pragma once

// The worker thread of the installer: checks that no client runs the program, writes the
// program files and the template's tables, makes the desktop shortcut and removes the stop
// file. Every visible change goes through OppdaterVisning on the user-interface thread.

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QStringList>
#include <QThread>

#include <memory>

class Maldatabase;
class QLabel;
class QListWidget;
class QProgressBar;
class QWidget;

class TInstallation : public QThread {
    Q_OBJECT
public:
    // Created without running; start() runs it. `eier` owns the questions it asks.
    explicit TInstallation(QWidget* eier);
    ~TInstallation() override;

    void setProgressBar(QProgressBar* bar) { prgProgressBar = bar; }
    void setLoggList(QListWidget* liste) { lstLogg = liste; }
    void setLoggText(QLabel* etikett) { lblLogg = etikett; }

    // What could not be written (file names, "tabellen <navn>"), when the run has ended.
    QStringList IkkeSkrevet() const { return m_ikkeSkrevet; }

signals:
    // The user cancelled the access check: the installer ends without installing anything.
    void Avbrutt();

protected:
    void run() override;

private:
    struct Stoppet {}; // the wizard is closing: the worker leaves at its next status update

    bool KontrollerTilgang(const QString& mappe);
    void LagStoppfil(const QString& mappe);
    void UtforInstallasjon(const QString& mappe);
    bool KopierFil(const QString& navn, const QString& ext, bool erstatt, const QString& mappe);
    bool KopierTabell(const QString& tabell, const QString& mappe, bool erstatt);
    void LagSnarvei(const QString& mal, const QString& navn, bool skrivebord);
    void OppdaterVisning();

    void status(int fremdrift, const QString& etikett, const QString& logglinje);
    bool blokkert(const QString& mappe) const;
    int sporPaSkjermen(const QString& tekst, const QString& tittel, int knapper);
    void visPaSkjermen(const QString& tekst);
    void forberedDatabase(const QString& mappe);
    void skrivTjenerdatabase(const QString& mappe, const QString& mal);
    void fullforDatabase();

    QString strLstText;
    QString strLblText;
    QPointer<QProgressBar> prgProgressBar;
    QPointer<QListWidget> lstLogg;
    QPointer<QLabel> lblLogg;

    QPointer<QWidget> m_eier;
    std::unique_ptr<Maldatabase> m_mal;
    QStringList m_ikkeSkrevet;
};
