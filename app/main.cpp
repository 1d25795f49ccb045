#include "app/Oppstart.h"
#include "core/shared/Vakt.h"
#include "core/startup/Program.h"

int main(int argc, char** argv) {
    // An exception that a handler let through ends that event with a message, not the program.
    TSkoleProgram app(argc, argv);
    ForberedOrvSkole(app);
    return KjorProgram(app);
}
