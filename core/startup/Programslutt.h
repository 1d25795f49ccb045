#pragma once

// The one way the program ends once nobody is to be asked any more: the stop file's countdown,
// the inactivity close, a restore or packing that has replaced the data, the logon's stop-file
// check, a termination signal, and Program → Avslutt after its questions.

#include <QString>

#include <functional>

enum class VedSlutt {
    Lagre,     // what the open forms hold is posted where it can be (nobody is asked)
    LagreIkke, // the forms were asked already, or the data under them has been replaced
};

// Ends the program: posts what can be posted (VedSlutt::Lagre), stops the main window's
// timers, closes every top-level window and ends every message loop, also a modal one, whatever
// a window says to its close. The program's main block then lets the forms, the database
// connections and the heartbeat go (AvsluttProgram) and returns exit code 0. Only the first
// call of a run does anything; `grunn` goes to the log.
void ProgramSlutt(const QString& grunn, VedSlutt lagre = VedSlutt::Lagre);

// From now on the end posts nothing, whatever asks for it (a signal while the last message
// waits): the data under the forms has been replaced. Until the next run (SettSluttHandling).
void LagreIkkeVedSlutt();

// What ends the message loops once the windows are closed; tests count the end instead. An
// empty function restores the default, and a new run may end again.
void SettSluttHandling(std::function<void()> handling);

// SIGTERM, SIGINT and SIGHUP (a desktop logout, a service stop, Ctrl+C) end the program through
// ProgramSlutt on the user-interface thread. The handler itself only writes one byte to a pipe.
void FangAvslutningssignaler();

// Closes every database connection of the process that is still open; the last step before
// the heartbeat goes.
void LukkAlleTilkoblinger();
