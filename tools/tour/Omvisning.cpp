#include "tools/tour/Omvisning.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSet>
#include <QTimer>

namespace Omvisning {

namespace {

void rolig() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QString ren(const QString& tekst) {
    return CaptionTable::plainCaption(tekst).replace(u'\n', u' ');
}

// A button that opens a dialog: its text ends in "..", as the program writes them; or one of
// the buttons that open a window of their own (the pupil card).
bool aapnerDialog(const QAbstractButton& b) {
    const QString t = ren(b.text());
    return t.endsWith(u"..") || t.endsWith(u'…') || b.objectName() == u"K_Vis_Elev";
}

// Menu entries the walk leaves alone: the end of the program, and the web help, which starts a
// browser.
bool hoppOver(const QAction& a) {
    static const QSet<QString> navn{QStringLiteral("mnuProgramAvslutt"),
                                    QStringLiteral("Webhjelp1")};
    return navn.contains(a.objectName()) || a.isSeparator() || !a.isEnabled() || a.menu();
}

class Tur {
public:
    explicit Tur(const Valg& valg) : m_valg(valg) {}

    QList<Vindu> kjor(QWidget& hoved) {
        Dialogs::ScopedAnswerer svar([this](const Dialogs::Question& q) { return svarPaa(q); });
        QTimer vakt;
        QObject::connect(&vakt, &QTimer::timeout, [this] { lukkFremmede(); });
        vakt.start(500);
        hoved.resize(1366, 768);
        rolig();
        sjekk(QStringLiteral("Hovedvindu"), hoved);
        if (m_valg.dialoger)
            menyer(hoved);
        for (QAction* a : visValg(hoved))
            skjema(hoved, *a);
        if (m_valg.dialoger)
            qtDialoger(hoved);
        return m_ut;
    }

private:
    static QList<QAction*> visValg(QWidget& hoved) {
        QList<QAction*> ut;
        if (auto* vis = hoved.findChild<QMenu*>(QStringLiteral("mnuVis")))
            for (QAction* a : vis->actions())
                if (a->isCheckable() && a->isEnabled() && a->isVisible() &&
                    a->objectName() != u"mnuVisTips" && a->objectName() != u"mnuVisVelger")
                    ut << a;
        return ut;
    }

    // Qt's own dialogs, as the program opens them: their texts come from Qt's translation.
    void qtDialoger(QWidget& hoved) {
        utfor(QStringLiteral("Qt"), [&hoved] {
            QFileDialog fil(&hoved);
            fil.setAcceptMode(QFileDialog::AcceptSave);
            Dialogs::execModal(fil);
            QPrinter skriver;
            QPrintDialog utskrift(&skriver, &hoved);
            Dialogs::execModal(utskrift);
        });
    }

    void menyer(QWidget& hoved) {
        for (const char* navn : {"mnuProgram", "mnuHjelp"})
            if (auto* m = hoved.findChild<QMenu*>(QString::fromUtf8(navn)))
                for (QAction* a : m->actions())
                    if (!hoppOver(*a) && a->isVisible())
                        utfor(QStringLiteral("Meny %1").arg(ren(a->text())), [a] { a->trigger(); });
    }

    void skjema(QWidget& hoved, QAction& valg) {
        valg.trigger();
        rolig();
        const QString navn = ren(valg.text());
        Skjermsjekk::besokSider(hoved, [&](const QString& side) {
            const QString full = side.isEmpty() ? navn : navn + QStringLiteral(" - ") + side;
            sjekk(full, hoved);
            if (m_valg.dialoger)
                knapper(hoved, full);
        });
    }

    // Presses every visible button of `vindu` that opens a dialog, once each. Qt's own dialogs
    // are looked at, not worked: what their buttons open is Qt's.
    void knapper(QWidget& vindu, const QString& hvor) {
        if (vindu.inherits("QFileDialog") || vindu.inherits("QPrintDialog"))
            return;
        QList<QPointer<QAbstractButton>> aktuelle;
        for (QAbstractButton* b : vindu.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && aapnerDialog(*b) && !m_trykket.contains(b))
                aktuelle << b;
        for (const QPointer<QAbstractButton>& b : aktuelle) {
            if (!b || !b->isVisible() || !b->isEnabled())
                continue;
            m_trykket.insert(b.data());
            utfor(hvor + QStringLiteral(" / ") + ren(b->text()), [b] {
                if (b)
                    b->click();
            });
        }
        hurtigmenyer(vindu, hvor);
    }

    // The entries of the window's context menus that open a dialog, once each.
    void hurtigmenyer(QWidget& vindu, const QString& hvor) {
        QList<QPointer<QAction>> aktuelle;
        for (QMenu* m : vindu.findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->isEnabled() && a->isVisible() && !m_trykket.contains(a) &&
                    (ren(a->text()).endsWith(u"..") || ren(a->text()).endsWith(u'…')))
                    aktuelle << a;
        for (const QPointer<QAction>& a : aktuelle) {
            if (!a || !a->isEnabled())
                continue;
            m_trykket.insert(a.data());
            utfor(hvor + QStringLiteral(" / ") + ren(a->text()), [a] {
                if (a)
                    a->trigger();
            });
        }
    }

    // Runs `handling` and looks at the windows it opens outside the dialog gate (help windows,
    // wizards): each is checked and closed again.
    void utfor(const QString& hvor, const std::function<void()>& handling) {
        const QString forrige = m_hvor;
        m_hvor = hvor;
        QSet<QWidget*> for_;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                for_.insert(w);
        handling();
        rolig();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !for_.contains(w) && !qobject_cast<QMenu*>(w)) {
                vindu(QStringLiteral("Vindu: ") + tittel(*w), *w);
                w->close();
            }
        rolig();
        m_hvor = forrige;
    }

    QString tittel(const QWidget& w) const {
        const QString t = ren(w.windowTitle());
        return t.isEmpty() ? w.objectName() : t;
    }

    int svarPaa(const Dialogs::Question& q) {
        if (q.kind == u"dialog") {
            if (q.dialog)
                dialog(*q.dialog);
            return QDialog::Rejected;
        }
        melding(q);
        return q.kind == u"melding" ? 1 : 2;
    }

    void dialog(QDialog& d) {
        const QString navn = QStringLiteral("Dialog: ") + tittel(d);
        const QString nokkel = d.objectName() + u'|' + navn;
        if (m_dybde >= 3 || m_dialoger.contains(nokkel))
            return;
        m_dialoger.insert(nokkel);
        ++m_dybde;
        m_vist.insert(&d);
        d.show();
        rolig();
        vindu(navn, d);
        d.hide();
        rolig();
        --m_dybde;
    }

    // Every page of a window of its own, and the dialogs of its buttons.
    void vindu(const QString& navn, QWidget& w) {
        Skjermsjekk::besokSider(w, [&](const QString& side) {
            const QString full = side.isEmpty() ? navn : navn + QStringLiteral(" - ") + side;
            sjekk(full, w);
            if (m_valg.dialoger)
                knapper(w, full);
        });
    }

    // A message's text is checked for English words; its words are the program's own.
    void melding(const Dialogs::Question& q) {
        Vindu v{QStringLiteral("Melding ved %1: %2").arg(m_hvor, ren(q.text).left(80)), {}};
        for (const QString& tekst : {q.caption, q.text}) {
            QString ord = Skjermsjekk::engelskOrd(ren(tekst));
            if (ord.isEmpty())
                ord = Skjermsjekk::systemOrd(ren(tekst));
            if (!ord.isEmpty())
                v.funn.append({Skjermsjekk::Slag::Engelsk, QStringLiteral("melding"), ren(tekst),
                               QStringLiteral("«%1»").arg(ord)});
        }
        m_ut.append(v);
    }

    // A modal window that did not come through the gate would stop the walk: it is noted and
    // closed.
    void lukkFremmede() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || m_vist.contains(w))
            return;
        Vindu v{QStringLiteral("Utenom porten: ") + tittel(*w), {}};
        v.funn.append({Skjermsjekk::Slag::Klippet, w->objectName(), tittel(*w),
                       QStringLiteral("et modalt vindu som ikke gikk gjennom dialogporten")});
        m_ut.append(v);
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }

    void sjekk(const QString& navn, QWidget& vindu) {
        m_vist.insert(&vindu);
        if (m_valg.ved)
            m_valg.ved(navn, vindu);
        m_ut.append({navn, Skjermsjekk::sjekk(vindu, m_valg.malform)});
    }

    const Valg& m_valg;
    QList<Vindu> m_ut;
    QSet<const QObject*> m_trykket;
    QSet<QString> m_dialoger;
    QSet<const QWidget*> m_vist;
    QString m_hvor = QStringLiteral("start");
    int m_dybde = 0;
};

} // namespace

QList<Vindu> kjor(QWidget& hoved, const Valg& valg) {
    return Tur(valg).kjor(hoved);
}

QStringList rapport(const QList<Vindu>& vinduer) {
    QStringList linjer;
    for (const Vindu& v : vinduer) {
        if (v.funn.isEmpty())
            continue;
        linjer << v.navn;
        QSet<QString> sett;
        for (const Skjermsjekk::Funn& f : v.funn) {
            const QString linje = QStringLiteral("    ") + Skjermsjekk::beskriv(f);
            if (!sett.contains(linje)) {
                sett.insert(linje);
                linjer << linje;
            }
        }
    }
    return linjer;
}

} // namespace Omvisning
