#pragma once
#include <QObject>

// An installation whose settings file names a database server: the installer writes the
// template into an empty server database, keeps one of the program's own, refuses any other.
class TestTjenerdatabase : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serverDatabase_data();
    void serverDatabase();
    void adminLogsOnAfterInstall();
    void databaseThatCantFoldNorwegianRefused();
};
