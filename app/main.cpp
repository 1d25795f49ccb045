#include "app/Registrering.h"
#include "core/shared/Vakt.h"
#include "core/startup/Program.h"

int main(int argc, char** argv) {
    // An exception that a handler let through ends that event with a message, not the program.
    TSkoleProgram app(argc, argv);
    // The forms and pick lists of the subsystems above the core take over the core's named
    // stand-ins here, before the logon creates the long-lived forms.
    RegistrerAlleSkjemaer();
    return KjorProgram(app);
}
