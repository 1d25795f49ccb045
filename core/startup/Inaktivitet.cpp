#include "core/startup/Inaktivitet.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

QElapsedTimer& klokke() {
    static QElapsedTimer k = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return k;
}

qint64& sisteInputMs() {
    static qint64 ms = 0;
    return ms;
}

bool erInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

class InputVakt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* mottaker, QEvent* hendelse) override {
        if (erInput(hendelse->type()))
            MarkerInput();
        return QObject::eventFilter(mottaker, hendelse);
    }
};

} // namespace

void InstallerInputVakt() {
    static InputVakt* vakt = nullptr;
    if (vakt || !QCoreApplication::instance())
        return;
    vakt = new InputVakt(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(vakt);
    MarkerInput();
}

quint64 SekunderSidenInput() {
    const qint64 ms = klokke().elapsed() - sisteInputMs();
    return ms > 0 ? quint64(ms / 1000) : 0;
}

void MarkerInput(quint64 sekunderSiden) {
    sisteInputMs() = klokke().elapsed() - qint64(sekunderSiden) * 1000;
}

bool InaktivGrenseNadd(bool inaktiv, int minutter, quint64 sekunderSidenInput) {
    if (!inaktiv)
        return false;
    return minutter <= 0 || sekunderSidenInput >= quint64(minutter) * 60;
}
