#pragma once

// The long-lived forms, by their instance names (DM_Skjema aside, which is not a window):
// FRM_Hoved, FRM_Grunnlagsdata, FRM_Passord, FRM_Karakter, FRM_Progress, FRM_System,
// FRM_KarakterMerknad, FRM_ElevMerknad, FRM_Utskrifter, FRM_ElevKartotek, FRM_Oppsett, FRM_Pas,
// FRM_Pas2, FRM_LMS. The logon creates them once, in its fixed order; each form's own unit
// registers a factory, so the logon never needs to know the forms. A name without a factory
// gets a stand-in that says the part is not finished.
//
// Every long-lived form implements the contract TSkjema (core/shared/Skjema.h); the main window
// calls its `FormShow()` through `KjorFormShow` after a school, year or term change.

#include "core/shared/Skjema.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

using SkjemaFabrikk = std::function<TSkjema*()>;

// Registers (or replaces) the factory of a long-lived form.
void RegistrerSkjema(const QString& navn, SkjemaFabrikk fabrikk);
bool HarFabrikk(const QString& navn);

// Creates the form once (by its factory, else a stand-in) and keeps it until FrigiSkjemaer.
QWidget* OpprettSkjema(const QString& navn);
// The created form, or nullptr.
QWidget* Skjema(const QString& navn);
// The created form's contract, or nullptr.
TSkjema* SkjemaKontrakt(const QString& navn);
// The contract of a form widget of the register, or nullptr for any other widget.
TSkjema* SomSkjema(QWidget* skjema);
QStringList OpprettedeSkjemaer(); // in the order they were created
void FrigiSkjemaer();

// Runs the form's show handler; nothing for a widget that is not a form of the register.
void KjorFormShow(QWidget* skjema);

// Placeholder for a form whose part is not built yet; it counts its show-handler runs.
class TStandinSkjema : public QWidget, public TSkjema {
    Q_OBJECT
public:
    explicit TStandinSkjema(const QString& navn, QWidget* parent = nullptr);
    int antallFormShow() const { return m_antall; }
    void FormShow() override { ++m_antall; }
    void SettLesemodus(bool) override {}
    void SettSprak(Malform) override {}

private:
    int m_antall = 0;
};
