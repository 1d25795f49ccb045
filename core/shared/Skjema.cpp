#include "core/shared/Skjema.h"

#include "core/shared/UDataDef.h"

#include <QWidget>

QWidget* TSkjema::vindu() {
    return dynamic_cast<QWidget*>(this);
}

Malform GjeldendeMalform() {
    return malformFraKode(AktivMalform);
}
