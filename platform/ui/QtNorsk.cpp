#include "platform/ui/QtNorsk.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Built from platform/ui/translations into the program's resources.
QString egneOversettelser() {
    return QStringLiteral(":/qt-oversettelser");
}

struct Installert {
    QList<QPointer<QTranslator>> oversettere;
    std::optional<Malform> malform;
};

Installert& installert() {
    static Installert i;
    return i;
}

void fjernInstallerte() {
    for (const QPointer<QTranslator>& t : std::as_const(installert().oversettere))
        delete t.data(); // removes itself from the application
    installert().oversettere.clear();
    installert().malform.reset();
}

// Loads `fil` from `mappe` and installs it on the application; the translator belongs to the
// application, so that it goes with it.
bool installer(const QString& fil, const QString& mappe) {
    auto* oversetter = new QTranslator(QCoreApplication::instance());
    if (oversetter->load(fil, mappe) && QCoreApplication::installTranslator(oversetter)) {
        installert().oversettere.append(oversetter);
        return true;
    }
    delete oversetter;
    return false;
}

// The translation installed for a written form is still there (a test may have removed it).
bool erInstallert(Malform malform) {
    const Installert& i = installert();
    return i.malform == malform && !i.oversettere.isEmpty() &&
           std::none_of(i.oversettere.cbegin(), i.oversettere.cend(),
                        [](const QPointer<QTranslator>& t) { return t.isNull(); });
}

bool installerNynorsk() {
    if (!installer(QStringLiteral("qtbase_nn"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    installer(QStringLiteral("qtbase_nn_tillegg"), egneOversettelser());
    return true;
}

} // namespace

bool LastQtNorsk(QCoreApplication& app) {
    Q_UNUSED(app); // the translators belong to the one application there is
    VelgQtMalform(Malform::Bokmal);
    return erInstallert(Malform::Bokmal);
}

Malform VelgQtMalform(Malform malform) {
    if (!QCoreApplication::instance())
        return Malform::Bokmal;
    if (erInstallert(malform))
        return malform;
    fjernInstallerte();
    if (malform == Malform::Nynorsk && installerNynorsk()) {
        installert().malform = Malform::Nynorsk;
        return Malform::Nynorsk;
    }
    fjernInstallerte();
    if (installer(QStringLiteral("qtbase_nb"), egneOversettelser()))
        installert().malform = Malform::Bokmal;
    return Malform::Bokmal;
}

namespace {

struct Knappetekst {
    QMessageBox::StandardButton knapp;
    const char* tekst;
};

constexpr std::array<Knappetekst, 11> kKnappetekster{{
    {QMessageBox::Ok, "OK"},
    {QMessageBox::Cancel, "Avbryt"},
    {QMessageBox::Abort, "Avbryt"},
    {QMessageBox::Retry, "Prøv på nytt"},
    {QMessageBox::Ignore, "Ignorer"},
    {QMessageBox::Yes, "Ja"},
    {QMessageBox::No, "Nei"},
    {QMessageBox::YesToAll, "Ja til alle"},
    {QMessageBox::NoToAll, "Nei til alle"},
    {QMessageBox::Close, "Lukk"},
    {QMessageBox::Save, "Lagre"},
}};

} // namespace

void NorskeKnapper(QMessageBox& boks) {
    for (const Knappetekst& k : kKnappetekster)
        if (QAbstractButton* knapp = boks.button(k.knapp))
            knapp->setText(QString::fromUtf8(k.tekst));
}
