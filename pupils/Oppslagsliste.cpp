#include "pupils/Oppslagsliste.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>

void SettOppslagsliste(GridView* liste) {
    liste->setEditable(false);
    liste->setSortingAllowed(false);
    liste->setFilteringAllowed(false);
    liste->setGroupingAllowed(false);
    liste->setColumnsMovable(false);
    liste->setRowSelect(true);
    liste->table()->setShowGrid(false);
}

void SettTips(QWidget* skjema, int tips) {
    skjema->setProperty(kTipsEgenskap, tips);
    for (QWidget* kontroll : skjema->findChildren<QWidget*>())
        kontroll->setProperty(kTipsEgenskap, tips);
}

QWidget* OppslagEier() {
    if (QWidget* oppe = Dialogs::ownerWindow())
        return oppe;
    return Skjema(QStringLiteral("FRM_Hoved"));
}

namespace {

bool erUnder(const QWidget* vindu, const QWidget* liste) {
    for (const QWidget* w = vindu; w; w = w->parentWidget())
        if (w == liste)
            return true;
    return false;
}

} // namespace

void TilOppslagEier(QWidget& liste) {
    QWidget* eier = OppslagEier();
    // A shown list would be hidden by a new parent; a window opened from the list keeps it.
    if (!eier || liste.isVisible() || liste.parentWidget() == eier || erUnder(eier, &liste))
        return;
    liste.setParent(eier, liste.windowFlags());
}

namespace {

class EnterSoker : public QObject {
public:
    EnterSoker(QLineEdit* felt, std::function<void()> sok) : QObject(felt), m_sok(std::move(sok)) {}

protected:
    bool eventFilter(QObject* objekt, QEvent* hendelse) override {
        if (hendelse->type() == QEvent::KeyPress) {
            const int tast = static_cast<QKeyEvent*>(hendelse)->key();
            if (tast == Qt::Key_Return || tast == Qt::Key_Enter) {
                m_sok();
                return true;
            }
        }
        return QObject::eventFilter(objekt, hendelse);
    }

private:
    std::function<void()> m_sok;
};

} // namespace

void SokVedEnter(QLineEdit* felt, std::function<void()> sok) {
    felt->installEventFilter(new EnterSoker(felt, std::move(sok)));
}
