#include "platform/ui/QtNorsk.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <array>

bool LastQtNorsk(QCoreApplication& app) {
    const QString mappe = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* oversetter = new QTranslator(&app);
    for (const char* fil : {"qtbase_nb", "qtbase_no", "qtbase_nn"}) {
        if (oversetter->load(QString::fromUtf8(fil), mappe) && app.installTranslator(oversetter))
            return true;
    }
    delete oversetter;
    return false;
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
