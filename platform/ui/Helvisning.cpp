#include "platform/ui/Helvisning.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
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
// The strut a window keeps in its layout for its title, by its address there.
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

// A window whose layout fixes its size (a message box, a dialog built with SetFixedSize) takes
// its width from the layout alone: the title's room goes in as a strut the layout keeps. False
// where the layout can't hold one across.
bool stiverForTittel(QWidget& vindu, int bredde) {
    QLayout* layout = vindu.layout();
    auto* rutenett = qobject_cast<QGridLayout*>(layout);
    auto* boks = qobject_cast<QBoxLayout*>(layout);
    if (!rutenett && !(boks && (boks->direction() == QBoxLayout::TopToBottom ||
                                boks->direction() == QBoxLayout::BottomToTop)))
        return false;
    if (QSpacerItem* stiver = stiverI(*layout, vindu.property(kStiver).value<quintptr>())) {
        stiver->changeSize(bredde, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
        layout->invalidate();
        return true;
    }
    auto* stiver = new QSpacerItem(bredde, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (rutenett)
        rutenett->addItem(stiver, rutenett->rowCount(), 0, 1, rutenett->columnCount());
    else
        boks->addSpacerItem(stiver);
    vindu.setProperty(kStiver, QVariant::fromValue(reinterpret_cast<quintptr>(stiver)));
    return true;
}

bool layoutetBestemmerBredden(const QWidget& vindu) {
    return qobject_cast<const QMessageBox*>(&vindu) ||
           (vindu.layout() && vindu.layout()->sizeConstraint() == QLayout::SetFixedSize);
}

class Vakt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override {
        const bool vist = hendelse->type() == QEvent::Show;
        // A title changed on a shown window (the written form switched) needs its room too.
        const bool nyTittel = hendelse->type() == QEvent::WindowTitleChange;
        if (!(vist || nyTittel) || !objekt->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(objekt);
        if (!w->isWindow() || (nyTittel && !w->isVisible()))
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
    if (layoutetBestemmerBredden(vindu) && stiverForTittel(vindu, bredde))
        return;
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
    QRect flate = popup.geometry();
    flate.setWidth(qMax(flate.width(), bredesteValg(liste) + ramme));
    const QRect skjerm = skjermFor(liste);
    if (skjerm.isValid()) {
        // A frame the platform draws around the list stays on the screen as well.
        const QRect medKant = popup.frameGeometry();
        const QRect innenfor = skjerm.marginsRemoved(QMargins(
            flate.left() - medKant.left(), 0, medKant.right() - popup.geometry().right(), 0));
        flate.setWidth(qMin(flate.width(), innenfor.width()));
        if (flate.right() > innenfor.right())
            flate.moveRight(innenfor.right());
        if (flate.left() < innenfor.left())
            flate.moveLeft(innenfor.left());
    }
    if (flate != popup.geometry())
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
