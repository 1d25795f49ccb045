#include "installer/Meldinger.h"

#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace Meldinger {

namespace {

int resultat(QMessageBox::StandardButton knapp) {
    switch (knapp) {
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    case QMessageBox::Retry:
        return mrRetry;
    case QMessageBox::Ok:
        return mrOk;
    default:
        return mrCancel;
    }
}

} // namespace

int Sporsmal(QWidget* eier, const QString& tekst, const QString& tittel, int knapper) {
    Dialogs::Question sporsmal;
    sporsmal.kind = QStringLiteral("meldingsboks");
    sporsmal.caption = tittel;
    sporsmal.text = tekst;
    sporsmal.buttons = knapper;
    return Dialogs::ask(sporsmal, [&] {
        const auto valg = knapper == kJaNei ? QMessageBox::Yes | QMessageBox::No
                                            : QMessageBox::Retry | QMessageBox::Cancel;
        const QMessageBox::Icon ikon =
            knapper == kJaNei ? QMessageBox::Question : QMessageBox::Warning;
        QMessageBox boks(ikon, tittel, tekst, valg, eier);
        return resultat(QMessageBox::StandardButton(boks.exec()));
    });
}

void Vis(QWidget* eier, const QString& tekst) {
    Dialogs::Question sporsmal;
    sporsmal.kind = QStringLiteral("melding");
    sporsmal.caption = QApplication::applicationDisplayName();
    sporsmal.text = tekst;
    Dialogs::ask(sporsmal, [&] {
        QMessageBox boks(QMessageBox::NoIcon, QApplication::applicationDisplayName(), tekst,
                         QMessageBox::Ok, eier);
        return resultat(QMessageBox::StandardButton(boks.exec()));
    });
}

} // namespace Meldinger
