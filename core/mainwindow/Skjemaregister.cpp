#include "core/mainwindow/Skjemaregister.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QHash>
#include <QLabel>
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
    TSkjema* kontrakt = nullptr; // valid while `skjema` is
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

TSkjema* SkjemaKontrakt(const QString& navn) {
    for (const Opprettet& o : opprettede())
        if (o.navn == navn)
            return o.skjema ? o.kontrakt : nullptr;
    return nullptr;
}

TSkjema* SomSkjema(QWidget* skjema) {
    if (!skjema)
        return nullptr;
    for (const Opprettet& o : opprettede())
        if (o.skjema == skjema)
            return o.kontrakt;
    return nullptr;
}

QWidget* OpprettSkjema(const QString& navn) {
    if (QWidget* finnes = Skjema(navn))
        return finnes;
    const auto f = fabrikker().find(navn);
    TSkjema* kontrakt = f != fabrikker().end() ? (*f)() : new TStandinSkjema(navn);
    QWidget* skjema = kontrakt->vindu();
    Q_ASSERT(skjema);
    if (skjema->objectName().isEmpty())
        skjema->setObjectName(navn);
    opprettede().append({navn, skjema, kontrakt});
    // A form made after the logon starts in the written form the main window has set.
    kontrakt->SettSprak(GjeldendeMalform());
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
    if (TSkjema* k = SomSkjema(skjema))
        k->FormShow();
}

namespace {

// A form not yet made is shown in Bokmål.
const CaptionTable kStandinTekster{
    {"lblIkkeFerdig", "Denne delen av programmet er ikke ferdig ennå.",
     "Denne delen av programmet er ikkje ferdig enno."},
};

} // namespace

TStandinSkjema::TStandinSkjema(const QString& navn, QWidget* parent) : QWidget(parent) {
    setObjectName(navn);
    auto* lay = new QVBoxLayout(this);
    QLabel* tekst = lagEtikett(this, "lblIkkeFerdig");
    tekst->setAlignment(Qt::AlignCenter);
    lay->addWidget(tekst);
    brukTekster(this, kStandinTekster, Malform::Bokmal);
}
