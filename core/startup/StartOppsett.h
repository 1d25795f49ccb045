#pragma once

#include "platform/sys/IniFile.h"

// The start-up settings: the settings file OrvSkole.ini in the program folder, the per-user
// key, the program and data folders, the server type, the log level and the crash reporter.

#include "platform/db/ServerKind.h"

#include <QString>

class QSettings;

struct StartInnstillinger {
    QString exeMappe;     // with a trailing separator
    QString exeFil;       // file name only
    QString dataMappeSti; // without a trailing separator
    ServerKind serverType = ServerKind::Unsettled;
    int loggNiva = 0;
    bool krasjrapportPause = false;
    int huskSkoleId = 0; // the remembered school of the logon
    bool innstillingsfilFinnes = false;
    // How long an interactive save waits for another client's write ([Data] Ventetid, seconds).
    int lagreVentetid = 30;
    QString innstillingsfilFeil; // why the settings file was not read (too large)
    QString innstillingsfilSti;
    IniFile innstillingsfil; // read once per start; later readers use this copy
};

inline constexpr const char* kInnstillingsfil = "OrvSkole.ini";

// Reads the settings for the program file `programFil` and writes the program and data
// folders back to `brukerNokkel` (write errors are ignored).
StartInnstillinger LesStartInnstillinger(const QString& programFil, QSettings& brukerNokkel);

// Stores the values in the user context and pauses the crash reporter when asked.
void BrukStartInnstillinger(const StartInnstillinger& inn);

// Boolean text as the settings file writes it: "True"/"False" in any case or a number
// (0 = false); anything else is false.
bool LesBoolskTekst(const QString& tekst);

// Settings with built-in defaults, read from the settings file in the program folder when
// needed. Their values are never written to the log.
// Keeps the settings file read at this start for later readers (LesInnstillingsfil), so that
// it is read once per start.
void HuskInnstillingsfil(const StartInnstillinger& inn);

// The settings file of the program folder `ExeMappe`: the copy read at start when the start
// read that file, else read now.
IniFile LesInnstillingsfil();

QString DatabasePassord();
QString StandardPassord();
