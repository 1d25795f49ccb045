#include "platform/ui/Helvisning.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QSpacerItem>

namespace Helvisning {

namespace {

// Room a window frame takes beside its title: the icon and the three buttons, with margins.
constexpr int kTittelramme = 140;
// The strut a message box keeps for its title, by its address in the box's layout.
constexpr const char* kStiver = "helvisningStiver";

QRect skjermFor(const QWidget& w) {
    const QScreen* skjerm = w.screen();
    return skjerm ? skjerm->availableGeometry() : QRect();
}

int innenforSkjerm(const QWidget& w, int bredde) {
    const QRect skjerm = skjermFor(w);
    return skjerm.isValid() ? qMin(bredde, skjerm.width()) : bredde;
}

QSpacerItem* stiverI(QLayout& layout, quintptr adresse) {
    for (int i = 0; i < layout.count(); ++i)
        if (reinterpret_cast<quintptr>(layout.itemAt(i)) == adresse)
            return layout.itemAt(i)->spacerItem();
    return nullptr;
}

// QMessageBox fixes its size from its layout's minimum as it is shown.
void stiverForTittel(QMessageBox& boks, int bredde) {
    auto* rutenett = qobject_cast<QGridLayout*>(boks.layout());
    if (!rutenett)
        return;
    if (QSpacerItem* stiver = stiverI(*rutenett, boks.property(kStiver).value<quintptr>())) {
        stiver->changeSize(bredde, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        rutenett->invalidate();
        return;
    }
    auto* stiver = new QSpacerItem(bredde, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    rutenett->addItem(stiver, rutenett->rowCount(), 0, 1, rutenett->columnCount());
    boks.setProperty(kStiver, QVariant::fromValue(reinterpret_cast<quintptr>(stiver)));
}

class Vakt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override {
        if (hendelse->type() != QEvent::Show || !objekt->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(objekt);
        if (!w->isWindow())
            return false;
        if (w->windowType() == Qt::Popup) {
            if (auto* liste = qobject_cast<QComboBox*>(w->parentWidget()))
                plassTilValg(*liste, *w);
        } else if (harTittellinje(*w)) {
            plassTilTittel(*w);
        }
        return false;
    }
};

} // namespace

bool harTittellinje(const QWidget& w) {
    const Qt::WindowType type = w.windowType();
    if (!w.isWindow() || type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen ||
        type == Qt::Desktop)
        return false;
    return !w.windowFlags().testFlag(Qt::FramelessWindowHint) &&
           !(w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

QString vistTittel(const QWidget& vindu) {
    const QString egen = vindu.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (program.isEmpty() || program == egen)
        return egen;
    return egen.isEmpty() ? program : egen + QStringLiteral(" \u2014 ") + program;
}

int tittelbredde(const QWidget& vindu) {
    QFont fet = vindu.font();
    fet.setBold(true);
    const int bredde = QFontMetrics(fet).horizontalAdvance(vistTittel(vindu)) + kTittelramme;
    return innenforSkjerm(vindu, bredde);
}

void plassTilTittel(QWidget& vindu) {
    const int bredde = tittelbredde(vindu);
    if (auto* boks = qobject_cast<QMessageBox*>(&vindu)) {
        stiverForTittel(*boks, bredde);
        return;
    }
    if (vindu.minimumWidth() >= bredde)
        return;
    // The window's own minimum stays in force: its layout's, where it is larger.
    if (vindu.maximumWidth() < bredde)
        vindu.setMaximumWidth(bredde);
    vindu.setMinimumWidth(qMax(bredde, vindu.minimumSizeHint().width()));
}

int bredesteValg(const QComboBox& liste) {
    return liste.view() ? liste.view()->sizeHintForColumn(liste.modelColumn()) : 0;
}

void plassTilValg(QComboBox& liste, QWidget& popup) {
    QAbstractItemView* visning = liste.view();
    if (!visning)
        return;
    if (popup.layout())
        popup.layout()->activate();
    // What the frames, margins and a scroll bar take from the list's width.
    int ramme = popup.width() - visning->viewport()->width();
    if (liste.count() > liste.maxVisibleItems() && !visning->verticalScrollBar()->isVisible())
        ramme += visning->verticalScrollBar()->sizeHint().width();
    const int bredde = innenforSkjerm(liste, bredesteValg(liste) + ramme);
    if (popup.width() >= bredde)
        return;
    QRect flate = popup.geometry();
    flate.setWidth(bredde);
    const QRect skjerm = skjermFor(liste);
    if (skjerm.isValid()) {
        if (flate.right() > skjerm.right())
            flate.moveRight(skjerm.right());
        if (flate.left() < skjerm.left())
            flate.moveLeft(skjerm.left());
    }
    popup.setGeometry(flate);
}

void installer(QApplication& app) {
    const QString navn = QStringLiteral("helvisningVakt");
    if (app.findChild<QObject*>(navn, Qt::FindDirectChildrenOnly))
        return;
    auto* vakt = new Vakt(&app);
    vakt->setObjectName(navn);
    app.installEventFilter(vakt);
}

} // namespace Helvisning
