#include "core/Program.h"
#include "pupils/RegistrerOppslag.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The pick lists live above the core; they take over its named stand-ins here.
    RegistrerOppslag();
    return KjorProgram(app);
}
