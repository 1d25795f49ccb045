#include "admin/Skjemaknapp.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Feltnavigering.h"

#include <QToolButton>

QToolButton* lagSkjemaknapp(QWidget* eier, const char* navn, int bilde) {
    auto* knapp = lag<QToolButton>(eier, navn);
    knapp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    knapp->setAutoRaise(true);
    if (SkjemaBilder.size() > bilde)
        knapp->setIcon(QIcon(SkjemaBilder[bilde]));
    return knapp;
}

void visSkjemameny(QToolButton* knapp) {
    if (FRM_Hoved())
        FRM_Hoved()->Vis_popSkjema(knapp->mapToGlobal(QPoint(0, knapp->height())));
}

bool flyttMedTast(QWidget* felt, int tast) {
    using namespace Grunnlagsdata;
    switch (tast) {
    case kTastEnter:
    case kTastNed:
        Feltnavigering::Flytt(felt, 1);
        return true;
    case kTastOpp:
        Feltnavigering::Flytt(felt, -1);
        return true;
    default:
        return false;
    }
}
