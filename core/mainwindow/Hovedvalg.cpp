#include "core/mainwindow/Hovedvalg.h"

#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QHash>

#include <memory>

namespace {

QHash<QString, DialogFabrikk>& dialogFabrikker() {
    static QHash<QString, DialogFabrikk> f;
    return f;
}

void visIkkeFerdig() {
    VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, mbInfo);
}

} // namespace

QString IkkeFerdigTekst() {
    return QStringLiteral("Denne delen av programmet er ikke ferdig ennå.");
}

void RegistrerDialog(const QString& klasse, DialogFabrikk fabrikk) {
    if (fabrikk)
        dialogFabrikker().insert(klasse, std::move(fabrikk));
    else
        dialogFabrikker().remove(klasse);
}

int VisDialog(const QString& klasse, QWidget* eier) {
    const auto f = dialogFabrikker().constFind(klasse);
    if (f == dialogFabrikker().constEnd()) {
        visIkkeFerdig();
        return 0;
    }
    const std::unique_ptr<QDialog> dialog((*f)(eier));
    if (!dialog)
        return 0;
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(klasse);
    return Dialogs::execModal(*dialog);
}
