#include "installer/Meldinger.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/QtNorsk.h"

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

int visBoks(QMessageBox::Icon ikon, const QString& tittel, const QString& tekst,
            QMessageBox::StandardButtons valg, QWidget* eier) {
    QMessageBox boks(ikon, tittel, tekst, valg, eier);
    NorskeKnapper(boks);
    return resultat(QMessageBox::StandardButton(boks.exec()));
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
        return visBoks(ikon, tittel, tekst, valg, eier);
    });
}

void Vis(QWidget* eier, const QString& tekst) {
    Dialogs::Question sporsmal;
    sporsmal.kind = QStringLiteral("melding");
    sporsmal.caption = QApplication::applicationDisplayName();
    sporsmal.text = tekst;
    Dialogs::ask(sporsmal, [&] {
        return visBoks(QMessageBox::NoIcon, QApplication::applicationDisplayName(), tekst,
                       QMessageBox::Ok, eier);
    });
}

} // namespace Meldinger
