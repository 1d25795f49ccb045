// A program on the application object of Skole whose unguarded timer handler throws: the
// message the last net shows is written to standard output instead, then the program ends
// normally with "ferdig". The core tests run it and read what it wrote.

#include "core/shared/Vakt.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    TSkoleProgram app(argc, argv);
    Dialogs::setAnswerer([](const Dialogs::Question& q) {
        std::printf("%s\n", q.text.toUtf8().constData());
        return 1;
    });
    QTimer::singleShot(
        0, &app, [] { throw DbError(QStringLiteral("Raden er endret av en annen bruker.")); });
    QTimer::singleShot(20, &app, [] {
        std::printf("ferdig\n");
        QCoreApplication::exit(0);
    });
    return app.exec();
}
