#include "core/mainwindow/Skjemaregister.h"

#include <QHash>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QHash<QString, SkjemaFabrikk>& fabrikker() {
    static QHash<QString, SkjemaFabrikk> f;
    return f;
}

struct Opprettet {
    QString navn;
    QPointer<QWidget> skjema;
};

QList<Opprettet>& opprettede() {
    static QList<Opprettet> o;
    return o;
}

} // namespace

void RegistrerSkjema(const QString& navn, SkjemaFabrikk fabrikk) {
    fabrikker().insert(navn, std::move(fabrikk));
}

bool HarFabrikk(const QString& navn) {
    return fabrikker().contains(navn);
}

QWidget* Skjema(const QString& navn) {
    for (const Opprettet& o : opprettede())
        if (o.navn == navn)
            return o.skjema;
    return nullptr;
}

QWidget* OpprettSkjema(const QString& navn) {
    if (QWidget* finnes = Skjema(navn))
        return finnes;
    const auto f = fabrikker().find(navn);
    QWidget* skjema = f != fabrikker().end() ? (*f)() : new TStandinSkjema(navn);
    if (skjema->objectName().isEmpty())
        skjema->setObjectName(navn);
    opprettede().append({navn, skjema});
    return skjema;
}

QStringList OpprettedeSkjemaer() {
    QStringList navn;
    for (const Opprettet& o : opprettede())
        navn << o.navn;
    return navn;
}

void FrigiSkjemaer() {
    // Last created first: later forms may refer to earlier ones while they close.
    auto& liste = opprettede();
    while (!liste.isEmpty()) {
        QPointer<QWidget> w = liste.takeLast().skjema;
        delete w.data();
    }
}

void KjorFormShow(QWidget* skjema) {
    if (skjema && skjema->metaObject()->indexOfSlot("FormShow()") >= 0)
        QMetaObject::invokeMethod(skjema, "FormShow", Qt::DirectConnection);
}

TStandinSkjema::TStandinSkjema(const QString& navn, QWidget* parent) : QWidget(parent) {
    setObjectName(navn);
    auto* lay = new QVBoxLayout(this);
    auto* tekst = new QLabel(QStringLiteral("Denne delen av programmet er ikke ferdig ennå."), this);
    tekst->setAlignment(Qt::AlignCenter);
    lay->addWidget(tekst);
}
