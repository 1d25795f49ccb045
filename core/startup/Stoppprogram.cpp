#include "core/startup/Stoppprogram.h"

#include "core/shared/UDataDef.h"
#include "core/startup/FRMStoppfil.h"
#include "core/startup/Programslutt.h"
#include "core/startup/StartOppsett.h"

#include <QApplication>
#include <QSettings>

std::unique_ptr<TFRM_Stoppfil> VisStoppmelding(const QString& dataMappe) {
    DataMappeSti = dataMappe;
    auto vindu = std::make_unique<TFRM_Stoppfil>();
    vindu->VisTekst(StoppfilVisning(LesStoppfil()));
    vindu->show();
    return vindu;
}

int KjorStoppProgram(QApplication& app) {
    QSettings brukerNokkel(QStringLiteral("ORV"), QStringLiteral("Skole"));
    const StartInnstillinger inn =
        LesStartInnstillinger(QApplication::applicationFilePath(), brukerNokkel);
    const std::unique_ptr<TFRM_Stoppfil> vindu = VisStoppmelding(inn.dataMappeSti);
    // The window refuses its own close: the program's end closes it all the same.
    QObject::connect(vindu.get(), &TFRM_Stoppfil::Utlopt, &app,
                     [] { ProgramSlutt(QStringLiteral("stoppprogram"), VedSlutt::LagreIkke); });
    return app.exec();
}
