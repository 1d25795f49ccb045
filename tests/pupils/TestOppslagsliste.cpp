#include "TestOppslagsliste.h"

#include "core/shared/Oppslag.h"
#include "pupils/RegistrerOppslag.h"
#include "pupils/Registrering.h"

#include <QApplication>
#include <QDialog>

OppslagslisterIBruk::OppslagslisterIBruk() {
    RegistrerElever();
}

OppslagslisterIBruk::~OppslagslisterIBruk() {
    FrigiOppslag();
    NullstillOppslag();
}

namespace {

QDialog* dialogMedNavn(const QString& navn) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->objectName() == navn)
            return dialog;
    return nullptr;
}

} // namespace

Velger::Velger(std::function<void(QDialog&)> velg)
    : m_velg(std::move(velg)), m_svar([this](const Dialogs::Question& q) {
          if (q.kind != u"dialog") {
              meldinger << q.text;
              return 1;
          }
          dialoger << q.text;
          QDialog* dialog = dialogMedNavn(q.text);
          if (!dialog)
              return 0;
          m_velg(*dialog);
          return dialog->result();
      }) {}
