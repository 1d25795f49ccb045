// The stop program, started by a client that finds the stop file at its start.

#include "core/startup/Stoppprogram.h"
#include "platform/ui/Helvisning.h"
#include "platform/ui/Programskrift.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BrukProgramskrift();
    Helvisning::installer(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Orv Skole"));
    return KjorStoppProgram(app);
}
