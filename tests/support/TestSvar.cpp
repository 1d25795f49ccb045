#include "TestSvar.h"

namespace {

constexpr int kOk = 1;

QStringList tekster(const QList<Dialogs::Question>& stilt, int dialog) {
    QStringList ut;
    for (const Dialogs::Question& q : stilt)
        if (dialog < 0 || (q.kind == u"dialog") == bool(dialog))
            ut << q.text;
    return ut;
}

} // namespace

Meldingssvar::Meldingssvar(Dialogs::Answerer svar)
    : m_svar(std::move(svar)), m_aktiv([this](const Dialogs::Question& q) {
          m_stilt << q;
          return m_svar ? m_svar(q) : kOk;
      }) {}

QStringList Meldingssvar::tekster() const {
    return ::tekster(m_stilt, -1);
}

QStringList Meldingssvar::meldinger() const {
    return ::tekster(m_stilt, 0);
}

QStringList Meldingssvar::dialoger() const {
    return ::tekster(m_stilt, 1);
}

QList<int> Meldingssvar::ikoner() const {
    constexpr int kIkon = 0xF0; // the style's icon part
    QList<int> ut;
    for (const Dialogs::Question& q : m_stilt)
        if (q.kind == u"meldingsboks")
            ut << (q.buttons & kIkon);
    return ut;
}

void Meldingssvar::svarMed(Dialogs::Answerer svar) {
    m_svar = std::move(svar);
}
