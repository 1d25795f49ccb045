#pragma once

// Page 6 of the settings dialog: hands one teacher's grade book to the separate offline
// grade-entry program in a file "Lumo.dat" in a chosen folder (optionally with the program),
// and reads such a file back to store the grades entered (exchange/OfflineKarakterfil).

#include "admin/oppsett/Side.h"
#include "platform/data/Dataset.h"

#include <QDate>

#include <functional>

class GridView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The folder the path fields start with and go back to after a folder that doesn't exist.
QString LumoStartsti();

class TSideLumo : public TOppsettSide {
    Q_OBJECT
public:
    explicit TSideLumo(QWidget* eier);

    void Last() override { SettLUmo(); }
    void SettSprak(Malform malform) override;

    // Reads the school's staff who have not left; the focused teacher stays focused.
    void SettLUmo();
    void btnLagLumoFilerClick();
    void btnHentLumoFilClick();
    void btnLUmoVelgMappeUtClick();
    void btnLUmoVelgMappeInnClick();

    QTabWidget* SiderLumo = nullptr;
    GridView* DBG_LUmoLerer = nullptr;
    QLineEdit* txtLumoStiUt = nullptr;
    QPushButton* btnLUmoVelgMappeUt = nullptr;
    QCheckBox* chkKopierProgram = nullptr;
    QPushButton* btnLagLumoFiler = nullptr;
    QLabel* lblLumoUtMelding = nullptr;
    QLineEdit* txtLumoStiInn = nullptr;
    QPushButton* btnLUmoVelgMappeInn = nullptr;
    QCheckBox* chkOverskriv = nullptr;
    QPushButton* btnHentLumoFil = nullptr;
    Dataset sqlOppsettPersonale{QStringLiteral("sqlOppsettPersonale")};

    // Today's date for the term check (the clock unless a test sets it).
    std::function<QDate()> idag = [] { return QDate::currentDate(); };

private:
    QWidget* lagUt();
    QWidget* lagInn();
    void velgMappe(QLineEdit* sti, const QString& tittel);
    // The folder of the path field checked; the start folder goes back when it is no folder.
    QString mappe(QLineEdit* sti);
    bool bekreftTermin();
    bool bekreftErstatt(const QString& mappe, const char* fil, const QString& tekst,
                        const QString& tittel);
    void lagFil(const QString& mappe);
    void kopierProgram(const QString& mappe);
    // The error of a file read back: another school's, or the other term's; empty when none.
    QString feilIFil() const;
    void status(const QString& tekst);
};
