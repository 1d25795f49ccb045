#include "app/Oppstart.h"

#include "app/Registrering.h"
#include "core/startup/Program.h"

void ForberedOrvSkole(QApplication& app) {
    RegistrerAlleSkjemaer();
    ForberedProgram(app);
}
