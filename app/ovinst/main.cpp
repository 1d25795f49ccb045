// The installer and updater of Orv Skole.

#include "installer/unMain.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Installasjonsveiviser for Orv Skole"));
    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
