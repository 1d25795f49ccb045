#pragma once

// The long-lived forms, by their instance names (DM_Skjema aside, which is not a window):
// FRM_Hoved, FRM_Grunnlagsdata, FRM_Passord, FRM_Karakter, FRM_Progress, FRM_System,
// FRM_KarakterMerknad, FRM_ElevMerknad, FRM_Utskrifter, FRM_ElevKartotek, FRM_Oppsett, FRM_Pas,
// FRM_Pas2, FRM_LMS. The logon creates them once, in its fixed order; each form's own unit
// registers a factory, so the logon never needs to know the forms. A name without a factory
// gets a stand-in that says the part is not finished.
//
// Every long-lived form has a public slot `FormShow()` that reloads what it shows from the user
// context; the main window calls it through `KjorFormShow` after a school, year or term change.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

using SkjemaFabrikk = std::function<QWidget*()>;

// Registers (or replaces) the factory of a long-lived form.
void RegistrerSkjema(const QString& navn, SkjemaFabrikk fabrikk);
bool HarFabrikk(const QString& navn);

// Creates the form once (by its factory, else a stand-in) and keeps it until FrigiSkjemaer.
QWidget* OpprettSkjema(const QString& navn);
// The created form, or nullptr.
QWidget* Skjema(const QString& navn);
QStringList OpprettedeSkjemaer(); // in the order they were created
void FrigiSkjemaer();

// Runs the form's show handler when it has one.
void KjorFormShow(QWidget* skjema);

// Placeholder for a form whose part is not built yet; it counts its show-handler runs.
class TStandinSkjema : public QWidget {
    Q_OBJECT
public:
    explicit TStandinSkjema(const QString& navn, QWidget* parent = nullptr);
    int antallFormShow() const { return m_antall; }
public slots:
    void FormShow() { ++m_antall; }

private:
    int m_antall = 0;
};
