// The installer and updater of Orv Skole.

#include "installer/unMain.h"
#include "platform/ui/Helvisning.h"
#include "platform/ui/Programskrift.h"
#include "platform/ui/QtNorsk.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    LastQtNorsk(app); // the folder chooser and the standard buttons in Norwegian
    BrukProgramskrift();
    Helvisning::installer(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Installasjonsveiviser for Orv Skole"));
    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
