#pragma once

// What the main window's menus open beyond its own docking and the core's windows: the modal
// dialogs of later subsystems. The dialogs of the subsystems above the core (import, export,
// municipal statistics, copying pupils) can't be named from here, so each subsystem registers a
// factory under the dialog's class name and the main window opens it by that name.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

// The text every unfinished part shows.
QString IkkeFerdigTekst();

// ---- Dialogs of later subsystems ---------------------------------------------------------

// Makes the dialog for one use; the caller shows it modally and deletes it.
using DialogFabrikk = std::function<QDialog*(QWidget* eier)>;

// Registers (or, with an empty function, removes) the factory of a dialog class such as
// "TFRM_Import". Registered by the subsystem that owns the dialog.
void RegistrerDialog(const QString& klasse, DialogFabrikk fabrikk);

// Creates the dialog, shows it modally through the dialog layer, frees it and returns its
// result; without a factory tells that the part is not finished and returns 0.
int VisDialog(const QString& klasse, QWidget* eier);

// The dialog classes the main window's "Program" menu opens.
namespace HovedDialog {
inline constexpr const char* Import = "TFRM_Import";
inline constexpr const char* ImportUtvidet = "TFRM_ImportUtvidet";
inline constexpr const char* ImportFolkeregister = "TFRM_ImportFolkeregister";
inline constexpr const char* Eksport = "TFRM_Eksport";
inline constexpr const char* EksportNy = "TFRM_EksportNy";
// Registered in its mode 0: copying classes between school years.
inline constexpr const char* OverforElever = "TFRM_OverforElever";
} // namespace HovedDialog

// The hint number (row of table Tips) of a control, a dynamic property, for the tips panel.
inline constexpr const char* kTipsEgenskap = "Tag";
